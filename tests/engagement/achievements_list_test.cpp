// The desktop's achievements list, opened from the profile hub's achievements button:
// titles in the player's language with their progress from the achievements file,
// scrolling, and leaving by its close button or the back key back to the hub.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "../shell/shell_app.h"
#include "platform/achievements_list/achievements_list.h"
#include "platform/achievements_list/list_texts.h"
#include "platform/engine/engine.h"
#include "platform/services/local_achievements.h"
#include "platform/ui/scroll_list.h"
#include "platform/ui/text.h"

namespace engage_test {
namespace {

using achievements_list::AchievementsList;

// Opens the achievements list in the running program by taps from the main menu and reads its rows
// back as text. ListApp puts a LocalAchievements service on a temporary folder in place of the
// shell's own and attaches the list to the engine, so service and screen share one state. Tests
// that need progress sign in and report first, then open the list, then read it. The last test
// calls the text function alone, without the program.
constexpr std::string_view kApprentice = "achievement_apprentice_of_quintra";
constexpr std::string_view kBronze = "achievement_apprentice_of_quintra_bronze";

std::filesystem::path Asset(const char* path) { return std::filesystem::path(QUINTRA_TEST_ASSETS) / path; }

// The program with the desktop's achievements and their list, online (the hub's button
// needs a network).
struct ListApp {
  // The language goes both to the game and to the list, and Options runs while app is being
  // initialised, after data and achievements.
  explicit ListApp(std::string language = "en",
                   testkit::DriverOptions::Drawing drawing = testkit::DriverOptions::Drawing::Recording)
      : data(std::make_shared<TempFolder>()),
        achievements(data->path / "achievements.json", Asset("config/achievements.json")),
        app(Options(language, drawing), data) {
    app.backend.internet = true;
    app.backend.logged_in = true;
  }

  shell_test::AppOptions Options(const std::string& language, testkit::DriverOptions::Drawing drawing) {
    shell_test::AppOptions options;
    options.language = language;
    options.drawing = drawing;
    // Holds the language by value, because the parameter is gone once Options returns. It also
    // holds this, so a ListApp must stay at its address.
    options.attach = [this, language](engine::Engine& e) { achievements_list::Attach(e, achievements, language); };
    options.prepare = [this](ShellContext& context, engine::SettingsStore&) {
      context.services.achievements = &achievements;
    };
    return options;
  }

  // Signs in as the game would, so reports count before the game's own sign-in.
  void SignIn() {
    // The three calls belong in this order: the answer to Authenticate is handed out by
    // DeliverAnswers, so the sign-in completes without running a frame.
    achievements.Activate();
    achievements.Authenticate([](bool, const std::string&) {});
    achievements.DeliverAnswers();
  }
  testkit::Driver& d() { return app.driver(); }
  AchievementsList* List() { return d().engine().FindComponent<AchievementsList>(); }

  ::testing::AssertionResult OpenFromHub() {
    if (!app.WaitForMainMenu()) return ::testing::AssertionFailure() << "no main menu";
    // A failed tap is returned as it is, which keeps its own message for the test output.
    if (auto tapped = app.TapWhenReady("ButtonMenu Profil"); !tapped) return tapped;
    if (!app.WaitForScene("UI_Profil")) return ::testing::AssertionFailure() << "the hub did not open";
    if (auto tapped = app.TapWhenReady("ButtonErfolge"); !tapped) return tapped;
    // The list component appears some frames after the tap; the search stops after 120 frames, and
    // two more pass before anyone reads the rows.
    if (!d().RunUntil([&] { return List() != nullptr; }, 120)) return ::testing::AssertionFailure() << "no list";
    d().Frames(2);
    return ::testing::AssertionSuccess();
  }

