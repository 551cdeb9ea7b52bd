/*
 * Moves the command payloads through a bit stream and formats them as text. Each Serialize serves
 * both directions, so its field order is the wire format and must match on both peers. Only the
 * roll is checked, on writing and on reading.
 */
#include "sim/command_data.h"

#include <algorithm>

namespace Sim {

bool PlayCommandData::IsValid() const {
  return std::all_of(dice.begin(), dice.end(), IsValidValue);
}

int32_t PlayCommandData::Die(int32_t i) const {
  return i >= 0 && i < dice.size() ? dice[i] : kDraw;
}

void PlayCommandData::Serialize(core::BitStream& stream) {
  if (stream.Writing()) {
    if (!IsValid()) {
      stream.Fail(core::BitStreamError::BadValue);
      return;
    }
    stream.Serialize(sample);
    int32_t count = dice.size();
    stream.Serialize(count);
    for (int32_t& v : dice) stream.Serialize(v);
    return;
  }
  stream.Serialize(sample);
  int32_t count = 0;
  stream.Serialize(count);
  dice.clear();
  // A failed read ends here with an empty list, before count is used.
  if (!stream.Ok()) return;
  // Checked before the loop because push_back would silently drop a seventh value and hide the bad
  // count.
  if (count < 0 || count > kMaxDice) {
    stream.Fail(core::BitStreamError::BadValue);
    return;
  }
  for (int32_t i = 0; i < count; ++i) {
    int32_t value = 0;
    stream.Serialize(value);
    dice.push_back(value);
  }
  // A stream that fails midway must not leave a partial roll; a value such as 7 also empties the
  // list.
  if (!stream.Ok()) {
    dice.clear();
  } else if (!IsValid()) {
    dice.clear();
    stream.Fail(core::BitStreamError::BadValue);
  }
}

std::string PlayCommandData::ToString() const {
  std::string text;
  for (int32_t v : dice) text += std::to_string(v) + " ";
  return text;
}

void CommitCommandData::Serialize(core::BitStream& stream) {
  stream.Serialize(category);
  stream.Serialize(points);
}

std::string CommitCommandData::ToString() const {
  return " Category: " + std::to_string(category) + " Points: " + std::to_string(points);
}

void StatusCommandData::Serialize(core::BitStream& stream) {
  stream.Serialize(entityRef.Index);
  stream.Serialize(entityRef.Version);
  stream.Serialize(working);
}

std::string StatusCommandData::ToString() const {
  return "Entity: " + entityRef.ToString() + " : " + (working ? "true" : "false");
}

}  // namespace Sim
