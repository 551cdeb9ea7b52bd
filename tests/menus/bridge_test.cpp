// The platform bridge and the small components: the desktop's answers to the plug-in's
// calls, the feedback mail's address, the drag threshold by dpi, the notch insets, the
// links file, versions.txt and the share module's language.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "engagement/share_language_manager.h"
#include "platform/engine/engine.h"
#include "platform/services/platform_plugin.h"
#include "shell/bridge/links.h"
#include "shell/bridge/platform_helper.h"
#include "shell/components/eventsystem_drag.h"
#include "shell/components/iphonex_wrapper.h"
#include "shell/screens/info/versions_file.h"
#include "log_capture.h"
#include "menu_app.h"
#include "percent_decode.h"

namespace menu_test {
namespace {

// The name may stand anywhere in the id, at the end or in the middle. The last check makes sure
// this build's own id is not taken for one.
TEST(PlatformHelper, AmazonBuildsAreKnownByTheirIdInAnyCase) {
  EXPECT_TRUE(PlatformHelper::isAmazonVersion("com.veloragames.quintra.AMAZON"));
  EXPECT_TRUE(PlatformHelper::isAmazonVersion("com.Amazon.quintra"));
  EXPECT_FALSE(PlatformHelper::isAmazonVersion("com.veloragames.quintra"));
  EXPECT_FALSE(PlatformHelper::isAmazonVersion(PlatformHelper::AppId()));
}

TEST(PlatformHelper, TheDesktopAnswersOfTheHelper) {
  // The volume itself is handed through unchanged, but -1 and 0 both count as not enabled; only
  // the positive value does.
  for (const auto& [volume, enabled] : std::vector<std::pair<int, bool>>{{-1, false}, {0, false}, {6, true}}) {
    ShellApp app(LaterLaunchOptions());
    app.services.platform_plugin.volume = volume;
    ASSERT_TRUE(app.WaitForMainMenu());
    PlatformHelper& helper = *PlatformHelper::instance;
    EXPECT_EQ(helper.GetPhoneVolume(), volume);
    EXPECT_EQ(helper.PhoneVolumeIsEnabled(), enabled) << volume;
    EXPECT_EQ(helper.GetStoreName(), "Store");
    EXPECT_EQ(helper.GetAppVersion(), "1.2.3");
    EXPECT_EQ(helper.GetPreviousStats("wins"), 0);
  }
  services::RecordingAddressOpener opener;
  // The second half asks the real desktop plug-in, with an opener that records addresses instead
  // of opening them. It answers -1 for the volume, which the helper above treats as not enabled.
  services::DesktopPlatformPlugin desktop(opener, QUINTRA_TEST_ASSETS, "https://social.example/");
  EXPECT_EQ(desktop.GetCurrentVolumeInfo(), -1);
  desktop.LoadSite("https://www.example.org/");
  desktop.OpenVeloraGamesFacebook();
  EXPECT_EQ(opener.opened, (std::vector<std::string>{"https://www.example.org/", "https://social.example/"}));
}

TEST(PlatformHelper, TheSitesGoToThePluginByName) {
  ShellApp app(LaterLaunchOptions());
  ASSERT_TRUE(app.WaitForMainMenu());
  PlatformHelper& helper = *PlatformHelper::instance;
  helper.LoadVeloraGamesSite();
  helper.LoadMoreGamesSite();
  helper.LoadRateThisGameSite();
  helper.OpenFacebook();
  using Call = services::RecordingPlatformPlugin::Call;
  // The expected addresses come from the helper's own links, so the test holds whatever the links
  // file says. The last call carries no address, because the desktop plug-in is given that one
  // when it is built.
  const shell::Links& links = helper.links();
  EXPECT_EQ(app.services.platform_plugin.calls,
            (std::vector<Call>{{"loadSite", {links.maker_site}},
                               {"loadSite", {links.more_games}},
                               {"loadSite", {links.store_page}},
                               {"openVeloraGamesFacebook", {}}}));
}

TEST(DesktopPlatformPlugin, TheFeedbackMailIsTheLanguagesTemplateAsAMailAddress) {
  services::RecordingAddressOpener opener;
  services::DesktopPlatformPlugin plugin(opener, QUINTRA_TEST_ASSETS, "");
  const std::string ru = plugin.MailAddress("mail_lang/ru_strings_mail.xml", "7.1", "support@veloragames.example", "Quintra");
  ASSERT_TRUE(ru.starts_with("mailto:support@veloragames.example?subject="));
  EXPECT_TRUE(services::IsOpenableAddress(ru));
  // QueryOf gives the fields back decoded, so the expected text can be written plainly here
  // instead of percent-encoded.
  const auto query = QueryOf(ru);
  EXPECT_EQ(query.at("subject"), "Отзыв о Quintra");
  EXPECT_NE(query.at("body").find("Рекламный модуль: 7.1"), std::string::npos);
  EXPECT_NE(query.at("body").find("\n---\n"), std::string::npos);
  // No template for the language: the English one.
  const std::string hu = plugin.MailAddress("mail_lang/hu_strings_mail.xml", "unknown", "support@veloragames.example", "Q");
  EXPECT_EQ(QueryOf(hu).at("subject"), "Feedback on Q");
  // Only the template folder is read, and only a plain mail address goes in unescaped.
  EXPECT_EQ(QueryOf(plugin.MailAddress("../config/links.json", "1", "a@b.example", "Q")).at("subject"), "Feedback on Q");
  // The question mark would end the address early and add a cc field of its own. No mail address
  // is built at all in that case, and the result is empty.
  EXPECT_EQ(plugin.MailAddress("mail_lang/en_strings_mail.xml", "1", "a@b.example?cc=x@y", "Q"), "");
  // OpenMailbox takes the same arguments, and what it hands to the opener is the finished mail
  // address, here from the German template.
  plugin.OpenMailbox("mail_lang/de_strings_mail.xml", "unknown", "support@veloragames.example", "Quintra");
  ASSERT_EQ(opener.opened.size(), 1u);
  EXPECT_EQ(QueryOf(opener.opened[0]).at("subject"), "Feedback zu Quintra");
}

// The first text lacks the closing resources tag and the second has no subject. Either way there
// is no template at all, never one that is half filled.
TEST(DesktopPlatformPlugin, BrokenTemplatesAreRefused) {
  EXPECT_FALSE(services::ParseMailTemplate("<resources><string name=\"mail_subject\">x</string>", "a", "b"));
  EXPECT_FALSE(services::ParseMailTemplate("<resources><string name=\"mail_body\">x</string></resources>", "a", "b"));
  // Covers the three replacements at once: the placeholders take the app name and version, the
  // &amp; entity becomes a plain ampersand, and a backslash followed by n in the file becomes a
  // real line break.
  const auto ok = services::ParseMailTemplate(
      "<resources><string name=\"mail_subject\">{app} &amp; co</string><string name=\"mail_body\">a\\nb {version}</string></resources>",
      "Q", "9");
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->subject, "Q & co");
  EXPECT_EQ(ok->body, "a\nb 9");
}

TEST(EventsystemDrag, TheThresholdFollowsTheDisplaysDensity) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The result is 8 * dpi / 100, rounded to the nearest whole number with halves going to the even
  // one: 256.25 gives 20.5 and so 20, while 268.75 gives 21.5 and so 22. A density of zero, below
  // zero or NaN gives no threshold.
  const std::vector<std::pair<float, std::optional<int>>> cases = {
      {250.0f, 20}, {256.25f, 20}, {268.75f, 22}, {100.0f, 8}, {0.0f, std::nullopt}, {-96.0f, std::nullopt}, {nan, std::nullopt}};
  for (const auto& [dpi, expected] : cases) EXPECT_EQ(EventsystemDrag::ThresholdFor(8, 100, dpi), expected) << dpi;
}

