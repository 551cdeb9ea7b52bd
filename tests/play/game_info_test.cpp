// The rules overlay: one entry per row of the running card in every mode, the bonus row's
// threshold and points, quiet while it builds, and closed once by the bar or the back key.
#include <gtest/gtest.h>

#include "fake_game_ui.h"
#include "match_app.h"
#include "platform/engine/engine.h"
#include "platform/ui/text.h"
#include "play/info/game_info.h"
#include "shell/menu_manager.h"

namespace play_test {
namespace {

using T = Sim::CategoryType;

struct OverlayCase {
  std::string name;
  int32_t modus;
  std::vector<T> rows;
  std::string bonusThreshold;
  std::string bonusPoints;
};

// The rules of a mode on the card, as a match start sets them.
void PrepareCard(int32_t modus) {
  // The mode and seat count come before GameData is cleared and initialised, so the card is
  // rebuilt for the new case.
  Prefs::modus = modus;
  Prefs::SetModus(modus);
  Globals::playerCount = 2;
  GameData::Clear();
  GameData::Init();
}

// The tests compare rows by index, so the order here is part of the expectation. Each list is the
// eight shared upper rows, the mode's own rows, then Total: classic has 8 + 9 + 1 = 18 rows, six
// dice 21 and the free rules 16.
std::vector<OverlayCase> Cases() {
  const std::vector<T> upper = {T::Aces, T::Twos, T::Threes, T::Fours, T::Fives, T::Sixes, T::SubTotal, T::Bonus};
  auto with = [&](std::vector<T> lower) {
    std::vector<T> rows = upper;
    rows.insert(rows.end(), lower.begin(), lower.end());
    rows.push_back(T::Total);
    return rows;
  };
  return {
      {"classic", Prefs::MODUS_CLASSIC,
       with({T::One_Pair, T::Two_Pairs, T::Three_Of_A_Kind, T::Four_Of_A_Kind, T::Full_House, T::Small_Street,
             T::Large_Street, T::Quintra, T::Chance}),
       "63", "50 Points"},
      {"six dice", Prefs::MODUS_6,
       with({T::One_Pair, T::Two_Pairs, T::Three_Pairs, T::Three_Of_A_Kind, T::Four_Of_A_Kind, T::TwoTripples,
             T::Full_House, T::Small_Street, T::Large_Street, T::Poker, T::Quintra, T::Chance}),
       "84", "100 Points"},
      // Free rules from the top, no pair rows, the bonus variant of five dice.
      {"free rules", Prefs::MODUS_USER,
       with({T::Three_Of_A_Kind, T::Four_Of_A_Kind, T::Full_House, T::Small_Street, T::Large_Street, T::Quintra,
             T::Chance}),
       "42", "35 Points"},
  };
}

class Overlay : public ::testing::Test {
 protected:
  Overlay() {
    // EXPECT is used because the ASSERT macros return from the function, which a constructor does
    // not allow. The settings below fix the free-rules case: with both pair switches at 0, its
    // list has no One_Pair or Two_Pairs.
    EXPECT_TRUE(m.app.WaitForMainMenu());
    m.game().GUI = &screen;
    Prefs::usersettings_waterfall = 0;
    Prefs::usersettings_bonus = 0;
    Prefs::usersettings_diceCount = 5;
    Prefs::useronepair = Prefs::usertwopair = 0;
  }
  // The screen member is declared after m and so destroyed before it; clearing the pointer keeps
  // the game from holding a dead screen while m shuts down.
  ~Overlay() override { m.game().GUI = nullptr; }

  ::testing::AssertionResult Open(int32_t modus) {
    PrepareCard(modus);
    // Sounds from earlier cases are dropped before the overlay opens, so whatever is in the list
    // afterwards was played while it was being built.
    m.app.audio().Forget();
    Game_Info::Open();
    if (!m.app.WaitForScene("UI_Game_Info")) return ::testing::AssertionFailure() << "no overlay";
    m.app.driver().RunUntil([&] { return !m.app.driver().engine().input().touch_block(); });
    m.app.driver().Frames(2);
    return ::testing::AssertionSuccess();
  }
  // Looked up afresh on each call, because every case closes the overlay and opens a new one.
  // Valid only while the overlay is loaded.
  engine::Node& Rows() { return *m.app.driver().Find("Rows"); }

