#pragma once
// Small helpers the popups and screens share for their text, button and row nodes.
#include <array>
#include <string>
#include <string_view>

#include "platform/engine/node.h"
#include "platform/engine/params.h"

namespace shell {

// Sets the text of the ui::Text on the node (or, for a button, on its first text below).
void SetNodeText(const engine::NodeRef& node, std::string_view text);
// The interface text of a key.
std::string UiText(std::string_view key);
void SetNodeActive(const engine::NodeRef& node, bool active);
// Places the active children of a row side by side, centred in it, `spacing` apart.
void CenterRow(engine::Node& row, float spacing);

// The nodes a scene lists under `key`, one per entry of `out`; another count is an
// error of the scene file.
template <size_t N>
void NodesAt(engine::Params& params, std::string_view key, std::array<engine::NodeRef, N>& out) {
  const std::vector<engine::Node*> nodes = params.Nodes(key);
  if (nodes.size() != N) params.Error(key, "expected " + std::to_string(N) + " nodes");
  for (size_t i = 0; i < N && i < nodes.size(); ++i) out[i] = engine::NodeRef(nodes[i]);
}

}  // namespace shell