TEST(EventsystemDrag, AnUnknownDensityKeepsTheEnginesThreshold) {
  for (const float dpi : {250.0f, 0.0f}) {
    ShellApp app(LaterLaunchOptions());
    app.services.device.dpi = dpi;
    ASSERT_TRUE(app.WaitForMainMenu());
    // 250 dpi gives 20. At 0 dpi there is no threshold to set, and the 10 the engine already had
    // stays.
    EXPECT_EQ(app.driver().engine().input().drag_threshold(), dpi > 0 ? 20.0f : 10.0f) << dpi;
  }
}

TEST(IPhoneXWrapper, InsetsOnlyOnSuchADeviceAndFollowsItsSwitch) {
  ShellApp app(LaterLaunchOptions());
  ASSERT_TRUE(app.WaitForMainMenu());
  engine::Engine& e = app.driver().engine();
  engine::Node& notch = e.CreateNode("Notch");
  // Set up as a scene would, before it wakes.
  notch.SetActive(false);
  auto& wrapper = notch.Add<iPhoneX_Wrapper>();
  wrapper.deviceIsIphoneX = true;
  notch.SetActive(true);
  engine::Node& plain = e.CreateNode("Plain");
  plain.rect().anchor_min = {0.1f, 0.1f};
  auto& other = plain.Add<iPhoneX_Wrapper>();
  app.driver().Frames(1);
  // The inset is 0.04 of the parent on either side, so the lower anchor moves to 0.04 and the
  // upper one to 0.96.
  EXPECT_FLOAT_EQ(notch.rect().anchor_min.x, 0.04f);
  EXPECT_FLOAT_EQ(notch.rect().anchor_max.y, 0.96f);
  // This one was not marked as such a device. It switches itself off and must leave the 0.1 anchor
  // set above alone.
  EXPECT_FALSE(other.active);
  EXPECT_FLOAT_EQ(plain.rect().anchor_min.x, 0.1f);
  // The switch is read again while running: on the next frame the anchors go back to the full
  // range from 0 to 1.
  wrapper.active = false;
  app.driver().Frames(1);
  EXPECT_FLOAT_EQ(notch.rect().anchor_min.x, 0.0f);
  EXPECT_FLOAT_EQ(notch.rect().anchor_max.x, 1.0f);
  for (const auto& [width, widens] : std::vector<std::pair<int, bool>>{{640, true}, {750, true}, {1080, true}, {540, false}}) {
    EXPECT_EQ(Resolution_Wrapper::Widens(width), widens) << width;
  }
}

