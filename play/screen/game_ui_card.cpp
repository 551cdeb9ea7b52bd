// The play screen's score card: built from the client card, refreshed per turn and roll.
#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/ui/image.h"
#include "play/card/bubble.h"
#include "play/card/paper.h"
#include "play/card/row.h"
#include "play/card/row_desc.h"
#include "play/card/row_field.h"
#include "play/controller/game.h"
#include "play/screen/game_ui.h"
#include "play/screen/widget_on.h"
#include "play/state/game_data.h"
#include "shell/globals.h"
#include "shell/node_helpers.h"
#include "shell/prefs.h"
#include "shell/hub/world.h"
#include "sim/rule_values.h"

using play::On;

namespace {

// The tallest a row gets; a long card shares the sheet's height.
constexpr float kMaxRowHeight = 60.0f;


// Rows that are calculated rather than written: they get underlined cells and always a text label.
bool IsSum(Sim::CategoryType t) {
  return t == Sim::CategoryType::Bonus || t == Sim::CategoryType::Total || t == Sim::CategoryType::SubTotal;
}

Row* RowOf(const engine::NodeRef& ref) { return On<Row>(ref); }

Bubble* BubbleOf(const engine::NodeRef& ref) { return On<Bubble>(ref); }

}  // namespace

std::string GameUI::RowName(Sim::CategoryType type) { return std::string("Row_") + Sim::CategoryTypeName(type); }

// The suffix is the zero-based column, so seat 2 names the third column's cell.
std::string GameUI::CellName(Sim::CategoryType type, int32_t seat) {
  return std::string("Cell_") + Sim::CategoryTypeName(type) + "_" + std::to_string(seat);
}

std::string GameUI::BubbleName(Sim::CategoryType type, bool right) {
  return std::string("Bubble_") + Sim::CategoryTypeName(type) + (right ? "_R" : "_L");
}

// A linear search over the built rows; null when the card has no such row or has been deleted.
Row* GameUI::GetRow(Sim::CategoryType type) const {
  for (const engine::NodeRef& ref : rows) {
    if (Row* row = RowOf(ref); row && row->type() == type) return row;
  }
  return nullptr;
}

// Follows the order of the category list, left before right within a row. ActiveInHierarchy also
// leaves out a bubble whose own flag is on but whose parent is hidden.
std::vector<std::pair<Sim::CategoryType, bool>> GameUI::ShownBubbles() const {
  std::vector<std::pair<Sim::CategoryType, bool>> out;
  for (const engine::NodeRef& ref : rows) {
    const Row* row = RowOf(ref);
    if (!row) continue;
    for (const bool right : {false, true}) {
      const engine::Node* n = (right ? row->bubbleRight : row->bubbleLeft).Get();
      if (n && n->ActiveInHierarchy()) out.emplace_back(row->type(), right);
    }
  }
  return out;
}

