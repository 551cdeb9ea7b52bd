/*
 * Implements the scene tree: ownership runs down through children_, while parent_ points back up.
 * A top-level node hangs below its scene's root, which parent() hides, so poses, boxes and paths
 * stop short of that root, while activation and sibling order include it. A move to another parent
 * goes through Detach and Attach, then passes any change of activity down the subtree. Ids
 * registered with the engine let NodeRef and the activation walk refer to nodes that may go away
 * in between.
 */
#include "platform/engine/node.h"

#include <algorithm>

#include "platform/engine/behaviour.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/engine/scene.h"

namespace engine {

Node::Node(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {
  id_ = engine.RegisterNode(this);
}

// Children and behaviours are destroyed first, while this node's id is still registered.
Node::~Node() {
  children_.clear();
  behaviours_.clear();
  engine_->UnregisterNode(id_);
}

// Defined here because the header only declares Behaviour, and its Get template could not call a
// member of an incomplete type.
bool Node::IsBehaviourGone(const Behaviour& b) { return b.destroy_pending(); }

// Null when the topmost node is not a scene's root, as in a tree not attached to a scene.
Scene* Node::scene() const {
  const Node* n = this;
  while (n->parent_) n = n->parent_;
  return n->scene_;
}

Node* Node::parent() const { return parent_ && !parent_->scene_ ? parent_ : nullptr; }

int Node::sibling_index() const {
  if (!parent_) return 0;
  const auto& sibs = parent_->children_;
  for (size_t i = 0; i < sibs.size(); ++i) {
    if (sibs[i].get() == this) return static_cast<int>(i);
  }
  return 0;
}

// The index counts places after the node is taken out: in [A, B, C], moving A to 1 gives [B, A,
// C]. A negative index means first, one past the end means last.
void Node::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& sibs = parent_->children_;
  const auto from = static_cast<size_t>(sibling_index());
  auto self = std::move(sibs[from]);
  sibs.erase(sibs.begin() + static_cast<long>(from));
  const size_t to = std::clamp<size_t>(index < 0 ? 0 : static_cast<size_t>(index), 0, sibs.size());
  sibs.insert(sibs.begin() + static_cast<long>(to), std::move(self));
}

// Needs a parent. The node belongs to the returned pointer until Attach takes it over.
std::unique_ptr<Node> Node::Detach() {
  auto& sibs = parent_->children_;
  const auto i = static_cast<size_t>(sibling_index());
  auto self = std::move(sibs[i]);
  sibs.erase(sibs.begin() + static_cast<long>(i));
  parent_ = nullptr;
  return self;
}

void Node::Attach(Node* parent, size_t index) {
  parent_ = parent;
  index = std::min(index, parent->children_.size());
  // Only called with a node just detached, whose ownership the caller hands back here.
  parent->children_.insert(parent->children_.begin() + static_cast<long>(index), std::unique_ptr<Node>(this));
}

// keep_world restores position and rotation but not scale, so the node's size in the world can
// still change under a scaled parent.
void Node::SetParent(Node* new_parent, bool keep_world) {
  Node* holder = new_parent ? new_parent : &scene()->root();
  for (const Node* n = holder; n; n = n->parent_) {
    if (n == this) return;  // never under itself
  }
  if (holder == parent_) {
    SetSiblingIndex(static_cast<int>(parent_->children_.size()));
    return;
  }
  // Read before the move, since all three depend on the old parent chain.
  const bool was_active = ActiveInHierarchy();
  const glm::vec3 world_pos = WorldPosition();
  const glm::quat world_rot = WorldRotation();
  // Ownership is released because Attach wraps the raw pointer in a new unique_ptr; keeping both
  // would free the node twice.
  Node* self = Detach().release();
  self->Attach(holder, holder->children_.size());
  if (keep_world) {
    SetWorldPosition(world_pos);
    SetWorldRotation(world_rot);
  }
  if (live_) ActivationChanged(was_active);
}

bool Node::ActiveInHierarchy() const {
  for (const Node* n = this; n; n = n->parent_) {
    if (!n->active_self_) return false;
  }
  return true;
}

void Node::SetActive(bool active) {
  if (active_self_ == active) return;
  const bool was = ActiveInHierarchy();
  active_self_ = active;
  if (live_) ActivationChanged(was);
}

// Activity is the node's own flag and those of all its ancestors, so flipping a flag below an
// inactive ancestor changes nothing and stops here.
void Node::ActivationChanged(bool was_active) {
  const bool now = ActiveInHierarchy();
  if (was_active == now) return;
  // OnEnable may add behaviours or move children (see Engine::NodeBecameLive), so the
  // behaviours go by index and the children by a snapshot of their ids. Children whose
  // own flag is off stay inactive either way.
  for (size_t i = 0; i < behaviours_.size(); ++i) engine_->BehaviourActivation(*behaviours_[i], now);
  // A child whose own flag is on shared this node's earlier state, so was_active holds for it too.
  // The lookup and the parent check pass over children that are gone or were moved elsewhere by a
  // callback.
  for (uint64_t id : ChildIds()) {
    Node* c = engine_->NodeById(id);
    if (c && c->parent_ == this && c->active_self_) c->ActivationChanged(was_active);
  }
}

std::vector<uint64_t> Node::ChildIds() const {
  std::vector<uint64_t> ids;
  ids.reserve(children_.size());
  for (const auto& c : children_) ids.push_back(c->id_);
  return ids;
}

glm::mat4 Node::WorldMatrix() const {
  const glm::mat4 local = transform_.Matrix();
  const Node* p = parent();
  return p ? p->WorldMatrix() * local : local;
}

glm::vec3 Node::WorldPosition() const { return glm::vec3(WorldMatrix()[3]); }

// Goes through the inverse of the parent's matrix, since the stored position is relative to the
// parent.
void Node::SetWorldPosition(const glm::vec3& p) {
  const Node* par = parent();
  transform_.position = par ? glm::vec3(glm::inverse(par->WorldMatrix()) * glm::vec4(p, 1.0f)) : p;
}

glm::quat Node::WorldRotation() const {
  const Node* p = parent();
  return p ? p->WorldRotation() * transform_.rotation : transform_.rotation;
}

// Normalized so that rounding in the quaternion product does not build up over repeated calls.
void Node::SetWorldRotation(const glm::quat& q) {
  const Node* p = parent();
  transform_.rotation = glm::normalize(p ? glm::inverse(p->WorldRotation()) * q : q);
}

void Node::PlaceIn(const gfx::Rect& parent_box, const Affine2& parent_map, gfx::Rect& box, Affine2& map) const {
  box = rect_.Place(parent_box);
  const glm::vec2 pivot(box.x + rect_.pivot.x * box.w, box.y + rect_.pivot.y * box.h);
  const glm::vec2 s(transform_.scale.x, transform_.scale.y);
  // Scales about the pivot: with the pivot at x = 100 and scale 2, the offset is 100 * (1 - 2) =
  // -100, so 100 maps to 200 - 100 = 100 and stays put before the position is added.
  const Affine2 own{s, pivot * (glm::vec2(1.0f) - s) + glm::vec2(transform_.position.x, transform_.position.y)};
  map = own.Then(parent_map);
}

// Recurses to the top-level node, whose parent box is the screen's reference root, then places
// each box on the way back down.
void Node::Frame(gfx::Rect& box, Affine2& to_ref) const {
  gfx::Rect parent_box = engine_->screen().ReferenceRoot();
  Affine2 parent_map;
  if (const Node* p = parent()) p->Frame(parent_box, parent_map);
  PlaceIn(parent_box, parent_map, box, to_ref);
}

gfx::Rect Node::LocalBox() const {
  gfx::Rect box;
  Affine2 map;
  Frame(box, map);
  return box;
}

Affine2 Node::FrameToReference() const {
  gfx::Rect box;
  Affine2 map;
  Frame(box, map);
  return map;
}

gfx::Rect Node::ReferenceRect() const {
  gfx::Rect box;
  Affine2 map;
  Frame(box, map);
  return map.Apply(box);
}

gfx::Rect Node::ScreenRect() const {
  const gfx::Rect r = ReferenceRect();
  const float k = engine_->screen().pixels_per_unit();
  return {r.x * k, r.y * k, r.w * k, r.h * k};
}

void Node::SetReferenceCenter(glm::vec2 point) {
  const gfx::Rect r = ReferenceRect();
  const glm::vec2 center(r.x + r.w / 2, r.y + r.h / 2);
  // The shift is applied before the parent's map, so undo the parent's scale.
  glm::vec2 parent_scale(1.0f);
  if (const Node* p = parent()) parent_scale = p->FrameToReference().scale;
  const glm::vec2 delta = point - center;
  // With a parent scale of 2, moving the centre from 100 to 140 adds 40 / 2 = 20. A zero scale
  // leaves the position alone, as no shift could move the box.
  transform_.position.x += parent_scale.x != 0 ? delta.x / parent_scale.x : 0;
  transform_.position.y += parent_scale.y != 0 ? delta.y / parent_scale.y : 0;
}

// Takes the first matching child at each level and does not go back to try a later sibling of the
// same name.
Node* Node::FindChild(std::string_view path) const {
  const Node* n = this;
  while (!path.empty() && n) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Node* next = nullptr;
    for (const auto& c : n->children_) {
      if (c->name_ == part && !c->destroy_pending_) {
        next = c.get();
        break;
      }
    }
    n = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Node*>(n == this ? nullptr : n);
}

Node* Node::FindDescendant(std::string_view name, bool include_inactive) const {
  for (const auto& c : children_) {
    // Skipping a node skips its whole subtree. The activity of the starting node is not looked at.
    if (c->destroy_pending_ || (!include_inactive && !c->active_self_)) continue;
    if (c->name_ == name) return c.get();
    if (Node* n = c->FindDescendant(name, include_inactive)) return n;
  }
  return nullptr;
}

std::string Node::Path() const {
  const Node* p = parent();
  return p ? p->Path() + "/" + name_ : name_;
}

// The behaviour has its node and its place in the list before the engine hears of it. The
// reference outlives growth of the vector, which moves pointers and not behaviours.
Behaviour& Node::AddBehaviour(std::unique_ptr<Behaviour> behaviour) {
  Behaviour& b = *behaviour;
  b.node_ = this;
  behaviours_.push_back(std::move(behaviour));
  engine_->BehaviourAdded(b);
  return b;
}

int Node::SendMessage(std::string_view method, const Value& arg) {
  int answered = 0;
  // Receivers may add behaviours; walk by index over the ones present now.
  const size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour& b = *behaviours_[i];
    if (b.destroy_pending()) continue;
    // Looked up by the behaviour's runtime type; OnMessage is tried when no method is registered.
    if (const auto* m = engine_->registry().FindMethod(typeid(b), method)) {
      (*m)(b, arg);
      ++answered;
    } else if (b.OnMessage(method, arg)) {
      ++answered;
    }
  }
  return answered;
}

NodeRef::NodeRef(const Node* node) {
  if (node) {
    engine_ = &node->engine();
    id_ = node->id();
  }
}

// Assignment, unlike this copy, keeps the id without remapping it.
NodeRef::NodeRef(const NodeRef& other) : engine_(other.engine_), id_(other.id_) {
  if (engine_) id_ = engine_->RemapCloned(id_);
}

Node* NodeRef::Get() const {
  if (!engine_) return nullptr;
  Node* n = engine_->NodeById(id_);
  return n && !n->destroy_pending() ? n : nullptr;
}

}  // namespace engine
