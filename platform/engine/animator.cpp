/*
 * Reads keyframed clips from scene data, then each animation step moves the current clip's time
 * on, writes the interpolated values to the target nodes and sends the clip's events as messages.
 * Configure fills the clips and the trigger map; SetTrigger only notes a clip, which the next
 * Animate hands to Play. Play and Animate both go through Sample and then FireEvents, so a
 * receiver finds the nodes already posed. Events and clip_ended handlers may start another clip in
 * the middle of a step; Play counts up generation_, and the callers compare it to drop their work
 * on the old clip.
 */
#include "platform/engine/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/engine/fadeable.h"
#include "platform/engine/node.h"
#include "platform/engine/params.h"

namespace engine {
namespace {

using nlohmann::json;

// Ties a property's name in scene data to its enum value and to how many numbers one key may hold.
// No max_width may exceed 4, the size of Key::v, because ReadKey writes up to that many values.
struct PropertyName {
  std::string_view name;
  Animator::Property property;
  int min_width, max_width;
};
constexpr PropertyName kProperties[] = {
    {"alpha", Animator::Property::Alpha, 1, 1},       {"color", Animator::Property::Color, 4, 4},
    {"position", Animator::Property::Position, 2, 3}, {"scale", Animator::Property::Scale, 1, 3},
    {"rotation", Animator::Property::Rotation, 3, 3}, {"active", Animator::Property::Active, 1, 1},
};

// Takes a [time, value] pair. A bare number or boolean is accepted only where one value is enough:
// 0.5 does for a scale (1 to 3 values) but not for a position (2 or 3). Slots beyond the width
// keep their zeros.
bool ReadKey(const json& k, int min_w, int max_w, Animator::Key& out, int& width) {
  if (!k.is_array() || k.size() != 2 || !k[0].is_number()) return false;
  out.time = k[0].get<float>();
  const json& v = k[1];
  if (v.is_number() || v.is_boolean()) {
    if (min_w > 1) return false;
    out.v[0] = v.is_boolean() ? (v.get<bool>() ? 1.0f : 0.0f) : v.get<float>();
    width = 1;
    return true;
  }
  if (!v.is_array() || static_cast<int>(v.size()) < min_w || static_cast<int>(v.size()) > max_w) return false;
  for (size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number()) return false;
    out.v[i] = v[i].get<float>();
  }
  width = static_cast<int>(v.size());
  return true;
}

// Integers are tested before numbers in general, since is_number holds for both: 3 arrives as an
// int, 3.0 as a double. Null, lists and objects give an empty Value.
Value ReadArg(const json& a) {
  if (a.is_boolean()) return a.get<bool>();
  if (a.is_number_integer()) return a.get<int>();
  if (a.is_number()) return a.get<double>();
  if (a.is_string()) return a.get<std::string>();
  return {};
}

// Writes only what the track's width covers, so a two-value position or scale leaves the node's z
// as it was. Alpha and colour do nothing on a node without a fade target.
void ApplyValue(Node& node, const Animator::Track& track, const float* v) {
  Transform& t = node.transform();
  switch (track.property) {
    case Animator::Property::Alpha:
      if (Fadeable* f = FadeTargetOf(node)) f->SetAlpha(v[0]);
      break;
    case Animator::Property::Color:
      if (Fadeable* f = FadeTargetOf(node)) {
        // Clamping comes first because a larger number would wrap in eight bits: 1.2 would give
        // 306 and end as 50. With it 1.2 gives 255, and 0.5 gives 127.5, rounded to 128.
        auto ch = [](float x) { return static_cast<uint8_t>(std::lround(std::clamp(x, 0.0f, 1.0f) * 255.0f)); };
        f->SetColor({ch(v[0]), ch(v[1]), ch(v[2]), ch(v[3])});
      }
      break;
    case Animator::Property::Position:
      t.position.x = v[0];
      t.position.y = v[1];
      if (track.width == 3) t.position.z = v[2];
      break;
    case Animator::Property::Scale:
      if (track.width == 1) t.scale = glm::vec3(v[0]);
      else t.scale = {v[0], v[1], track.width == 3 ? v[2] : t.scale.z};
      break;
    case Animator::Property::Rotation: t.SetEuler({v[0], v[1], v[2]}); break;
    case Animator::Property::Active: node.SetActive(v[0] >= 0.5f); break;
  }
}

}  // namespace