// Builds one row per category, then lifts the bubbles out of their rows and fills in the scores.
// Clearing rows merely forgets the references, so an existing card has to go through
// DeleteScoreCard first or its nodes stay in the container.
void GameUI::CreateScoreCard() {
  rows.clear();
  Paper* sheet = On<Paper>(paper);
  engine::Node* container = sheet ? sheet->rowContainer.Get() : nullptr;
  if (!container) return;
  // Muted during the build. The return above comes before this line and the breaks below leave
  // just the loop, so the sound is switched back on every time.
  if (W) W->soundEnabled = false;
  std::vector<Category>& list = GameData::GetCategoryList();
  const float height = container->ReferenceRect().h;
  // A container 600 high gives 8 rows the full 60 (75 would fit) and 15 rows 40 each. The empty
  // check avoids a division by zero.
  const float rowHeight = list.empty() ? kMaxRowHeight : std::min(kMaxRowHeight, height / static_cast<float>(list.size()));
  std::vector<engine::Node*> bubbles;
  for (size_t i = 0; i < list.size(); ++i) {
    const Category& category = list[i];
    engine::Node* node = engine().Instantiate(kRowTemplate, container);
    if (!node) break;
    Row* row = node->Get<Row>();
    if (!row) {
      engine().Destroy(*node);
      break;
    }
    node->SetName(RowName(category.type));
    // Rows stack without gaps: at height 60, row 2 runs from 120 to 180.
    node->rect() = engine::RectLayout{{0, 0}, {1, 0}, {0, rowHeight * static_cast<float>(i)},
                                      {0, rowHeight * static_cast<float>(i + 1)}, {0.5f, 0.5f}};
    row->SetCategory(category.type);
    shell::SetNodeActive(row->desc, true);
    shell::SetNodeActive(row->descLeft, false);
    SelectIconOrText(category, *row);
    for (int32_t column = 0; column < Row::kColumns; ++column) {
      RowField* cell = row->Field(column);
      if (!cell) continue;
      // The cell learns its row and column here; the column number doubles as the seat.
      cell->parentRow = row;
      cell->playernr = column;
      cell->node().SetName(CellName(category.type, column));
      cell->SetBackground(IsSum(category.type) ? kUnderlined : kCell);
      cell->UpdateScore(category);
    }
    for (const bool right : {false, true}) {
      if (Bubble* bubble = BubbleOf(right ? row->bubbleRight : row->bubbleLeft)) {
        bubble->row = row;
        bubble->rechts = right;
        bubble->node().SetName(BubbleName(category.type, right));
        bubble->node().SetActive(false);
        // Collected for the second pass, since moving a bubble now would still leave it under the
        // rows added later.
        bubbles.push_back(&bubble->node());
      }
    }
    rows.emplace_back(node);
  }
  // Above every row: a bubble beside the last column must not hide under the next row.
  for (engine::Node* bubble : bubbles) {
    // The size is measured under the old parent and then set as a fixed size, because the new
    // parent's rectangle is a different one.
    const gfx::Rect box = bubble->ReferenceRect();
    bubble->SetParent(container);
    bubble->rect() = engine::RectLayout::At({0, 0}, {0, 0}, {box.w, box.h}, {0.5f, 0.5f});
  }
  // The totals are worked out before the cells are refreshed below. The seat limit guards against
  // a player count above the seats there are.
  for (int32_t seat = 0; seat < Globals::playerCount && seat < GameData::kSeats; ++seat) GameData::UpdateScores(seat);
  for (const engine::NodeRef& ref : rows) {
    if (Row* row = RowOf(ref)) {
      for (int32_t seat = 0; seat < Row::kColumns; ++seat) row->UpdateCurrentScore(seat, false);
    }
  }
  if (W) W->soundEnabled = true;
}

void GameUI::DeleteScoreCard() {
  for (const engine::NodeRef& ref : rows) {
    Row* row = RowOf(ref);
    if (!row) continue;
    // The bubbles hang on the container, not on the row, so destroying the row alone would leave
    // them behind.
    for (const engine::NodeRef* b : {&row->bubbleLeft, &row->bubbleRight}) {
      if (engine::Node* n = b->Get()) engine().Destroy(*n);
    }
    engine().Destroy(row->node());
  }
  rows.clear();
}

// Sum rows stay text whatever the icon switch says. ToggleIconAndText calls this again for each
// row after a switch.
void GameUI::SelectIconOrText(const Category& category, Row& row) {
  RowDesc* label = On<RowDesc>(row.desc);
  if (!label) return;
  if (IsSum(category.type)) {
    label->SetTextRow(category, true);
  } else if (Prefs::catIcons == 1) {
    label->SetImageRow(category);
  } else {
    label->SetTextRow(category, false);
  }
}

