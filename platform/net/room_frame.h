#pragma once
// The room service's framing, both ends: a 4-byte big-endian length, then a channel byte
// and the payload (the length counts both). The length is checked against the bound
// before any byte of the payload is kept, so a hostile length allocates nothing.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/lockstep/command.h"
#include "platform/lockstep/player_ref.h"
#include "platform/lockstep/protocol.h"

namespace net {

enum class RoomChannel : uint8_t { Room = 0, Relay = 1 };

// The largest legal relay tick: every slot carrying a command and a player block, with
// the per-slot bookkeeping; the bound leaves room for that and nothing much more.
inline constexpr size_t kLargestRelayTick =
    lockstep::kMaxPlayers * (lockstep::kMaxCommandBytes + lockstep::kMaxPlayerDataBytes + 32) + 64;
inline constexpr size_t kMaxRoomFrameBytes = 128 * 1024;
static_assert(kMaxRoomFrameBytes >= kLargestRelayTick + 1);

// A frame's payload in bytes someone else holds, valid as long as they are.
struct RoomFrameView {
  RoomChannel channel = RoomChannel::Room;
  std::span<const uint8_t> payload;
};

struct RoomFrame {
  RoomChannel channel = RoomChannel::Room;
  std::vector<uint8_t> payload;

  operator RoomFrameView() const { return {channel, payload}; }
};

std::vector<uint8_t> EncodeRoomFrame(RoomChannel channel, std::span<const uint8_t> payload);
std::vector<uint8_t> EncodeRoomFrame(RoomChannel channel, const std::string& payload);
// The frame at the end of `out`, so frames for one link gather in one buffer.
void AppendRoomFrame(std::vector<uint8_t>& out, RoomChannel channel, std::span<const uint8_t> payload);
void AppendRoomFrame(std::vector<uint8_t>& out, RoomChannel channel, std::string_view payload);

// Takes bytes as they arrive and hands out whole frames. Once a frame is bad (a length
// of 0 or past the bound, an unknown channel) the reader stays failed: the stream can
// not be resynchronised and the link must end.
class RoomFrameReader {
 public:
  explicit RoomFrameReader(size_t max_frame_bytes = kMaxRoomFrameBytes) : max_frame_bytes_(max_frame_bytes) {}

  void Feed(std::span<const uint8_t> bytes);
  // The next whole frame, nothing while it is incomplete or once the reader failed.
  std::optional<RoomFrame> Next();
  // The same without a copy: the payload stays valid until the next Feed.
  std::optional<RoomFrameView> NextView();
  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }
  // Bytes held of a frame not yet whole.
  size_t Pending() const { return buffer_.size() - read_; }

 private:
  size_t max_frame_bytes_;
  std::vector<uint8_t> buffer_;
  size_t read_ = 0;
  std::string error_;
};

}  // namespace net
