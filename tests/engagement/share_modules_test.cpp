// The share modules: language codes, the share-text files of every code, both XML
// readers, the share mail through the plug-in, and the social bridge's parser.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <fstream>
#include <sstream>

#include "engagement/share_language_manager.h"
#include "engagement/social/share_manager.h"
#include "engagement/social/share_strings_xml.h"
#include "engagement/social/tarvel_social_manager.h"
#include "tests/support/log_capture.h"
#include "percent_decode.h"
#include "platform/services/share_mail_plugin.h"
#include "shell/bridge/links.h"
#include "shell_app.h"

namespace {

using ShareModule::ShareLanguageManager;
using Languages = ShareLanguageManager::ShareGameLanguages;

// A file that can't be opened gives an empty string, not an error. Callers have to notice this
// themselves, by asserting that the text is not empty or that the XML reader accepts it.
std::string ReadAsset(const std::filesystem::path& relative) {
  std::ifstream in(std::filesystem::path(QUINTRA_TEST_ASSETS) / relative);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ShareModules, TheGameLanguageGivesTheShareCode) {
  struct Case {
    Languages language;
    const char* code;
  };
  // Danish and Indonesian have no share texts of their own here and fall back to "en". The other
  // seven languages give their two-letter code, which also starts the name of the share file:
  // SWEDISH gives "sv" and "sv_fb_share".
  const Case cases[] = {{Languages::DANISH, "en"},  {Languages::SWEDISH, "sv"}, {Languages::INDONESIAN, "en"},
                        {Languages::DUTCH, "nl"},   {Languages::GERMAN, "de"},  {Languages::PORTUGUESE, "pt"},
                        {Languages::ENGLISH, "en"}, {Languages::RUSSIAN, "ru"}, {Languages::SPANISH, "es"}};
  for (const Case& c : cases) {
    ShareLanguageManager manager;
    manager.gameLanguage = c.language;
    EXPECT_EQ(manager.GetCountryCode(), c.code) << static_cast<int>(c.language);
    EXPECT_EQ(manager.GetFBShareFileName(), std::string(c.code) + "_fb_share");
  }
  // The static overload works from a device's language code instead of the enum. "hu" and "ja" are
  // kept, while "ko", "zh", "ro" and an empty code fall back to "en".
  for (const auto& [device, code] : std::vector<std::pair<const char*, const char*>>{
           {"ko", "en"}, {"hu", "hu"}, {"ja", "ja"}, {"zh", "en"}, {"ro", "en"}, {"", "en"}}) {
    EXPECT_EQ(ShareLanguageManager::GetCountryCode(device), code) << device;
  }
}

TEST(ShareModules, EveryCodeHasAFileWithEveryKeyInBothReaders) {
  namespace keys = ShareModule::ShareLanguageKeyConstants;
  const std::vector<std::string_view> all = {keys::FB_ABBR_KEY,           keys::FB_INVITE_HELLO_KEY,
                                             keys::FB_INVITE_INSTALL_KEY, keys::FB_INVITE_USERNAME_KEY,
                                             keys::FB_INVITE_FAREWELL_KEY, keys::FB_INVITE_POSTSCRIPTUM_KEY,
                                             keys::FB_SHARE_TITLE_KEY,    keys::FB_SHARE_PLAY_KEY,
                                             keys::FB_SHARE_USERNAME_KEY};
  // The fixed count makes adding or removing a code a deliberate change: a new code needs its own
  // XML file and a new number here.
  ASSERT_EQ(ShareLanguageManager::AllCountryCodes().size(), 13u);
  for (const std::string& code : ShareLanguageManager::AllCountryCodes()) {
    const std::string xml = ReadAsset("FBShareTexts/" + code + "_fb_share.xml");
    ASSERT_FALSE(xml.empty()) << code;
    // Each reader fills a fresh manager, so texts left by the first reader can't hide a key that
    // the second one fails to read.
    for (bool light : {true, false}) {
      ShareLanguageManager manager;
      EXPECT_TRUE(light ? manager.InitWithLightXml(xml) : manager.InitWithStandardXml(xml)) << code;
      // The equal size and the check of each key together mean the file holds exactly these nine
      // keys. An extra key breaks the size, and a missing one shows as empty, because
      // GetLangString gives an empty string for a key it lacks.
      EXPECT_EQ(manager.dictionary.size(), all.size()) << code;
      for (std::string_view key : all) EXPECT_FALSE(manager.GetLangString(key).empty()) << code << " " << key;
    }
  }
}

// The "@Name" tokens of a text, sorted: the filling replaces them by name.
std::vector<std::string> Placeholders(const std::string& text) {
  // Repeats are kept and the order is dropped, so a translation may move its tokens but not lose
  // or double one. "@B and @A, @A" gives {"@A", "@A", "@B"}.
  std::vector<std::string> out;
  for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + 1)) {
    // A name runs up to the first byte that is not a letter, so "@GameSite." gives "@GameSite".
    // The cast below is needed because bytes of accented or Asian letters can be negative as char,
    // which std::isalpha does not accept.
    size_t end = at + 1;
    while (end < text.size() && std::isalpha(static_cast<unsigned char>(text[end]))) ++end;
    out.push_back(text.substr(at, end - at));
  }
  std::sort(out.begin(), out.end());
  return out;
}

