// The end of a match: the popup's texts and sounds for every way a match ends, a second
// OK ignored, the room service's waits bounded, and the loader giving up in time.
#include <gtest/gtest.h>

#include <fstream>

#include "../shell/log_capture.h"
#include "match_app.h"
#include "play/controller/game_over_table.h"
#include "play/state/saved_game.h"
#include "shell/popups/popup_alert_data.h"

namespace play_test {
namespace {

using Sim::EndReason;
using Sim::EndState;

// Only an ordinary win gives the success haptic, and only ordinary endings leave the headline
// empty. An ordinary win by a lone player gets the neutral text "Result_Spielende" but keeps the
// win sound.
TEST(GameOverTable, TextsSoundsAndResults) {
  struct Row {
    EndReason reason;
    // The state going in; result is the state coming out. They differ in one row: a timeout with a
    // draw is turned into a loss, with the loser's text and sound.
    EndState own;
    int32_t players;
    std::string_view headline, text;
    Sounds sound;
    EndState result;
    bool haptic;
  };
  const Row rows[] = {
      {EndReason::Normal, EndState::Win, 2, "", "Result_Won", Sounds::Win, EndState::Win, true},
      {EndReason::Normal, EndState::Win, 1, "", "Result_Spielende", Sounds::Win, EndState::Win, true},
      {EndReason::Normal, EndState::Lost, 3, "", "Result_Lost2", Sounds::Loose, EndState::Lost, false},
      {EndReason::Normal, EndState::Draw, 2, "", "Result_Draw", Sounds::Draw, EndState::Draw, false},
      {EndReason::Timeout, EndState::Win, 2, "Result_Won", "End_Timeout_Opponent", Sounds::Win, EndState::Win, false},
      {EndReason::Timeout, EndState::Lost, 2, "Result_Lost", "End_Timeout_Player", Sounds::Loose, EndState::Lost, false},
      {EndReason::Timeout, EndState::Draw, 2, "Result_Lost", "End_Timeout_Player", Sounds::Loose, EndState::Lost, false},
      {EndReason::Quit, EndState::Win, 2, "Result_Won", "End_Player_Leaves_Game", Sounds::Win, EndState::Win, false},
      {EndReason::Quit, EndState::Lost, 4, "Result_Lost", "End_Connection_Lost", Sounds::Loose, EndState::Lost, false},
  };
  for (const Row& r : rows) {
    const GameOverEntry e = GameOverTableEntry(r.reason, r.own, r.players);
    EXPECT_EQ(e.headline, r.headline) << r.text;
    EXPECT_EQ(e.text, r.text);
    EXPECT_EQ(e.sound, r.sound) << r.text;
    EXPECT_EQ(e.result, r.result) << r.text;
    EXPECT_EQ(e.successHaptic, r.haptic) << r.text;
  }
}

TEST(GameOver, ASecondOkIsIgnored) {
  MatchApp m({.selfPlay = 0});
  ASSERT_TRUE(m.app.WaitForMainMenu());
  m.StartMatch({"human", "bot1"}, 0);
  ASSERT_TRUE(m.RunUntilSetUp());
  // Called straight after set-up, so the popup can be tested without playing a match to its end.
  m.game().ShowGameOverRequester(EndReason::Timeout);
  EXPECT_TRUE(m.game().ended);
  EXPECT_EQ(PopupAlertData::headline, "Result_Lost");
  EXPECT_TRUE(m.app.WaitForScene("UI_PopupGameover"));
  m.game().GameOverOK(1);
  // No frame runs between the two calls, so the first must already have marked the match as
  // confirmed; otherwise the count below would be 2.
  m.game().GameOverOK(1);
  EXPECT_EQ(m.game().MatchesConfirmed(), 1);
  ASSERT_TRUE(m.app.WaitForScene("UI_Game_Result"));
  ASSERT_TRUE(m.app.TapWhenReady("ButtonMainMenu"));
  // The result screen's main-menu button has to take down the play scene as well as the result.
  EXPECT_TRUE(m.app.WaitForScene("UI_Game", false));
  EXPECT_TRUE(m.app.WaitForMainMenu());
}

// A room that never lets go: the shut-down waits about five seconds each for leaving
// and disconnecting, warns, and opens the popup anyway.
class StuckRoom final : public RoomClient {
 public:
  // Both answers stay true even after LeaveRoom and Disconnect were called, so a wait on them can
  // end only through its time limit.
  bool InRoom() const override { return true; }
  bool IsConnected() const override { return true; }
  void LeaveRoom() override { ++leaves; }
  void Disconnect() override { ++disconnects; }
  void Service() override { ++services; }
  int services = 0;
  int leaves = 0;
  int disconnects = 0;
};

TEST(GameOver, ARoomThatNeverLeavesDelaysThePopupOnlyBoundedly) {
  MatchApp m({.selfPlay = 0});
  ASSERT_TRUE(m.app.WaitForMainMenu());
  auto room = std::make_unique<StuckRoom>();
  // RoomManager::Client takes ownership in the next step; this plain pointer is kept to read the
  // counters and is valid only until the client is reset.
  StuckRoom* stuck = room.get();
  RoomManager::Client = std::move(room);
  World::getInstance()->multiplayer = true;
  LogCapture log;
  const double start = m.app.Now();
  m.game().ShutDownSimulation(EndReason::Quit);
  // The frame limit only stops a test that hangs; the real bound is checked in seconds below.
  ASSERT_TRUE(m.app.driver().RunUntil([&] { return m.game().ended; }, 1200));
  const double waited = m.app.Now() - start;
  // Two waits one after the other: with about five seconds each, the popup may open between
  // roughly 9.9 and 10.5 seconds after the shut-down began.
  EXPECT_GE(waited, 2 * Game::kRoomWaitSeconds - 0.1);
  EXPECT_LE(waited, 2 * Game::kRoomWaitSeconds + 0.5);
  // Each request is made once and then waited on, not repeated in every frame.
  EXPECT_EQ(stuck->leaves, 1);
  EXPECT_EQ(stuck->disconnects, 1);
  // Serviced once per frame meanwhile.
  EXPECT_GE(stuck->services, 590);
  // One warning for each of the two waits that ran out.
  EXPECT_EQ(log.Count(core::log::Level::Warning), 2u);
  // The client and the multiplayer flag outlive this test's objects, so both are put back for the
  // tests that follow. The reset also destroys the room, after which stuck must not be used.
  RoomManager::Client.reset();
  World::getInstance()->multiplayer = false;
}

TEST(MatchLoader, GivesUpWhenSeatingNeverCompletes) {
  MatchApp m({.selfPlay = 0});
  ASSERT_TRUE(m.app.WaitForMainMenu());
  // Kept so that the global countdown can be restored further down; other tests seat their
  // computers by it.
  const int32_t fill = Globals::FILL_ROOM_COUNTDOWN;
  Globals::FILL_ROOM_COUNTDOWN = 1000;  // the computer seats would come far too late
  MatchChoice choice;
  // Parse returns its error text, so an empty string means the seats were accepted.
  ASSERT_EQ(MatchChoice::Parse({"human", "bot1"}, 0, choice), "");
  choice.Store();
  // A valid saved match to continue: it is discarded when it cannot be seated.
  saved_game::State fresh;
  // The mode is set before the rule options are read, so the saved rows belong to the rules being
  // continued.
  Prefs::SetModus(0);
  ScoreCard card;
  card.Init(Prefs::GetRuleOptions());
  fresh.rows = card.categories.list;
  Prefs::saveGame = saved_game::Write(fresh).dump();
  Prefs::saveGameAvailable = 1;
  LogCapture log;
  StartLocalMatch(true);
  const double start = m.app.Now();
  // Two waits are needed: the loader is not running yet right after the start, so waiting only for
  // it to stop would succeed at once.
  ASSERT_TRUE(m.app.driver().RunUntil([&] { return GameLoader::Instance()->Running; }, 10));
  ASSERT_TRUE(m.app.driver().RunUntil([&] { return !GameLoader::Instance()->Running; }, 2000));
  EXPECT_TRUE(World::getInstance()->runtimeConfigContainer()->Config.ContinueGame);
  EXPECT_TRUE(m.app.WaitForScene("UI_Hauptmenu"));
  Globals::FILL_ROOM_COUNTDOWN = fill;
  // Measured from the start request to the menu scene being back, so the limit has to cover the
  // whole attempt, give or take half a second.
  EXPECT_NEAR(m.app.Now() - start, GameLoader::kSetupLimitSeconds, 0.5);
  EXPECT_TRUE(log.Contains("Spielstart abgebrochen"));
  EXPECT_TRUE(m.app.WaitForMainMenu());
  EXPECT_FALSE(m.app.SceneLoaded("UI_Game"));
  EXPECT_FALSE(RoomManager::Runners().Current()->IsRunning());
  // Keeping the save would offer a match on the menu that has just failed to be seated.
  EXPECT_FALSE(Prefs::SaveGameAvailable());
}

}  // namespace
}  // namespace play_test

