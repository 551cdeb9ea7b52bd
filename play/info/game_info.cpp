/*
 * Fills an overlay with rows for the match's categories and closes it again in steps. Open pauses
 * the game before it loads the scene; Start builds the rows and only then listens for the bar. A
 * press triggers the closing animation, and Back, called at its end, unloads the scene and resumes
 * the game. The flags closing_ and closed_ let each of these two steps happen once.
 */
#include "play/info/game_info.h"

#include "platform/engine/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/params.h"
#include "play/controller/game.h"
#include "play/info/row_desc_info.h"
#include "play/state/game_data.h"
#include "shell/debug.h"
#include "shell/menu_manager.h"
#include "shell/node_helpers.h"
#include "shell/popup_buttons.h"
#include "shell/prefs.h"
#include "shell/world.h"

using Sim::CategoryType;
using shell::UiText;

namespace {

// "{0}" in a text takes the argument; the rest of the text stays as it is.
std::string WithArgument(std::string text, const std::string& argument) {
  // Only the first "{0}" is replaced; a text without one comes back unchanged.
  if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, argument);
  return text;
}

}  // namespace

void Game_Info::Open() {
  World* world = World::getInstance();
  if (!world) return;
  if (Game* game = Game::getInstance()) game->paused = true;
  world->LoadScene("UI_Game_Info");
}

bool Game_Info::TwoLines(CategoryType type) {
  const auto t = static_cast<int32_t>(type);
  // Compares the raw enum number, so renumbering CategoryType changes which rows get two lines.
  return t >= 8 && t <= 19;
}

void Game_Info::Configure(engine::Params& params) {
  paper = engine::NodeRef(params.NodeAt("paper"));
  rowContainer = engine::NodeRef(params.NodeAt("rowContainer"));
  anim = engine::NodeRef(params.NodeAt("anim"));
}

void Game_Info::Awake() {
  W = World::getInstance();
  G = Game::getInstance();
}

void Game_Info::Start() {
  if (engine::Node* a = anim.Get()) {
    if (auto* animator = a->Get<engine::Animator>()) animator->SetSpeed(Prefs::GetAnimSpeed());
  }
  BuildList();
  if (MenuManager* bar = MenuManager::instance) bar->ShowGameInfo();
  pressed_token_ = MenuManager::onPressed.Subscribe(this, &Game_Info::onPressed);
  subscribed_ = true;
}

void Game_Info::OnDestroy() {
  // subscribed_ is false when Start never ran or a press has already unsubscribed, so the token is
  // given back only once.
  if (subscribed_) MenuManager::onPressed.Unsubscribe(pressed_token_);
  subscribed_ = false;
}

void Game_Info::BuildList() {
  engine::Node* container = rowContainer.Get();
  if (!container) return;
  // Entries made from templates must not click or chime while the list fills.
  const bool sound = W ? W->soundEnabled : false;
  if (W) W->soundEnabled = false;
  const Sim::RuleOptions rules = Prefs::GetRuleOptions();
  for (const Category& category : GameData::GetCategoryList()) {
    const bool twoLines = category.type == CategoryType::SubTotal || TwoLines(category.type);
    engine::Node* row = engine().Instantiate(twoLines ? "Paper/Row_Info_2Line" : "Paper/Row_Info", container);
    RowDescInfo* info = row ? row->Get<RowDescInfo>() : nullptr;
    // A row without a RowDescInfo stays unfilled and is not counted in rows_.
    if (!info) continue;
    ++rows_;
    switch (category.type) {
      case CategoryType::SubTotal: {
        info->SetName(UiText("Game_Bonus"));
        // A settings_bonus of 1 gives 50 whatever the dice count; otherwise five dice give 35 and
        // other counts 100. The trailing space separates the number from the word appended below.
        const char* points = rules.settings_bonus == 1 ? "50 " : (rules.settings_diceCount == 5 ? "35 " : "100 ");
        info->SetTexts(WithArgument(UiText("CategoryDesc_Bonus"), std::to_string(GameData::GetBonusValue())),
                       points + UiText("Settings_Points"));
        break;
      }
      case CategoryType::Bonus:
      case CategoryType::Total:
        info->SetName("");
        info->SetTexts("", "");
        break;
      default:
        info->SetImageRow(category.GetDescriptionImage(rules));
        info->SetTexts(category.GetDescriptionText(twoLines, rules), category.GetRatingText(rules));
        break;
    }
  }
  // Puts back the saved value rather than true, so a player who had sound off keeps it off. A
  // return added inside the loop would skip this line and leave the sound disabled.
  if (W) W->soundEnabled = sound;
}

void Game_Info::onPressed(int) {
  if (closing_) return;
  closing_ = true;
  Debug::LogAPP("onPressed clicked");
  if (subscribed_) MenuManager::onPressed.Unsubscribe(pressed_token_);
  subscribed_ = false;
  if (engine::Node* a = anim.Get()) {
    if (auto* animator = a->Get<engine::Animator>()) animator->SetTrigger("BACK");
  }
}

void Game_Info::SetTouchBlock(int n) { shell::TouchBlockFromAnimation(n); }

void Game_Info::Back() {
  if (closed_) return;
  closed_ = true;
  Debug::Log("Back called");
  if (W) W->UnloadSceneHolding("UI_Game_Info", node());
  // Without a match at Awake there is nothing to resume.
  if (G) {
    if (G->GUI) G->GUI->PlayIn();
    G->paused = false;
  }
}
