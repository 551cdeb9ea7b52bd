/*
 * Shows the info mailbox's text on Awake and lets blur_ hold the hints pause until the popup is
 * destroyed.
 */
#include "shell/popups/popup_info.h"

#include "platform/engine/params.h"
#include "shell/popups/popup_alert_data.h"
#include "shell/node_helpers.h"
#include "shell/hub/world.h"

void PopupInfo::Configure(engine::Params& params) { text_ = engine::NodeRef(params.NodeAt("text")); }

void PopupInfo::Awake() {
  shell::SetNodeText(text_, PopupInfoData::text);
  blur_.Begin(PopupInfoData::blur);
}

void PopupInfo::OnDestroy() { blur_.End(); }
