// The hub's popup openers: they fill the mailbox and add the popup's scene.
#include "platform/engine/engine.h"
#include "shell/popups/popup_alert.h"
#include "shell/popups/popup_alert_data.h"
#include "shell/popups/popup_input.h"
#include "shell/screens/manual/manual.h"
#include "shell/hub/world.h"

// The counter chooses the popup: 0 or less opens the blurred alert, a positive one the game-over
// popup without blur. The mailbox is static and shared with makePushAlert and makeInput, so a
// later call overwrites what an earlier one left there.
void World::makeAlert(int counter, std::string_view headline, std::string_view text, bool iskey, int buttons) {
  PopupAlertData::counter = counter;
  PopupAlertData::headline = std::string(headline);
  PopupAlertData::text = std::string(text);
  PopupAlertData::text2 = iskey ? "" : "a";
  PopupAlertData::buttons = buttons;
  PopupAlertData::open = true;
  if (counter <= 0) {
    PopupAlertData::blur = true;
    LoadScene("UI_PopupAlert");
  } else {
    PopupAlertData::blur = false;
    LoadScene("UI_PopupGameover");
  }
  // The scene is chosen by now; the mailbox counter ends at 0 on both branches.
  PopupAlertData::counter = 0;
}

void World::makePushAlert(std::string_view headline, std::string_view text, bool iskey, std::string_view roomname) {
  PopupAlertData::headline = std::string(headline);
  PopupAlertData::text = std::string(text);
  PopupAlertData::text2 = iskey ? "" : "a";
  PopupAlertData::roomname = std::string(roomname);
  PopupAlertData::buttons = PopupAlertData::THREE_BUTTONS;
  PopupAlertData::open = true;
  PopupAlertData::blur = true;
  LoadScene("UI_PopupAlert");
  PopupAlertData::counter = 0;
}

// The hint travels in the mailbox's text field, the prefilled input in its own. The password flag
// is written on every call, so a masked field does not carry over to the next input.
void World::makeInput(int maxchars, int minchars, std::string_view headline, std::string_view hint,
                      std::string_view inputtext, bool password) {
  PopupAlertData::counter = 0;
  PopupAlertData::headline = std::string(headline);
  PopupAlertData::text = std::string(hint);
  PopupAlertData::inputtext = std::string(inputtext);
  PopupAlertData::buttons = PopupAlertData::OK_CANCEL_BUTTON;
  PopupAlertData::open = true;
  PopupAlertData::blur = true;
  PopupAlertData::maxchars = maxchars;
  PopupAlertData::minchars = minchars;
  PopupAlertData::password = password;
  LoadScene("UI_PopupInput");
}

// Uses a mailbox of its own, so an info does not overwrite the contents of an alert or input.
void World::makeInfo(int counter, std::string_view text, bool blur) {
  PopupInfoData::counter = counter;
  PopupInfoData::headline = "";
  PopupInfoData::text = std::string(text);
  PopupInfoData::buttons = 0;
  PopupInfoData::open = true;
  PopupInfoData::blur = blur;
  LoadScene("UI_PopupInfo");
}

void World::closeInfo() {
  if (!PopupInfoData::open) return;
  // Cleared before the unload, so a repeated call returns early. UnloadScene also covers an info
  // whose load is still queued.
  PopupInfoData::open = false;
  UnloadScene("UI_PopupInfo");
}

// Closes through each popup's own Cancel instead of unloading its scene. The lookup goes by node
// name, then by component, so a different node called "Popup" is left alone.
void World::DeletePopups() {
  if (engine::Node* alert = engine().Find("PopupAlert_UI")) {
    if (auto* popup = alert->Get<PopupAlert>()) popup->Cancel();
  }
  if (engine::Node* input = engine().Find("Popup")) {
    if (auto* popup = input->Get<PopupInput>()) popup->Cancel();
  }
}

void World::HidePopups() {
  // Where DeletePopups cancels, this drops the delegates first and then unloads the scenes
  // directly.
  PopupAlertData::DeleteDelegates();
  for (std::string_view scene : {"UI_PopupGameover", "UI_PopupAlert"}) UnloadScene(scene);
  // The manual is a screen: it goes the way its Back goes, so a screen stays to return to.
  if (auto* manual = engine().FindComponent<Manual>()) {
    manual->back();
  } else {
    // Without a Manual component this still catches a manual scene whose load is queued; otherwise
    // it does nothing.
    UnloadScene("UI_Manual");
  }
}
