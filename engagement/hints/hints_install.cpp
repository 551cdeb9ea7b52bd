/*
 * Registers the three hint behaviours under their script names and answers the shell's two hint
 * hooks from the panel found at the time of each call.
 */
#include "engagement/hints/hints_install.h"

#include "engagement/hints/hints_panel_script.h"
#include "engagement/hints/hints_script.h"
#include "engagement/hints/scrolling_text_script.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "shell/shell_context.h"

namespace HintsManager {
namespace {

// The panel on the main menu (the first loaded one).
const HintsPanelScript* MenuPanel() {
  engine::Engine* e = engine::Engine::Current();
  return e ? e->FindComponent<HintsPanelScript>(true) : nullptr;
}

}  // namespace

void Register(engine::Registry& registry) {
  registry.Register<HintsScript>("HintsScript");
  registry.Register<HintsPanelScript>("HintsPanelScript");
  registry.Register<ScrollingTextScript>("ScrollingTextScript");
}

void FillHooks(ShellHooks& hooks) {
  // A hook that is already set is kept. The lambdas hold no panel pointer, so a panel that was
  // replaced or is gone costs a new lookup, not a dangling access.
  if (!hooks.hintsLoaded) {
    hooks.hintsLoaded = [] {
      const HintsPanelScript* panel = MenuPanel();
      return panel != nullptr && panel->shown();
    };
  }
  if (!hooks.hintText) {
    hooks.hintText = [] {
      const HintsPanelScript* panel = MenuPanel();
      return panel ? panel->shownText() : std::string();
    };
  }
}

}  // namespace HintsManager
