/*
 * Finds the desktop's language, host name and display density. The language is settled once in the
 * constructor, from the override or the environment, and both ways end in LanguageOfLocale, so the
 * stored value is two or three lower-case letters or empty. Host name and density are asked anew
 * on each call.
 */
#include "platform/services/device_info.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <limits>

namespace services {

std::string LanguageOfLocale(std::string_view locale) {
  // Without a separator, end is npos and substr takes the whole text, so "de" passes like
  // "de_DE.UTF-8".
  const size_t end = locale.find_first_of("_-.@");
  const std::string_view head = locale.substr(0, end);
  if (head.size() < 2 || head.size() > 3) return "";
  if (!std::all_of(head.begin(), head.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); })) {
    return "";
  }
  std::string code(head);
  for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return code;
}

std::string SystemLanguageFromEnvironment(const EnvironmentLookup& lookup) {
  auto non_empty = [&](const char* name) -> std::string {
    const std::optional<std::string> value = lookup(name);
    return value ? *value : std::string();
  };
  std::string locale = non_empty("LC_ALL");
  if (locale.empty()) locale = non_empty("LC_MESSAGES");
  if (locale.empty()) locale = non_empty("LANG");
  // LANGUAGE counts only beside a real locale: LANG=de_DE.UTF-8 with LANGUAGE=pt_BR:en gives "pt",
  // but with LANG=C alone the result is empty whatever LANGUAGE holds.
  if (locale != "C" && locale != "POSIX" && !locale.empty()) {
    const std::string languages = non_empty("LANGUAGE");
    const std::string first = languages.substr(0, languages.find(':'));
    const std::string preferred = LanguageOfLocale(first);
    if (!preferred.empty()) return preferred;
  }
  return LanguageOfLocale(locale);
}

std::string BuildVersion() { return QUINTRA_VERSION; }

DesktopDeviceInfo::DesktopDeviceInfo(std::string language_override) {
  language_ = language_override.empty()
                  ? SystemLanguageFromEnvironment([](const char* name) -> std::optional<std::string> {
                      const char* value = std::getenv(name);
                      if (value == nullptr) return std::nullopt;
                      return std::string(value);
                    })
                  : LanguageOfLocale(language_override);
}

std::string DesktopDeviceInfo::DeviceName() const {
  // gethostname may leave a cut name without its ending null; the zeroed array and the byte held
  // back supply it.
  char name[256] = {};
  if (gethostname(name, sizeof(name) - 1) != 0) return "desktop";
  return name;
}

float DesktopDeviceInfo::DisplayDpi() const {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return std::numeric_limits<float>::quiet_NaN();
  float diagonal = 0;
  if (SDL_GetDisplayDPI(0, &diagonal, nullptr, nullptr) != 0) return std::numeric_limits<float>::quiet_NaN();
  return diagonal;
}

}  // namespace services
