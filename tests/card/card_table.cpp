/*
 * Starts a local match, runs it until a person may act, and then lets a test overwrite the current
 * seat, roll count and dice before reading the card back. The screen and everything on it are
 * looked up afresh on each call, by category type and seat. A changed roll reaches the bubbles
 * only when the test redraws the card itself.
 */
#include "card_table.h"

#include <gtest/gtest.h>

namespace card_test {

CardTable::CardTable(CardTableOptions options) : m({.selfPlay = 0}) {
  EXPECT_TRUE(m.app.WaitForMainMenu());
  Prefs::autoRoll = 0;
  Prefs::diceanimation = Prefs::ANIMATION_AUS;
  if (options.fromTop) {
    Prefs::usersettings_diceCount = 5;
    Prefs::usersettings_waterfall = 0;
  }
  m.StartMatch(options.seats, options.fromTop ? Prefs::MODUS_USER : options.mode);
  EXPECT_TRUE(m.RunUntilSetUp());
  EXPECT_TRUE(driver().RunUntil([&] { return game().PersonMayAct(); }, 2000)) << "the person's first turn";
  // Sounds from the set-up are thrown away, so a test's first TakeSounds holds just what the test
  // caused.
  TakeSounds();
}

GameUI& CardTable::screen() { return *dynamic_cast<GameUI*>(game().GUI); }

void CardTable::SetRoll(int32_t seat, int32_t rollCount, const std::vector<int32_t>& faces) {
  Globals::currentPlayer = seat;
  Globals::currentRoll = rollCount;
  game().roll.emplace(std::span<const int32_t>(faces), static_cast<int32_t>(faces.size()));
}

Row& CardTable::RowOf(Sim::CategoryType type) { return *screen().GetRow(type); }

Category& CardTable::CategoryOf(Sim::CategoryType type) { return *GameData::GetCategoryByType(type); }

Bubble& CardTable::BubbleOf(Sim::CategoryType type, bool right) {
  return *driver().Find(GameUI::BubbleName(type, right))->Get<Bubble>();
}

RowField& CardTable::CellOf(Sim::CategoryType type, int32_t seat) {
  return *driver().Find(GameUI::CellName(type, seat))->Get<RowField>();
}

// Follows the screen's row order and looks at the right side before the left. Hidden bubbles are
// left out, so a card without bubbles gives an empty list.
std::vector<std::string> CardTable::ShownBubbles() {
  std::vector<std::string> out;
  for (const engine::NodeRef& ref : screen().Rows()) {
    const Row* row = ref.Get()->Get<Row>();
    for (const bool right : {true, false}) {
      const Bubble& b = BubbleOf(row->type(), right);
      if (b.shown()) out.push_back(std::string(Sim::CategoryTypeName(row->type())) + (right ? " R " : " L ") +
                                   std::to_string(b.points()));
    }
  }
  return out;
}

std::vector<std::string> CardTable::TakeSounds() {
  std::vector<std::string> out;
  for (const auto& clip : m.app.audio().Played()) out.push_back(clip.clip);
  // Forgetting after the copy is what makes each call return new sounds only.
  m.app.audio().Forget();
  return out;
}

}  // namespace card_test
