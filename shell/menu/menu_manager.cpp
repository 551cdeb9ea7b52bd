/*
 * Keeps the state of the five bar buttons and turns an action code into their fades. Trigger is
 * the one place that changes states_, and Clicked chooses its fades from those states. A code then
 * travels one of two ways: it is raised at once, or Back's clip raises it at its end from pressed,
 * so callers store pressed right after Clicked. The instance, the event and pressed are static,
 * which is how the buttons and screens reach them.
 */
#include "shell/menu/menu_manager.h"

#include "platform/engine/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/params.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "shell/debug.h"
#include "shell/prefs.h"
#include "shell/hub/world.h"

namespace {

constexpr std::array<std::string_view, 5> kButtonKeys = {"profil", "settings", "info", "manual", "back"};

MenuManager::State StateAfter(std::string_view trigger, MenuManager::State before) {
  if (trigger == "Fade_In") return MenuManager::State::Active;
  if (trigger == "Fade_In_Disabled") return MenuManager::State::Dimmed;
  // The prefix also covers "Fade_Out_Click" and "Fade_Out_Disabled". An unlisted trigger leaves
  // the state as it was.
  if (trigger.starts_with("Fade_Out") || trigger == "Pressed") return MenuManager::State::Hidden;
  return before;
}

}  // namespace

void MenuManager::Configure(engine::Params& params) {
  for (size_t i = 0; i < buttons_.size(); ++i) buttons_[i] = engine::NodeRef(params.NodeAt(kButtonKeys[i]));
  canvas_ = engine::NodeRef(params.NodeAt("canvas"));
}

void MenuManager::Awake() {
  engine().KeepAcrossScenes(node());
  for (const engine::NodeRef& button : buttons_) {
    if (engine::Node* n = button.Get()) {
      if (auto* animator = n->Get<engine::Animator>()) animator->SetSpeed(Prefs::GetAnimSpeed());
    }
  }
  // The first bar stays the shared one; OnDestroy clears the pointer only for that bar.
  if (!instance) instance = this;
  ShowCanvas(false);
  keepback = false;
}

void MenuManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

bool MenuManager::NodeActive(Button button) const {
  engine::Node* n = buttons_[button].Get();
  return n && n->active_self();
}

void MenuManager::Trigger(Button button, std::string_view trigger) {
  // Recorded before the node is looked up and without waiting for the clip, so ShownActive gives
  // the new answer straight away, even for a button without a node.
  states_[button] = StateAfter(trigger, states_[button]);
  engine::Node* n = buttons_[button].Get();
  if (!n) return;
  if (auto* animator = n->Get<engine::Animator>()) animator->SetTrigger(trigger);
  // A hidden button lets taps through to the screen below; only an active one takes them.
  if (auto* group = n->Get<ui::CanvasGroup>()) {
    // A dimmed button blocks touches but does not react to them: it is neither Hidden nor Active.
    group->SetBlocksTouches(states_[button] != State::Hidden);
    group->SetInteractable(states_[button] == State::Active);
  }
}

void MenuManager::ShowCanvas(bool shown) {
  if (engine::Node* canvas = canvas_.Get()) canvas->SetActive(shown);
}

bool MenuManager::CanvasShown() const {
  engine::Node* canvas = canvas_.Get();
  return canvas && canvas->active_self();
}

void MenuManager::ShowHauptmenu() {
  for (Button b : {Profil, Settings, Info, Manual}) {
    if (NodeActive(b)) Trigger(b, "Fade_In");
  }
  // The main menu has no Back: one left shown by a screen that went without it (a stale
  // code closed it) would put the blocker up with nobody to take it down.
  if (ShownActive(Back)) Trigger(Back, "Fade_Out");
}

void MenuManager::ShowSettings() {
  Trigger(Profil, "Fade_In");
  Trigger(Manual, "Fade_In");
  Trigger(Back, "Fade_In");
  Trigger(Settings, "Fade_In_Disabled");
}

void MenuManager::ShowProfil() {
  Trigger(Profil, "Fade_In_Disabled");
  Trigger(Manual, "Fade_In");
  Trigger(Back, "Fade_In");
  Trigger(Settings, "Fade_In");
}

void MenuManager::MultiplayerHide() {
  for (Button b : {Profil, Settings, Info, Manual, Back}) Trigger(b, "Fade_Out");
}

void MenuManager::FadeBar() {
  for (Button b : {Profil, Settings}) {
    // A dimmed button needs its own fade, and a hidden one gets no trigger at all.
    if (states_[b] == State::Active) Trigger(b, "Fade_Out");
    else if (states_[b] == State::Dimmed) Trigger(b, "Fade_Out_Disabled");
  }
  for (Button b : {Info, Manual}) {
    if (ShownActive(b)) Trigger(b, "Fade_Out");
  }
}

void MenuManager::Clicked(int code) {
  Debug::Log("Clicked....." + std::to_string(code));
  if (World* world = World::getInstance()) {
    world->AddEvent("Clicked", {{"Click", std::to_string(code)}}, true);
    // Goes up for every code. Nothing in this class takes it down; that is left to the screen or
    // the hub.
    world->SetTouchBlock(true);
  }
  switch (code) {
    case 0:
    case 1: {
      const Button clicked = code == 0 ? Profil : Settings;
      const Button other = code == 0 ? Settings : Profil;
      Trigger(clicked, "Fade_Out_Click");
      Trigger(other, "Fade_Out");
      if (ShownActive(Info)) Trigger(Info, "Fade_Out");
      Trigger(Manual, "Fade_Out");
      break;
    }
    case 2:
      Trigger(Profil, "Fade_Out");
      Trigger(Settings, "Fade_Out");
      Trigger(Manual, "Fade_Out");
      Trigger(Info, "Fade_Out_Click");
      break;
    case 3:
      for (Button b : {Profil, Settings}) Trigger(b, ShownActive(b) ? "Fade_Out" : "Fade_Out_Disabled");
      if (ShownActive(Info)) Trigger(Info, "Fade_Out");
      Trigger(Manual, "Fade_Out_Click");
      break;
    case 4:
      FadeBar();
      if (!ShownActive(Back)) {
        Trigger(Back, "Pressed");
      } else {
        // Provisional: a caller such as Relay overwrites it after the return, before Back's clip
        // ends.
        pressed = 4;
        // With keepback the listener gets 4 at once, before the caller stores its own code, and
        // Back stays active.
        if (keepback) Pressed(4);
        else Trigger(Back, "Fade_Out_Click");
      }
      // Returns past the fade at the end, which would otherwise send an active Back a second
      // trigger.
      return;
    case 6:
    case 7:
    case 8:
    case 10:
    case 11:
      FadeBar();
      if (!ShownActive(Back)) {
        Trigger(Back, "Pressed");
      } else {
        // An active Back means no clip to wait for: the listener runs inside this call, before
        // pressed takes the code.
        Pressed(code);
        pressed = code;
      }
      return;
    default:
      for (Button b : {Profil, Settings, Info, Manual}) {
        if (ShownActive(b)) Trigger(b, "Fade_Out");
      }
      break;
  }
  if (ShownActive(Back)) Trigger(Back, "Fade_Out");
}

void MenuManager::Pressed(int code) {
  if (!onPressed.HasSubscribers()) {
    Debug::Log("Pressed ins nichts...");
    return;
  }
  onPressed.Raise(code);
}
