/*
 * Runs the frame loop and manages the lifetime of nodes and behaviours. Frame gathers the active
 * behaviours into one list and drives Start, Update, Animate and LateUpdate from it, then frees
 * what was marked and draws. Destroy only marks and queues, so calling it in the middle of a pass
 * leaves that list's pointers valid until DestroyPending runs. Instantiate and Clone build under a
 * temporary holder that is not live, attach the result, and only then let NodeBecameLive wake it
 * through BehaviourActivation. Node ids stand in for pointers wherever a callback could free the
 * node.
 */
#include "platform/engine/engine.h"

#include <algorithm>

#include "platform/core/asset_root.h"
#include "platform/core/atomic_file.h"
#include "platform/core/log.h"
#include "platform/engine/animator.h"
#include "platform/engine/tweens.h"
#include "platform/gfx/canvas.h"

namespace engine {
namespace {

Engine* g_current = nullptr;

}  // namespace

float ScreenMetrics::pixels_per_unit() const {
  // A window without area gets scale 1, so the divisions by this value stay defined.
  if (width <= 0 || height <= 0) return 1.0f;
  // The smaller ratio makes the whole reference space fit. A 540 x 1200 window gives min(0.5,
  // 0.625) = 0.5, so reference_size is 1080 x 2400.
  return std::min(static_cast<float>(width) / kReferenceWidth, static_cast<float>(height) / kReferenceHeight);
}

glm::vec2 ScreenMetrics::reference_size() const {
  const float k = pixels_per_unit();
  return {static_cast<float>(width) / k, static_cast<float>(height) / k};
}

Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      clock_(options_.fixed_step ? Clock::Fixed(options_.step_seconds) : Clock::Real()),
      routines_(clock_),
      tweens_(std::make_unique<Tweens>()) {
  scenes_ = std::make_unique<SceneManager>(*this);
  registry_.Register<Animator>("animator")
      .Method("SetTrigger", static_cast<void (Animator::*)(std::string_view)>(&Animator::SetTrigger))
      .Method("Play", &Animator::Play);
  g_current = this;
}

Engine::~Engine() {
  // TearDown uses the tweens and routines, so scenes go while both still exist. Services go after
  // them, so an OnDestroy can still reach one.
  Shutdown();
  scenes_.reset();
  tweens_.reset();
  services_.clear();
  // An older engine that goes away must not clear the pointer to a newer one.
  if (g_current == this) g_current = nullptr;
}

Engine* Engine::Current() { return g_current; }

void Engine::SetCanvas(gfx::Canvas* canvas) {
  canvas_ = canvas;
  if (canvas_) {
    const gfx::Size s = canvas_->PixelSize();
    screen_.width = s.w;
    screen_.height = s.h;
  }
}

void Engine::AddHook(HookStage stage, std::string name, std::function<void()> hook) {
  hooks_.push_back({stage, std::move(name), std::move(hook)});
}

void Engine::RemoveHook(std::string_view name) {
  hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [&](const Hook& h) { return h.name == name; }), hooks_.end());
}

void Engine::RunHooks(HookStage stage) {
  // Runs over a copy, so a hook may add or remove hooks. One removed during the pass still runs in
  // it if its turn had not come.
  const auto hooks = hooks_;
  for (const auto& h : hooks) {
    if (h.stage == stage) h.fn();
  }
}

void Engine::Frame() {
  clock_.Advance();
  if (canvas_) {
    const gfx::Size s = canvas_->PixelSize();
    screen_.width = s.w;
    screen_.height = s.h;
  }
  input_.BeginFrame();
  scenes_->ProcessPending();
  RunHooks(HookStage::Input);
  RunHooks(HookStage::Services);

  // Collected after scene changes and hooks, so nodes they made take part in this frame. A
  // behaviour added later, say in an Update, is not in the list and starts next frame.
  frame_behaviours_.clear();
  CollectActive(frame_behaviours_);
  const auto& list = frame_behaviours_;
  for (Behaviour* b : list) {
    // Every Start in the list runs before the first Update. The state is tested again here and in
    // each later pass, since an earlier callback may have switched this behaviour off.
    if (!b->started_ && b->IsActiveAndEnabled()) {
      b->started_ = true;
      b->Start();
    }
  }
  for (Behaviour* b : list) {
    if (b->started_ && b->IsActiveAndEnabled()) b->Update();
  }
  routines_.StepFrame();
  const float dt = static_cast<float>(clock_.delta());
  tweens_->Update(dt);
  for (Behaviour* b : list) {
    if (b->started_ && b->IsActiveAndEnabled()) b->Animate(dt);
  }
  for (Behaviour* b : list) {
    if (b->started_ && b->IsActiveAndEnabled()) b->LateUpdate();
  }
  // Runs before drawing so that destroyed nodes are not painted. From here on the list may hold
  // freed pointers and must not be read; the second call below handles requests made while drawing
  // or by end-of-frame routines.
  DestroyPending();
  if (canvas_) DrawFrame();
  routines_.StepEndOfFrame();
  DestroyPending();
  frame_behaviours_.clear();
}

