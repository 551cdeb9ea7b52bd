// The desktop ad kit in the whole program: consent asked on the first run and kept, no
// advert before the answer, house adverts after it, counted only with consent; the
// settings screen's privacy button changes the stored answer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../shell/shell_app.h"
#include "engagement/adverts/plexivo_binding.h"
#include "engagement/adverts/plexivo_manager.h"
#include "platform/adkit/desktop_ad_kit.h"
#include "platform/core/atomic_file.h"

#include <fstream>

namespace engage_test {
namespace {

using adkit::Consent;
using adkit::DesktopAdKit;

// Runs the program with the desktop ad kit as its ad service and follows a consent answer from the
// dialog to the consent file, the adverts shown and the analytics events. KitApp attaches the kit
// to the engine and hands it to the game's context; the answer lives in the data folder, so a
// second KitApp on the same folder acts as a restart. The tests tap the kit's nodes by name and
// compare visibility, the game's PLXFirsttime key and the events. The last two read and write the
// kit's files without the program.
std::filesystem::path KitFile() { return std::filesystem::path(QUINTRA_TEST_ASSETS) / "adkit/kit.json"; }

// The program with the desktop kit on a data folder.
struct KitApp {
  explicit KitApp(std::shared_ptr<TempFolder> folder, std::string language = "en")
      : data(std::move(folder)),
        kit(data->path / DesktopAdKit::kConsentFileName, KitFile(), std::move(language)),
        app(Options(), data) {}

  shell_test::AppOptions Options() {
    shell_test::AppOptions options;
    // Both hooks hold this and are used while app is built, so a KitApp must not move and kit has
    // to exist by then.
    options.attach = [this](engine::Engine& e) { kit.Attach(e); };
    options.prepare = [this](ShellContext& context, engine::SettingsStore&) { context.services.ad_kit = &kit; };
    return options;
  }
  testkit::Driver& d() { return app.driver(); }
  bool Shows(std::string_view node) { return d().IsActive(node); }
  // Keeps only impressions and clicks, each joined with its first parameter, as in
  // "Banner_VImpression -1". Such an event must therefore carry at least one parameter.
  std::vector<std::string> AdvertEvents() const {
    std::vector<std::string> out;
    for (const auto& e : app.services.analytics.events) {
      if (e.name.ends_with("_VImpression") || e.name.ends_with("_Click")) out.push_back(e.name + " " + e.params[0].second);
    }
    return out;
  }

