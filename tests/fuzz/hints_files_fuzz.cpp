// The hints files as the server or the cache may hand them over: the header (version
// and body name) and the body, parsed and run through the viable list and the message
// lookup. Nothing may crash or throw; a body name that is taken must be plain.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engagement/content/bounded_json.h"
#include "engagement/content/plain_name.h"
#include "engagement/hints/hints_body_reader.h"
#include "engagement/hints/version_compare.h"
#include "engagement/hints/viable_hints.h"
#include "platform/core/log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  core::log::SetSink([](core::log::Level, std::string_view, std::string_view) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // As a header.
  std::optional<std::string> version;
  if (const auto header = content::ParseBoundedJson(text, 16 * 1024)) {
    version = content::ReadText(content::Member(&*header, "version"));
    if (version) (void)HintsManager::IsLower("1.2", *version);
    if (const auto name = content::ReadText(content::Member(&*header, "hintsFile")); name && content::IsPlainName(*name)) {
      if (name->find('/') != std::string::npos) __builtin_trap();
    }
  }
  // As a body.
  const auto body = HintsManager::ReadHintsBody(text, 512 * 1024);
  if (!body) return 0;
  const HintsManager::HintsSettingsSet& set = body->set;
  if (set.hints.size() > HintsManager::kMaxHints) __builtin_trap();
  if (!body->success && (set.active || !set.hints.empty())) __builtin_trap();
  for (int launches : {1, 7}) {
    const auto viable = HintsManager::BuildViableList(set.hints, {launches, version.value_or("1.0"), 23, "12.24"});
    for (const HintsManager::Hint& hint : viable) {
      if (hint.priority < 0) __builtin_trap();
      (void)hint.Message("en");
    }
  }
  return 0;
}
