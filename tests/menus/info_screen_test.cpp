// The info screen: each button reaches the address it names, the feedback mail goes to
// the plug-in with its arguments in order, and the version lines.
#include <gtest/gtest.h>

#include "shell/bridge/platform_helper.h"
#include "shell/hub/world.h"
#include "menu_app.h"

namespace menu_test {
namespace {

// The expected addresses are read from PlatformHelper's own links, so the loop pins which button
// uses which entry, not the wording of the addresses. An empty entry fails the https check.
TEST(InfoScreen, EachButtonOpensItsAddress) {
  ShellApp app(LaterLaunchOptions());
  ASSERT_TRUE(Open(app, "ButtonMenu Info", "UI_Info"));
  const shell::Links& links = PlatformHelper::instance->links();
  const std::vector<std::pair<std::string, std::string>> buttons = {
      {"ButtonSite", links.maker_site},   {"ButtonSocial", links.maker_social}, {"ButtonImprint", links.imprint},
      {"ButtonTerms", links.terms},       {"ButtonPrivacy", links.privacy},     {"ButtonRate", links.store_page}};
  for (const auto& [button, address] : buttons) {
    ASSERT_TRUE(app.driver().Tap(button));
    // back() on an empty vector is undefined, so the test stops here if nothing was opened. From
    // the second button on, older entries are already there, and the comparison and the final
    // count find a tap that opened nothing.
    ASSERT_FALSE(app.services.address_opener.opened.empty());
    EXPECT_EQ(app.services.address_opener.opened.back(), address) << button;
    EXPECT_TRUE(address.starts_with("https://")) << button;
  }
  EXPECT_EQ(app.services.address_opener.opened.size(), buttons.size());
  // The advert test is a developer's button.
#ifdef NDEBUG
  EXPECT_FALSE(app.driver().IsActive("ButtonAdTest"));
#else
  EXPECT_TRUE(app.driver().IsActive("ButtonAdTest"));
#endif
}

TEST(InfoScreen, FeedbackTellsTheAchievementsAndOpensTheMailThroughThePlugin) {
  int sent = 0;
  AppOptions options = LaterLaunchOptions("de");
  // This replaces the prepare that LaterLaunchOptions set, so LaterLaunch has to be called again
  // here. The hook holds sent by reference, so sent is declared before the app and outlives it.
  options.prepare = [&](ShellContext& context, engine::SettingsStore& store) {
    LaterLaunch(store);
    context.hooks.sentEmail = [&] { ++sent; };
  };
  ShellApp app(options);
  ASSERT_TRUE(Open(app, "ButtonMenu Info", "UI_Info"));
  ASSERT_TRUE(app.driver().Tap("ButtonFeedback"));
  EXPECT_EQ(sent, 1);
  using Call = services::RecordingPlatformPlugin::Call;
  // The whole list is compared, so an extra plug-in call fails as well as a wrong argument. The
  // language de chosen above shows in the file name de_strings_mail.xml.
  EXPECT_EQ(app.services.platform_plugin.calls,
            (std::vector<Call>{{"openMailbox",
                                {"mail_lang/de_strings_mail.xml", "unknown", "support@veloragames.example", "Quintra"}}}));
  // The main menu's answer to a low rating takes the same way.
  World::getInstance()->OpenFeedbackMail();
  // Calls pile up in the recorder: one from the button and one from this direct call.
  EXPECT_EQ(app.services.platform_plugin.calls.size(), 2u);
}

TEST(InfoScreen, TheVersionLinesShowTheBuildsFile) {
  AppOptions options = LaterLaunchOptions();
  options.prepare = [](ShellContext& context, engine::SettingsStore& store) {
    LaterLaunch(store);
    context.hooks.adKitVersion = [] { return std::string("4.2"); };
  };
  ShellApp app(options);
  ASSERT_TRUE(Open(app, "ButtonMenu Info", "UI_Info"));
  // A missing text becomes an empty string, which fails the prefix check below with a readable
  // message.
  const std::string first = app.Text("TxtTechnics1").value_or("");
  EXPECT_TRUE(first.starts_with("Quintra_v: 1.2.3 , 20")) << first;
  EXPECT_EQ(app.Text("TxtTechnics2"), "Engine version: 1.0.0");
  EXPECT_EQ(app.Text("TxtTechnics4"), "Plexivo_v: 4.2");
}

}  // namespace
}  // namespace menu_test
