// The promotion set's outside bytes: the project configuration's path lists, the
// apps-info JSON through the parser, and image bytes through the capped decoder.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engagement/content/bounded_json.h"
#include "engagement/promotion/rec_games_parser.h"
#include "engagement/promotion/rec_games_paths.h"
#include "platform/core/log.h"
#include "platform/gfx/picture.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  core::log::SetSink([](core::log::Level, std::string_view, std::string_view) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The decoder gets both caps, on bytes and on side length. A picture that passes must hold four
  // bytes per pixel, so 2 by 3 means 24 bytes; each side is widened to size_t first so the product
  // cannot overflow an int.
  if (auto picture = gfx::DecodePng(bytes, {RecGamesModule::kMaxImageBytes, RecGamesModule::kMaxImageSide})) {
    if (picture->width > RecGamesModule::kMaxImageSide || picture->rgba.size() != size_t(picture->width) * size_t(picture->height) * 4) {
      __builtin_trap();
    }
  }
  const auto document = content::ParseBoundedJson(bytes, RecGamesModule::kMaxAppsInfoBytes);
  // Input that fails as JSON ends here, after the image check has already run on the same bytes.
  if (!document) return 0;
  for (const char* list : {"assetsCommon", "assetsAndroid"}) {
    const nlohmann::json* paths = content::Member(&*document, list);
    if (!paths || !paths->is_array()) continue;
    for (const nlohmann::json& entry : *paths) {
      const auto name = RecGamesModule::ListedFileName(content::ReadText(&entry).value_or(""));
      // A listed name must stay a bare file name, since a slash would let it point into another
      // folder.
      if (name && name->find('/') != std::string::npos) __builtin_trap();
    }
  }
  RecGamesModule::RecGamesParser parser;
  parser.assetsDir = "/nonexistent-fuzz-assets";
  const auto set = parser.Parse(*document, RecGamesModule::RecommendedGames::versionTypeRecGames::DEFAULT_REC_GAMES, "en");
  // Only an entry that validates must carry a store address; one that fails validation may hold
  // anything.
  if (set.app1.validate() && !RecGamesModule::IsStoreAddress(set.app1.storeUrl)) __builtin_trap();
  return 0;
}
