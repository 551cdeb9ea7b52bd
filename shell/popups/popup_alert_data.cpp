#include "shell/popups/popup_alert_data.h"

void PopupAlertData::gookPressed(int answer) {
  open = false;
  // An answer nobody waits for is dropped.
  if (okPressed.HasSubscribers()) okPressed.Raise(answer);
}

void PopupAlertData::goignorePressed() {
  open = false;
  ignorePressed.Raise();
}
