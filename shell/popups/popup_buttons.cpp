/*
 * Sets up the answer buttons and holds two pieces of World state for a popup: the hints pause and
 * the touch blocker. Each holder remembers whether it set its state, so releasing it twice, or
 * without having taken it, leaves World alone.
 */
#include "shell/popups/popup_buttons.h"

#include "shell/node_helpers.h"
#include "shell/popups/popup_alert_data.h"
#include "shell/hub/world.h"

namespace shell {

void ShowAnswerButtons(const engine::NodeRef& ok, const engine::NodeRef& cancel, const engine::NodeRef& row) {
  const int buttons = PopupAlertData::buttons;
  SetNodeActive(ok, buttons != PopupAlertData::NO_BUTTONS);
  SetNodeActive(cancel, buttons != PopupAlertData::NO_BUTTONS && buttons != PopupAlertData::OK_BUTTON);
  // The three-button set also lands on the OK and Cancel texts.
  const bool yes_no = buttons == PopupAlertData::YES_NO_BUTTON;
  SetNodeText(ok, UiText(yes_no ? "Popup_Yes" : "Popup_OK"));
  SetNodeText(cancel, UiText(yes_no ? "Popup_No" : "Popup_Cancel"));
  if (engine::Node* r = row.Get()) CenterRow(*r, 40);
}

void PopupBlur::Begin(bool blur) {
  World* world = World::getInstance();
  // Without a World nothing was paused, so End must not clear the flag later.
  paused_ = blur && world;
  if (paused_) world->hintspaused = true;
}

void PopupBlur::End() {
  if (!paused_) return;
  paused_ = false;
  if (World* world = World::getInstance()) world->hintspaused = false;
}

void TouchBlockFromAnimation(int on) {
  if (World* world = World::getInstance()) world->SetTouchBlock(on == 1);
}

void AnimationTouchBlock::FromAnimation(int on) {
  raised_ = on == 1;
  TouchBlockFromAnimation(on);
}

void AnimationTouchBlock::Release() {
  if (!raised_) return;
  raised_ = false;
  if (World* world = World::getInstance()) world->SetTouchBlock(false);
}

}  // namespace shell