namespace play_test {
namespace {

TEST(LeaveMatch, TheBackKeyWithoutAPlayScreenStopsTheMatchAndKeepsItsSave) {
  MatchApp m({.selfPlay = 0});
  ASSERT_TRUE(m.app.WaitForMainMenu());
  m.StartMatch({"human", "bot1"}, 0);
  ASSERT_TRUE(m.RunUntilSetUp());
  ASSERT_TRUE(m.app.WaitForScene("UI_Game"));
  // The first seat change writes the save.
  ASSERT_TRUE(m.app.driver().RunUntil([] { return Prefs::SaveGameAvailable(); }, 600));
  // The save must exist before leaving, or the check below could not tell a kept save from one
  // that was never written.
  m.app.driver().Back();
  EXPECT_TRUE(m.app.WaitForScene("UI_Game", false));
  EXPECT_TRUE(m.app.WaitForMainMenu());
  EXPECT_FALSE(RoomManager::Runners().Current()->IsRunning());
  EXPECT_TRUE(Prefs::SaveGameAvailable());
  EXPECT_TRUE(m.app.driver().IsActive("ButtonContinue"));
  // Leaving is not an ending: the match can be continued, so no end event may be sent for it.
  for (const auto& e : m.app.services.analytics.events) EXPECT_NE(e.name, "EventGameended");
}

}  // namespace
}  // namespace play_test

