// The hint widgets in the running shell: the main menu's panel, which picks the hint
// the ticker scrolls, and the marquee on the info screen.
#include <gtest/gtest.h>

#include <cmath>

#include "engagement/hints/hints_panel_script.h"
#include "engagement/hints/scrolling_text_script.h"
#include "hints_launch.h"
#include "platform/ui/text.h"
#include "menu_app.h"

namespace {

using HintsManager::HintsScript;
using hints_test::IsServerHint;
using hints_test::kServerFiles;
using hints_test::Launch;

// The tests run the shell against a loopback server and look at the two hint widgets before,
// during and after the service's load. Boot is used where a test needs the time before the load
// and Settle then lets it finish; Run is used where the hints must already be there. The panel
// picks the hint whose text the ticker node moves, while the marquee places several copies of one
// text by a single shared offset. Both widgets learn of the load through the service's
// onJsonLoaded, so a widget that goes away has to leave that event first.
TEST(HintWidgets, ThePanelWaitsForTheServiceThenShowsTheHintAfterItsIndex) {
  testkit::FileServer server(kServerFiles);
  Launch launch(server.Url());
  launch.Boot();
  ShellContext& context = launch.app.driver().engine().Service<ShellContext>();
  auto* panel = launch.app.driver().engine().FindComponent<HintsManager::HintsPanelScript>(true);
  ASSERT_NE(panel, nullptr);
  ASSERT_FALSE(HintsScript::instance()->settingsSetInited) << "the download waits two seconds";
  EXPECT_FALSE(context.hooks.hintsLoaded());
  EXPECT_EQ(launch.Ticker(), "");
  EXPECT_EQ(panel->currentHintNr, 0);
  launch.Settle();
  EXPECT_TRUE(context.hooks.hintsLoaded());
  // The server's set keeps its order: the hint after index 0.
  EXPECT_EQ(panel->currentHintNr, 1);
  EXPECT_EQ(launch.Ticker(), "Server hint two");
  EXPECT_EQ(context.hooks.hintText(), "Server hint two");
  // The ticker scrolls what the panel picked.
  const float x = launch.app.driver().Find("HintText")->transform().position.x;
  launch.app.driver().Frames(10);
  EXPECT_LT(launch.app.driver().Find("HintText")->transform().position.x, x);
}

TEST(HintWidgets, TheMarqueeScrollsTheHintInCopiesThatCoverItsFrame) {
  testkit::FileServer server(kServerFiles);
  Launch launch(server.Url());
  launch.Run();
  // The marquee belongs to the info screen, so it can be looked up only once that screen is open.
  ASSERT_TRUE(menu_test::Open(launch.app, "ButtonMenu Info", "UI_Info"));
  auto* marquee = launch.app.driver().engine().FindComponent<HintsManager::ScrollingTextScript>(true);
  ASSERT_NE(marquee, nullptr);
  ASSERT_TRUE(marquee->isWorking);
  EXPECT_TRUE(launch.app.driver().IsActive("InfoHintsFrame"));
  EXPECT_TRUE(IsServerHint(launch.app.Text("InfoHintText").value_or(""))) << launch.app.Text("InfoHintText").value_or("");
  const HintsManager::MarqueeLayout& layout = marquee->layout;
  EXPECT_FLOAT_EQ(layout.display, 880);
  EXPECT_FLOAT_EQ(layout.image, 40);
  EXPECT_GE(layout.text, 520);
  // The width starts at 520 and grows by 100 at a time: 620 leaves a remainder of 0, while 570
  // would leave 50 and fail.
  EXPECT_FLOAT_EQ(std::fmod(layout.text - 520, 100), 0) << "widened in whole steps";
  // Enough pairs to fill the frame, plus one for the gap that opens as the row moves left. Were
  // pair() 560, 880 / 560 = 1.57 would round up to 2 and give 3 copies.
  EXPECT_EQ(marquee->textObjsList.size(), static_cast<size_t>(std::ceil(880 / layout.pair()) + 1));
  EXPECT_EQ(marquee->intervalObjsList.size(), marquee->textObjsList.size());
  for (const engine::NodeRef& copy : marquee->textObjsList) {
    ASSERT_TRUE(copy.Get());
    EXPECT_EQ(copy.Get()->Get<ui::Text>()->text(), launch.app.Text("InfoHintText").value());
  }
  const float before = marquee->currentMainTextXOffset;
  launch.app.driver().Seconds(1);
  EXPECT_LT(marquee->currentMainTextXOffset, before);
  // The offset falls as the row moves left, but must not pass moveEnd(), where the row would no
  // longer cover the frame.
  EXPECT_GE(marquee->currentMainTextXOffset, layout.moveEnd());
  // Positions are derived from the index and the one offset, not moved copy by copy, so the copies
  // keep their spacing.
  EXPECT_FLOAT_EQ(marquee->textObjsList[1].Get()->transform().position.x,
                  layout.TextX(1, marquee->currentMainTextXOffset));
}

TEST(HintWidgets, ScreenshotsOfTheTickerAndTheMarquee) {
  testkit::FileServer server(kServerFiles);
  // Offscreen drawing gives the driver a picture to save. The test checks that saving succeeds,
  // not what the picture shows.
  Launch launch(server.Url(), nullptr, testkit::DriverOptions::Drawing::Offscreen);
  launch.Run();
  launch.app.driver().Seconds(3);
  const std::filesystem::path dir = QUINTRA_SCREENSHOT_DIR;
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(launch.app.driver().SaveScreenshot(dir / "hints_main_menu_ticker.png"));
  ASSERT_TRUE(menu_test::Open(launch.app, "ButtonMenu Info", "UI_Info"));
  launch.app.driver().Seconds(2);
  EXPECT_TRUE(launch.app.driver().SaveScreenshot(dir / "hints_info_marquee.png"));
}

TEST(HintWidgets, AWidgetGoneBeforeTheLoadHearsNothingOfIt) {
  testkit::FileServer server(kServerFiles);
  // Holding the header back for 1.5 seconds keeps the load open while the test enters the info
  // screen and leaves it again.
  server.Stall("/hints/hintsHeader.json", 1.5);
  Launch launch(server.Url());
  launch.Boot();
  HintsScript* service = HintsScript::instance();
  engine::Engine& engine = launch.app.driver().engine();
  ASSERT_TRUE(menu_test::Open(launch.app, "ButtonMenu Info", "UI_Info"));
  ASSERT_FALSE(service->settingsSetInited);
  // The test's counter and the marquee (the main menu, with its panel, has gone).
  EXPECT_EQ(engine.FindComponents<HintsManager::HintsPanelScript>(true).size(), 0u);
  // A third subscriber would be a panel destroyed without unsubscribing, and the load would then
  // call into it.
  EXPECT_EQ(service->onJsonLoaded.SubscriberCount(), 2u);
  EXPECT_FALSE(launch.app.driver().IsActive("InfoHintsFrame")) << "hidden until the service has loaded";
  launch.app.driver().Back();
  ASSERT_TRUE(launch.app.WaitForScene("UI_Info", false));
  ASSERT_TRUE(launch.app.WaitForMainMenu());
  EXPECT_EQ(engine.FindComponents<HintsManager::ScrollingTextScript>(true).size(), 0u);
  // The panels are counted at this moment instead of assuming one: with one panel the sum is 1 + 1
  // = 2, and a marquee still subscribed would make it 3.
  EXPECT_EQ(service->onJsonLoaded.SubscriberCount(), 1u + engine.FindComponents<HintsManager::HintsPanelScript>(true).size());
  // The load finishes only now, after the first panel and the marquee have gone, so a subscription
  // left behind would be called here.
  launch.Settle();
  EXPECT_TRUE(service->settingsSetInited);
  EXPECT_TRUE(IsServerHint(launch.Ticker()));
}

}  // namespace