TEST(Links, TheFileOverridesTheBuiltInAddressesEntryByEntry) {
  LogCapture log;
  // Four entries, two of them usable. The javascript address and the number are refused one by one
  // and keep their built-in values, without costing the good entries beside them.
  const shell::Links links = shell::ParseLinks(
      R"json({"maker_site": "https://makers.example/", "privacy": "javascript:alert(1)", "terms": 7,
          "support_mail": "help@makers.example"})json");
  EXPECT_EQ(links.maker_site, "https://makers.example/");
  EXPECT_EQ(links.privacy, shell::Links{}.privacy);
  EXPECT_EQ(links.terms, shell::Links{}.terms);
  EXPECT_EQ(links.support_mail, "help@makers.example");
  EXPECT_TRUE(log.Contains("privacy"));
  EXPECT_EQ(shell::ParseLinks("not json").store_page, shell::Links{}.store_page);
  // A support address with a question mark is refused here too, since it would later break up the
  // mail address built from it.
  EXPECT_EQ(shell::ParseLinks(R"({"support_mail": "a@b.example?x"})").support_mail, shell::Links{}.support_mail);
  // The shipped file is complete and valid.
  const shell::Links shipped = shell::LoadLinks(QUINTRA_TEST_ASSETS);
  EXPECT_EQ(shipped.short_link, "https://get.veloragames.example/quintra");
}

TEST(VersionsFile, OneLineMissingAndTheBuildsFile) {
  TempFolder folder;
  {
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the file is read.
    std::ofstream(folder.path / "one.txt") << "2.5.0";
  }
  // A file of one line is accepted: the line is the engine version and the date stays empty.
  const shell::BuildVersions one = shell::ReadVersionsFile(folder.path / "one.txt");
  EXPECT_EQ(one.engine, "2.5.0");
  EXPECT_EQ(one.date, "");
  LogCapture log;
  // A missing file is no failure for the caller. Both fields come back empty, and only the log
  // tells of it.
  const shell::BuildVersions none = shell::ReadVersionsFile(folder.path / "missing.txt");
  EXPECT_EQ(none.engine, "");
  EXPECT_EQ(none.date, "");
  EXPECT_TRUE(log.Contains("Cannot find file: "));
  const shell::BuildVersions built = shell::ReadVersionsFile(std::filesystem::path(QUINTRA_TEST_ASSETS) / "versions.txt");
  EXPECT_EQ(built.engine, "1.0.0");
  // Only the length of the date is fixed here, so a new build date does not break the test.
  EXPECT_EQ(built.date.size(), 10u);
}

// Six of the listed languages keep their own code. The others, among them the empty string, fall
// back to "en", so a caller gets a usable code for these as well.
TEST(ShareLanguageManager, CodesOfTheShareModule) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"de", "de"}, {"nl", "nl"}, {"pt", "pt"}, {"ru", "ru"}, {"sv", "sv"}, {"hu", "hu"},
      {"da", "en"}, {"id", "en"}, {"en", "en"}, {"", "en"},   {"zh", "en"}};
  for (const auto& [language, code] : cases) {
    EXPECT_EQ(ShareModule::ShareLanguageManager::GetCountryCode(language), code) << language;
  }
}

}  // namespace
}  // namespace menu_test
