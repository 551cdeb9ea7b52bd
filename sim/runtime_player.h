#pragma once
// The player block: one per local player of a phone, sent into the running simulation.
// It names the seat template and carries what the view shows of the player. The fields
// are written in declared order; the block has no engine header.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/bit_stream.h"
#include "platform/lockstep/asset_ref.h"
#include "sim/block_error.h"

namespace Sim {

struct SeatTemplate;

struct RuntimePlayer {
  static constexpr size_t kBufferSize = 8192;

  lockstep::AssetRef<SeatTemplate> PrototypeRef;  // the human seat's template
  int32_t PreviousIndex = 0;                      // only the continued-room path reads it
  std::optional<std::string> BackendID;           // null when not logged in
  std::optional<std::string> DisplayName;
  int32_t BackendAvatar = 0;
  int32_t id = 0;  // local matches: the seat's actor id

  // Writes or reads the six fields by the stream's mode.
  BlockError Serialize(core::BitStream& stream);

  // As for the settings block, over an 8192-byte buffer.
  static std::optional<std::vector<uint8_t>> ToByteArray(const RuntimePlayer& player, BlockError* error = nullptr);
  static std::optional<RuntimePlayer> FromByteArray(std::span<const uint8_t> bytes, BlockError* error = nullptr);

  friend bool operator==(const RuntimePlayer&, const RuntimePlayer&) = default;
};

}  // namespace Sim
