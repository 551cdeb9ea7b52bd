#pragma once
// What the alert and the input popup share: their answer buttons by the mailbox's
// button set, pausing the hints ticker while a popup with blur is open, and the touch
// blocker their animations hold.
#include "platform/engine/node.h"

namespace shell {

// OK shown unless there are no buttons, Cancel also hidden for OK alone; "Popup_Yes"
// and "Popup_No" for a yes/no question, else "Popup_OK" and "Popup_Cancel". The shown
// buttons are centred in their row.
void ShowAnswerButtons(const engine::NodeRef& ok, const engine::NodeRef& cancel, const engine::NodeRef& row);
// The hints ticker paused by one popup: each popup restores by the blur it opened with,
// since the mailbox's flag belongs to whichever popup was opened last.
class PopupBlur {
 public:
  // Pauses the ticker when `blur` is set.
  void Begin(bool blur);
  // Once, whether the popup was answered or went some other way.
  void End();

 private:
  bool paused_ = false;
};

// Animation events that only set the blocker: 1 puts it up, anything else takes it down.
// A screen that may go while its animation holds the blocker uses AnimationTouchBlock.
void TouchBlockFromAnimation(int on);

// The touch blocker as a screen's or popup's animation holds it: its events put it up
// (1) and take it down (anything else). A holder that goes while it holds the blocker
// (closed by code during its show animation) takes it down too.
class AnimationTouchBlock {
 public:
  void FromAnimation(int on);
  void Release();

 private:
  bool raised_ = false;
};

}  // namespace shell
