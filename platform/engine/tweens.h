#pragma once
// Tweens: values that move over time, alone or in sequences.
//
//   auto seq = tweens.NewSequence();
//   seq.AppendInterval(0.2f);
//   seq.Append(tweens.Jump(die, slot, 0.2f, 1, 0.4f));
//   seq.Join(tweens.RotateTo(die, angles, 0.4f));
//   seq.OnComplete([] { ... });
//
// A tween starts in the first tween step after it is made and takes its start values
// then (a tween in a sequence: when the sequence reaches it). It uses the default ease
// in force when it was made unless told otherwise; sequences map time linearly and
// their parts keep their own eases. Finished and killed tweens are inactive; a tween
// whose target node is destroyed is killed without completing. Times are in scaled
// seconds.
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/ease.h"
#include "platform/engine/node.h"
#include "platform/gfx/canvas.h"

namespace engine {

class TweenCore {
 public:
  virtual ~TweenCore() = default;
  float duration = 0;
  Ease ease = Ease::OutQuad;
  float elapsed = 0;
  bool started = false;
  bool complete = false;
  bool killed = false;
  bool paused = false;
  bool in_sequence = false;
  bool has_target = false;
  NodeRef target;
  std::function<void()> on_complete;

  // Takes start values.
  virtual void Begin() {}
  // Shows the state at eased progress `eased` (raw progress `raw`).
  virtual void Apply(float /*eased*/, float /*raw*/) {}
  // Shows the state at `time` seconds in.
  virtual void ApplyAt(float time);

  // One step; true once finished or killed.
  bool Advance(float dt);
  void Finish();
  bool TargetGone() const { return has_target && !target.Get(); }
};

class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}

  bool IsActive() const { return core_ && !core_->killed && !core_->complete; }
  bool IsPlaying() const { return IsActive() && !core_->paused; }
  // Stops it; with complete, it first jumps to its end and calls its completion.
  void Kill(bool complete = false);
  void Pause() {
    if (core_) core_->paused = true;
  }
  void Play() {
    if (core_) core_->paused = false;
  }
  Tween& OnComplete(std::function<void()> fn);
  Tween& SetEase(Ease ease);
  float duration() const { return core_ ? core_->duration : 0; }
  float elapsed() const { return core_ ? core_->elapsed : 0; }
  const std::shared_ptr<TweenCore>& core() const { return core_; }

 protected:
  std::shared_ptr<TweenCore> core_;
};

class Sequence : public Tween {
 public:
  Sequence() = default;
  explicit Sequence(std::shared_ptr<TweenCore> core) : Tween(std::move(core)) {}
  // After everything so far.
  Sequence& Append(const Tween& t);
  // Together with the part appended last.
  Sequence& Join(const Tween& t);
  // At a time from the sequence's start.
  Sequence& Insert(float at, const Tween& t);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
};

class Tweens {
 public:
  Tweens();
  ~Tweens();

  void SetDefaultEase(Ease ease) { default_ease_ = ease; }
  Ease default_ease() const { return default_ease_; }

  Sequence NewSequence();
  Tween Interval(float seconds);
  Tween Float(std::function<float()> get, std::function<void(float)> set, float to, float duration);
  // World position (MoveTo) or position relative to the parent (LocalMoveTo).
  Tween MoveTo(Node& node, glm::vec3 target, float duration);
  Tween LocalMoveTo(Node& node, glm::vec3 target, float duration);
  // To a world position, rising `height` above the straight path `jumps` times
  // (a parabola over each jump); x, z and the base height follow the ease.
  Tween Jump(Node& node, glm::vec3 target, float height, int jumps, float duration);
  // To world Euler angles in degrees (RotateTo) or local ones, the short way round.
  Tween RotateTo(Node& node, glm::vec3 euler_degrees, float duration);
  Tween LocalRotateTo(Node& node, glm::vec3 euler_degrees, float duration);
  Tween ScaleTo(Node& node, glm::vec3 target, float duration);
  // Shakes the local rotation by up to `strength` degrees per axis, fading out, and
  // ends exactly at the rotation it started from. `vibrato` shakes per second;
  // `randomness` (0..180) varies each shake's size. The same seed gives the same shake.
  Tween ShakeRotation(Node& node, glm::vec3 strength, float duration, int vibrato = 10, float randomness = 90);
  // Pushes the local scale by `punch` and springs back to where it started: `vibrato`
  // swings per second, each smaller than the last; `elasticity` (0..1) is how far a
  // swing goes past the start on the way back.
  Tween PunchScale(Node& node, glm::vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
  // Opacity (0..1) and colour of the node's Fadeable (see fadeable.h).
  Tween Fade(Node& node, float alpha, float duration);
  Tween ColorTo(Node& node, gfx::Color color, float duration);

  void Update(float dt);
  // Kills (without completing) every tween of a node.
  void KillTarget(const Node& node);
  int active_count() const;

 private:
  friend class Sequence;
  Tween Add(std::shared_ptr<TweenCore> core, float duration, Node* target);
  std::vector<std::shared_ptr<TweenCore>> active_;
  Ease default_ease_ = Ease::OutQuad;
  uint64_t shake_seed_ = 0;
};

}  // namespace engine
