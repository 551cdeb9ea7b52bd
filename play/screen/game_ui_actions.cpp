// The play screen's actions: roll, write, the best-move hint, the switches and the ways
// out of a match.
#include <algorithm>

#include "platform/engine/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/settings_store.h"
#include "platform/ui/image.h"
#include "play/card/bubble.h"
#include "play/card/row.h"
#include "play/controller/game.h"
#include "play/hints/hint_manager.h"
#include "play/info/game_info.h"
#include "play/loader/game_loader.h"
#include "play/screen/game_ui.h"
#include "play/screen/widget_on.h"
#include "play/state/game_data.h"
#include "shell/debug.h"
#include "shell/globals.h"
#include "shell/node_helpers.h"
#include "shell/popups/popup_alert_data.h"
#include "shell/prefs.h"
#include "shell/hub/world.h"
#include "sim/client/eva.h"

using play::On;

namespace {


// Sprite paths for the two states of the dice-animation switch; SetDiceAnimPicture picks one from
// Prefs::diceanimation.
constexpr const char* kAnimOn = "images/card/anim_on";
constexpr const char* kAnimOff = "images/card/anim_off";

}  // namespace

void GameUI::RollDicesButton() { RollDices(); }

// Sends nothing while a command is pending or a die is still moving, so repeated taps cannot stack
// up rolls. Without W the roll still goes out and just the help text is skipped.
void GameUI::RollDices() {
  if (!G || G->pending || !G->diceCup->AllDiceLanded()) return;
  // The flag is set before the hint manager is looked up, so the help text counts as shown even
  // when there is no manager to show it.
  if (W && !W->infoShown) {
    W->infoShown = true;
    if (HintManager* toasts = HintManager::Instance()) toasts->Add("Game_Helptext", Hint::Type::Normal, true);
  }
  G->SendRoll();
}

void GameUI::Commit(Sim::CategoryType type, int32_t points) {
  if (!G || G->pending) return;
  G->SendCommit(type, points);
}

// Matches by face, not by position, and prefers dice the player already holds. With five dice
// showing 4 2 4 6 1, die 2 held and keep asking for entry 0, the wanted face is 4: die 0 fits but
// is not held, so die 2 gets the mark. An empty keep list gives an empty result rather than a list
// of false marks.
std::vector<bool> GameUI::CheckKeep(const std::vector<bool>& keep, const std::array<int32_t, 6>& faces,
                                    const std::array<bool, 6>& kept, int32_t diceCount) {
  if (keep.empty()) return {};
  // Keeps every index inside the six-entry faces and kept arrays, whatever dice count is passed.
  const int32_t n = std::clamp(diceCount, 0, 6);
  std::vector<int32_t> wanted;
  for (size_t i = 0; i < keep.size() && i < static_cast<size_t>(n); ++i) {
    if (keep[i]) wanted.push_back(faces[i]);
  }
  std::vector<bool> marks(static_cast<size_t>(n), false);
  // The direction does not change the result: equal faces are interchangeable, and different faces
  // never compete for the same die.
  for (auto it = wanted.rbegin(); it != wanted.rend(); ++it) {
    auto pick = [&](bool wantKept) {
      for (int32_t d = 0; d < n; ++d) {
        const size_t i = static_cast<size_t>(d);
        if (!marks[i] && faces[i] == *it && kept[i] == wantKept) {
          marks[i] = true;
          return true;
        }
      }
      return false;
    };
    // A loose die is marked when no unmarked held die has the face. The marks check inside pick
    // gives two wanted 4s two different dice.
    if (!pick(true)) pick(false);
  }
  return marks;
}

