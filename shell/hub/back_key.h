#pragma once
// What the back key does, decided from the scenes loaded at that moment (in load order)
// and whether the touch blocker is up. Popups go first, then the screen loaded last,
// then the play screen or the main menu underneath.
#include <string>
#include <vector>

namespace shell {

struct BackDecision {
  enum class Kind {
    Blocked,          // the touch blocker is up: nothing but a log line
    CancelInput,      // cancel the input popup (answer -1)
    CancelAlert,      // cancel the alert (answer 0)
    JumpMenu,         // the back action of screen `code`
    ConfirmGameOver,  // the game-over popup's OK
    Quit,             // the main menu: end the app
    Nothing,
  };
  Kind kind = Kind::Nothing;
  int code = 0;
  friend bool operator==(const BackDecision&, const BackDecision&) = default;
};

BackDecision DecideBack(const std::vector<std::string>& loaded_scenes, bool touch_blocked);

}  // namespace shell