  // What the shown rows read, title -> progress.
  std::map<std::string, std::string> ShownRows() {
    // Keyed by title, so two rows with the same title would count as one. Without the list node
    // the map is empty, and a later at() throws and fails the test.
    std::map<std::string, std::string> out;
    engine::Node* rows = d().Find("AchievementsListRows");
    auto* list = rows ? rows->Get<ui::ScrollList>() : nullptr;
    if (!list) return out;
    for (int k = 0; k < list->row_count(); ++k) {
      engine::Node* row = list->row(k);
      // k counts the row nodes, while row_index tells which line a node stands for. Nodes with a
      // negative index or out of the active tree are skipped, so the map holds what is on show and
      // not the whole list.
      if (list->row_index(k) < 0 || !row || !row->ActiveInHierarchy()) continue;
      const auto text = [&](std::string_view name) {
        // A missing node, or one without a Text, reads as an empty string instead of stopping the
        // walk.
        engine::Node* n = row->FindDescendant(name);
        return n && n->Get<ui::Text>() ? n->Get<ui::Text>()->text() : std::string();
      };
      out[text("AchievementTitle")] = text("AchievementProgress");
    }
    return out;
  }

  // The order is needed: the service's file lies in the folder, and app gets a pointer to the
  // service while it is built. Destruction runs backwards, so app goes before the service it uses.
  std::shared_ptr<TempFolder> data;
  services::LocalAchievements achievements;
  shell_test::ShellApp app;
};

TEST(AchievementsList, OpensFromTheHubAndLeavesByItsButtonAndByTheBackKey) {
  ListApp a;
  ASSERT_TRUE(a.OpenFromHub());
  EXPECT_EQ(a.app.Text("AchievementsListHeading"), "Achievements");
  EXPECT_EQ(a.app.Text("AchievementsListCloseText"), "Close");
  // Compares the list's lines, not its visible rows, so achievements below the fold are counted
  // too.
  EXPECT_EQ(a.List()->lines().size(), a.achievements.definitions().size());
  EXPECT_FALSE(a.d().Tap("ButtonErfolge")) << "the hub below is covered";

  ASSERT_TRUE(a.d().Tap("AchievementsListClose"));
  // The tap asks for the close; a frame passes before the component is looked up again.
  a.d().Frames(1);
  EXPECT_EQ(a.List(), nullptr);
  EXPECT_TRUE(a.app.SceneLoaded("UI_Profil"));

  // Again, and the back key closes only the list: the hub stays until the next one.
  ASSERT_TRUE(a.app.TapWhenReady("ButtonErfolge"));
  ASSERT_TRUE(a.d().RunUntil([&] { return a.List() != nullptr; }, 120));
  a.d().Back();
  a.d().Frames(2);
  EXPECT_EQ(a.List(), nullptr);
  // A full second, so a hub that left late because of the same back key would be caught here.
  a.d().Seconds(1);
  EXPECT_TRUE(a.app.SceneLoaded("UI_Profil"));
  a.d().Back();
  // With false the wait is for the scene to go, not to come.
  EXPECT_TRUE(a.app.WaitForScene("UI_Profil", false)) << "the next back key leaves the hub";
}

TEST(AchievementsList, ShowsTheProgressTheServiceHoldsAndScrollsToTheEnd) {
  ListApp a;
  a.SignIn();
  a.achievements.ReportProgress(kApprentice, 100, [](bool) {});
  // Three single steps towards five, so the row must read "3 of 5"; the silver one gets no report
  // and stays at "0 of 10". The plain report of 100 unlocks and shows a word in place of numbers.
  a.achievements.Increment(kBronze, 3, [](bool) {});
  a.achievements.DeliverAnswers();
  ASSERT_TRUE(a.OpenFromHub());
  const auto rows = a.ShownRows();
  EXPECT_EQ(rows.at("Apprentice of Quintra"), "Unlocked");
  EXPECT_EQ(rows.at("Apprentice of Quintra (Bronze)"), "3 of 5");
  EXPECT_EQ(rows.at("Apprentice of Quintra (Silver)"), "0 of 10");

  // A drag upwards brings the last achievement into view.
  engine::Node* list = a.d().Find("AchievementsListRows");
  ASSERT_NE(list, nullptr);
  const gfx::Rect box = list->ScreenRect();
  const float x = box.x + box.w / 2;
  auto& input = a.d().engine().input();
  // Each drag runs from 20 above the bottom edge to 20 below the top edge, so it covers the height
  // less 40: 560 in a box 600 high. Every pointer event gets its own frame, and the stop halfway
  // makes the movement arrive in two parts.
  for (int drag = 0; drag < 12; ++drag) {
    input.PushPointer(x, box.y + box.h - 20, engine::PointerPhase::Began);
    a.d().Frames(1);
    input.PushPointer(x, box.y + box.h / 2, engine::PointerPhase::Moved);
    a.d().Frames(1);
    input.PushPointer(x, box.y + 20, engine::PointerPhase::Moved);
    a.d().Frames(1);
    // Lifted where the last move ended, so the release itself adds no distance.
    input.PushPointer(x, box.y + 20, engine::PointerPhase::Ended);
    a.d().Frames(1);
  }
  const std::string last = a.List()->lines().back().title;
  EXPECT_TRUE(a.ShownRows().contains(last)) << last;
  // The first row must have left the view. Otherwise a list short enough to show everything at
  // once would pass without scrolling.
  EXPECT_FALSE(a.ShownRows().contains("Apprentice of Quintra"));
}

TEST(AchievementsList, SpeaksThePlayersLanguage) {
  // Drawn offscreen instead of recorded, since this test saves a picture at its end.
  ListApp a("de", testkit::DriverOptions::Drawing::Offscreen);
  a.SignIn();
  a.achievements.ReportProgress(kApprentice, 100, [](bool) {});
  a.achievements.Increment(kBronze, 2, [](bool) {});
  a.achievements.DeliverAnswers();
  ASSERT_TRUE(a.OpenFromHub());
  EXPECT_EQ(a.app.Text("AchievementsListHeading"), "Erfolge");
  EXPECT_EQ(a.app.Text("AchievementsListCloseText"), "Schließen");
  const auto rows = a.ShownRows();
  EXPECT_EQ(rows.at("Quintra-Lehrling"), "Freigeschaltet");
  EXPECT_EQ(rows.at("Quintra-Lehrling (Bronze)"), "2 von 5");
  EXPECT_TRUE(a.d().SaveScreenshot(std::filesystem::path(QUINTRA_SCREENSHOT_DIR) / "achievements_list_de.png"));
}

// One call of ProgressText: steps out of total, the unlocked flag, and the text expected in that
// language.
struct ProgressCase {
  const char* language;
  int32_t steps;
  int32_t total;
  bool unlocked;
  const char* shown;
};

// The flag decides first: 5 of 5 with the flag set reads "Unlocked", not "5 of 5". A locked
// achievement with a total of 1 gets the word "Locked", because "0 of 1" would tell the player
// nothing; larger totals show both numbers. An unknown language such as xx falls back to English.
TEST(AchievementsList, ProgressTexts) {
  const ProgressCase cases[] = {
      {"en", 0, 1, false, "Locked"},   {"en", 1, 1, true, "Unlocked"},     {"en", 7, 50, false, "7 of 50"},
      {"en", 5, 5, true, "Unlocked"},  {"ru", 2, 10, false, "2 из 10"},    {"sv", 0, 1, false, "Låst"},  {"de", 0, 1, false, "Gesperrt"},
      {"xx", 1, 5, false, "1 of 5"},   {"", 0, 250, false, "0 of 250"},
  };
  for (const ProgressCase& c : cases) {
    SCOPED_TRACE(c.language);
    EXPECT_EQ(achievements_list::ProgressText(achievements_list::TextsFor(c.language), c.steps, c.total, c.unlocked),
              c.shown);
  }
}

}  // namespace
}  // namespace engage_test
