#pragma once
// A node of a scene tree: a name, a parent, children in sibling order (which is also
// draw order), an active flag, a pose (see transform.h), an interface box (see
// rect_layout.h) and behaviours. Nodes are owned by their parent, top-level nodes by
// their scene; code refers to them by pointer within a frame and by NodeRef across
// frames, since a destroyed node is freed at the end of the frame.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/rect_layout.h"
#include "platform/engine/transform.h"
#include "platform/engine/value.h"

namespace engine {

class Behaviour;
class Engine;
class Scene;

class Node {
 public:
  Node(Engine& engine, std::string name);
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  uint64_t id() const { return id_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  // 0..31, for masks of ray casts.
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer & 31; }
  // Among top-level nodes of all scenes, lower orders draw first (and take touches last).
  int sort_order() const { return sort_order_; }
  void SetSortOrder(int order) { sort_order_ = order; }

  Engine& engine() const { return *engine_; }
  Scene* scene() const;
  // Null for a top-level node.
  Node* parent() const;
  const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
  size_t child_count() const { return children_.size(); }
  Node& child(size_t i) const { return *children_[i]; }
  int sibling_index() const;
  void SetSiblingIndex(int index);
  // Moves under `parent` (null: top level of the node's scene), last among its children.
  // With keep_world the 3D pose in the world stays where it is.
  void SetParent(Node* parent, bool keep_world = false);

  bool active_self() const { return active_self_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);
  // Destroy was requested; the node goes at the end of the frame.
  bool destroy_pending() const { return destroy_pending_; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  RectLayout& rect() { return rect_; }
  const RectLayout& rect() const { return rect_; }

  // 3D world pose through the parent chain.
  glm::mat4 WorldMatrix() const;
  glm::vec3 WorldPosition() const;
  void SetWorldPosition(const glm::vec3& p);
  glm::quat WorldRotation() const;
  void SetWorldRotation(const glm::quat& q);
  glm::vec3 WorldEuler() const { return EulerFromQuat(WorldRotation()); }

  // The node's box in its own frame, the map from that frame to the reference space,
  // and the box in reference units and in window pixels.
  gfx::Rect LocalBox() const;
  Affine2 FrameToReference() const;
  gfx::Rect ReferenceRect() const;
  gfx::Rect ScreenRect() const;
  // The node's box and frame map, given its parent's (the frame loop passes them down).
  void PlaceIn(const gfx::Rect& parent_box, const Affine2& parent_map, gfx::Rect& box, Affine2& map) const;
  // Shifts the node so that its box's centre lands on a point of the reference space.
  void SetReferenceCenter(glm::vec2 point);

  // "a/b/c" below this node by names, inactive nodes included; null when absent.
  Node* FindChild(std::string_view path) const;
  // The first node of that name in this subtree (depth first, this node excluded).
  Node* FindDescendant(std::string_view name, bool include_inactive = true) const;
  // "Root/Child/Leaf" from the top-level node.
  std::string Path() const;

  // Behaviours
  const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }
  Behaviour& AddBehaviour(std::unique_ptr<Behaviour> behaviour);
  template <class T, class... Args>
  T& Add(Args&&... args) {
    return static_cast<T&>(AddBehaviour(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  template <class T>
  T* Get() const {
    for (const auto& b : behaviours_) {
      if (auto* t = dynamic_cast<T*>(b.get()); t && !IsBehaviourGone(*b)) return t;
    }
    return nullptr;
  }
  template <class T>
  T* GetInChildren(bool include_inactive = false) const;
  template <class T>
  T* GetInParent() const {
    for (const Node* n = this; n; n = n->parent()) {
      if (T* t = n->Get<T>()) return t;
    }
    return nullptr;
  }

  // Calls the method of that name on every behaviour of this node that has one
  // (registered methods first, then Behaviour::OnMessage). Returns how many answered.
  int SendMessage(std::string_view method, const Value& arg = {});

 private:
  friend class Engine;
  friend class Scene;
  friend class SceneManager;
  friend class Behaviour;

  static bool IsBehaviourGone(const Behaviour& b);
  // The children as they are now, by id, to walk while callbacks may reorder them.
  std::vector<uint64_t> ChildIds() const;
  void Attach(Node* parent, size_t index);
  std::unique_ptr<Node> Detach();
  void ActivationChanged(bool was_active);
  void Frame(gfx::Rect& box, Affine2& to_ref) const;

  Engine* engine_;
  uint64_t id_;
  std::string name_;
  std::string tag_;
  int layer_ = 0;
  int sort_order_ = 0;
  Node* parent_ = nullptr;  // the scene's root node for top-level nodes
  Scene* scene_ = nullptr;  // set on scene roots only; others ask their parent
  bool active_self_ = true;
  bool destroy_pending_ = false;
  bool live_ = false;  // part of a loaded scene: activation reaches its behaviours
  Transform transform_;
  RectLayout rect_;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Behaviour>> behaviours_;
};

template <class T>
T* Node::GetInChildren(bool include_inactive) const {
  if (!include_inactive && !ActiveInHierarchy()) return nullptr;
  if (T* t = Get<T>()) return t;
  for (const auto& c : children_) {
    if (!include_inactive && !c->active_self()) continue;
    if (T* t = c->GetInChildren<T>(include_inactive)) return t;
  }
  return nullptr;
}

// A reference that survives the node: Get() is null once the node is gone.
class NodeRef {
 public:
  NodeRef() = default;
  explicit NodeRef(const Node* node);
  // A copy made while the engine clones a subtree points at the copy of its node when
  // that node is part of the subtree (Engine::Clone).
  NodeRef(const NodeRef& other);
  NodeRef& operator=(const NodeRef& other) = default;
  Node* Get() const;
  explicit operator bool() const { return Get() != nullptr; }
  Node* operator->() const { return Get(); }

 private:
  Engine* engine_ = nullptr;
  uint64_t id_ = 0;
};

}  // namespace engine
