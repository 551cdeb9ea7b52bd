#pragma once
// The game setup's controls by name, and small setters over node references.
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/node.h"

namespace ui {
class Toggle;
}

namespace game_setup {

// "P1Toggle" (off), "P1Toggle (1)" (computer), "P1Toggle (2)" (human); seat from 0.
std::string SeatToggleName(int seat, int kind);
// The seat kind a toggle of that seat stands for; nothing for another name.
std::optional<int> SeatKindOfToggle(int seat, std::string_view name);

// The toggle of that name below `root` (inactive ones included), else null.
ui::Toggle* ToggleAt(const engine::NodeRef& root, std::string_view name);
// A toggle's state as a redraw sets it: handlers run, the caller has muted them.
void SetToggle(const engine::NodeRef& node, bool on);
void SetToggleWithoutNotify(const engine::NodeRef& node, bool on);
// The interactable flag of the widget on the node.
void SetInteractable(const engine::NodeRef& node, bool on);

}  // namespace game_setup
