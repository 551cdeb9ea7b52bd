/*
 * Writes and reads length-prefixed room frames. The encoders all end in the span form of
 * AppendRoomFrame. RoomFrameReader gathers bytes in Feed, and NextView steps read_ past each whole
 * frame without moving them, so callers repeat it until it returns nothing; an error stops both
 * for good.
 */
#include "platform/net/room_frame.h"

#include <algorithm>
#include <iterator>

namespace net {

void AppendRoomFrame(std::vector<uint8_t>& out, RoomChannel channel, std::span<const uint8_t> payload) {
  // The length includes the channel byte but not itself: a 3-byte payload gives 00 00 00 04, the
  // channel, then the payload, 8 bytes in all.
  const uint32_t length = static_cast<uint32_t>(payload.size() + 1);
  const uint8_t head[5] = {static_cast<uint8_t>(length >> 24), static_cast<uint8_t>(length >> 16),
                           static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length), static_cast<uint8_t>(channel)};
  out.insert(out.end(), std::begin(head), std::end(head));
  out.insert(out.end(), payload.begin(), payload.end());
}

std::vector<uint8_t> EncodeRoomFrame(RoomChannel channel, std::span<const uint8_t> payload) {
  std::vector<uint8_t> frame;
  frame.reserve(payload.size() + 5);
  AppendRoomFrame(frame, channel, payload);
  return frame;
}

void AppendRoomFrame(std::vector<uint8_t>& out, RoomChannel channel, std::string_view payload) {
  AppendRoomFrame(out, channel, std::span(reinterpret_cast<const uint8_t*>(payload.data()), payload.size()));
}

std::vector<uint8_t> EncodeRoomFrame(RoomChannel channel, const std::string& payload) {
  return EncodeRoomFrame(channel, std::span(reinterpret_cast<const uint8_t*>(payload.data()), payload.size()));
}

void RoomFrameReader::Feed(std::span<const uint8_t> bytes) {
  // A failed reader takes no more bytes, so its buffer stops growing.
  if (Failed()) return;
  // Consumed bytes go before the buffer grows, so it holds one frame and what follows it.
  if (read_ > 0) {
    // This shifts the buffer, which ends the life of payloads NextView handed out.
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(read_));
    read_ = 0;
  }
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

std::optional<RoomFrame> RoomFrameReader::Next() {
  auto view = NextView();
  if (!view) return std::nullopt;
  return RoomFrame{view->channel, std::vector<uint8_t>(view->payload.begin(), view->payload.end())};
}

std::optional<RoomFrameView> RoomFrameReader::NextView() {
  if (Failed() || Pending() < 4) return std::nullopt;
  const uint8_t* head = buffer_.data() + read_;
  const uint32_t length = (uint32_t{head[0]} << 24) | (uint32_t{head[1]} << 16) | (uint32_t{head[2]} << 8) | head[3];
  // Tested as soon as four bytes are in, so a bad length fails at once instead of waiting for its
  // body.
  if (length == 0 || length > max_frame_bytes_) {
    error_ = "a frame of " + std::to_string(length) + " bytes is outside 1.." + std::to_string(max_frame_bytes_);
    return std::nullopt;
  }
  // read_ stays put, so the next call reads the same head again. Past this point head[4] exists,
  // since length is at least 1.
  if (Pending() < 4 + size_t{length}) return std::nullopt;
  const uint8_t channel = head[4];
  // Relay is the highest channel; one added after it must raise this limit.
  if (channel > static_cast<uint8_t>(RoomChannel::Relay)) {
    error_ = "a frame names the unknown channel " + std::to_string(channel);
    return std::nullopt;
  }
  read_ += 4 + size_t{length};
  return RoomFrameView{static_cast<RoomChannel>(channel), std::span(head + 5, size_t{length} - 1)};
}

}  // namespace net