namespace play_test {
namespace {

// The build's assets with a damaged play scene: links to everything else.
struct AssetsWithBrokenPlayScene {
  TempFolder folder;
  AssetsWithBrokenPlayScene() {
    namespace fs = std::filesystem;
    const fs::path assets = QUINTRA_TEST_ASSETS;
    for (const auto& entry : fs::directory_iterator(assets)) {
      // The scenes folder is left out because it has to be a real folder here. If it were a link,
      // the damaged file would be written into the build's own assets.
      if (entry.path().filename() != "scenes") fs::create_directory_symlink(entry.path(), folder.path / entry.path().filename());
    }
    fs::create_directory(folder.path / "scenes");
    for (const auto& entry : fs::directory_iterator(assets / "scenes")) {
      // UI_Game.json is not linked for the same reason: opening a link for writing would overwrite
      // the real scene.
      if (entry.path().filename() != "UI_Game.json") fs::create_symlink(entry.path(), folder.path / "scenes" / entry.path().filename());
    }
    // The JSON itself is well formed; the unknown component type is what makes the scene fail. The
    // stream is a temporary, so the file is closed before the app starts.
    std::ofstream(folder.path / "scenes" / "UI_Game.json") << R"({"nodes": [{"name": "Screen", "components": [{"type": "NoSuchKind"}]}]})";
  }
};

TEST(MatchLoader, GivesUpWhenThePlaySceneDoesNotLoad) {
  // Declared before the app and so destroyed after it, because the app loads its assets from this
  // folder.
  AssetsWithBrokenPlayScene assets;
  Globals::SELFPLAY = 0;
  shell_test::ShellApp app(shell_test::AppOptions{.assets_dir = assets.folder.path});
  ASSERT_TRUE(app.WaitForMainMenu());
  MatchChoice choice;
  ASSERT_EQ(MatchChoice::Parse({"human", "bot1"}, 0, choice), "");
  choice.Store();
  LogCapture log;
  StartLocalMatch(false);
  ASSERT_TRUE(app.driver().RunUntil([&] { return GameLoader::Instance()->Running; }, 10));
  ASSERT_TRUE(app.driver().RunUntil([&] { return !GameLoader::Instance()->Running; }, 600));
  EXPECT_TRUE(log.Contains("Spielstart abgebrochen"));
  EXPECT_TRUE(app.WaitForMainMenu());
  EXPECT_FALSE(app.SceneLoaded("UI_Game"));
  // No run was started for a match that has no scene.
  EXPECT_EQ(RoomManager::Runners().Current() && RoomManager::Runners().Current()->IsRunning(), false);
}

}  // namespace
}  // namespace play_test
