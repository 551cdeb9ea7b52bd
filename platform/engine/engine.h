#pragma once
// The engine: scenes of nodes and behaviours, the clock, input, routines, tweens and
// the frame loop that runs them. One Engine drives the game in the window and in
// headless tests alike; only the clock (real or fixed step) and the canvas differ.
//
// Frame(), in this order:
//   1. the clock advances and input is read;
//   2. requested scene loads and unloads are carried out (Awake, OnEnable);
//   3. input hooks (the interface's touch dispatch);
//   4. service hooks, in the order they were added (room client, backend and web
//      callbacks, simulation runner: whatever the game registers);
//   5. Start of new behaviours, then Update of every active behaviour;
//   6. routines;
//   7. tweens, then Animate(dt) of every active behaviour (animators);
//   8. LateUpdate;
//   9. destruction requested during the frame;
//  10. drawing through the canvas (when one is set);
//  11. routines waiting for the end of the frame.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/clock.h"
#include "platform/engine/input.h"
#include "platform/engine/node.h"
#include "platform/engine/registry.h"
#include "platform/engine/routine_scheduler.h"
#include "platform/engine/scene_manager.h"
#include "platform/gfx/canvas.h"


namespace engine {

class Tweens;

// The window in pixels and the scale from the 1080 x 1920 reference space: the
// reference space is fitted inside the window and widened or heightened to fill it.
struct ScreenMetrics {
  static constexpr float kReferenceWidth = 1080.0f;
  static constexpr float kReferenceHeight = 1920.0f;
  int width = 1080;
  int height = 1920;

  float pixels_per_unit() const;
  glm::vec2 reference_size() const;
  gfx::Rect ReferenceRoot() const { return {0, 0, reference_size().x, reference_size().y}; }
  glm::vec2 ToReference(glm::vec2 pixels) const { return pixels / pixels_per_unit(); }
};

struct EngineOptions {
  std::filesystem::path assets_dir = "assets";
  // Headless: a virtual clock that advances by step_seconds each frame.
  bool fixed_step = true;
  double step_seconds = 1.0 / 60.0;
  // Painted over the whole window before each frame is drawn.
  gfx::Color clear_color{0, 0, 0, 255};
};

enum class HookStage { Input, Services };

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine constructed last that is still alive: for game code that reaches the
  // engine from static functions.
  static Engine* Current();

  const EngineOptions& options() const { return options_; }
  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  Input& input() { return input_; }
  SceneManager& scenes() { return *scenes_; }
  Registry& registry() { return registry_; }
  const Registry& registry() const { return registry_; }
  Tweens& tweens() { return *tweens_; }
  RoutineScheduler& routines() { return routines_; }
  ScreenMetrics& screen() { return screen_; }
  const ScreenMetrics& screen() const { return screen_; }

  // Where frames are drawn and text is measured; the screen takes its pixel size.
  void SetCanvas(gfx::Canvas* canvas);
  gfx::Canvas* canvas() const { return canvas_; }

  // One object of type T per engine, made on first use: for layers above that need
  // per-engine state (the interface's touch dispatch, text key lookup).
  template <class T>
  T& Service() {
    auto& slot = services_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
  }
  template <class T>
  T* FindService() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  void AddHook(HookStage stage, std::string name, std::function<void()> hook);
  void RemoveHook(std::string_view name);

  void Frame();

  // Objects
  // A new empty node under `parent`, or at the top level of the active scene.
  Node& CreateNode(std::string name, Node* parent = nullptr);
  // A node made from the template file assets/templates/PATH.json; null (and logged)
  // when the file is missing or bad.
  Node* Instantiate(std::string_view template_path, Node* parent = nullptr);
  // A copy of a node and its subtree; behaviours that cannot be copied are left out
  // (logged). Node references of the copied behaviours that point into the original
  // subtree point at the matching copies; references outside it are kept. Events of the
  // copies start without subscribers.
  Node& Clone(const Node& original, Node* parent = nullptr);
  // Deferred to the end of the frame; the node stops updating at once.
  void Destroy(Node& node);
  void Destroy(Behaviour& behaviour);
  // Moves a node's top-level ancestor into the persistent scene.
  void KeepAcrossScenes(Node& node);

