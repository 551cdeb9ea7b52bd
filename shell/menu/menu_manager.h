#pragma once
// The top bar (scene "UI_Menu"): five animated buttons (profile, settings, info, rules,
// back). It navigates nothing itself: it fades its buttons, blocks touches while a
// transition runs and hands one action code to the screen listening on onPressed.
// A code reaches the screen only after the bar's animation: the Back button's
// animation raises `pressed`, which the caller of Clicked sets right after the call.
//
// Each button's state is kept here, set with the trigger that starts its animation;
// the opacity on screen only follows it.
#include <array>

#include "platform/engine/behaviour.h"
#include "platform/engine/event.h"
#include "platform/engine/node.h"

class MenuManager : public engine::Behaviour {
 public:
  enum Button { Profil = 0, Settings = 1, Info = 2, Manual = 3, Back = 4 };
  enum class State { Hidden, Active, Dimmed };

  static inline MenuManager* instance = nullptr;
  static inline engine::Event<int> onPressed;
  // The code Back raises when its own animation ends.
  static inline int pressed = 0;
  // Back raises its code at once instead of animating first.
  static inline bool keepback = false;

  void Configure(engine::Params& params) override;
  void Awake() override;
  void OnDestroy() override;

  // The bar's transition for an action code.
  void Clicked(int code);
  // Raises onPressed; with no listener only logs.
  static void Pressed(int code);

  // The bar for the screen that is opening.
  void ShowHauptmenu();
  void ShowSettings();
  void ShowProfil();
  void ShowManual() { ShowBackOnly(); }
  void ShowStats() { ShowBackOnly(); }
  void ShowInfo() { ShowBackOnly(); }
  void ShowGameSetup() { ShowBackOnly(); }
  void ShowFriends() { ShowBackOnly(); }
  void ShowInvite() { ShowBackOnly(); }
  void ShowGameInfo() { Trigger(Back, "Fade_In"); }
  void ShowGame() {}
  void ShowGameResult() {}
  void MultiplayerHide();

  // The bar's canvas, hidden until the main menu's loading phase ends.
  void ShowCanvas(bool shown);
  bool CanvasShown() const;

  State state(Button button) const { return states_[button]; }
  bool ShownActive(Button button) const { return states_[button] == State::Active; }

 private:
  void ShowBackOnly() { Trigger(Back, "Fade_In"); }
  // Starts the button's animation and records the state the trigger leads to.
  void Trigger(Button button, std::string_view trigger);
  // Fades the four screen buttons out as they stand.
  void FadeBar();
  bool NodeActive(Button button) const;

  std::array<engine::NodeRef, 5> buttons_;
  std::array<State, 5> states_{State::Hidden, State::Hidden, State::Hidden, State::Hidden, State::Hidden};
  engine::NodeRef canvas_;
};