// Marks the current player's column in each row. With playerIndicatorOnly it stops there;
// otherwise it also sets or hides the bubbles and refreshes the scores of every seated column.
void GameUI::UpdateScoreCard(bool showBubbles, bool playerIndicatorOnly) {
  if (!G) return;
  // Name, avatar and colour panel are touched just when the player changes; playernr remembers who
  // was drawn last.
  if (Globals::currentPlayer != playernr) {
    playernr = Globals::currentPlayer;
    const Player* seat = GameData::GetPlayerWithID(playernr);
    shell::SetNodeText(playername, seat ? seat->playername : "");
    if (auto* image = On<ui::Image>(playerimage); image && seat) image->SetSprite(seat->GetAvatarTexture());
    for (size_t c = 0; c < playerPanel.size(); ++c) {
      shell::SetNodeActive(playerPanel[c], seat && static_cast<size_t>(seat->color) == c);
    }
  }
  // Bubbles can be shown for another player's turn, but they accept taps just when the current
  // seat is this device's own.
  const Player* current = GameData::GetPlayerWithID(Globals::currentPlayer);
  // Taps also wait for the verified frame (each bubble asks it every frame).
  G->BubblesInteractable = Globals::currentPlayer >= 0 && showBubbles && current && current->me;
  const Sim::RuleOptions options = MatchOptions();
  const bool fromTop = Sim::IsWaterfall(options);
  // The side for the next bubble. It flips only after a row has shown one, so finished rows do not
  // disturb the zigzag: the first shown bubble is on the right, the next on the left.
  bool right = true;
  bool forcedFound = false;
  const Category* forced = nullptr;
  for (const engine::NodeRef& ref : rows) {
    Row* row = RowOf(ref);
    const Category* category = row ? row->category() : nullptr;
    if (!category) continue;
    for (int32_t seat = 0; seat < Globals::playerCount && seat < Row::kColumns; ++seat) {
      RowField* cell = row->Field(seat);
      if (!cell) continue;
      if (seat == Globals::currentPlayer) {
        // Under the waterfall rule the first open row from the top is the forced one. With Aces
        // finished and Twos open, Twos is forced and later rows leave it unchanged.
        if (fromTop && !forcedFound && !category->IsNonSelectable() && !category->Finished(seat)) {
          forced = category;
          forcedFound = true;
        }
        cell->SetActive(true);
        if (!playerIndicatorOnly) {
          Bubble* left = BubbleOf(row->bubbleLeft);
          Bubble* rightBubble = BubbleOf(row->bubbleRight);
          if (showBubbles && left && rightBubble) {
            // Above the forced row every row is finished or a sum, so none shows a bubble.
            const Category* force = fromTop ? forced : nullptr;
            // Both results are stored before the test because a direct || would skip the right
            // bubble's Set whenever the left one returned true.
            const bool a = left->Set(*category, G->roll, !right, force, options);
            const bool b = rightBubble->Set(*category, G->roll, right, force, options);
            if (a || b) right = !right;
          } else {
            // Reached when bubbles are not wanted or one side is missing, so the side that exists
            // does not keep an old offer.
            if (left) left->Hide();
            if (rightBubble) rightBubble->Hide();
          }
        }
      } else {
        cell->SetActive(false);
      }
      if (!playerIndicatorOnly) row->UpdateCurrentScore(seat, false);
    }
  }
}

// Switches every column off first, so seats left over from an earlier match disappear, then lights
// the active ones. A seat's id is its column.
void GameUI::SetPlayerInfos() {
  Paper* sheet = On<Paper>(paper);
  if (!sheet) return;
  for (int c = 0; c < Paper::kColumns; ++c) {
    shell::SetNodeActive(sheet->playerImageParent[static_cast<size_t>(c)], false);
    shell::SetNodeActive(sheet->playerImage[static_cast<size_t>(c)], false);
    shell::SetNodeActive(sheet->playerColor[static_cast<size_t>(c)], false);
  }
  for (const Player& seat : GameData::player) {
    if (!seat.active || seat.id < 0 || seat.id >= Paper::kColumns) continue;
    const size_t c = static_cast<size_t>(seat.id);
    shell::SetNodeActive(sheet->playerImageParent[c], true);
    shell::SetNodeActive(sheet->playerImage[c], true);
    if (auto* image = On<ui::Image>(sheet->playerImage[c])) image->SetSprite(seat.GetAvatarTexture());
    shell::SetNodeActive(sheet->playerColor[c], true);
    // Online the marker follows the seat; locally it follows the player's chosen colour.
    SetPlayerColor(seat.id, W && W->multiplayer ? seat.id : seat.color);
  }
}

void GameUI::SetPlayerColor(int32_t column, int32_t colour) {
  Paper* sheet = On<Paper>(paper);
  if (!sheet || column < 0 || column >= Paper::kColumns) return;
  engine::Node* markers = sheet->playerColor[static_cast<size_t>(column)].Get();
  if (!markers) return;
  // Exactly one marker stays on; a colour outside the range turns them all off.
  for (size_t i = 0; i < markers->child_count(); ++i) markers->child(i).SetActive(static_cast<int32_t>(i) == colour);
}

// Recolours one seat's column from top to bottom; rows without a cell for that seat are skipped.
void GameUI::ColorizeScoreCard(int32_t seat) {
  for (const engine::NodeRef& ref : rows) {
    if (Row* row = RowOf(ref)) {
      if (RowField* cell = row->Field(seat)) cell->Colorize();
    }
  }
}
