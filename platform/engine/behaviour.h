#pragma once
// A behaviour is the unit of code on a node. The frame loop calls, for a behaviour on
// an active node:
//   Configure(params)  from scene data, once the whole tree is built (scene or template);
//   Awake()            once, when it first belongs to an active node of a loaded scene;
//   OnEnable()/OnDisable()  whenever it becomes (in)active and enabled;
//   Start()            once, before its first Update;
//   Update(), LateUpdate()  every frame, before and after routines, tweens and animators;
//   Animate(dt)        in the frame's animation step (animators, scrolling);
//   OnDestroy()        when it or its node is destroyed or its scene unloaded;
//   OnPause(paused), OnFocus(focused), OnQuit()  when the app is paused, loses focus, quits.
// Draw(ctx) paints before the node's children, DrawAfterChildren(ctx) after them.
#include <memory>
#include <string_view>

#include "platform/engine/draw_context.h"
#include "platform/engine/routine.h"
#include "platform/engine/value.h"

namespace engine {

class Engine;
class Node;
class Params;

class Behaviour {
 public:
  Behaviour() = default;
  virtual ~Behaviour() = default;
  Behaviour& operator=(const Behaviour&) = delete;

  Node& node() const { return *node_; }
  // On a node yet (a behaviour made in code is not until it is added).
  bool attached() const { return node_ != nullptr; }
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool destroy_pending() const { return destroy_pending_; }

  virtual void Configure(Params&) {}
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void Animate(float /*dt*/) {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnPause(bool /*paused*/) {}
  virtual void OnFocus(bool /*focused*/) {}
  virtual void OnQuit() {}
  virtual void Draw(DrawContext&) {}
  virtual void DrawAfterChildren(DrawContext&) {}

  // Answers a message sent to the node for which no method is registered; true when handled.
  virtual bool OnMessage(std::string_view /*method*/, const Value& /*arg*/) { return false; }

  // A copy for a cloned node, or null when this kind cannot be copied (see Clonable).
  virtual std::unique_ptr<Behaviour> Clone() const { return nullptr; }

  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();
  bool IsRoutineRunning(RoutineHandle handle) const;

 protected:
  // Copies settings, never the node, the lifecycle state or the routines.
  Behaviour(const Behaviour& other) : enabled_(other.enabled_) {}

 private:
  friend class Node;
  friend class Engine;
  Node* node_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabled_called_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroy_pending_ = false;
};

// Gives a copyable behaviour its Clone: class Text : public Clonable<Text, Graphic> {...}.
template <class Derived, class Base = Behaviour>
class Clonable : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Behaviour> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

}  // namespace engine
