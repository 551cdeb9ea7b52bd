/*
 * Animates values and node properties over time. Tweens creates a core for each request, Add gives
 * it duration, ease and target, and Update advances it through TweenCore::Advance, which calls
 * Begin on the first step and then ApplyAt, which eases the time and passes it to the core's
 * Apply. Start values are read in Begin, not at creation, so a tween that waits in a sequence
 * starts from where its predecessor left the node. Sequences take over their tweens and drive them
 * themselves; fill one before the next Update, since an empty one has duration 0 and completes
 * there.
 */
#include "platform/engine/tweens.h"

#include <algorithm>
#include <cmath>

#include "platform/core/random.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/fadeable.h"

namespace engine {
namespace {

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

gfx::Color LerpColor(gfx::Color a, gfx::Color b, float t) {
  auto ch = [t](uint8_t x, uint8_t y) {
    // Clamping matters when t lies outside 0 to 1: from 200 to 250 at t 1.2 gives 260, which would
    // wrap in a byte and is held at 255.
    const float v = Lerp(x, y, t);
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
  };
  return {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b), ch(a.a, b.a)};
}

class SequenceCore : public TweenCore {
 public:
  struct Part {
    float start;
    std::shared_ptr<TweenCore> tween;  // null for a callback
    std::function<void()> callback;
    bool fired = false;
  };
  std::vector<Part> parts;
  float last_start = 0;