// Clips are read before triggers and the default, as both are checked against the clips known by
// then. A mistake is reported through params and reading goes on, so one load can show several.
void Animator::Configure(Params& params) {
  speed_ = params.Float("speed", 1.0f);
  default_clip_ = params.String("default", "");
  if (const json* clips = params.Raw("clips")) {
    if (!clips->is_object()) {
      params.Error("clips", "expected an object of clips by name");
    } else {
      for (const auto& [name, c] : clips->items()) {
        const std::string where = "clip \"" + name + "\": ";
        if (!c.is_object()) {
          params.Error("clips", where + "expected an object");
          continue;
        }
        Clip clip;
        clip.name = name;
        for (const auto& [k, _] : c.items()) {
          if (k != "duration" && k != "loop" && k != "ease" && k != "next" && k != "tracks" && k != "events")
            params.Error("clips", where + "unknown field \"" + k + "\"");
        }
        if (c.contains("loop")) clip.loop = c["loop"].is_boolean() && c["loop"].get<bool>();
        if (c.contains("next") && c["next"].is_string()) clip.next = c["next"].get<std::string>();
        if (c.contains("ease")) {
          auto e = c["ease"].is_string() ? EaseByName(c["ease"].get<std::string>()) : std::nullopt;
          if (e) clip.ease = *e;
          else params.Error("clips", where + "unknown ease " + c["ease"].dump());
        }
        float last_key = 0;
        if (c.contains("tracks")) {
          if (!c["tracks"].is_array()) params.Error("clips", where + "\"tracks\" must be a list");
          for (const auto& tj : c.contains("tracks") && c["tracks"].is_array() ? c["tracks"] : json::array()) {
            Track track;
            const PropertyName* prop = nullptr;
            if (tj.is_object() && tj.contains("property") && tj["property"].is_string()) {
              for (const auto& p : kProperties) {
                if (p.name == tj["property"].get<std::string>()) prop = &p;
              }
            }
            if (!prop) {
              params.Error("clips", where + "a track needs a \"property\": alpha, color, position, scale, rotation or active");
              continue;
            }
            track.property = prop->property;
            if (tj.contains("node")) {
              if (tj["node"].is_string()) track.node = tj["node"].get<std::string>();
              else params.Error("clips", where + "a track's \"node\" must be a path");
            }
            // A missing node is reported but the track stays: Sample looks the path up again each
            // time and passes over it while nothing is found.
            if (!track.node.empty() && !params.owner().FindChild(track.node))
              params.Error("clips", where + "no node \"" + track.node + "\" below \"" + params.owner().name() + "\"");
            if (!tj.contains("keys") || !tj["keys"].is_array() || tj["keys"].empty()) {
              params.Error("clips", where + "a track needs \"keys\": [[time, value], ...]");
              continue;
            }
            bool ok = true;
            for (const auto& kj : tj["keys"]) {
              Key key;
              int width = 0;
              // The first key sets the track's width and later ones must match it, so a scale
              // cannot go from 1 value to [1, 2]. Times may repeat but not go back. One bad key
              // drops the whole track.
              if (!ReadKey(kj, prop->min_width, prop->max_width, key, width) ||
                  (!track.keys.empty() && (width != track.width || key.time < track.keys.back().time))) {
                params.Error("clips", where + "bad key " + kj.dump() + " for " + std::string(prop->name));
                ok = false;
                break;
              }
              track.width = width;
              track.keys.push_back(key);
              last_key = std::max(last_key, key.time);
            }
            if (ok) clip.tracks.push_back(std::move(track));
          }
        }
        // Without a "duration" the clip lasts until its latest key, e.g. 0.4 for keys at 0 and
        // 0.4. This must be settled before the events are read, since their times depend on it.
        clip.duration = last_key;
        if (c.contains("duration")) {
          if (c["duration"].is_number() && c["duration"].get<float>() >= 0) clip.duration = c["duration"].get<float>();
          else params.Error("clips", where + "\"duration\" must be a number of seconds");
        }
        if (c.contains("events")) {
          for (const auto& ej : c["events"].is_array() ? c["events"] : json::array()) {
            ClipEvent ev;
            if (!ej.is_object() || !ej.contains("method") || !ej["method"].is_string()) {
              params.Error("clips", where + "an event needs a \"method\"");
              continue;
            }
            ev.method = ej["method"].get<std::string>();
            // The end is the default, which is also how "end" is handled. A later time is pulled
            // back to it: 0.5 in a clip of 0.3 seconds becomes 0.3, as playback never passes the
            // duration.
            ev.time = clip.duration;
            if (ej.contains("time") && ej["time"].is_number()) ev.time = std::min(ej["time"].get<float>(), clip.duration);
            else if (ej.contains("time") && ej["time"] != "end") params.Error("clips", where + "event time must be seconds or \"end\"");
            if (ej.contains("arg")) ev.arg = ReadArg(ej["arg"]);
            clip.events.push_back(std::move(ev));
          }
        }
        AddClip(std::move(clip));
      }
    }
  }
  if (const json* trig = params.Raw("triggers")) {
    if (!trig->is_object()) params.Error("triggers", "expected {\"TRIGGER\": \"clip\", ...}");
    else {
      for (const auto& [t, c] : trig->items()) {
        if (!c.is_string() || !HasClip(c.get<std::string>())) params.Error("triggers", "trigger \"" + t + "\" names no clip");
        else MapTrigger(t, c.get<std::string>());
      }
    }
  }
  if (!default_clip_.empty() && !HasClip(default_clip_)) params.Error("default", "no clip \"" + default_clip_ + "\"");
}

