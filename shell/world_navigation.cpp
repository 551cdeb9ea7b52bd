// The back key and the hub's navigation operations.
#include "platform/engine/engine.h"
#include "shell/back_key.h"
#include "shell/debug.h"
#include "shell/menu_manager.h"
#include "shell/popup_alert.h"
#include "shell/popup_alert_data.h"
#include "shell/popup_input.h"
#include "shell/world.h"

namespace {

// Searches one loaded scene only, root by root, and stops at the first root that holds a T.
// Returns nullptr when the scene isn't loaded or holds none, so callers must test the result.
template <class T>
T* FirstInScene(engine::Engine& e, std::string_view scene_name) {
  engine::Scene* scene = e.scenes().Find(scene_name);
  if (!scene) return nullptr;
  for (engine::Node* top : scene->RootNodes()) {
    if (T* found = top->GetInChildren<T>()) return found;
  }
  return nullptr;
}

}  // namespace

// Passes the names of the loaded scenes and the touch blocker's state to DecideBack and carries
// out its decision. A key press leads to at most one action.
void World::HandleBackKey() {
  std::vector<std::string> scenes;
  for (const engine::Scene* scene : engine().scenes().Loaded()) scenes.push_back(scene->name());
  const shell::BackDecision decision = shell::DecideBack(scenes, touch_blocker_.shown());
  using Kind = shell::BackDecision::Kind;
  if (decision.kind == Kind::Blocked) {
    Debug::Log("Back bei touchblock pressed");
    return;
  }
  Debug::Log("Back pressed");
  // The popup of the scene that decided, not the first of its kind anywhere: the
  // game-over popup is a PopupAlert too.
  if (decision.kind == Kind::CancelInput) {
    if (auto* popup = FirstInScene<PopupInput>(engine(), "UI_PopupInput")) popup->Cancel();
    return;
  }
  if (decision.kind == Kind::CancelAlert) {
    if (auto* popup = FirstInScene<PopupAlert>(engine(), "UI_PopupAlert")) popup->Cancel();
    return;
  }
  Debug::Log("Back2 pressed");
  // Blocked and the two popup cancels have returned by now; a kind without a case here does
  // nothing.
  switch (decision.kind) {
    case Kind::JumpMenu: JumpMenu(decision.code); break;
    case Kind::ConfirmGameOver:
      if (context_->hooks.confirmGameOver) context_->hooks.confirmGameOver();
      break;
    case Kind::Quit: Quit(); break;
    default: break;
  }
}

// The in-game and result codes have their own branches; other codes within the range end at the
// menu bar, if there is one.
void World::JumpMenu(int code) {
  if (code < SCREEN_STATS || code > SCREEN_MATCHMAKING) {
    Debug::Log("Not handled");
    return;
  }
  if (code == SCREEN_INGAME) {
    if (multiplayer) {
      // Subscribed before the alert is made, so its answer finds the handler in place.
      PopupAlertData::okPressed.Subscribe(this, &World::backToMainmenu);
      makeAlert(0, "Exit_Text", "Exit_Warning", true, PopupAlertData::OK_CANCEL_BUTTON);
    } else {
      if (context_->hooks.requestLeaveMatch) context_->hooks.requestLeaveMatch();
    }
    return;
  }
  if (code == SCREEN_GAMERESULT) {
    // The hook runs before this branch unloads the game and result scenes.
    if (context_->hooks.returnFromResult) context_->hooks.returnFromResult();
    fromResultScreen = false;
    UnloadScene("UI_Game");
    UnloadScene("UI_Game_Result");
    LoadScene("UI_Hauptmenu");
    oldscreen = 1;
    hintspaused = false;
    in_mainmenu = true;
    return;
  }
  if (MenuManager* bar = MenuManager::instance) bar->Clicked(4);
}

void World::Quit() {
  Debug::Log("Quit pressed");
  engine().Quit();
}

void World::backToMainmenu(int answer) {
  // Unsubscribes before the answer is looked at, so a declined alert leaves no handler behind to
  // react to a later alert.
  PopupAlertData::okPressed.Unsubscribe(this, &World::backToMainmenu);
  if (answer != 1) return;
  // Set before the hook runs, so code called from it already sees the flag.
  backToMainmenuMP = true;
  context_->hooks.leaveOnlineMatch();
}

// Sets the same menu state as the result branch of JumpMenu but loads and unloads no scene.
void World::ShowHauptmenu() {
  hintspaused = false;
  oldscreen = 1;
  in_mainmenu = true;
}

void World::Invited() {
  if (onInvited.HasSubscribers()) onInvited.Raise();
}
