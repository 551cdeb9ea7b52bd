/*
 * Registers the hint behaviours once: when HintManager is already there the call returns and
 * leaves HelpPanel alone too.
 */
#include "play/hints/hints_install.h"

#include "platform/engine/registry.h"
#include "play/hints/help_panel.h"
#include "play/hints/hint_manager.h"

namespace play {

void InstallHints(engine::Registry& registry) {
  if (registry.Has("HintManager")) return;
  registry.Register<HintManager>("HintManager");
  registry.Register<HelpPanel>("HelpPanel").Method("Off", &HelpPanel::Off);
}

}  // namespace play
