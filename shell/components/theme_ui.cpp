/*
 * Picks an animator clip from the stored theme once, in Awake; a node without an animator is left
 * alone.
 */
#include "shell/components/theme_ui.h"

#include "platform/engine/animator.h"
#include "platform/engine/node.h"
#include "shell/prefs.h"

std::string ThemeUI::ClipOf(int theme) { return "Theme" + std::to_string(theme == 3 || theme == 2 ? theme : 1); }

void ThemeUI::Awake() {
  if (auto* animator = node().Get<engine::Animator>()) animator->Play(ClipOf(Prefs::theme));
}
