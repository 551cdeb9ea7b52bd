/*
 * Stores the advert consent as a small JSON object holding the consent's name, and reads it back.
 * Both directions go through ConsentName, so a renamed value would make existing files unreadable
 * as that answer.
 */
#include "platform/adkit/consent_file.h"

#include <nlohmann/json.hpp>

#include "platform/adkit/log_channel.h"
#include "platform/core/atomic_file.h"
#include "platform/core/log.h"

namespace adkit {
namespace {

constexpr uintmax_t kMaxBytes = 4096;

}  // namespace

std::string_view ConsentName(Consent consent) {
  switch (consent) {
    case Consent::Withheld: return "Withheld";
    case Consent::Custom: return "Custom";
    case Consent::Obtained: return "Obtained";
    default: return "Unknown";
  }
}

Consent ReadConsent(const std::filesystem::path& file) {
  std::error_code ec;
  // A missing file is the normal first start and gives Unknown without a warning; damaged content
  // is logged below.
  if (!std::filesystem::exists(file, ec)) return Consent::Unknown;
  const uintmax_t size = std::filesystem::file_size(file, ec);
  // The size is checked before reading, so an oversized file is never loaded; 4096 bytes still
  // pass, 4097 do not.
  const std::optional<std::string> text = ec || size > kMaxBytes ? std::nullopt : core::ReadWholeFile(file);
  if (text) {
    // With exceptions off, broken JSON yields a discarded value, which fails is_object and ends in
    // the warning.
    const auto root = nlohmann::json::parse(*text, nullptr, false);
    if (root.is_object() && root.contains("consent") && root["consent"].is_string()) {
      const std::string name = root["consent"].get<std::string>();
      // Unknown is in the list so that a stored "Unknown" reads back quietly instead of counting
      // as damage.
      for (Consent c : {Consent::Withheld, Consent::Custom, Consent::Obtained, Consent::Unknown}) {
        if (name == ConsentName(c)) return c;
      }
    }
  }
  core::log::Warning(kLogChannel, "Einwilligungsdatei " + file.string() + " beschädigt; die Antwort gilt als unbekannt");
  return Consent::Unknown;
}

bool WriteConsent(const std::filesystem::path& file, Consent consent) {
  const std::string text = nlohmann::json{{"consent", std::string(ConsentName(consent))}}.dump() + "\n";
  if (const std::string problem = core::WriteFileAtomically(file, text); !problem.empty()) {
    core::log::Error(kLogChannel, "Einwilligung nicht gespeichert: " + problem);
    return false;
  }
  return true;
}

}  // namespace adkit