// The stable sort keeps events of equal time in the order they were listed. A clip with a known
// name replaces the earlier one in place.
void Animator::AddClip(Clip clip) {
  std::stable_sort(clip.events.begin(), clip.events.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  for (auto& c : clips_) {
    if (c.name == clip.name) {
      c = std::move(clip);
      return;
    }
  }
  clips_.push_back(std::move(clip));
}

void Animator::MapTrigger(std::string trigger, std::string clip) { triggers_.emplace_back(std::move(trigger), std::move(clip)); }

// The result points into clips_, so it must not be kept across an AddClip, which may move or
// overwrite the clips.
const Animator::Clip* Animator::FindClip(std::string_view name) const {
  for (const auto& c : clips_) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

void Animator::OnEnable() {
  if (!default_clip_.empty()) Play(default_clip_);
}

// Mapped triggers go before clip names, and the first mapping of a trigger wins. Only one clip can
// be pending: a second call before the next Animate replaces the first.
void Animator::SetTrigger(std::string_view trigger) {
  for (const auto& [t, c] : triggers_) {
    if (t == trigger) {
      pending_trigger_ = c;
      return;
    }
  }
  if (HasClip(trigger)) {
    pending_trigger_ = std::string(trigger);
    return;
  }
  core::log::Warning("engine", "animator on \"" + node().Path() + "\": no trigger \"" + std::string(trigger) + "\"");
}

// Poses the nodes at time 0 at once. Events at 0 are included here because later steps leave out
// their starting time; in a clip of zero length this is where its "end" events fire.
void Animator::Play(std::string_view name) {
  const Clip* clip = FindClip(name);
  if (!clip) {
    core::log::Warning("engine", "animator on \"" + node().Path() + "\": no clip \"" + std::string(name) + "\"");
    return;
  }
  ++generation_;
  current_ = clip->name;
  time_ = 0;
  playing_ = true;
  Sample(*clip, 0);
  FireEvents(*clip, 0, 0, true);
}

// Also drops a trigger that has not started yet. The nodes keep the pose last sampled.
void Animator::Stop() {
  playing_ = false;
  pending_trigger_.clear();
}

// Without a length to divide by, the answer is 0 while playing and 1 otherwise, so an animator
// that has played nothing counts as finished.
float Animator::normalized_time() const {
  const Clip* clip = FindClip(current_);
  if (!clip || clip->duration <= 0) return playing_ ? 0.0f : 1.0f;
  return std::clamp(time_ / clip->duration, 0.0f, 1.0f);
}

void Animator::Animate(float dt) {
  if (!pending_trigger_.empty()) {
    // The pending name is emptied before Play, so that a trigger set by one of the clip's first
    // events is kept for the next step. This step's dt is not spent on the new clip.
    const std::string clip = std::move(pending_trigger_);
    pending_trigger_.clear();
    Play(clip);
    return;
  }
  if (!playing_) return;
  const Clip* clip = FindClip(current_);
  if (!clip) return;
  const float from = time_;
  float to = from + dt * speed_;
  const uint64_t gen = generation_;
  // The duration check keeps the loop below from running forever on a clip of zero length; such a
  // clip ends like one that does not loop.
  if (clip->loop && clip->duration > 0) {
    while (to > clip->duration) {
      FireEvents(*clip, from, clip->duration, false);
      if (gen != generation_) return;
      to -= clip->duration;
      time_ = 0;
    }
    time_ = to;
    Sample(*clip, time_);
    FireEvents(*clip, 0, time_, false);
    return;
  }
  time_ = std::min(to, clip->duration);
  Sample(*clip, time_);
  FireEvents(*clip, from, time_, false);
  if (gen != generation_ || time_ < clip->duration) return;
  playing_ = false;
  // Both names are copied because a handler of clip_ended may change the clips. If it starts a
  // clip itself, generation_ differs and that clip wins over `next`.
  const std::string name = clip->name;
  const std::string next = clip->next;
  clip_ended.Raise(name);
  if (gen == generation_ && !next.empty()) Play(next);
}

void Animator::Sample(const Clip& clip, float time) {
  // The ease bends time over the whole clip, not between two keys. In a clip of 2 seconds, an ease
  // that gives 0.25 at the halfway point reads the keys at 0.5 seconds.
  const float eased = clip.duration > 0 ? Evaluate(clip.ease, time / clip.duration) * clip.duration : time;
  for (const auto& track : clip.tracks) {
    Node* target = track.node.empty() ? &node() : node().FindChild(track.node);
    if (!target || track.keys.empty()) continue;
    const auto& keys = track.keys;
    float v[4];
    // Needs keys in time order, which Configure checks and AddClip does not. Before the first key
    // its value holds, after the last one the last. Two keys at the same time make a jump, as the
    // later one is taken from that moment on.
    auto after = std::find_if(keys.begin(), keys.end(), [&](const Key& k) { return k.time > eased; });
    if (after == keys.begin()) {
      std::copy(std::begin(after->v), std::end(after->v), v);
    } else if (after == keys.end()) {
      std::copy(std::begin(keys.back().v), std::end(keys.back().v), v);
    } else {
      const Key& a = *(after - 1);
      const Key& b = *after;
      const float span = b.time - a.time;
      const float f = span > 0 ? (eased - a.time) / span : 1.0f;
      // With keys of 10 at 0 s and 30 at 2 s, an eased time of 0.5 gives f = 0.25 and the value
      // 15.
      for (int i = 0; i < 4; ++i) v[i] = a.v[i] + (b.v[i] - a.v[i]) * f;
      // Showing and hiding switch at keys, never halfway.
      if (track.property == Property::Active) v[0] = a.v[0];
    }
    ApplyValue(*target, track, v);
  }
}

// The start is normally left out and the end included, so steps 0.4 to 0.5 and 0.5 to 0.6 fire an
// event at 0.5 in the first only.
void Animator::FireEvents(const Clip& clip, float from, float to, bool include_from) {
  const uint64_t gen = generation_;
  for (size_t i = 0; i < clip.events.size(); ++i) {
    const ClipEvent& e = clip.events[i];
    const bool crossed = include_from ? e.time >= from && e.time <= to : e.time > from && e.time <= to;
    if (!crossed) continue;
    node().SendMessage(e.method, e.arg);
    if (gen != generation_) return;  // the event started another clip
  }
}

}  // namespace engine
