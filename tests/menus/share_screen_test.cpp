// The share screen and the share manager: the addresses built from share texts, the
// touch blocker around a share, the no-app answer, the copied link; and the manual's
// attribution event.
#include <gtest/gtest.h>

#include "engagement/social_script.h"
#include "platform/services/address_opener.h"
#include "menu_app.h"
#include "percent_decode.h"

namespace menu_test {
namespace {

// The device name set here comes back as the expansion of @PlayerName in the first test. No
// opponent is set, and @OpponentName then expands to the plain word "Opponent".
SocialManager::SocialSettings TestSettings() {
  SocialManager::SocialSettings s;
  s.gameSite = "https://www.veloragames.example/quintra";
  s.veloraGamesSite = "https://www.veloragames.example/";
  s.deviceName = "Laptop";
  return s;
}

TEST(SocialScript, PlaceholdersInEveryLetterSizeAndAddressesThatDecodeBack) {
  services::RecordingAddressOpener opener;
  SocialManager::SocialScript social(TestSettings(), &opener);
  // Three spellings are replaced: capital first letter, all capitals, all small. A mix such as
  // @GameTITLE stays in the text as typed, so the match is not simply case-blind.
  EXPECT_EQ(social.ApplyAllRegex("@Gametitle @GAMETITLE @gametitle @GameTITLE"), "Quintra Quintra Quintra @GameTITLE");
  EXPECT_EQ(social.ApplyAllRegex("@NrOfLanguages, @PlayerName vs @OpponentName"), "10, Laptop vs Opponent");

  // These characters would damage an address if left raw: & starts the next parameter, # a
  // fragment, % an escape. The Cyrillic letters take two UTF-8 bytes each and must survive
  // byte-wise escaping.
  const std::string subject = "Спиел & #1? 100% @Gametitle";
  // A raw + can be read back as a space, and both line-end forms must come back exactly as
  // ApplyAllRegex leaves them.
  const std::string body = "a+b = c\nzweite Zeile: @GameSite\r\nПривет";
  ASSERT_TRUE(social.SendInviteMail(subject, body, ""));
  ASSERT_TRUE(social.SendTwitterMessage(body, nullptr));
  ASSERT_TRUE(social.SendWhatsAppMessage(subject, nullptr));
  // Fatal on failure because the checks below index the list in call order: 0 is the mail, 1
  // Twitter, 2 WhatsApp.
  ASSERT_EQ(opener.opened.size(), 3u);
  const std::string& mail = opener.opened[0];
  EXPECT_TRUE(mail.starts_with("mailto:?subject="));
  EXPECT_EQ(mail.find(' '), std::string::npos);
  EXPECT_TRUE(opener.opened[1].starts_with(SocialManager::SocialScript::kTwitterIntent));
  EXPECT_TRUE(opener.opened[2].starts_with(SocialManager::SocialScript::kWhatsAppSend));
  for (const std::string& address : opener.opened) EXPECT_TRUE(services::IsOpenableAddress(address)) << address;
  // The expected side is the expanded text, so this holds both steps at once: placeholders are
  // replaced in what is sent, and the escaping loses nothing on the way back.
  EXPECT_EQ(QueryOf(mail).at("subject"), social.ApplyAllRegex(subject));
  EXPECT_EQ(QueryOf(mail).at("body"), social.ApplyAllRegex(body));
  EXPECT_EQ(QueryOf(opener.opened[1]).at("text"), social.ApplyAllRegex(body));
  EXPECT_EQ(QueryOf(opener.opened[2]).at("text"), social.ApplyAllRegex(subject));
  // A space must become %20 and not +, and a real plus %2B; otherwise a reader could not tell the
  // two apart.
  EXPECT_EQ(SocialManager::SocialScript::MyEscapeURL("a b+c"), "a%20b%2Bc");
}

TEST(SocialScript, TheNoAppAnswerComesOnlyWhenTheSystemRefusesAndNeverForTwitter) {
  services::RecordingAddressOpener opener;
  SocialManager::SocialScript social(TestSettings(), &opener);
  // One counter serves all three callbacks: the accepted WhatsApp leaves it at 0, the refused
  // WhatsApp makes it 1, and the refused Twitter must leave it at 1. The mail call takes no
  // callback and reports through its return value.
  int no_app = 0;
  EXPECT_TRUE(social.SendWhatsAppMessage("hi", [&] { ++no_app; }));
  EXPECT_EQ(no_app, 0);
  opener.refuse = true;
  EXPECT_FALSE(social.SendWhatsAppMessage("hi", [&] { ++no_app; }));
  EXPECT_FALSE(social.SendTwitterMessage("hi", [&] { ++no_app; }));
  EXPECT_FALSE(social.SendInviteMail("s", "b", ""));
  EXPECT_EQ(no_app, 1);
}

bool Blocked(ShellApp& app) { return app.driver().engine().input().touch_block(); }

TEST(ShareScreen, AShareBlocksTouchesUntilHalfASecondAfterTheAddressWentOut) {
  for (const std::string button : {"ButtonMail", "ButtonTwitter", "ButtonWhatsApp"}) {
    SCOPED_TRACE(button);
    // A new app per button, so the opener's list starts empty and the count of 1 below belongs to
    // this share.
    ShellApp app(LaterLaunchOptions());
    ASSERT_TRUE(Open(app, "ButtonInvite", "UI_Invite"));
    ASSERT_TRUE(app.driver().Tap(button));
    EXPECT_TRUE(Blocked(app));
    // The timeline from the tap: at 0.45 s nothing has gone out, at 0.55 s the address has, and at
    // 1.05 s the blocker is down again. The margins are 0.05 s, so a changed delay in the share
    // manager needs new numbers here.
    app.driver().Seconds(0.45);
    EXPECT_TRUE(app.services.address_opener.opened.empty());
    app.driver().Seconds(0.1);
    ASSERT_EQ(app.services.address_opener.opened.size(), 1u);
    EXPECT_TRUE(Blocked(app));
    app.driver().Seconds(0.5);
    EXPECT_FALSE(Blocked(app));
    EXPECT_FALSE(app.SceneLoaded("UI_PopupAlert"));
  }
}

TEST(ShareScreen, ARefusedShareLiftsTheBlockerAtOnceAndSaysThereIsNoApp) {
  // The flag says whether a refusal raises the alert, which WhatsApp alone does here; Twitter and
  // mail fail silently.
  for (const auto& [button, alert] : std::vector<std::pair<std::string, bool>>{
           {"ButtonWhatsApp", true}, {"ButtonTwitter", false}, {"ButtonMail", false}}) {
    SCOPED_TRACE(button);
    ShellApp app(LaterLaunchOptions());
    // A refusing opener still records the address, which is why the wait below can take a
    // non-empty list as the sign that the send was tried.
    app.services.address_opener.refuse = true;
    ASSERT_TRUE(Open(app, "ButtonInvite", "UI_Invite"));
    ASSERT_TRUE(app.driver().Tap(button));
    ASSERT_TRUE(app.driver().RunUntil([&] { return !app.services.address_opener.opened.empty(); }));
    // Where no alert is due, the blocker must already be down when the refused address shows up.
    // For WhatsApp this condition cannot fail; its blocker is judged after the alert has closed.
    EXPECT_FALSE(Blocked(app) && !alert);
    if (alert) {
      ASSERT_TRUE(app.WaitForScene("UI_PopupAlert"));
      EXPECT_EQ(app.Text("AlertHeadline"), "Sorry");
      EXPECT_EQ(app.Text("AlertText"), "This app is not installed.");
      ASSERT_TRUE(app.TapWhenReady("ButtonOK"));
      ASSERT_TRUE(app.WaitForScene("UI_PopupAlert", false));
    }
    app.driver().Frames(2);
    EXPECT_FALSE(Blocked(app));
    // Back works again.
    app.driver().Back();
    EXPECT_TRUE(BackInMainMenu(app));
  }
}

TEST(ShareScreen, ResumeOrFocusLiftsTheBlocker) {
  for (const bool by_focus : {false, true}) {
    ShellApp app(LaterLaunchOptions());
    ASSERT_TRUE(Open(app, "ButtonInvite", "UI_Invite"));
    ASSERT_TRUE(app.driver().Tap("ButtonMail"));
    // At 0.6 s the address is out but the timed lift, due at about 1 s, has not come. The blocker
    // is therefore still up, and its fall below is owed to the focus or pause change.
    app.driver().Seconds(0.6);
    ASSERT_TRUE(Blocked(app));
    engine::Engine& e = app.driver().engine();
    if (by_focus) {
      e.SetFocused(false);
      e.SetFocused(true);
    } else {
      e.SetPaused(true);
      e.SetPaused(false);
    }
    // No frame runs between the engine call and this check, so the blocker has to fall inside the
    // resume or focus notice itself, not on a later update.
    EXPECT_FALSE(Blocked(app)) << by_focus;
  }
}

TEST(ShareScreen, CopyLinkPutsTheLinkOnTheClipboardAndLeavesTheBlockerAlone) {
  ShellApp app(LaterLaunchOptions());
  ASSERT_TRUE(Open(app, "ButtonInvite", "UI_Invite"));
  ASSERT_TRUE(app.driver().Tap("ButtonCopyLink"));
  // Comparing the whole list also catches a link that is copied twice.
  EXPECT_EQ(app.services.clipboard.texts, (std::vector<std::string>{"https://get.veloragames.example/quintra"}));
  ASSERT_TRUE(app.WaitForScene("UI_PopupAlert"));
  EXPECT_EQ(app.Text("AlertText"), "The link has been copied.");
  EXPECT_TRUE(app.services.address_opener.opened.empty());
  ASSERT_TRUE(app.TapWhenReady("ButtonOK"));
  ASSERT_TRUE(app.WaitForScene("UI_PopupAlert", false));
  EXPECT_TRUE(app.SceneLoaded("UI_Invite"));
}

TEST(ManualScreen, EachOpeningSendsOneTutorialEventStraightToAttribution) {
  ShellApp app(LaterLaunchOptions());
  // The recorded events pile up over both rounds, so the count must equal the number of openings.
  // An event sent once per launch would pass the first round and fail the second with 1 instead of
  // 2.
  for (int opening = 1; opening <= 2; ++opening) {
    ASSERT_TRUE(Open(app, "ButtonMenu Manual", "UI_Manual"));
    app.driver().Back();
    ASSERT_TRUE(BackInMainMenu(app));
    int tutorial = 0;
    for (const auto& e : app.services.attribution.events) {
      if (e.name == "tutorial_clicked") {
        ++tutorial;
        EXPECT_EQ(e.params, (services::EventParams{{"value_tutorial", "1"}}));
      }
    }
    EXPECT_EQ(tutorial, opening);
  }
  // The event goes to the attribution service directly; seeing it in analytics too would mean it
  // took the common event route.
  for (const auto& e : app.services.analytics.events) EXPECT_NE(e.name, "tutorial_clicked");
}

}  // namespace
}  // namespace menu_test