void Engine::CollectActive(std::vector<Behaviour*>& out) const {
  std::function<void(const Node&)> walk = [&](const Node& n) {
    // An inactive or doomed node hides its whole subtree. The order built here, parents before
    // children, is also the update order.
    if (!n.active_self() || n.destroy_pending()) return;
    for (const auto& b : n.behaviours()) {
      if (b->enabled() && !b->destroy_pending()) out.push_back(b.get());
    }
    for (const auto& c : n.children()) walk(*c);
  };
  for (Node* top : scenes_->persistent().RootNodes()) walk(*top);
  for (Scene* s : scenes_->Loaded()) {
    for (Node* top : s->RootNodes()) walk(*top);
  }
}

// Drawing

void Engine::DrawFrame() {
  canvas_->Clear(options_.clear_color);
  const gfx::Rect root = screen_.ReferenceRoot();
  for (Node* top : RootsInDrawOrder()) DrawNode(*top, root, Affine2{}, 1.0f);
}

void Engine::DrawNode(Node& node, const gfx::Rect& parent_box, const Affine2& parent_map, float alpha) {
  if (!node.active_self() || node.destroy_pending()) return;
  gfx::Rect box;
  Affine2 map;
  node.PlaceIn(parent_box, parent_map, box, map);
  // The map takes the box to reference units and k takes those to pixels. Children receive the
  // unscaled box and map, so k is applied once per node and does not build up with depth.
  const gfx::Rect ref = map.Apply(box);
  const float k = screen_.pixels_per_unit();
  DrawContext ctx{*canvas_, node, {ref.x * k, ref.y * k, ref.w * k, ref.h * k}, alpha, k};
  const auto& behaviours = node.behaviours();
  // The count is fixed before drawing, so a behaviour added by a Draw waits for the next frame,
  // and indexing survives the vector growing.
  const size_t n = behaviours.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour& b = *behaviours[i];
    if (b.awoken_ && b.enabled_ && !b.destroy_pending_) b.Draw(ctx);
  }
  // Passes on ctx.alpha rather than alpha, so a change made by this node's behaviours reaches its
  // children: 0.5 set here and halved again by a child gives 0.25 below that.
  for (size_t i = 0; i < node.child_count(); ++i) DrawNode(node.child(i), box, map, ctx.alpha);
  // Reverse order makes the calls nest: the behaviour that drew first finishes last.
  for (size_t i = n; i-- > 0;) {
    Behaviour& b = *behaviours[i];
    if (b.awoken_ && b.enabled_ && !b.destroy_pending_) b.DrawAfterChildren(ctx);
  }
}

std::vector<Node*> Engine::RootsInDrawOrder() const {
  std::vector<Node*> roots = scenes_->persistent().RootNodes();
  for (Scene* s : scenes_->Loaded()) {
    auto r = s->RootNodes();
    roots.insert(roots.end(), r.begin(), r.end());
  }
  // Stability matters: roots of equal sort order keep the persistent scene first, then load order.
  std::stable_sort(roots.begin(), roots.end(), [](const Node* a, const Node* b) { return a->sort_order() < b->sort_order(); });
  return roots;
}

void Engine::ForEachNode(const std::function<void(Node&)>& visit) const {
  std::function<void(Node&)> walk = [&](Node& n) {
    if (n.destroy_pending()) return;
    visit(n);
    for (size_t i = 0; i < n.child_count(); ++i) walk(n.child(i));
  };
  for (Node* top : scenes_->persistent().RootNodes()) walk(*top);
  for (Scene* s : scenes_->Loaded()) {
    for (Node* top : s->RootNodes()) walk(*top);
  }
}

// Objects

