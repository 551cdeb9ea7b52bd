/*
 * Fills the text node from the info mailbox on Awake. World's hintspaused flag is set there and
 * cleared in OnDestroy, each only if the mailbox's blur is set then.
 */
#include "shell/popup_info.h"

#include "platform/engine/params.h"
#include "shell/popup_alert_data.h"
#include "shell/node_helpers.h"
#include "shell/world.h"

void PopupInfo::Configure(engine::Params& params) { text_ = engine::NodeRef(params.NodeAt("text")); }

void PopupInfo::Awake() {
  shell::SetNodeText(text_, PopupInfoData::text);
  if (World* world = World::getInstance(); world && PopupInfoData::blur) world->hintspaused = true;
}

void PopupInfo::OnDestroy() {
  if (World* world = World::getInstance(); world && PopupInfoData::blur) world->hintspaused = false;
}
