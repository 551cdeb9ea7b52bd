/*
 * Switches the three markers from the number of rolls used, and counts those lit from the nodes'
 * own active state.
 */
#include "play/card/throw_info.h"

#include "platform/engine/params.h"
#include "shell/node_helpers.h"

void ThrowInfo::Configure(engine::Params& params) { shell::NodesAt(params, "marker", marker); }

void ThrowInfo::UpdateRoll(int32_t rollsUsed) {
  roll = rollsUsed;
  // With 1 roll used, marker 2 goes dark and 1 and 0 stay lit.
  shell::SetNodeActive(marker[2], rollsUsed <= 0);
  shell::SetNodeActive(marker[1], rollsUsed < 2);
  shell::SetNodeActive(marker[0], rollsUsed < 3);
}

int32_t ThrowInfo::Shown() const {
  int32_t n = 0;
  for (const engine::NodeRef& m : marker) n += m.Get() && m.Get()->active_self() ? 1 : 0;
  return n;
}
