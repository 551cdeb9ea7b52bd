#pragma once
// One recorded dice throw and its file: a JSON object with "top" (the six faces on top
// at the end, then the duration in seconds) and "d0".."d5" (one track per die, each
// sample [x, y, z, rx, ry, rz, rw]: world position and rotation). Shared by the game,
// the recorder and the fuzz target, so it knows nothing of the engine or SDL.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

class DiceData {
 public:
  static constexpr int kDice = 6;

  struct SampleData {
    float x = 0, y = 0, z = 0;
    float rx = 0, ry = 0, rz = 0, rw = 1;
    glm::vec3 Position() const { return {x, y, z}; }
    glm::quat Rotation() const { return glm::quat(rw, rx, ry, rz); }
    static SampleData Of(const glm::vec3& p, const glm::quat& q) { return {p.x, p.y, p.z, q.x, q.y, q.z, q.w}; }
  };

  float time = 0;                      // recorded seconds from the throw until all rested
  std::array<int32_t, kDice> top{};    // face on top at the end of each track; 0: not thrown
  std::array<std::vector<SampleData>, kDice> dice;

  // The track of die 1..5 by number, die 0's for any other number.
  const std::vector<SampleData>& GetSampleData(int diceNumber) const;
  // No thrown die has a track: nothing to replay.
  bool Empty() const;
  // The file's text: keys in the order "top", "d0".."d5", numbers to 4 decimals.
  std::string ToJSON() const;
};

// The face whose axis points up (dot product above 0.6), tested in the order
// 2, 5, 6, 1, 3, 4; 0 when none does.
int FaceUp(const glm::quat& rotation);

// What a file may hold before it is refused.
struct ThrowLimits {
  size_t max_bytes = 1 << 20;
  int max_depth = 8;
  double max_duration = 20.0;
  size_t max_samples = 2000;
  double max_coordinate = 100.0;
  double unit_tolerance = 0.01;  // |q| may be off 1 by this much; the rest is normalised
};

// Why a file was refused: the key and element (-1: the key itself) and the rule.
struct ThrowFault {
  std::string key;
  long index = -1;
  std::string rule;
  std::string Text() const;
};

// five: a five-dice file, whose die 5 may be left out (top 0, any or no track).
std::variant<DiceData, ThrowFault> ReadThrow(std::string_view text, bool five, const ThrowLimits& limits = {});