  // Receives the sequence's own time and applies no ease to it; each part eases itself through its
  // own ApplyAt. Parts run in the order they were added, not by start time.
  void ApplyAt(float time) override {
    for (size_t i = 0; i < parts.size(); ++i) {
      Part& p = parts[i];
      if (time < p.start) continue;
      if (!p.tween) {
        if (!p.fired) {
          // Marked before the call, so later steps, which pass this start time again, do not fire
          // it twice.
          p.fired = true;
          if (p.callback) p.callback();
        }
        continue;
      }
      TweenCore& t = *p.tween;
      if (t.complete || t.killed || t.TargetGone()) continue;
      if (!t.started) {
        t.started = true;
        t.Begin();
      }
      // A big step may jump past a part's end. For a part starting at 1 and lasting 0.5, time 1.7
      // gives min(0.7, 0.5) = 0.5, so it still lands exactly on its end value.
      t.elapsed = std::min(time - p.start, t.duration);
      t.ApplyAt(t.elapsed);
      if (t.elapsed >= t.duration) {
        t.complete = true;
        if (t.on_complete) t.on_complete();
      }
    }
  }
};

class FloatCore : public TweenCore {
 public:
  std::function<float()> get;
  std::function<void(float)> set;
  float from = 0, to = 0;
  void Begin() override { from = get(); }
  void Apply(float e, float) override { set(Lerp(from, to, e)); }
};

class MoveCore : public TweenCore {
 public:
  MoveCore(glm::vec3 target, bool in_world) : world(in_world), to(target) {}
  bool world;
  glm::vec3 from{0.0f}, to{0.0f};
  float height = 0;
  int jumps = 0;
  // Follows target without a check; Advance, Finish and SequenceCore test TargetGone before they
  // call Begin or ApplyAt.
  Node& node() { return *target.Get(); }
  void Begin() override { from = world ? node().WorldPosition() : node().transform().position; }
  void Apply(float e, float raw) override {
    glm::vec3 p = glm::mix(from, to, e);
    if (jumps > 0 && raw < 1.0f) {
      // Hops are timed by the raw time, so they last equally long whatever the ease does to the
      // path. The lift 4q(1-q) is 0 at both ends of a hop and 1 in its middle: with 2 jumps and
      // height 3, raw 0.25 gives q 0.5 and a lift of 3, raw 0.5 gives q 0 and none.
      const float phase = raw * static_cast<float>(jumps);
      const float q = phase - std::floor(phase);
      p.y += height * 4.0f * q * (1.0f - q);
    }
    if (world) node().SetWorldPosition(p);
    else node().transform().position = p;
  }
};

class RotateCore : public TweenCore {
 public:
  RotateCore(glm::quat target, bool in_world) : world(in_world), to(target) {}
  bool world;
  glm::quat from{1, 0, 0, 0}, to{1, 0, 0, 0};
  Node& node() { return *target.Get(); }
  void Begin() override { from = world ? node().WorldRotation() : node().transform().rotation; }
  void Apply(float e, float) override {
    // slerp takes the shorter way round, so a turn from 0 to 270 degrees runs 90 degrees
    // backwards.
    const glm::quat q = glm::slerp(from, to, e);
    if (world) node().SetWorldRotation(q);
    else node().transform().rotation = glm::normalize(q);
  }
};

// A path of offsets from the start value, walked in equal segments.
class KeyframeCore : public TweenCore {
 public:
  std::vector<glm::vec3> keys;  // offsets; the path starts at 0 and ends at keys.back()
  glm::vec3 At(float t) const {
    if (keys.empty()) return glm::vec3(0.0f);
    // With 4 keys, t 0.6 gives pos 2.4, so segment 2 is 40 percent done, between keys[1] and
    // keys[2]. At t 1 pos is 4; the min keeps segment 3 with a blend of 1, which is the last key.
    const float pos = t * static_cast<float>(keys.size());
    const size_t seg = std::min(static_cast<size_t>(pos), keys.size() - 1);
    const glm::vec3 a = seg == 0 ? glm::vec3(0.0f) : keys[seg - 1];
    return glm::mix(a, keys[seg], pos - static_cast<float>(seg));
  }
};

class ShakeCore : public KeyframeCore {
 public:
  glm::vec3 strength{0.0f};
  int shakes = 2;
  float randomness = 90;
  uint64_t seed = 0;
  glm::quat start{1, 0, 0, 0};
  Node& node() { return *target.Get(); }
  // Builds the whole path up front from the seed. Swings alternate in sign and shrink: 4 shakes
  // give factors 1, -0.75 and 0.5 before jitter, then a zero key that returns the node to its
  // start rotation.
  void Begin() override {
    start = node().transform().rotation;
    core::Random rng = core::Random::FromSeed(seed);
    keys.clear();
    const float spread = std::clamp(randomness, 0.0f, 180.0f) / 180.0f;
    for (int i = 0; i < shakes - 1; ++i) {
      const float fade = 1.0f - static_cast<float>(i) / static_cast<float>(shakes);
      const float sign = i % 2 == 0 ? 1.0f : -1.0f;
      glm::vec3 k;
      for (int a = 0; a < 3; ++a) {
        // Jitter only weakens a swing. Randomness 90 makes spread 0.5, so a draw of 400 leaves 0.8
        // of the strength.
        const float jitter = 1.0f - spread * static_cast<float>(rng.Next(0, 1000)) / 1000.0f;
        k[a] = strength[a] * fade * sign * jitter;
      }
      keys.push_back(k);
    }
    keys.push_back(glm::vec3(0.0f));
  }
  // Each step is computed from the stored start, not the current rotation, so offsets do not add
  // up over frames. Multiplying on the right turns about the node's own axes.
  void Apply(float e, float) override { node().transform().rotation = glm::normalize(start * QuatFromEuler(At(e))); }
};

class PunchCore : public KeyframeCore {
 public:
  glm::vec3 start{1.0f};
  Node& node() { return *target.Get(); }
  void Begin() override { start = node().transform().scale; }
  void Apply(float e, float) override { node().transform().scale = start + At(e); }
};

class ScaleCore : public TweenCore {
 public:
  glm::vec3 from{1.0f}, to{1.0f};
  Node& node() { return *target.Get(); }
  void Begin() override { from = node().transform().scale; }
  void Apply(float e, float) override { node().transform().scale = glm::mix(from, to, e); }
};

class FadeCore : public TweenCore {
 public:
  bool colour = false;
  float from_alpha = 0, to_alpha = 0;
  gfx::Color from_color, to_color;
  // Looked up again on each use instead of stored, so Apply simply does nothing when the node has
  // no fade target at that moment.
  Fadeable* fadeable() { return FadeTargetOf(*target.Get()); }
  void Begin() override {
    if (Fadeable* f = fadeable()) {
      from_alpha = f->alpha();
      from_color = f->color();
    }
  }
  void Apply(float e, float) override {
    Fadeable* f = fadeable();
    if (!f) return;
    if (colour) f->SetColor(LerpColor(from_color, to_color, e));
    else f->SetAlpha(Lerp(from_alpha, to_alpha, e));
  }
};

}  // namespace

void TweenCore::ApplyAt(float time) {
  // A zero duration would divide by zero; it counts as finished and applies the end value.
  const float raw = duration > 0 ? std::clamp(time / duration, 0.0f, 1.0f) : 1.0f;
  Apply(Evaluate(ease, raw), raw);
}

