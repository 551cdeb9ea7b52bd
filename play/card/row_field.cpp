/*
 * Shows one seat's score in one row and runs the count-up to a new score. StartCountAnim sets the
 * target and times and raises countAnimPlaying on the controller, Update raises the number as time
 * passes, and EndCount lowers the flags, shows the category's score and has the GUI refresh the
 * card. OnDestroy lowers the flags too, so a count that has begun does not hold up the controller
 * for good.
 */
#include "play/card/row_field.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/params.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "play/card/card_colors.h"
#include "play/card/row.h"
#include "play/card/own_person.h"
#include "play/controller/game.h"
#include "play/state/game_data.h"
#include "shell/globals.h"
#include "shell/node_helpers.h"
#include "shell/prefs.h"
#include "shell/hub/world.h"
#include "sim/client/eva.h"

namespace {

// Relies on the enum keeping Aces to Sixes in one unbroken run.
bool IsUpper(Sim::CategoryType t) {
  return t >= Sim::CategoryType::Aces && t <= Sim::CategoryType::Sixes;
}


}  // namespace

void RowField::Configure(engine::Params& params) {
  playernr = params.Int("playernr", 0);
  auto ref = [&](std::string_view key) { return engine::NodeRef(params.NodeAt(key)); };
  background = ref("background");
  active = ref("active");
  disconnected = ref("disconnected");
  selected = ref("selected");
  txtValue = ref("value");
}

const std::string& RowField::Text() const {
  // Static, so the returned reference stays valid when there is no text to refer to.
  static const std::string kNone;
  const engine::Node* n = txtValue.Get();
  const auto* text = n ? n->Get<ui::Text>() : nullptr;
  return text ? text->text() : kNone;
}

gfx::Color RowField::TextColor() const {
  const engine::Node* n = txtValue.Get();
  const auto* text = n ? n->Get<ui::Text>() : nullptr;
  return text ? text->color() : card::kEqual;
}

void RowField::SetText(const std::string& text) {
  if (engine::Node* n = txtValue.Get()) {
    if (auto* t = n->Get<ui::Text>(); t && t->text() != text) t->SetText(text);
  }
}

void RowField::SetColor(gfx::Color color) {
  if (engine::Node* n = txtValue.Get()) {
    if (auto* t = n->Get<ui::Text>()) t->SetColor(color);
  }
}

void RowField::SetBackground(const std::string& picture) {
  if (engine::Node* n = background.Get()) {
    if (auto* image = n->Get<ui::Image>()) image->SetSprite(picture);
  }
}

void RowField::SetActive(bool on) {
  if (engine::Node* n = active.Get(); n && n->active_self() != on) n->SetActive(on);
}

// Marks the seat as having left: the grey overlay goes on and the mark of the active seat goes
// off.
void RowField::Colorize() {
  if (engine::Node* n = disconnected.Get()) {
    n->SetActive(true);
    if (auto* image = n->Get<ui::Image>()) image->SetColor(card::kDisconnected);
  }
  SetActive(false);
}

gfx::Color RowField::GetUpperColor(const Category& row, int32_t seat) {
  // Par is the multiplier times the type's enum value, so renumbering the enum would shift the
  // colours. With multiplier 3 and value 4 par is 12: 8 shows as worse, 12 as even, 16 as better.
  const int32_t par = GameData::GetParMul_Int() * static_cast<int32_t>(row.type);
  return card::ByDifference(row.GetScore(seat) - par);
}

gfx::Color RowField::GetSubTotalColor(int32_t difference) { return card::ByDifference(difference); }

void RowField::UpdateScore(int32_t shown) { SetText(shown == 0 ? "" : std::to_string(shown)); }

