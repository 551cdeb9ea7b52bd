#pragma once
// Reading scene and template files (the format is in docs/scene-format.md) and
// building their node trees. Nothing here throws or crashes on a bad file: problems
// come back as messages that name the file and the place.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Node;
class Registry;

// A parsed and checked file, shared by every load of it.
struct SceneData {
  std::string where;       // the file, for messages
  nlohmann::json nodes;    // the array of top-level node objects
  int sort_order = 0;
};

// Parses `text`; on failure returns null and sets `error`.
std::shared_ptr<const SceneData> ParseSceneText(std::string_view text, std::string where, std::string& error);

// Builds the nodes of `data` under `parent` (not yet live: nothing is called on the
// behaviours but Configure). `tree` is the node that paths in parameters start from.
// Returns the built top-level nodes; on errors they are still returned, for the
// caller to discard.
std::vector<Node*> BuildNodes(const SceneData& data, Node& parent, Node& tree, const Registry& registry,
                              std::vector<std::string>& errors);

}  // namespace engine