  // The first node of that name in the persistent scene, then the loaded scenes in load order.
  Node* Find(std::string_view name, bool include_inactive = false) const;
  template <class T>
  T* FindComponent(bool include_inactive = false) const;
  template <class T>
  std::vector<T*> FindComponents(bool include_inactive = false) const;
  // The live instance of T that claimed to be the single one (ClaimSingle), else the
  // first one in the loaded scenes.
  template <class T>
  T* FindSingle() const;
  // Makes `b` the single instance of its kind; when another live instance claimed it
  // first, destroys b's node and returns false.
  bool ClaimSingle(Behaviour& b);

  // Top-level nodes of the persistent and loaded scenes in draw order.
  std::vector<Node*> RootsInDrawOrder() const;
  // Visits every node, inactive ones included: the persistent scene, then the loaded
  // scenes in load order, parents before children.
  void ForEachNode(const std::function<void(Node&)>& visit) const;

  // App state
  void SetPaused(bool paused);
  void SetFocused(bool focused);
  // Calls OnQuit on every behaviour and marks the run finished; the app loop ends.
  void Quit();
  bool quit_requested() const { return quit_requested_; }
  // Unloads everything (OnDestroy everywhere); the destructor does it too.
  void Shutdown();

  // Internal, for nodes, behaviours and scenes.
  uint64_t RegisterNode(Node* node);
  void UnregisterNode(uint64_t id);
  Node* NodeById(uint64_t id) const;
  void NodeBecameLive(Node& top);
  void TearDown(Node& node);
  void BehaviourAdded(Behaviour& b);
  void BehaviourActivation(Behaviour& b, bool active);
  // While Clone copies behaviours: the id of the copy of a node of the original subtree,
  // else the id itself.
  uint64_t RemapCloned(uint64_t id) const;
  const std::string& ReadAssetError() const { return last_error_; }

 private:
  struct Hook {
    HookStage stage;
    std::string name;
    std::function<void()> fn;
  };
  void CollectActive(std::vector<Behaviour*>& out) const;
  void DestroyPending();
  void DrawFrame();
  void DrawNode(Node& node, const gfx::Rect& parent_box, const Affine2& parent_map, float alpha);
  void RunHooks(HookStage stage);
  void FreeBehaviour(Behaviour& b);

  EngineOptions options_;
  Clock clock_;
  Input input_;
  Registry registry_;
  RoutineScheduler routines_;
  std::unique_ptr<Tweens> tweens_;
  std::unique_ptr<SceneManager> scenes_;
  ScreenMetrics screen_;
  gfx::Canvas* canvas_ = nullptr;
  std::vector<Hook> hooks_;
  std::map<uint64_t, Node*> nodes_;
  uint64_t last_node_id_ = 0;
  std::vector<uint64_t> destroy_ids_;
  std::map<uint64_t, uint64_t> clone_ids_;
  std::vector<std::pair<uint64_t, Behaviour*>> destroy_behaviours_;
  std::map<std::type_index, std::pair<NodeRef, Behaviour*>> singles_;
  std::vector<Behaviour*> frame_behaviours_;
  std::map<std::string, std::shared_ptr<const SceneData>, std::less<>> templates_;
  std::map<std::type_index, std::shared_ptr<void>> services_;
  std::string last_error_;
  bool quit_requested_ = false;
  bool shut_down_ = false;
};

template <class T>
T* Engine::FindComponent(bool include_inactive) const {
  T* found = nullptr;
  ForEachNode([&](Node& n) {
    if (found || (!include_inactive && !n.ActiveInHierarchy())) return;
    found = n.Get<T>();
  });
  return found;
}

template <class T>
std::vector<T*> Engine::FindComponents(bool include_inactive) const {
  std::vector<T*> out;
  ForEachNode([&](Node& n) {
    if (!include_inactive && !n.ActiveInHierarchy()) return;
    for (const auto& b : n.behaviours()) {
      if (auto* t = dynamic_cast<T*>(b.get()); t && !b->destroy_pending()) out.push_back(t);
    }
  });
  return out;
}

template <class T>
T* Engine::FindSingle() const {
  auto it = singles_.find(std::type_index(typeid(T)));
  if (it != singles_.end() && it->second.first.Get()) return static_cast<T*>(it->second.second);
  return FindComponent<T>(true);
}

}  // namespace engine
