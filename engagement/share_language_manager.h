#pragma once
// The share module's language: the two-letter code its text files (and the feedback
// mail's templates) are named by.
#include <string>
#include <string_view>

namespace ShareModule {

class ShareLanguageManager {
 public:
  // The code for a system language (ISO 639, "de", "pt"): nl, fr, de, hu, it, ja, pl,
  // pt, ru, es, sv, tr; every other language, Danish included, "en".
  static std::string GetCountryCode(std::string_view system_language);
};

}  // namespace ShareModule