uint64_t Engine::RegisterNode(Node* node) {
  // Ids start at 1 and are not reused, so an old id finds nothing rather than a different node.
  const uint64_t id = ++last_node_id_;
  nodes_[id] = node;
  return id;
}

void Engine::UnregisterNode(uint64_t id) { nodes_.erase(id); }

Node* Engine::NodeById(uint64_t id) const {
  auto it = nodes_.find(id);
  return it == nodes_.end() ? nullptr : it->second;
}

Node& Engine::CreateNode(std::string name, Node* parent) {
  Node* holder = parent ? parent : &scenes_->active().root();
  auto node = std::make_unique<Node>(*this, std::move(name));
  Node& n = *node;
  n.parent_ = holder;
  n.live_ = holder->live_;
  holder->children_.push_back(std::move(node));
  return n;
}

// Marks the whole subtree live before waking any of it, so a behaviour that an Awake adds deeper
// down is activated at once by BehaviourAdded. An inactive top is marked but not woken.
void Engine::NodeBecameLive(Node& top) {
  std::function<void(Node&)> mark = [&](Node& n) {
    n.live_ = true;
    for (auto& c : n.children_) mark(*c);
  };
  mark(top);
  if (!top.ActiveInHierarchy()) return;
  std::function<void(Node&)> wake = [&](Node& n) {
    if (!n.active_self_ || n.destroy_pending_) return;
    for (size_t i = 0; i < n.behaviours_.size(); ++i) BehaviourActivation(*n.behaviours_[i], true);
    // An Awake may move its node among its siblings ("bring to front"): walk the
    // children as they were, by id, so none is skipped or woken twice.
    for (uint64_t id : n.ChildIds()) {
      Node* c = NodeById(id);
      // Skips a child that an earlier Awake freed or moved to another parent.
      if (c && c->parent_ == &n) wake(*c);
    }
  };
  wake(top);
}

void Engine::BehaviourAdded(Behaviour& b) {
  // Under a holder that is not live nothing happens yet; NodeBecameLive does the waking after the
  // node is attached.
  if (b.node_->live_ && b.node_->ActiveInHierarchy()) BehaviourActivation(b, true);
}

// The flags record which callbacks have run, so repeated calls with the same state do nothing
// more. Awake runs even for a disabled behaviour, as long as its node is active.
void Engine::BehaviourActivation(Behaviour& b, bool node_active) {
  const bool present = node_active && !b.destroy_pending_;
  if (present && !b.awoken_) {
    b.awoken_ = true;
    b.Awake();
  }
  // Worked out after Awake, which may itself disable the behaviour or destroy the node; OnEnable
  // is then not called.
  const bool enable = present && b.enabled_ && b.node_->ActiveInHierarchy() && !b.node_->destroy_pending_;
  if (enable && !b.enabled_called_) {
    b.enabled_called_ = true;
    b.OnEnable();
  } else if (!enable && b.enabled_called_) {
    b.enabled_called_ = false;
    b.OnDisable();
  }
  // A node switched off takes its routines with it, as a disabled behaviour does not.
  if (!node_active) routines_.StopOwner(&b);
}

// Gives OnDisable and OnDestroy only to a behaviour that had the matching OnEnable and Awake.
// Routines are stopped afterwards, which also catches those started in these callbacks, and a
// single-instance claim is dropped so it can't point at freed memory.
void Engine::FreeBehaviour(Behaviour& b) {
  if (b.enabled_called_) {
    b.enabled_called_ = false;
    b.OnDisable();
  }
  if (b.awoken_) {
    b.awoken_ = false;  // OnDestroy once, however many ways the behaviour goes
    b.OnDestroy();
  }
  routines_.StopOwner(&b);
  for (auto it = singles_.begin(); it != singles_.end();) {
    it = it->second.second == &b ? singles_.erase(it) : std::next(it);
  }
}

// Runs the callbacks from the parent down but frees no memory; the caller does that by detaching
// the node.
void Engine::TearDown(Node& node) {
  node.destroy_pending_ = true;
  for (size_t i = 0; i < node.behaviours_.size(); ++i) {
    node.behaviours_[i]->destroy_pending_ = true;
    FreeBehaviour(*node.behaviours_[i]);
  }
  tweens_->KillTarget(node);
  for (size_t i = 0; i < node.children_.size(); ++i) TearDown(*node.children_[i]);
}