// Returns true when the tween is over. A vanished target ends it as killed, without on_complete.
bool TweenCore::Advance(float dt) {
  if (killed || complete) return true;
  if (TargetGone()) {
    killed = true;
    return true;
  }
  if (paused) return false;
  if (!started) {
    started = true;
    Begin();
  }
  elapsed = std::min(elapsed + dt, duration);
  ApplyAt(elapsed);
  if (elapsed >= duration) {
    // Set before the callback, so an Advance or Finish called from inside it returns at once and
    // on_complete cannot run twice.
    complete = true;
    if (on_complete) on_complete();
    return true;
  }
  return false;
}

// Jumps to the end state. For a sequence, ApplyAt(duration) starts and completes the remaining
// parts and fires the callbacks not yet fired.
void TweenCore::Finish() {
  if (killed || complete || TargetGone()) return;
  if (!started) {
    started = true;
    Begin();
  }
  elapsed = duration;
  ApplyAt(duration);
  complete = true;
  if (on_complete) on_complete();
}

void Tween::Kill(bool complete) {
  if (!IsActive()) return;
  // Finish must come before the killed flag, which would make it return without doing anything.
  if (complete) core_->Finish();
  core_->killed = true;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  if (core_) core_->on_complete = std::move(fn);
  return *this;
}

Tween& Tween::SetEase(Ease ease) {
  if (core_) core_->ease = ease;
  return *this;
}

Sequence& Sequence::Insert(float at, const Tween& t) {
  auto* seq = static_cast<SequenceCore*>(core_.get());
  // A tween joins only one sequence, and only before its first step; otherwise the call leaves the
  // sequence as it was.
  if (!seq || !t.core() || t.core()->in_sequence || t.core()->started) return *this;
  t.core()->in_sequence = true;
  seq->parts.push_back({at, t.core(), {}});
  seq->duration = std::max(seq->duration, at + t.core()->duration);
  return *this;
}

Sequence& Sequence::Append(const Tween& t) {
  auto* seq = static_cast<SequenceCore*>(core_.get());
  if (!seq) return *this;
  // Remembers where this tween starts, so Join can line up with it. Append 1 s, Append 2 s, Join 3
  // s: the second and third both start at 1, and the sequence lasts 4.
  seq->last_start = seq->duration;
  return Insert(seq->duration, t);
}

Sequence& Sequence::Join(const Tween& t) {
  auto* seq = static_cast<SequenceCore*>(core_.get());
  if (!seq) return *this;
  return Insert(seq->last_start, t);
}