  MatchApp m;
  FakeGameUI screen;
};

TEST_F(Overlay, OneEntryPerRowOfTheCardInEveryMode) {
  for (const OverlayCase& c : Cases()) {
    ASSERT_TRUE(Open(c.modus)) << c.name;
    EXPECT_TRUE(m.game().paused) << c.name;
    EXPECT_TRUE(m.app.audio().Played().empty()) << c.name << ": quiet while it builds";
    engine::Node& rows = Rows();
    ASSERT_EQ(rows.child_count(), c.rows.size()) << c.name;
    for (size_t i = 0; i < c.rows.size(); ++i) {
      const T type = c.rows[i];
      engine::Node& entry = rows.child(i);
      // The SubTotal row takes the two-line entry without asking TwoLines, since it carries the
      // bonus rule.
      const bool two = type == T::SubTotal || Game_Info::TwoLines(type);
      EXPECT_EQ(entry.name(), two ? "Row_Info_2Line" : "Row_Info") << c.name << " " << i;
      const auto text = [&](const char* part) { return entry.FindChild(part)->Get<ui::Text>()->text(); };
      const bool icon = entry.FindChild("Icon")->active_self();
      if (type == T::SubTotal) {
        EXPECT_EQ(text("Name"), "Bonus") << c.name;
        EXPECT_FALSE(icon) << c.name;
        // The spaces around the threshold make it match as a whole number: " 63 " is not found in
        // a text that says 163.
        EXPECT_NE(text("Description").find(" " + c.bonusThreshold + " "), std::string::npos) << text("Description");
        EXPECT_EQ(text("Rating"), c.bonusPoints) << c.name;
      } else if (type == T::Bonus || type == T::Total) {
        // The Bonus and Total rows explain nothing themselves; the threshold and points stand on
        // the SubTotal row.
        EXPECT_FALSE(icon) << c.name << " " << i;
        EXPECT_EQ(text("Description"), "") << c.name << " " << i;
      } else {
        EXPECT_TRUE(icon) << c.name << " " << i;
        // A category row is recognised by its icon, so its name node is switched off.
        EXPECT_FALSE(entry.FindChild("Name")->active_self()) << c.name << " " << i;
        EXPECT_FALSE(text("Description").empty()) << c.name << " " << i;
        EXPECT_FALSE(text("Rating").empty()) << c.name << " " << i;
      }
    }
    // The whole card fits on the sheet.
    const gfx::Rect sheet = m.app.driver().Find("Paper")->ReferenceRect();
    const gfx::Rect last = rows.child(rows.child_count() - 1).ReferenceRect();
    // Comparing bottom edges is enough for the last entry, Total, because the entries before it
    // lie above it.
    EXPECT_LE(last.y + last.h, sheet.y + sheet.h) << c.name;
    m.app.driver().Back();
    ASSERT_TRUE(m.app.WaitForScene("UI_Game_Info", false)) << c.name;
  }
}

TEST_F(Overlay, TheBarAndTheBackKeyCloseItOnce) {
  for (const bool backKey : {false, true}) {
    // Both passes share the fixture's screen, so the count starts again for each.
    screen.ins = 0;
    ASSERT_TRUE(Open(Prefs::MODUS_CLASSIC));
    if (backKey) {
      m.app.driver().Back();
      // The second press arrives while the first is still closing the overlay and must not bring
      // the play screen in twice.
      m.app.driver().Back();
    } else {
      ASSERT_TRUE(m.app.TapWhenReady("ButtonMenu Back"));
    }
    ASSERT_TRUE(m.app.WaitForScene("UI_Game_Info", false)) << backKey;
    // Leaves time for a late second PlayIn to arrive before the count is checked.
    m.app.driver().Seconds(1.0);
    EXPECT_EQ(screen.ins, 1) << backKey;
    EXPECT_FALSE(m.game().paused) << backKey;
    // A handler that the overlay left behind would make this 2.
    EXPECT_EQ(MenuManager::onPressed.SubscriberCount(), 1u) << "only the main menu listens";
    EXPECT_FALSE(m.app.driver().engine().input().touch_block()) << backKey;
  }
}

}  // namespace
}  // namespace play_test