void RowField::UpdateScore(const Category& row) {
  value = row.GetScoreRTC(playernr);
  // Without a positive score the cell is either struck or empty, and returns before any colour is
  // set.
  if (value <= 0) {
    SetText(value == Category::CATEGORY_CANCELED ? kStruck : "");
    return;
  }
  if (row.type == Sim::CategoryType::SubTotal) {
    // The subtotal is coloured by its distance from the bonus pace, not by its own size.
    const int32_t diff = Eva::CalcBonusDiff(GameData::GetCategoryList(), playernr);
    currentBonusDiff = diff;
    SetColor(GetSubTotalColor(diff));
  } else if (IsUpper(row.type)) {
    SetColor(GetUpperColor(row, playernr));
  } else {
    SetColor(card::kEqual);
  }
  SetText(std::to_string(value));
}

void RowField::StartCountAnim(const Category& row, int32_t score, CoolFactor grade) {
  value = 0;
  const float duration = Prefs::animSpeed != 0 ? 0.5f : defaultCountDuration;
  countAnimTarget = score;
  startTime = static_cast<float>(engine().clock().time());
  stopTime = startTime + duration;
  Game* game = Game::getInstance();
  if (score == Category::CATEGORY_CANCELED) {
    SetText(kStruck);
  } else if (score == 0) {
    SetText("");
  } else {
    SetText("0");
  }
  countAnim = true;
  if (game) {
    game->countAnimPlaying = true;
    // The old marker goes off before this one goes on. In the other order, a cell that counts
    // twice in a row would end up unmarked.
    if (engine::Node* old = game->oldSelected.Get()) old->SetActive(false);
    if (engine::Node* mine = selected.Get()) mine->SetActive(true);
    game->oldSelected = selected;
  }
  if (IsUpper(row.type) && score > 0) SetColor(GetUpperColor(row, playernr));
  if (score <= 0) {
    // Nothing to count: the cell shows its end at once, the controller waits no longer.
    EndCount();
  }
  World* w = World::getInstance();
  // The sounds belong to the start of the count and also play for a score that has nothing to
  // count.
  if (w && card::CurrentIsOwnPerson()) {
    if (grade == CoolFactor::Good_Wow) w->playSound(Sounds::Wow);
    if (grade == CoolFactor::Bad_Sigh) w->playSound(Sounds::Sigh);
  }
}

void RowField::EndCount() {
  value = countAnimTarget;
  // Must be lowered before the refresh below, since Row::UpdateCurrentScore passes over a cell
  // that is still counting.
  countAnim = false;
  if (Game* game = Game::getInstance()) game->countAnimPlaying = false;
  // Replaces the target with the category's own score and sets the final colour; the target stays
  // in value only when no category is found.
  if (const Category* row = parentRow ? parentRow->category() : nullptr) UpdateScore(*row);
  if (Game* game = Game::getInstance(); game && game->GUI) game->GUI->UpdateScoreCard(false, false);
}

void RowField::Update() {
  if (!countAnim) return;
  const float now = static_cast<float>(engine().clock().time());
  if (now >= stopTime || countAnimTarget <= 0) {
    EndCount();
    return;
  }
  const float part = (now - startTime) / (stopTime - startTime);
  // The share of time passed gives the number, rounded down: with a target of 24 and a quarter of
  // the time gone it is 6. The min keeps rounding from overshooting the target.
  const int32_t next = std::min(countAnimTarget, static_cast<int32_t>(part * static_cast<float>(countAnimTarget)));
  const std::string text = next == 0 ? "" : std::to_string(next);
  // Frames that would show the same number do nothing, so the scores are updated and the sound
  // plays once per visible step.
  if (text != Text()) {
    value = next;
    SetText(text);
    GameData::UpdateScores(playernr);
    if (World* w = World::getInstance()) w->playSound(Sounds::Count);
  }
}

void RowField::OnDestroy() {
  // A cell that goes while it counts must not leave the controller waiting.
  if (!countAnim) return;
  // Only a counting cell gets here, so another cell's count keeps its flag. There is no score or
  // card refresh, as this cell is going away.
  countAnim = false;
  if (Game* game = Game::getInstance()) game->countAnimPlaying = false;
}