Sequence& Sequence::AppendInterval(float seconds) {
  auto* seq = static_cast<SequenceCore*>(core_.get());
  if (!seq) return *this;
  // A Join after an interval therefore starts together with the gap, not after it.
  seq->last_start = seq->duration;
  seq->duration += std::max(0.0f, seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  auto* seq = static_cast<SequenceCore*>(core_.get());
  if (!seq) return *this;
  // Takes no time and leaves last_start alone, so a following Join still lines up with the tween
  // before the callback.
  seq->parts.push_back({seq->duration, nullptr, std::move(fn)});
  return *this;
}

Tweens::Tweens() = default;
Tweens::~Tweens() = default;

Tween Tweens::Add(std::shared_ptr<TweenCore> core, float duration, Node* target) {
  core->duration = std::max(0.0f, duration);
  core->ease = default_ease_;
  if (target) {
    core->has_target = true;
    core->target = NodeRef(target);
  }
  active_.push_back(core);
  return Tween(std::move(core));
}

Sequence Tweens::NewSequence() {
  auto core = std::make_shared<SequenceCore>();
  Tween t = Add(core, 0, nullptr);
  // Has to follow Add, which has just written the default ease.
  core->ease = Ease::Linear;
  return Sequence(t.core());
}

Tween Tweens::Interval(float seconds) { return Add(std::make_shared<TweenCore>(), seconds, nullptr); }

Tween Tweens::Float(std::function<float()> get, std::function<void(float)> set, float to, float duration) {
  auto c = std::make_shared<FloatCore>();
  c->get = std::move(get);
  c->set = std::move(set);
  c->to = to;
  // No target node is given, so KillTarget does not stop this tween; whatever get and set refer to
  // must outlive it, or the tween must be killed first.
  return Add(c, duration, nullptr);
}

Tween Tweens::MoveTo(Node& node, glm::vec3 target, float duration) {
  return Add(std::make_shared<MoveCore>(target, true), duration, &node);
}

Tween Tweens::LocalMoveTo(Node& node, glm::vec3 target, float duration) {
  return Add(std::make_shared<MoveCore>(target, false), duration, &node);
}

Tween Tweens::Jump(Node& node, glm::vec3 target, float height, int jumps, float duration) {
  auto c = std::make_shared<MoveCore>(target, true);
  c->height = height;
  c->jumps = std::max(1, jumps);
  return Add(c, duration, &node);
}

Tween Tweens::RotateTo(Node& node, glm::vec3 euler_degrees, float duration) {
  return Add(std::make_shared<RotateCore>(QuatFromEuler(euler_degrees), true), duration, &node);
}

Tween Tweens::LocalRotateTo(Node& node, glm::vec3 euler_degrees, float duration) {
  return Add(std::make_shared<RotateCore>(QuatFromEuler(euler_degrees), false), duration, &node);
}

Tween Tweens::ScaleTo(Node& node, glm::vec3 target, float duration) {
  auto c = std::make_shared<ScaleCore>();
  c->to = target;
  return Add(c, duration, &node);
}

Tween Tweens::ShakeRotation(Node& node, glm::vec3 strength, float duration, int vibrato, float randomness) {
  auto c = std::make_shared<ShakeCore>();
  c->strength = strength;
  // Vibrato counts swings per second: 10 over 0.5 s gives 5. The minimum of 2 leaves one real
  // swing plus the return to rest.
  c->shakes = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
  c->randomness = randomness;
  // A new seed for each shake keeps successive shakes from following the same path.
  c->seed = ++shake_seed_;
  Tween t = Add(c, duration, &node);
  // Shakes keep their own rhythm; an ease would bunch the swings at one end.
  c->ease = Ease::Linear;
  return t;
}

Tween Tweens::PunchScale(Node& node, glm::vec3 punch, float duration, int vibrato, float elasticity) {
  auto c = std::make_shared<PunchCore>();
  // With vibrato 8 over 0.5 s there are 4 swings; punch 0.2 and elasticity 0.5 give offsets 0.2,
  // -0.075, 0.1 and 0. Elasticity scales only the swings back, so 0 removes the undershoot.
  const int swings = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
  elasticity = std::clamp(elasticity, 0.0f, 1.0f);
  for (int i = 0; i < swings - 1; ++i) {
    const float fade = 1.0f - static_cast<float>(i) / static_cast<float>(swings);
    c->keys.push_back(punch * fade * (i % 2 == 0 ? 1.0f : -elasticity));
  }
  c->keys.push_back(glm::vec3(0.0f));
  return Add(c, duration, &node);
}

Tween Tweens::Fade(Node& node, float alpha, float duration) {
  auto c = std::make_shared<FadeCore>();
  c->to_alpha = alpha;
  return Add(c, duration, &node);
}

Tween Tweens::ColorTo(Node& node, gfx::Color color, float duration) {
  auto c = std::make_shared<FadeCore>();
  c->colour = true;
  c->to_color = color;
  return Add(c, duration, &node);
}

void Tweens::Update(float dt) {
  // Tweens made by completion callbacks start in the next step.
  const size_t n = active_.size();
  for (size_t i = 0; i < n; ++i) {
    // The shared pointer is copied because a callback may add tweens and make active_ reallocate;
    // the copy also keeps the core alive through its own step.
    auto core = active_[i];
    if (!core->in_sequence) core->Advance(dt);
  }
  // Tweens taken over by a sequence leave the list here; the sequence's parts keep them alive.
  active_.erase(std::remove_if(active_.begin(), active_.end(),
                               [](const auto& c) { return c->in_sequence || c->killed || c->complete; }),
                active_.end());
}

// Sets flags only and runs no on_complete; Update removes the cores later. Within a sequence just
// the parts on this node die, and the rest plays on at its planned times. Tweens whose target is
// already gone are killed along the way.
void Tweens::KillTarget(const Node& node) {
  const uint64_t id = node.id();
  auto kill = [id](TweenCore& c) {
    if (c.has_target && (!c.target.Get() || c.target.Get()->id() == id)) c.killed = true;
  };
  for (auto& c : active_) {
    kill(*c);
    if (auto* seq = dynamic_cast<SequenceCore*>(c.get())) {
      for (auto& p : seq->parts) {
        if (p.tween) kill(*p.tween);
      }
    }
  }
}

// Killed or completed tweens may sit in the list until the next Update, and parts of a sequence
// are not counted apart from it, hence the filter.
int Tweens::active_count() const {
  return static_cast<int>(std::count_if(active_.begin(), active_.end(), [](const auto& c) {
    return !c->in_sequence && !c->killed && !c->complete;
  }));
}

}  // namespace engine
