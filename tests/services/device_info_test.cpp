/*
 * Checks how a language code is derived from locale names and environment variables, and what the
 * desktop device reports. The environment is passed in as a lookup function, so the order of the
 * variables is tested without changing the process environment.
 */
#include "platform/services/device_info.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace services {
namespace {

TEST(DeviceInfo, LanguageOfLocale) {
  // Region, encoding and modifier are cut off and the rest is lowercased, so EN_us gives en. Three
  // letters pass, as in fil, but a digit or seven letters give no language, and neither do C and
  // POSIX.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"de_DE.UTF-8", "de"}, {"pt_BR", "pt"},     {"pt-PT", "pt"}, {"sv_SE.utf8", "sv"}, {"sr@latin", "sr"},
      {"EN_us", "en"},       {"fil_PH", "fil"},   {"C", ""},       {"POSIX", ""},        {"C.UTF-8", ""},
      {"", ""},              {"d3_DE", ""},       {"toolong", ""},
  };
  for (const auto& [locale, language] : cases) EXPECT_EQ(LanguageOfLocale(locale), language) << locale;
}

TEST(DeviceInfo, SystemLanguageFollowsTheMessageLocaleOrder) {
  using Env = std::map<std::string, std::string>;
  struct Case {
    Env env;
    std::string language;
  };
  // LC_ALL beats LC_MESSAGES, which beats LANG; the first entry of LANGUAGE goes before LANG. An
  // empty variable counts as unset, so an empty LC_ALL still lets LANG decide, and an unusable
  // LANGUAGE falls back in the same way.
  const std::vector<Case> cases = {
      {{}, ""},
      {{{"LANG", "de_DE.UTF-8"}}, "de"},
      {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR"}}, "fr"},
      {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR"}, {"LC_ALL", "it_IT"}}, "it"},
      {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "sv:en"}}, "sv"},
      {{{"LC_ALL", ""}, {"LANG", "nl_NL"}}, "nl"},
      // gettext ignores LANGUAGE under the C locale.
      {{{"LANG", "C"}, {"LANGUAGE", "ru"}}, ""},
      {{{"LANG", "es_ES"}, {"LANGUAGE", ""}}, "es"},
      {{{"LANG", "es_ES"}, {"LANGUAGE", "??"}}, "es"},
  };
  for (const Case& c : cases) {
    const auto lookup = [&](const char* name) -> std::optional<std::string> {
      const auto it = c.env.find(name);
      // Unset and empty stay different here, so that the function under test has to treat both.
      if (it == c.env.end()) return std::nullopt;
      return it->second;
    };
    EXPECT_EQ(SystemLanguageFromEnvironment(lookup), c.language);
  }
}

TEST(DeviceInfo, DesktopTakesTheOverrideAndTheBuildVersion) {
  EXPECT_EQ(DesktopDeviceInfo("pt_BR").SystemLanguage(), "pt");
  EXPECT_EQ(DesktopDeviceInfo("sv").SystemLanguage(), "sv");
  const DesktopDeviceInfo device("de");
  EXPECT_EQ(device.ProductName(), "Quintra");
  EXPECT_FALSE(device.AppVersion().empty());
  EXPECT_EQ(device.AppVersion(), BuildVersion());
  EXPECT_FALSE(device.DeviceName().empty());
}

}  // namespace
}  // namespace services
