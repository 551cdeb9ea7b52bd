#pragma once
// The messages between peers and the relay, each one bit-stream block that starts with
// its type (8 bits). Byte strings travel as a 16-bit count and the bytes; every count is
// checked against the data left and its own bound before anything is allocated.
//
//   Join      peer -> relay  player count the peer asks for, local player count, settings
//   Start     relay -> peer  player count, first slot and count of the peer's slots, the
//                            slots present at the start (bit n = slot n), the host's settings
//   Input     peer -> relay  command or player data of one local player, with the peer's
//                            sequence number for that player and kind, and the tick it
//                            was meant for
//   Tick      relay -> peer  one closed tick: per slot 0..5 absent flag, command (sequence,
//                            bytes), player data (sequence, bytes)
//   Checksum  both ways      tick and checksum of a verified frame; from the relay it names
//                            the sending peer's first slot
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "platform/lockstep/command.h"
#include "platform/lockstep/player_ref.h"

namespace lockstep {

inline constexpr size_t kMaxSettingsBytes = 16384;
inline constexpr size_t kMaxPlayerDataBytes = 16384;

struct JoinMessage {
  int32_t player_count = 0;
  int32_t local_player_count = 0;
  std::vector<uint8_t> settings;
};

struct StartMessage {
  int32_t player_count = 0;
  int32_t first_slot = 0;
  int32_t local_player_count = 0;
  uint32_t present_slots = 0;
  std::vector<uint8_t> settings;
};

enum class InputKind : uint8_t { Command = 0, PlayerData = 1 };

struct InputMessage {
  InputKind kind = InputKind::Command;
  int32_t local_index = 0;
  uint32_t sequence = 0;
  int32_t tick = 0;
  std::vector<uint8_t> bytes;
};

struct WireItem {
  uint32_t sequence = 0;
  std::vector<uint8_t> bytes;
};

struct WireSlot {
  bool absent = false;
  std::optional<WireItem> command;
  std::optional<WireItem> player_data;
};

struct TickMessage {
  int32_t tick = 0;
  std::array<WireSlot, kMaxPlayers> slots;
};

struct ChecksumMessage {
  int32_t slot = -1;
  int32_t tick = 0;
  uint64_t checksum = 0;
};

using Message = std::variant<JoinMessage, StartMessage, InputMessage, TickMessage, ChecksumMessage>;

// Taken by value: Serialize serves both directions and so needs a value it may touch.
std::vector<uint8_t> EncodeMessage(Message message);
// The same into a buffer the caller keeps, so a steady flow allocates nothing.
void EncodeMessage(Message message, std::vector<uint8_t>& out);
// Nothing when the bytes are not a whole, well-formed message.
std::optional<Message> DecodeMessage(std::span<const uint8_t> bytes);

}  // namespace lockstep
