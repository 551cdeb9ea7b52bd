/*
 * Moves a player block to and from bytes with a single field walk for both directions, then checks
 * the seat slot. The byte functions pass that walk to the shared block helpers with this block's
 * buffer size.
 */
#include "sim/runtime_player.h"

#include "sim/block_io.h"
#include "sim/runtime_config.h"

namespace Sim {

BlockError RuntimePlayer::Serialize(core::BitStream& stream) {
  stream.Serialize(PrototypeRef.Id);
  stream.Serialize(PreviousIndex);
  stream.Serialize(BackendID);
  stream.Serialize(DisplayName);
  stream.Serialize(BackendAvatar);
  stream.Serialize(id);
  // Comes before the slot check, so a failed read is not reported as a bad PreviousIndex. The slot
  // range 0..3 is enforced when writing too.
  if (!stream.Ok()) return BlockError::Stream;
  // A seat's slot number: the continued-room path re-points the seat of that slot.
  if (PreviousIndex < 0 || PreviousIndex >= RuntimeConfig::kMaxSeats) {
    stream.Fail(core::BitStreamError::BadValue);
    return BlockError::PreviousIndex;
  }
  return BlockError::None;
}

std::optional<std::vector<uint8_t>> RuntimePlayer::ToByteArray(const RuntimePlayer& player, BlockError* error) {
  return detail::WriteBlock<kBufferSize>("player block", player, error);
}

std::optional<RuntimePlayer> RuntimePlayer::FromByteArray(std::span<const uint8_t> bytes, BlockError* error) {
  return detail::ReadBlock<kBufferSize, RuntimePlayer>("player block", bytes, error);
}

}  // namespace Sim