void Engine::Destroy(Node& node) {
  // A repeated request is ignored, so a node is queued once, and a node that has scene_ set is
  // refused.
  if (node.destroy_pending_ || node.scene_) return;
  node.destroy_pending_ = true;
  destroy_ids_.push_back(node.id());
}

void Engine::Destroy(Behaviour& behaviour) {
  if (behaviour.destroy_pending_) return;
  behaviour.destroy_pending_ = true;
  destroy_behaviours_.emplace_back(behaviour.node_->id(), &behaviour);
}

// Loops because an OnDestroy may ask for more destruction. Each round moves the queues out first,
// so such requests land in fresh lists and not in the one being walked.
void Engine::DestroyPending() {
  while (!destroy_ids_.empty() || !destroy_behaviours_.empty()) {
    auto behaviours = std::move(destroy_behaviours_);
    destroy_behaviours_.clear();
    for (auto& [node_id, b] : behaviours) {
      Node* n = NodeById(node_id);
      if (!n) continue;
      auto& list = n->behaviours_;
      auto it = std::find_if(list.begin(), list.end(), [b = b](const auto& p) { return p.get() == b; });
      if (it == list.end()) continue;
      FreeBehaviour(**it);
      // Searches again, since the callbacks may have changed the list and made the earlier
      // iterator invalid.
      list.erase(std::find_if(list.begin(), list.end(), [b = b](const auto& p) { return p.get() == b; }));
    }
    auto ids = std::move(destroy_ids_);
    destroy_ids_.clear();
    for (uint64_t id : ids) {
      Node* n = NodeById(id);
      // When a parent and its child are both queued, freeing the parent takes the child along, and
      // the child's id then finds nothing.
      if (!n || !n->parent_) continue;
      TearDown(*n);
      n->Detach();  // frees the node and its subtree
    }
  }
}

void Engine::KeepAcrossScenes(Node& node) {
  Node* top = &node;
  while (top->parent()) top = top->parent();
  Scene* s = top->scene();
  // Does nothing for a node outside any scene or one already in the persistent scene.
  if (!s || s == &scenes_->persistent()) return;
  Node* raw = top->Detach().release();
  raw->Attach(&scenes_->persistent().root(), scenes_->persistent().root().children_.size());
}

Node* Engine::Instantiate(std::string_view template_path, Node* parent) {
  auto fail = [&](const std::string& msg) -> Node* {
    last_error_ = msg;
    core::log::Error("engine", msg);
    return nullptr;
  };
  if (!core::IsSafeResourcePath(template_path)) return fail("template \"" + std::string(template_path) + "\": not a relative resource path");
  std::shared_ptr<const SceneData> data;
  // Each template is parsed once and shared afterwards, so later edits to its file are not picked
  // up. Failures are not stored and are tried again on the next call.
  if (auto it = templates_.find(template_path); it != templates_.end()) {
    data = it->second;
  } else {
    const auto path = options_.assets_dir / "templates" / (std::string(template_path) + ".json");
    auto text = core::ReadWholeFile(path);
    if (!text) return fail("template \"" + std::string(template_path) + "\": cannot read " + path.string());
    std::string error;
    data = ParseSceneText(*text, path.string(), error);
    if (!data) return fail(error);
    if (data->nodes.size() != 1) return fail(path.string() + ": a template holds exactly one top node");
    templates_.emplace(std::string(template_path), data);
  }
  // Not live, so nothing wakes while the nodes are being built. On failure it goes out of scope
  // and frees what was made.
  Node holder(*this, "template");
  std::vector<std::string> errors;
  auto built = BuildNodes(*data, holder, holder, registry_, errors);
  if (!errors.empty() || built.size() != 1) {
    std::string msg = "template \"" + std::string(template_path) + "\" not made:";
    for (const auto& e : errors) msg += "\n  " + e;
    return fail(msg);
  }
  Node* target = parent ? parent : &scenes_->active().root();
  Node* made = built.front()->Detach().release();
  made->Attach(target, target->children_.size());
  if (target->live_) NodeBecameLive(*made);
  return made;
}

