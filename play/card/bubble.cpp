/*
 * Decides whether a row gets a points bubble for a roll, shows it, and passes the score on when it
 * is committed. Set runs the checks and fills the bubble, Update then keeps its button in step
 * with the controller, and Commit works the points out again and hands them to the GameUI. The
 * seat, roll number and help level come from shared globals, so what Set has shown holds only
 * until those change.
 */
#include "play/card/bubble.h"

#include "platform/engine/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/params.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "play/card/row.h"
#include "play/card/row_field.h"
#include "play/controller/game.h"
#include "play/screen/game_ui.h"
#include "play/state/game_data.h"
#include "shell/globals.h"
#include "shell/node_helpers.h"
#include "shell/prefs.h"
#include "shell/hub/world.h"
#include "sim/client/client_scoring.h"
#include "sim/client/roll.h"
#include "sim/rule_values.h"

namespace {

constexpr const char* kPoints = "images/card/bubble_points";
constexpr const char* kNoPoints = "images/card/bubble_nopoints";

// These rows are added up from others and cannot be chosen, so they get no bubble.
bool IsSum(Sim::CategoryType t) {
  return t == Sim::CategoryType::Bonus || t == Sim::CategoryType::Total || t == Sim::CategoryType::SubTotal;
}

}  // namespace

void Bubble::Configure(engine::Params& params) {
  rechts = params.Bool("rechts", false);
  value = engine::NodeRef(params.NodeAt("value"));
  image = engine::NodeRef(params.NodeAt("image"));
}

bool Bubble::shown() const { return node().active_self(); }

void Bubble::Hide() {
  if (node().active_self()) node().SetActive(false);
}

// The result tells whether the row is open to this roll, not whether this bubble is visible: with
// showHere false it hides and still returns true. A row is refused when it has a nonzero score or
// when another category is forced.
bool Bubble::Set(const Category& category, const std::optional<Roll>& roll, bool showHere, const Category* forced,
                 const Sim::RuleOptions& options) {
  if (IsSum(category.type)) {
    Hide();
    return false;
  }
  const bool rolled = Globals::currentRoll > 0 || Globals::CREATE_SAMPLES;
  const int32_t seat = Globals::currentPlayer;
  if (!rolled || !roll || (forced && forced != &category) || category.GetScoreRTC(seat) != 0) {
    Hide();
    return false;
  }
  points_ = GetPointsForCategory(category, *roll, options);
  // Outside waterfall a row worth 0 gets no bubble on rolls 1 and 2, but does from roll 3 on.
  if (!Sim::IsWaterfall(options) && Globals::currentRoll < 3 && points_ == 0) {
    Hide();
    return false;
  }
  if (!showHere) {
    Hide();
    return true;
  }
  if (!node().active_self()) node().SetActive(true);
  if (auto* button = node().Get<ui::Button>()) {
    const Game* game = Game::getInstance();
    button->SetInteractable(game && game->BubblesInteractable && game->PersonMayAct());
  }
  if (row) CalcButtonPosition(*row, seat);
  shell::SetNodeActive(image, true);
  shell::SetNodeActive(value, Prefs::helpLevel == 0);
  shell::SetNodeText(value, std::to_string(points_));
  if (engine::Node* n = image.Get()) {
    if (auto* picture = n->Get<ui::Image>()) {
      // At help level 1 the number is hidden and the picture is the same for any points, so
      // neither gives the score away.
      picture->SetSprite(Prefs::helpLevel == 1 || points_ <= 0 ? kNoPoints : kPoints);
    }
  }
  return true;
}

void Bubble::Update() {
  auto* button = node().Get<ui::Button>();
  const Game* game = Game::getInstance();
  if (!button || !game) return;
  // The same condition as in Set, checked again each frame because the controller's state can
  // change while the bubble is up.
  const bool on = game->BubblesInteractable && game->PersonMayAct();
  if (button->interactable() != on) button->SetInteractable(on);
}

void Bubble::CalcButtonPosition(const Row& owner, int32_t seat) {
  const RowField* cell = owner.Field(seat);
  const RowField* first = owner.Field(0);
  const RowField* second = owner.Field(1);
  if (!cell || !first || !second) return;
  const gfx::Rect c = cell->node().ReferenceRect();
  // The step is the distance between two neighbouring columns. With columns at x 100 and 160 it is
  // 60, so a cell centred on 200 puts the right bubble at 260 and the left one at 140.
  const float step = second->node().ReferenceRect().x - first->node().ReferenceRect().x;
  node().SetReferenceCenter({c.x + c.w / 2 + (rechts ? step : -step), c.y + c.h / 2});
}

void Bubble::Commit() {
  const Game* game = Game::getInstance();
  const Category* category = row ? row->category() : nullptr;
  if (!game || !category || !game->roll) return;
  // Worked out from the controller's present roll, not taken from points_, which dates from the
  // last Set.
  const int32_t points = GetPointsForCategory(*category, *game->roll, GameUI::MatchOptions());
  if (Globals::currentPlayer == GameData::GetMeNr()) {
    CheckSpecialAchievements(*category, *game->roll, Prefs::settings_diceCount);
  }
  // Nothing is written when the controller's GUI is not a GameUI.
  if (auto* screen = dynamic_cast<GameUI*>(game->GUI)) screen->Commit(category->type, points);
}

void Bubble::StartBestChoice() {
  if (auto* animator = node().Get<engine::Animator>()) animator->SetTrigger("BestChoice");
}

void Bubble::CheckSpecialAchievements(const Category& category, const Roll& roll, int32_t diceCount) {
  World* w = World::getInstance();
  if (!w) return;
  // Indexed by face: count[6] is the number of sixes. Comparing with diceCount asks that all dice
  // show that face.
  const auto& count = roll.valCount;
  const auto special = [&](int32_t index) { w->context().hooks.specialAchievement(index); };
  const Sim::CategoryType t = category.type;
  if (t == Sim::CategoryType::One_Pair && count[1] == 2) special(Globals::ERFOLG_SNAKE_EYES);
  // The seat's count of all-alike rolls is the controller's, kept for every seat.
  if (t == Sim::CategoryType::Quintra && count[6] == diceCount) special(Globals::ERFOLG_QUINTRA);
  if (t == Sim::CategoryType::Quintra && count[1] == diceCount) w->TrackNewEvent(Globals::EVENT_QUINTRA_WITH_1);
  if (t == Sim::CategoryType::Chance && count[1] == diceCount) special(Globals::ERFOLG_WASTED_CHANCE);
  if (t == Sim::CategoryType::Three_Of_A_Kind && count[6] == 3) special(Globals::ERFOLG_DEVILS_DICE);
  // The highest full house has two fives and sixes for the rest: three with five dice, four with
  // six.
  const int32_t sixes = diceCount == 6 ? 4 : 3;
  if (t == Sim::CategoryType::Full_House && count[5] == 2 && count[6] == sixes) special(Globals::ERFOLG_FULLEST_HOUSE);
}
