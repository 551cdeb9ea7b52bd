#pragma once
// What the alert and the input popup share: their answer buttons by the mailbox's
// button set, and pausing the hints ticker while a popup with blur is open.
#include "platform/engine/node.h"

namespace shell {

// OK shown unless there are no buttons, Cancel also hidden for OK alone; "Popup_Yes"
// and "Popup_No" for a yes/no question, else "Popup_OK" and "Popup_Cancel". The shown
// buttons are centred in their row.
void ShowAnswerButtons(const engine::NodeRef& ok, const engine::NodeRef& cancel, const engine::NodeRef& row);
// The mailbox's blur pauses the ticker while the popup is open.
void BeginBlur();
void EndBlur();
// Animation events of the popups: 1 puts the touch blocker up, anything else takes it down.
void TouchBlockFromAnimation(int on);

}  // namespace shell