// Below roll 3 the hint marks the dice to keep; from roll 3 on it points at the row to write. It
// needs a roll to rate, so it does nothing before the first one or with the hint switched off.
void GameUI::ShowBestMove() {
  Debug::LogFlow("#### ShowBestMove Player: " + std::to_string(Globals::currentPlayer));
  if (!G || Globals::currentRoll == 0 || Prefs::showBestmove == 0 || !G->roll) return;
  Category* best = Eva::Evaluate(GameData::GetCategoryList(), Globals::currentRoll, *G->roll, Globals::currentPlayer,
                                 MatchOptions());
  // No row, or no dice worth keeping: no hint.
  if (!best) return;
  if (Globals::currentRoll < 3) {
    const DiceCupInterface::Dice config = G->diceCup->GetRuntimeConfig();
    std::array<int32_t, 6> faces{};
    std::array<bool, 6> kept{};
    for (size_t i = 0; i < 6; ++i) {
      // A negative entry is a held die: -5 becomes face 5 with kept true, while 5 becomes face 5
      // with kept false.
      faces[i] = config[i] < 0 ? -config[i] : config[i];
      kept[i] = config[i] < 0;
    }
    const std::vector<bool> marks = CheckKeep(best->rating.keep, faces, kept, Prefs::settings_diceCount);
    // When the animation reports false, the sound is left out as well.
    if (!G->BestDicesAnimation(&marks)) return;
    if (W) W->playSound(Sounds::Hint1);
    return;
  }
  G->BestDicesAnimation(nullptr);
  BestCategoryAnimation(best->type);
  if (W) W->playSound(Sounds::Hint3);
}

// Takes the left bubble if it is shown, otherwise the right one, because UpdateScoreCard
// alternates the sides from row to row.
void GameUI::BestCategoryAnimation(Sim::CategoryType type) {
  Row* row = GetRow(type);
  if (!row) return;
  Bubble* left = On<Bubble>(row->bubbleLeft);
  Bubble* right = On<Bubble>(row->bubbleRight);
  Bubble* shown = left && left->shown() ? left : right;
  if (shown) shown->StartBestChoice();
}

void GameUI::SetDiceAnimPicture() {
  engine::Node* button = diceAnimButton.Get();
  engine::Node* icon = button ? button->FindDescendant("Icon") : nullptr;
  if (auto* image = icon ? icon->Get<ui::Image>() : nullptr) {
    image->SetSprite(Prefs::diceanimation == Prefs::ANIMATION_AN ? kAnimOn : kAnimOff);
  }
}

// An online match overrides the mode. The clamp keeps the table index valid, so a modus of 7 shows
// the last badge.
void GameUI::SetModeBadge() {
  static constexpr const char* kBadges[] = {"images/card/mode_classic", "images/card/mode_5dice",
                                            "images/card/mode_6dice", "images/card/mode_free"};
  const bool online = W && W->multiplayer;
  const int32_t modus = std::clamp(Prefs::modus, 0, 3);
  if (auto* image = On<ui::Image>(modeBadge)) {
    image->SetSprite(online ? "images/card/mode_online" : kBadges[modus]);
  }
}

// The preference flips in any case; without W or a settings store it lasts just for this run of
// the app.
void GameUI::ToggleDiceAnimationPressed() {
  Prefs::diceanimation = Prefs::diceanimation == Prefs::ANIMATION_AN ? Prefs::ANIMATION_AUS : Prefs::ANIMATION_AN;
  if (W) {
    if (engine::SettingsStore* store = W->context().store) {
      store->SetInt("prevs_diceanimation", Prefs::diceanimation);
      store->Save();
    }
  }
  SetDiceAnimPicture();
}

// Redraws the labels alone; cells and bubbles do not depend on the switch. Any stored value other
// than 1 turns the icons on.
void GameUI::ToggleIconAndText() {
  Prefs::catIcons = Prefs::catIcons == 1 ? 0 : 1;
  Prefs::SavePrefs();
  for (const engine::NodeRef& ref : rows) {
    Row* row = On<Row>(ref);
    if (const Category* category = row ? row->category() : nullptr) SelectIconOrText(*category, *row);
  }
}

void GameUI::Info() { Game_Info::Open(); }

// Takes an int so the scene can call it by name; 1 blocks, every other value releases.
void GameUI::SetTouchBlock(int active) {
  if (W) W->SetTouchBlock(active == 1);
}

// Online, the leave waits for the alert's answer in backToMainmenu. Locally it raises
// backToMainmenuRequested_ and blocks input; CarryOutLeave does the actual leaving, and the flag
// makes a second press harmless.
void GameUI::BackClicked() {
  if (W && W->multiplayer) {
    // One subscription at a time: a second press must not add another listener, or one answer
    // would run backToMainmenu twice.
    if (!alertToken_) alertToken_ = PopupAlertData::okPressed.Subscribe([this](int answer) { backToMainmenu(answer); });
    W->makeAlert(0, "Exit_Text", "Exit_Warning", true, PopupAlertData::OK_CANCEL_BUTTON);
    return;
  }
  if (backToMainmenuRequested_) return;
  backToMainmenuRequested_ = true;
  shell::SetNodeActive(backButton, false);
  // This block is held through the leave until Back releases it.
  if (W) W->SetTouchBlock(true);
  shell::SetNodeActive(waitIndicator, true);
}

