/*
 * Reads a recorded throw from JSON text, checks it, and writes one back as text. ReadThrow does
 * the cheap checks first: size and nesting before parsing, then the "top" array, whose faces
 * decide what is asked of the tracks, and last the tracks themselves. The first broken rule ends
 * the reading with a ThrowFault, so a caller gets a complete DiceData or none. FaceUp ties the two
 * parts together: each thrown die's last sample must show its declared face.
 */
#include "play/dice/throw_file.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/gfx/space3d/die_faces.h"

using nlohmann::json;

const std::vector<DiceData::SampleData>& DiceData::GetSampleData(int diceNumber) const {
  // Index 0 and numbers outside 1..5 both end at die 0, so the returned reference is valid for any
  // argument.
  return diceNumber >= 1 && diceNumber < kDice ? dice[static_cast<size_t>(diceNumber)] : dice[0];
}

bool DiceData::Empty() const {
  for (int i = 0; i < kDice; ++i) {
    // A track whose die has top 0 does not count, because that die was not thrown.
    if (top[static_cast<size_t>(i)] != 0 && !dice[static_cast<size_t>(i)].empty()) return false;
  }
  return true;
}

namespace {

void AppendNumber(std::string& out, double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4f", v);
  std::string s(buf);
  // Shortest form of the same 4 decimals: "1.2500" -> "1.25", "-0.0000" -> "0".
  while (!s.empty() && s.back() == '0') s.pop_back();
  // The point stops the loop above, so zeros in front of it survive: "100.0000" becomes "100." and
  // then "100".
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  out += s;
}

// Finds the deepest bracket nesting without parsing, so that text can be refused before the parser
// builds anything from it. A throw file reaches 3: the object, a track, a sample. Whether the
// brackets match is left to the parser.
int Depth(std::string_view text) {
  int depth = 0, deepest = 0;
  bool in_string = false, escaped = false;
  for (const char c : text) {
    if (in_string) {
      // The character after a backslash is passed over, so an escaped quote does not end the
      // string; brackets inside strings are not counted.
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

ThrowFault Fault(std::string key, long index, std::string rule) { return {std::move(key), index, std::move(rule)}; }

}  // namespace

std::string DiceData::ToJSON() const {
  std::string out = "{\"top\":[";
  for (int i = 0; i < kDice; ++i) out += std::to_string(top[static_cast<size_t>(i)]) + ",";
  // The duration is the seventh element of "top", which is why every face above is followed by a
  // comma.
  AppendNumber(out, time);
  out += "]";
  for (int d = 0; d < kDice; ++d) {
    out += ",\"d" + std::to_string(d) + "\":[";
    bool first = true;
    for (const SampleData& s : dice[static_cast<size_t>(d)]) {
      out += first ? "[" : ",[";
      first = false;
      const float v[7] = {s.x, s.y, s.z, s.rx, s.ry, s.rz, s.rw};
      for (int k = 0; k < 7; ++k) {
        if (k) out += ",";
        AppendNumber(out, v[k]);
      }
      out += "]";
    }
    out += "]";
  }
  out += "}\n";
  return out;
}

int FaceUp(const glm::quat& rotation) {
  static constexpr int kOrder[] = {2, 5, 6, 1, 3, 4};
  const glm::vec3 up(0, 1, 0);
  for (const int pips : kOrder) {
    for (const gfx::space3d::DieFace& face : gfx::space3d::DieFaces()) {
      // A die tilted by 45 degrees has two faces at about 0.71, both above the threshold, and the
      // order of kOrder decides between them. A die balanced on a corner has three at about 0.58,
      // so none passes and the result is 0.
      if (face.pips == pips && glm::dot(rotation * face.normal, up) > 0.6f) return pips;
    }
  }
  return 0;
}

std::string ThrowFault::Text() const {
  // Gives for example "d2"[14]: not seven numbers. A negative index leaves out the brackets.
  return "\"" + key + "\"" + (index >= 0 ? "[" + std::to_string(index) + "]" : std::string()) + ": " + rule;
}

std::variant<DiceData, ThrowFault> ReadThrow(std::string_view text, bool five, const ThrowLimits& limits) {
  if (text.size() > limits.max_bytes) return Fault("", -1, "larger than " + std::to_string(limits.max_bytes) + " bytes");
  if (Depth(text) > limits.max_depth) return Fault("", -1, "nested deeper than " + std::to_string(limits.max_depth));
  // With exceptions turned off, bad text comes back as a discarded value, which the next line
  // turns into a fault.
  const json doc = json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded()) return Fault("", -1, "not valid JSON");
  if (!doc.is_object()) return Fault("", -1, "not an object");

  DiceData data;
  const auto top = doc.find("top");
  if (top == doc.end()) return Fault("top", -1, "missing");
  if (!top->is_array() || top->size() != 7) return Fault("top", -1, "not an array of seven numbers");
  for (int i = 0; i < DiceData::kDice; ++i) {
    const json& v = (*top)[static_cast<size_t>(i)];
    // Only the last die of a five-dice file may have face 0; a 0 anywhere else is refused.
    const bool may_be_zero = five && i == 5;
    if (!v.is_number()) return Fault("top", i, "not a number");
    const double face = v.get<double>();
    // Checked on the double before the cast, so 2.5 or 7 is refused instead of being cut to an
    // integer.
    if (face != std::floor(face) || face < (may_be_zero ? 0 : 1) || face > 6)
      return Fault("top", i, may_be_zero ? "not a face 0..6" : "not a face 1..6");
    data.top[static_cast<size_t>(i)] = static_cast<int32_t>(face);
  }
  const json& duration = (*top)[6];
  if (!duration.is_number() || !std::isfinite(duration.get<double>()) || duration.get<double>() <= 0 ||
      duration.get<double>() > limits.max_duration)
    return Fault("top", 6, "duration not in (0, " + std::to_string(static_cast<int>(limits.max_duration)) + "] seconds");
  data.time = duration.get<float>();

  for (int d = 0; d < DiceData::kDice; ++d) {
    const std::string key = "d" + std::to_string(d);
    const bool thrown = data.top[static_cast<size_t>(d)] != 0;
    const auto track = doc.find(key);
    // The key must be there even for a die that was not thrown; its array may then be empty, but
    // samples it does hold are checked like the others.
    if (track == doc.end()) return Fault(key, -1, "missing");
    if (!track->is_array()) return Fault(key, -1, "not an array of samples");
    if (track->size() > limits.max_samples) return Fault(key, -1, "more than " + std::to_string(limits.max_samples) + " samples");
    if (thrown && track->empty()) return Fault(key, -1, "empty track of a thrown die");
    std::vector<DiceData::SampleData>& out = data.dice[static_cast<size_t>(d)];
    out.reserve(track->size());
    for (size_t i = 0; i < track->size(); ++i) {
      const json& s = (*track)[i];
      const long at = static_cast<long>(i);
      if (!s.is_array() || s.size() != 7) return Fault(key, at, "not seven numbers");
      double v[7];
      for (size_t k = 0; k < 7; ++k) {
        if (!s[k].is_number() || !std::isfinite(s[k].get<double>())) return Fault(key, at, "not seven finite numbers");
        v[k] = s[k].get<double>();
      }
      for (int k = 0; k < 3; ++k) {
        if (std::abs(v[k]) > limits.max_coordinate) return Fault(key, at, "position out of bounds");
      }
      const double norm = std::sqrt(v[3] * v[3] + v[4] * v[4] + v[5] * v[5] + v[6] * v[6]);
      // With the default tolerance, lengths from 0.99 to 1.01 pass; the division below then brings
      // the stored rotation to unit length, up to float rounding.
      if (std::abs(norm - 1.0) > limits.unit_tolerance) return Fault(key, at, "rotation not a unit quaternion");
      out.push_back({static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]),
                     static_cast<float>(v[3] / norm), static_cast<float>(v[4] / norm), static_cast<float>(v[5] / norm),
                     static_cast<float>(v[6] / norm)});
    }
    if (thrown) {
      // back() is valid here because an empty track of a thrown die was refused above. Without
      // this comparison a replay could end on a different face than top declares.
      const int landed = FaceUp(out.back().Rotation());
      if (landed != data.top[static_cast<size_t>(d)])
        return Fault(key, static_cast<long>(out.size()) - 1,
                     "last sample shows " + std::to_string(landed) + " on top, not " +
                         std::to_string(data.top[static_cast<size_t>(d)]));
    }
  }
  return data;
}