// A translator's file must match the English one in its keys and tokens, in both folders. The
// folder, file and key traces name the failing text, since the loops share the same few checks.
TEST(ShareModules, EveryLanguageFileHasTheEnglishKeysWithTheirPlaceholders) {
  struct Folder {
    const char* name;
    const char* suffix;
  };
  for (const Folder& folder : {Folder{"FBShareTexts", "_fb_share.xml"}, Folder{"SocialTranslations", "_social_strings.xml"}}) {
    SCOPED_TRACE(folder.name);
    share_texts::ReadOptions standard;
    standard.reader = share_texts::Reader::Standard;
    std::map<std::string, std::string> english;
    ASSERT_TRUE(share_texts::ReadShareStrings(ReadAsset(std::string(folder.name) + "/en" + folder.suffix),
                                              standard, english));
    // A floor on the English keys keeps the loops below from passing merely because nearly nothing
    // was read.
    ASSERT_GE(english.size(), 9u);
    int languages = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(QUINTRA_TEST_ASSETS) / folder.name)) {
      const std::string file = entry.path().filename().string();
      if (file == std::string("en") + folder.suffix) continue;
      SCOPED_TRACE(file);
      ++languages;
      std::map<std::string, std::string> texts;
      ASSERT_TRUE(share_texts::ReadShareStrings(ReadAsset(std::string(folder.name) + "/" + file),
                                                standard, texts));
      // This finds keys that only the translation has, and the loop after it finds keys that only
      // English has. Together they force equal key sets.
      for (const auto& [key, text] : texts) EXPECT_TRUE(english.count(key)) << "a key English lacks: " << key;
      for (const auto& [key, english_text] : english) {
        SCOPED_TRACE(key);
        auto it = texts.find(key);
        ASSERT_NE(it, texts.end()) << "missing";
        EXPECT_EQ(Placeholders(it->second), Placeholders(english_text));
        // Only texts with a blank must differ from English. A single word, a name or a lone token
        // can rightly be the same in both languages.
        if (english_text.find(' ') != std::string::npos) {
          EXPECT_NE(it->second, english_text) << "left in English";
        }
      }
    }
    // Counting the files guards against an empty or half-filled folder, for which the loop would
    // otherwise pass without checking much.
    EXPECT_GE(languages, 12);
  }
}

TEST(ShareModules, TheTwoReadersAndTheirFaults) {
  // One input shows where the readers differ: a repeated name, an element that is not a string, a
  // nested string and a doubly escaped ampersand. In the raw literal the backslashes reach the
  // reader as they stand.
  const std::string xml = R"(<resources>
      <string name="a">A \"q\" it\'s &amp;amp;</string>
      <item name="b">B</item>
      <string name="a">second a</string>
      <group name="g"><string name="c">C</string></group>
    </resources>)";
  test_support::LogCapture log;
  std::map<std::string, std::string> light;
  EXPECT_TRUE(share_texts::ReadShareStrings(xml, share_texts::ReadOptions{}, light));
  // The light reader takes the direct children whatever their tag, so "b" is read from an item.
  // The group gives "g" an empty text and its inner "c" is not reached. The first "a" wins, and
  // the repeat is only logged.
  EXPECT_EQ(light, (std::map<std::string, std::string>{{"a", "A \"q\" it's &amp;"}, {"b", "B"}, {"g", ""}}));
  EXPECT_EQ(log.CountContaining("the key a is repeated"), 1);

  std::map<std::string, std::string> standard;
  share_texts::ReadOptions standard_options;
  standard_options.reader = share_texts::Reader::Standard;
  // XML decoding turns "&amp;amp;" into "&amp;"; with amp set, a second pass turns that into "&".
  // The light result above was read without it and keeps "&amp;".
  standard_options.amp = true;
  EXPECT_TRUE(share_texts::ReadShareStrings(xml, standard_options, standard));
  // The standard reader takes string elements at any depth, so the nested "c" is found while the
  // item "b" and the group "g" are passed over.
  EXPECT_EQ(standard, (std::map<std::string, std::string>{{"a", "A \"q\" it's &"}, {"c", "C"}}));

  std::map<std::string, std::string> cut;
  // The second string has no name, which ends the reading with false. "a" was stored before it and
  // stays, and "z" after it is never reached, so a caller that gets false may still hold some
  // texts.
  EXPECT_FALSE(share_texts::ReadShareStrings(R"(<r><string name="a">1</string><string>x</string><string name="z">2</string></r>)",
                                             {}, cut));
  EXPECT_EQ(cut, (std::map<std::string, std::string>{{"a", "1"}})) << "the texts before the fault stay";
  std::map<std::string, std::string> none;
  EXPECT_FALSE(share_texts::ReadShareStrings("<r><string name=", {}, none));
  EXPECT_TRUE(none.empty());
}

