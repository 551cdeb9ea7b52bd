#pragma once
// Small helpers the popups and screens share for their text, button and row nodes.
#include <string>
#include <string_view>

#include "platform/engine/node.h"

namespace shell {

// Sets the text of the ui::Text on the node (or, for a button, on its first text below).
void SetNodeText(const engine::NodeRef& node, std::string_view text);
// The interface text of a key.
std::string UiText(std::string_view key);
void SetNodeActive(const engine::NodeRef& node, bool active);
// The animator on the node: its speed, or a trigger for its next clip.
void SetAnimationSpeed(const engine::NodeRef& node, float speed);
void TriggerAnimation(const engine::NodeRef& node, std::string_view trigger);
// Places the active children of a row side by side, centred in it, `spacing` apart.
void CenterRow(engine::Node& row, float spacing);

}  // namespace shell
