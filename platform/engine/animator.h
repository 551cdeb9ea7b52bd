#pragma once
// Keyframed clips on a node and its children, started by named triggers: fades,
// slides, scaling, moves, colours and showing or hiding. A clip may call methods on
// its node's behaviours at given times (its events, "end" for its last moment), e.g. to
// tell a screen that its closing animation has finished. The format of clips in scene
// files is in docs/scene-format.md.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/ease.h"
#include "platform/engine/event.h"
#include "platform/engine/value.h"

namespace engine {

class Animator : public Clonable<Animator> {
 public:
  enum class Property { Alpha, Color, Position, Scale, Rotation, Active };
  struct Key {
    float time = 0;
    float v[4] = {0, 0, 0, 0};
  };
  struct Track {
    std::string node;  // path below the animator's node; empty for the node itself
    Property property = Property::Alpha;
    int width = 1;     // values per key
    std::vector<Key> keys;
  };
  struct ClipEvent {
    float time = 0;
    std::string method;
    Value arg;
  };
  struct Clip {
    std::string name;
    float duration = 0;
    bool loop = false;
    Ease ease = Ease::Linear;
    std::string next;  // clip to play when this one ends
    std::vector<Track> tracks;
    std::vector<ClipEvent> events;
  };

  void Configure(Params& params) override;
  void OnEnable() override;
  void Animate(float dt) override;

  void AddClip(Clip clip);
  void MapTrigger(std::string trigger, std::string clip);
  bool HasClip(std::string_view name) const { return FindClip(name) != nullptr; }

  // Starts the clip the trigger names in the next animation step; unknown triggers are ignored.
  void SetTrigger(std::string_view trigger);
  // Starts a clip now, from its beginning.
  void Play(std::string_view clip);
  void Stop();

  float speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed < 0 ? 0 : speed; }
  const std::string& current() const { return current_; }
  bool IsPlaying() const { return playing_; }
  // A trigger was set and its clip starts in the next animation step.
  bool HasPendingTrigger() const { return !pending_trigger_.empty(); }
  // 0 at a clip's start, 1 at its end.
  float normalized_time() const;

  // Raised with the clip's name when a clip that does not loop reaches its end.
  Event<const std::string&> clip_ended;

 private:
  const Clip* FindClip(std::string_view name) const;
  void Sample(const Clip& clip, float time);
  void FireEvents(const Clip& clip, float from, float to, bool include_from);

  std::vector<Clip> clips_;
  std::vector<std::pair<std::string, std::string>> triggers_;
  std::string default_clip_;
  std::string pending_trigger_;
  std::string current_;
  float time_ = 0;
  float speed_ = 1;
  bool playing_ = false;
  uint64_t generation_ = 0;
};

}  // namespace engine
