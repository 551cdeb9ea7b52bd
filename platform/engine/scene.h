#pragma once
// One loaded scene: a name, its build index and its top-level nodes. The scene owns a
// hidden root node that holds them; Node::parent() of a top-level node is null.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/node.h"

namespace engine {

class Scene {
 public:
  Scene(Engine& engine, std::string name, int build_index, uint64_t load_serial);
  ~Scene();

  const std::string& name() const { return name_; }
  // -1 for a scene that is not in the build list (the persistent scene, inline scenes).
  int build_index() const { return build_index_; }
  uint64_t load_serial() const { return load_serial_; }
  Node& root() { return *root_; }
  const Node& root() const { return *root_; }
  std::vector<Node*> RootNodes() const;
  // The first node of that name anywhere in the scene.
  Node* Find(std::string_view name, bool include_inactive = true) const;

 private:
  std::string name_;
  int build_index_;
  uint64_t load_serial_;
  std::unique_ptr<Node> root_;
};

}  // namespace engine