Node& Engine::Clone(const Node& original, Node* parent) {
  // First the nodes, so that every node of the subtree has its copy before any
  // behaviour is copied; then the behaviours, while NodeRef copies are remapped from
  // the original subtree's nodes to their copies (see RemapCloned).
  std::vector<std::pair<const Node*, Node*>> pairs;
  std::function<void(const Node&, Node&)> build = [&](const Node& from, Node& to) {
    to.tag_ = from.tag_;
    to.layer_ = from.layer_;
    to.sort_order_ = from.sort_order_;
    to.active_self_ = from.active_self_;
    to.transform_ = from.transform_;
    to.rect_ = from.rect_;
    pairs.emplace_back(&from, &to);
    // Recorded for the whole subtree before any behaviour is copied, so a reference to a node
    // further on can be remapped too.
    clone_ids_[from.id_] = to.id_;
    for (const auto& c : from.children_) {
      if (!c->destroy_pending_) build(*c, CreateNode(c->name_, &to));
    }
  };
  Node holder(*this, "clone");
  Node& made = CreateNode(original.name_, &holder);
  build(original, made);
  for (auto [from, to] : pairs) {
    for (const auto& b : from->behaviours_) {
      if (b->destroy_pending_) continue;
      if (auto c = b->Clone()) {
        to->AddBehaviour(std::move(c));
      } else {
        const Behaviour& kind = *b;
        core::log::Warning("engine", "clone of \"" + from->Path() + "\": a behaviour of kind \"" +
                                         std::string(registry_.NameOf(typeid(kind))) + "\" cannot be copied");
      }
    }
  }
  // Cleared before the copy wakes, so ids handled in its Awake are no longer remapped.
  clone_ids_.clear();
  // Without a given parent the copy becomes the last sibling of the original.
  Node* target = parent ? parent : (original.parent_ ? original.parent_ : &scenes_->active().root());
  Node* raw = made.Detach().release();
  raw->Attach(target, target->children_.size());
  if (target->live_) NodeBecameLive(*raw);
  return *raw;
}

uint64_t Engine::RemapCloned(uint64_t id) const {
  if (clone_ids_.empty()) return id;
  auto it = clone_ids_.find(id);
  // If nodes 7 and 8 were copied to 21 and 22, id 8 becomes 22 while id 3, outside the subtree,
  // stays 3.
  return it == clone_ids_.end() ? id : it->second;
}

Node* Engine::Find(std::string_view name, bool include_inactive) const {
  Node* found = nullptr;
  std::function<void(Node&)> walk = [&](Node& n) {
    // Unless inactive nodes are included, one hides its descendants as well, even those switched
    // on themselves.
    if (found || n.destroy_pending() || (!include_inactive && !n.active_self())) return;
    if (n.name() == name) {
      found = &n;
      return;
    }
    for (size_t i = 0; i < n.child_count() && !found; ++i) walk(n.child(i));
  };
  for (Node* top : scenes_->persistent().RootNodes()) walk(*top);
  for (Scene* s : scenes_->Loaded()) {
    for (Node* top : s->RootNodes()) walk(*top);
  }
  return found;
}

bool Engine::ClaimSingle(Behaviour& b) {
  const std::type_index key(typeid(b));
  auto it = singles_.find(key);
  // A claim counts only while its node still exists, so a newcomer can take over a stale one.
  // Claiming again with the same instance succeeds.
  if (it != singles_.end() && it->second.second != &b && it->second.first.Get()) {
    Destroy(b.node());
    return false;
  }
  singles_[key] = {NodeRef(&b.node()), &b};
  return true;
}

// App state

void Engine::SetPaused(bool paused) {
  // Only active behaviours are told. The list is made first, and each entry is tested again
  // because an earlier handler may have destroyed it.
  std::vector<Behaviour*> all;
  CollectActive(all);
  for (Behaviour* b : all) {
    if (b->awoken_ && !b->destroy_pending_) b->OnPause(paused);
  }
}

void Engine::SetFocused(bool focused) {
  std::vector<Behaviour*> all;
  CollectActive(all);
  for (Behaviour* b : all) {
    if (b->awoken_ && !b->destroy_pending_) b->OnFocus(focused);
  }
}

void Engine::Quit() {
  if (quit_requested_) return;
  // Set before the callbacks, so an OnQuit that calls Quit again returns at once.
  quit_requested_ = true;
  std::vector<Behaviour*> all;
  CollectActive(all);
  for (Behaviour* b : all) {
    if (b->awoken_ && !b->destroy_pending_) b->OnQuit();
  }
}

void Engine::Shutdown() {
  if (shut_down_) return;
  shut_down_ = true;
  scenes_->UnloadAll();
  // Cleared after unloading, because an OnDestroy may still have queued requests.
  destroy_ids_.clear();
  destroy_behaviours_.clear();
  singles_.clear();
}

}  // namespace engine