  // The kit's consent file lies in this folder and app uses the kit, so the three are built in
  // this order and destroyed in reverse.
  std::shared_ptr<TempFolder> data;
  DesktopAdKit kit;
  shell_test::ShellApp app;
};

TEST(DesktopAdverts, FirstRunAsksAndLoadsNothingUntilAnswered) {
  auto data = std::make_shared<TempFolder>();
  {
    KitApp k(data);
    // The dialog comes up some frames after the start; 120 is the limit for the wait.
    ASSERT_TRUE(k.d().RunUntil([&] { return k.Shows("AdKitConsent"); }, 120));
    // The menu comes up under the dialog; nothing is requested while it waits.
    k.d().Seconds(3);
    EXPECT_TRUE(k.Shows("AdKitConsent"));
    EXPECT_EQ(k.kit.requests(), 0);
    EXPECT_FALSE(k.Shows("AdKitBanner"));
    // Asking for the placement directly is refused as well, so the wait for an answer does not
    // depend on the game holding back.
    EXPECT_FALSE(PlexivoBinding::ShowPlacement(PlexivoManager::kFullscreen));
    EXPECT_FALSE(k.Shows("AdKitFullscreen"));
    EXPECT_EQ(k.app.Stored("PLXFirsttime"), "(missing)");
    // The game below gets neither taps nor the back key.
    EXPECT_FALSE(k.d().Tap("ButtonOffline"));
    // The back key must neither close the dialog without an answer nor reach the menu underneath
    // and leave it.
    k.d().Back();
    k.d().Frames(2);
    EXPECT_TRUE(k.Shows("AdKitConsent"));
    EXPECT_TRUE(k.app.SceneLoaded("UI_Hauptmenu"));

    ASSERT_TRUE(k.d().Tap("AdKitAccept"));
    EXPECT_FALSE(k.Shows("AdKitConsent"));
    EXPECT_EQ(k.app.Stored("PLXFirsttime"), "1");
    // Read from the file while the program still runs: the answer is written on the tap, not at
    // exit.
    EXPECT_EQ(adkit::ReadConsent(data->path / DesktopAdKit::kConsentFileName), Consent::Obtained);
    ASSERT_TRUE(k.d().RunUntil([&] { return k.Shows("AdKitBanner"); }, 120));
    // The kit's messages reach the game in the next frame.
    EXPECT_TRUE(k.AdvertEvents().empty());
    k.d().Frames(1);
    EXPECT_EQ(k.AdvertEvents(), (std::vector<std::string>{"Banner_VImpression -1"}));
    ASSERT_TRUE(k.d().Tap("AdKitBanner"));
    EXPECT_EQ(k.AdvertEvents(), (std::vector<std::string>{"Banner_VImpression -1", "Banner_Click -1"}));
    EXPECT_TRUE(k.app.TapWhenReady("ButtonOffline")) << "the game below takes taps again";
  }
  // Restart: no dialog; the start advert shows while the menu loads.
  KitApp again(data);
  // Consent comes from the file the first program left in the folder, so adverts may start without
  // a question.
  ASSERT_TRUE(again.d().RunUntil([&] { return again.Shows("AdKitFullscreen"); }, 300));
  EXPECT_FALSE(again.Shows("AdKitConsent"));
  EXPECT_FALSE(again.Shows("AdKitClose")) << "closable after 2 s";
  // Pressed too early, the back key has no effect: the advert stays until its 2 s are over.
  again.d().Back();
  again.d().Frames(2);
  EXPECT_TRUE(again.Shows("AdKitFullscreen"));
  // Just past the 2 s, so the close button is there to tap.
  again.d().Seconds(2.1);
  ASSERT_TRUE(again.d().Tap("AdKitClose"));
  EXPECT_FALSE(again.Shows("AdKitFullscreen"));
  // Looks at the first event only, since further adverts may have been counted by now.
  EXPECT_EQ(again.AdvertEvents().front(), "Fullscreen_VImpression -1");
  ASSERT_TRUE(again.app.WaitForMainMenu());
}

TEST(DesktopAdverts, DeclinedShowsHouseAdvertsWithoutEventsAndThePrivacyButtonAsksAgain) {
  auto data = std::make_shared<TempFolder>();
  KitApp k(data);
  ASSERT_TRUE(k.d().RunUntil([&] { return k.Shows("AdKitConsent"); }, 120));
  ASSERT_TRUE(k.d().Tap("AdKitDecline"));
  EXPECT_EQ(adkit::ReadConsent(data->path / DesktopAdKit::kConsentFileName), Consent::Withheld);
  // Declining leaves the key unset, and accepting at the end of this test sets it.
  EXPECT_EQ(k.app.Stored("PLXFirsttime"), "(missing)");
  ASSERT_TRUE(k.d().RunUntil([&] { return k.Shows("AdKitBanner"); }, 120));
  ASSERT_TRUE(k.d().Tap("AdKitBanner"));
  EXPECT_TRUE(PlexivoManager::Instance->ShowInterstitial());
  k.d().Frames(1);
  EXPECT_TRUE(k.Shows("AdKitFullscreen"));
  k.d().Seconds(2.1);
  k.d().Back();
  k.d().Frames(1);
  EXPECT_FALSE(k.Shows("AdKitFullscreen")) << "the back key closes it once it may be closed";
  // A banner was shown and tapped and a fullscreen advert shown and closed, yet none of it was
  // counted.
  EXPECT_TRUE(k.AdvertEvents().empty());

  ASSERT_TRUE(k.app.WaitForMainMenu());
  ASSERT_TRUE(k.app.TapWhenReady("ButtonMenu Settings"));
  ASSERT_TRUE(k.app.WaitForScene("UI_Settings"));
  ASSERT_TRUE(k.app.TapWhenReady("ButtonConsent"));
  ASSERT_TRUE(k.d().RunUntil([&] { return k.Shows("AdKitConsent"); }, 60));
  // The second answer replaces the first, both in the consent file and in the game's own key.
  ASSERT_TRUE(k.d().Tap("AdKitAccept"));
  EXPECT_EQ(adkit::ReadConsent(data->path / DesktopAdKit::kConsentFileName), Consent::Obtained);
  EXPECT_EQ(k.app.Stored("PLXFirsttime"), "1");
}

TEST(DesktopAdverts, ADamagedConsentFileMeansUnknown) {
  auto data = std::make_shared<TempFolder>();
  // Nothing at all, a cut-off object, an unknown word, a number where a word belongs, and an array
  // instead of an object: each reads as Unknown, never as a yes or a no.
  for (const char* text : {"", "{", R"({"consent": "Maybe"})", R"({"consent": 3})", "[]"}) {
    SCOPED_TRACE(text);
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before it is read. Opening it also empties the file, so nothing remains from the case
    // before.
    std::ofstream(data->path / DesktopAdKit::kConsentFileName) << text;
    EXPECT_EQ(adkit::ReadConsent(data->path / DesktopAdKit::kConsentFileName), Consent::Unknown);
  }
  // Writes over the damaged file from the loop, so a broken file does not block a new answer.
  ASSERT_TRUE(adkit::WriteConsent(data->path / DesktopAdKit::kConsentFileName, Consent::Custom));
  EXPECT_EQ(adkit::ReadConsent(data->path / DesktopAdKit::kConsentFileName), Consent::Custom);
}

TEST(DesktopAdverts, TheKitFileHasTheDialogInTenLanguages) {
  const auto text = core::ReadWholeFile(KitFile());
  ASSERT_TRUE(text);
  std::string fault;
  const auto kit = adkit::ParseKitFile(*text, &fault);
  ASSERT_TRUE(kit) << fault;
  // The count and the ten lookups below together pin the set: these languages and no others.
  EXPECT_EQ(kit->consent_texts.size(), 10u);
  for (const char* language : {"da", "de", "en", "es", "fr", "it", "nl", "pt", "ru", "sv"})
    EXPECT_TRUE(kit->consent_texts.count(language)) << language;
  EXPECT_EQ(kit->TextsFor("fi").accept, "Accept") << "English for the others";
  // The refused files hold a name that climbs out of its folder, an absolute path, and a language
  // without its texts. Passing null shows that the fault text is optional.
  for (const char* bad : {R"({"version":"1","banner":["../x"],"fullscreen":["a"],"consent_texts":{}})",
                          R"({"version":"1","banner":["a"],"fullscreen":["/a"],"consent_texts":{}})",
                          R"({"version":"1","banner":["a"],"fullscreen":["a"],"consent_texts":{"de":{}}})"})
    EXPECT_FALSE(adkit::ParseKitFile(bad, nullptr)) << bad;
}

}  // namespace
}  // namespace engage_test