// Lowers the request, stops the simulation and then resets the dice. Without an animator there is
// no exit animation to trigger, so Back runs directly.
void GameUI::CarryOutLeave() {
  backToMainmenuRequested_ = false;
  if (G) {
    G->ShutDownSimulation();
    G->ResetDices();
  }
  if (auto* animator = On<engine::Animator>(animatorNode)) {
    animator->SetTrigger("BACK");
  } else {
    Back();
  }
}

void GameUI::backToMainmenu(int answer) {
  if (answer == 1) {
    if (W) {
      W->backToMainmenuMP = true;
      W->SetTouchBlock(true);
    }
    if (G) {
      G->ShutDownSimulation();
      G->ResetDices();
    }
    if (auto* animator = On<engine::Animator>(animatorNode)) animator->SetTrigger("BACK");
  }
  // Dropped on every answer, cancel included. okPressed is shared by the alerts, so a leftover
  // listener would take another alert's OK as consent to leave.
  if (alertToken_) PopupAlertData::okPressed.Unsubscribe(*alertToken_);
  alertToken_.reset();
}

// leaving_ is shared with Beenden: whichever runs first does the scene change and the other
// returns. It also keeps a late disconnect from raising an alert.
void GameUI::Back() {
  if (leaving_) return;
  leaving_ = true;
  if (GameLoader* loader = GameLoader::Instance()) loader->Stop();
  if (G) G->ResetDices();
  Debug::Log(std::string("Back mit multiplayer: ") + (W && W->multiplayer ? "True" : "False"));
  Prefs::LoadGegner();
  if (!W) return;
  W->SetTouchBlock(false);
  W->UnloadScene("UI_Game");
  W->LoadScene("UI_Hauptmenu");
  W->ShowHauptmenu();
  Debug::Log("GameUI -onPressed");
}

// With ask it takes the same path as the back button; without it, it leaves at once with no exit
// animation.
void GameUI::Beenden(bool ask) {
  if (ask) {
    BackClicked();
    return;
  }
  if (leaving_) return;
  leaving_ = true;
  if (G) {
    G->ShutDownSimulation();
    G->OnBackToMainmenu();
    // Cleared before the scene is unloaded, so the controller does not keep pointing at this
    // screen.
    G->GUI = nullptr;
  }
  Prefs::LoadGegner();
  if (!W) return;
  W->fromResultScreen = false;
  W->UnloadScene("UI_Game");
  W->LoadScene("UI_Hauptmenu");
  Debug::Log("GameUI -onPressed");
  W->ShowHauptmenu();
  W->startNewMultiplayerGame = false;
}

void GameUI::DoRestartStuff() {
  if (W) W->hintspaused = false;
  shell::SetNodeActive(gameInterface, false);
  shell::SetNodeActive(playerPanelRoot, false);
  shell::SetNodeActive(waitIndicator, false);
  shell::SetNodeActive(buttonPanel, false);
  // No seat matches -1, so the next UpdateScoreCard with a current player redraws name, avatar and
  // panel even if the same seat starts again.
  playernr = -1;
  backToMainmenuRequested_ = false;
  for (const engine::NodeRef* b : {&backButton, &infoButton, &switchButton, &diceAnimButton}) shell::SetNodeActive(*b, true);
  Prefs::StartNewGame(W && W->multiplayer);
  if (G) G->NewGame();
}

// An online match cannot be restarted in place, so after the reset it leaves for the main menu; a
// local one reloads through LocalRestart.
void GameUI::Neu() {
  DoRestartStuff();
  if (W && W->multiplayer) {
    Beenden(false);
    return;
  }
  StartRoutine(LocalRestart());
}

// shuttingDown stays set from before the shutdown until the new game has been requested and the
// panels hidden by DoRestartStuff are visible again. The old simulation is shut down one frame
// before loadGame runs.
engine::Routine GameUI::LocalRestart() {
  if (G) {
    G->shuttingDown = true;
    G->ShutDownSimulation();
  }
  co_await engine::nextFrame();
  if (W) W->continueGame = false;
  if (W) W->context().hooks.loadGame(false, false, true);
  shell::SetNodeActive(playerPanelRoot, true);
  shell::SetNodeActive(gameInterface, true);
  if (G) G->shuttingDown = false;
}
