/*
 * Binds the sheet's nodes from its template parameters: one header entry per column, and the
 * container of the rows.
 */
#include "play/card/paper.h"

#include "platform/engine/params.h"
#include "shell/node_helpers.h"

void Paper::Configure(engine::Params& params) {
  shell::NodesAt(params, "playerImageParent", playerImageParent);
  shell::NodesAt(params, "playerImage", playerImage);
  shell::NodesAt(params, "playerColor", playerColor);
  rowContainer = engine::NodeRef(params.NodeAt("rowContainer"));
}
