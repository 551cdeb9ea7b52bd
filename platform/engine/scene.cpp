/*
 * Gives a scene one root node bearing its name, through which its listing and searches go.
 */
#include "platform/engine/scene.h"

#include "platform/engine/engine.h"

namespace engine {

// Members initialise in declaration order, so the root reads name_ after it has been filled.
Scene::Scene(Engine& engine, std::string name, int build_index, uint64_t load_serial)
    : name_(std::move(name)), build_index_(build_index), load_serial_(load_serial),
      root_(std::make_unique<Node>(engine, name_)) {
  root_->scene_ = this;
}

Scene::~Scene() = default;

std::vector<Node*> Scene::RootNodes() const {
  std::vector<Node*> out;
  for (const auto& c : root_->children()) {
    // Nodes awaiting destruction can still be among the children.
    if (!c->destroy_pending()) out.push_back(c.get());
  }
  return out;
}

Node* Scene::Find(std::string_view name, bool include_inactive) const {
  return root_->FindDescendant(name, include_inactive);
}

}  // namespace engine
