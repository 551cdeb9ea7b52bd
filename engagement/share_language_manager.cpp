#include "engagement/share_language_manager.h"

#include <array>

namespace ShareModule {

std::string ShareLanguageManager::GetCountryCode(std::string_view system_language) {
  static constexpr std::array<std::string_view, 12> kCodes = {"nl", "fr", "de", "hu", "it", "ja",
                                                              "pl", "pt", "ru", "es", "sv", "tr"};
  for (std::string_view code : kCodes) {
    if (system_language == code) return std::string(code);
  }
  return "en";
}

}  // namespace ShareModule
