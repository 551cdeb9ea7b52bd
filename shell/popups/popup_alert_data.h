#pragma once
// The mailbox of the modal popups. A caller writes what to show, has the hub open the
// popup's scene and hears the answer through okPressed: 1 OK or yes, 0 cancel or no,
// -1 input cancelled, otherwise the length of the confirmed input text. Callers
// subscribe just before opening and unsubscribe inside their handler: every
// subscriber hears every answer.
#include <string>

#include "platform/engine/event.h"

struct PopupAlertData {
  static constexpr int NO_BUTTONS = 0;
  static constexpr int OK_BUTTON = 1;
  static constexpr int OK_CANCEL_BUTTON = 2;
  static constexpr int YES_NO_BUTTON = 3;
  static constexpr int THREE_BUTTONS = 4;

  static inline std::string headline;
  static inline std::string text;
  // "" when headline and text are localization keys, else literal texts.
  static inline std::string text2;
  static inline int buttons = 0;
  static inline int counter = 0;
  static inline bool blur = false;
  static inline std::string inputtext;
  static inline int maxchars = 0;
  static inline int minchars = 0;
  // The input popup masks its field and never keeps the typed text after the answer.
  static inline bool password = false;
  static inline std::string roomname;
  static inline bool open = false;

  static inline engine::Event<int> okPressed;
  static inline engine::Event<> ignorePressed;

  static void gookPressed(int answer);
  static void goignorePressed();
  static bool HasDelegate() { return okPressed.HasSubscribers(); }
  static void DeleteDelegates() { okPressed.Clear(); }
};

struct PopupInfoData {
  static inline std::string headline;
  static inline std::string text;
  static inline int buttons = 0;
  static inline int counter = 0;
  static inline bool blur = false;
  static inline bool open = false;
};
