#pragma once
// A local match whose play screen waits for the person's first roll: a real card to put
// rows, rolls and seats on, and to read bubbles, cells and sounds from.
#include <string>
#include <vector>

#include "../play/match_app.h"
#include "play/card/bubble.h"
#include "play/card/row.h"
#include "play/card/row_field.h"
#include "play/screen/game_ui.h"

namespace card_test {

struct CardTableOptions {
  std::vector<std::string> seats{"human", "bot1", "bot1", "bot1"};
  int32_t mode = Prefs::MODUS_CLASSIC;
  // Free rules, five dice, rows from the top.
  bool fromTop = false;
};

class CardTable {
 public:
  explicit CardTable(CardTableOptions options = {});

  GameUI& screen();
  Game& game() { return m.game(); }
  testkit::Driver& driver() { return m.app.driver(); }
  // The seat's roll as the card sees it (current seat, roll count, Game::roll).
  void SetRoll(int32_t seat, int32_t rollCount, const std::vector<int32_t>& faces);
  Row& RowOf(Sim::CategoryType type);
  Category& CategoryOf(Sim::CategoryType type);
  Bubble& BubbleOf(Sim::CategoryType type, bool right);
  RowField& CellOf(Sim::CategoryType type, int32_t seat);
  // The shown bubbles in card order: "Aces R 3" (type, side, points).
  std::vector<std::string> ShownBubbles();
  // Effects played since the last call.
  std::vector<std::string> TakeSounds();

  play_test::MatchApp m;
};

}  // namespace card_test
