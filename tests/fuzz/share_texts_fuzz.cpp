// The share modules' outside texts: share-text XML through both readers, and the social
// plug-in's achievements message. Nothing may crash; every key read is unique.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string_view>

#include "engagement/social/share_strings_xml.h"
#include "engagement/social/tarvel_social_manager.h"
#include "platform/core/log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  core::log::SetSink([](core::log::Level, std::string_view, std::string_view) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (share_texts::Reader reader : {share_texts::Reader::Light, share_texts::Reader::Standard}) {
    share_texts::ReadOptions options;
    options.reader = reader;
    options.amp = reader == share_texts::Reader::Standard;
    std::map<std::string, std::string> out;
    (void)share_texts::ReadShareStrings(text, options, out);
  }
  if (auto achievements = TarvelSocial::TarvelSocialManager::ParseJsonWithAchievements(text)) {
    for (const auto& a : *achievements) (void)a.tarvelIdentifier.size();
  }
  return 0;
}