// Neither getter fails hard on an unknown key: each returns a usable text and logs which one it
// used.
TEST(ShareModules, MissingKeysLogAndGiveTheDefault) {
  ShareLanguageManager manager;
  test_support::LogCapture log;
  EXPECT_EQ(manager.GetLangStringWithDefault("nope", "fallback"), "fallback");
  EXPECT_EQ(log.CountContaining("GetLangStringWithDefault method failed for key: nope. Default value: fallback is used"), 1);
  EXPECT_EQ(manager.GetLangString("nope"), "");
  EXPECT_EQ(log.CountContaining("GetLangString method failed for key: nope. Empty string is used"), 1);
}

TEST(ShareModules, TheShareMailGoesToThePluginInTheGameLanguage) {
  shell_test::AppOptions options;
  options.language = "de";
  shell_test::ShellApp app(options);
  app.driver().Frames(3);
  ShareLanguageManager* language = ShareLanguageManager::Instance();
  ASSERT_NE(language, nullptr);
  EXPECT_EQ(language->GetCountryCode(), "de");
  EXPECT_EQ(language->GetLangString("fb_invite_hello_paragraph"), "Hallo!");
  ASSERT_NE(ShareModule::ShareManager::Instance(), nullptr);
  ShareModule::ShareManager::Instance()->OpenMailbox("Ann", "Quintra");
  const shell::Links links = shell::LoadLinks(QUINTRA_TEST_ASSETS);
  // Comparing the whole call list also proves there was just one call. "Quintra" and "Ann" arrive
  // in the reverse of the order OpenMailbox takes them, and the language shows only in the file
  // name.
  EXPECT_EQ(app.services.share_mail.calls,
            (std::vector<std::vector<std::string>>{
                {"ShareMailTranslations/de_strings_share_mail.xml", "Quintra", "Ann", links.game_site, links.maker_site}}));

  // The title holds an "&" on purpose. Unescaped, it would end the subject field in the mailto
  // address and the rest would be lost.
  const std::string address = services::DesktopShareMailPlugin::MailAddress("Quintra & Co", "Ann", "https://a.example/x?y=1", "https://b.example/z");
  ASSERT_TRUE(address.starts_with("mailto:?subject="));
  const size_t body = address.find("&body=");
  ASSERT_NE(body, std::string::npos);
  // "mailto:?subject=" has 16 characters, so the subject is what lies between there and "&body=".
  // That marker has 6 characters, so the body starts at body + 6.
  EXPECT_EQ(menu_test::PercentDecode(address.substr(16, body - 16)), "Quintra & Co");
  EXPECT_EQ(menu_test::PercentDecode(address.substr(body + 6)), "Ann\nhttps://a.example/x?y=1\nhttps://b.example/z");
}

TEST(TarvelSocial, ParsesTheAchievementsMessage) {
  using Achievement = TarvelSocial::TarvelSocialManager::TarvelAchievement;
  using Manager = TarvelSocial::TarvelSocialManager;
  struct Case {
    const char* json;
    std::optional<std::vector<Achievement>> result;
  };
  // A missing or wrongly typed field takes its default, and an entry that is not an object still
  // gives a whole default achievement, so the count of entries is kept. Only the number 7 as
  // identifier is converted, to "7". An empty array gives an empty list, but an object, broken
  // text or no text gives no list at all.
  const Case cases[] = {
      {R"([{"identifier":"a","percentComplete":50.5,"completed":false,"hidden":true}])",
       std::vector<Achievement>{{"a", 50.5, false, true}}},
      {R"([{}, null, 3, {"identifier": 7, "percentComplete": "x", "completed": 1}])",
       std::vector<Achievement>{{"", 0, false, false}, {"", 0, false, false}, {"", 0, false, false}, {"7", 0, false, false}}},
      {"[]", std::vector<Achievement>{}},
      {R"({"identifier":"a"})", std::nullopt},
      {"not json", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(Manager::ParseJsonWithAchievements(c.json), c.result);
  }
  Manager::Achievements got;
  Manager::GetInstance().PrintTestAchievements([&](const Manager::Achievements& a) { got = a; });
  // The callback has run by the time PrintTestAchievements returns, since no frame or wait comes
  // between.
  EXPECT_EQ(got, (Manager::Achievements{{"first_win", 100, true, false}, {"hundred_games", 71, false, true}}));
  EXPECT_FALSE(got[0].LastReportedDate());
  EXPECT_FALSE(got[0].ReportProgress(nullptr));
  // The manager outlives this test while the callback holds a local by reference, so the event is
  // emptied before that local goes away.
  Manager::GetInstance().EventAchievementCallback.Clear();
}

}  // namespace
