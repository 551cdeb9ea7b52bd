#pragma once
// The account layer's hooks bound to the running hub: alerts and the invitation popup
// through World and PopupAlertData, texts through the localization.
#include "online/account/backend_manager.h"

namespace online {

BackendManagerHooks HubHooks();

}  // namespace online
