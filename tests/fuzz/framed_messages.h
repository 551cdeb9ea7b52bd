#pragma once
// Fuzz input as a stream of messages, each led by a 16-bit little-endian length (so a
// message may be longer than 255 bytes); a length beyond the input takes what is left.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

class FramedMessages {
 public:
  explicit FramedMessages(std::span<const uint8_t> data) : data_(data) {}

  bool Done() const { return at_ >= data_.size(); }
  // The next byte, 0 past the end.
  uint8_t Byte() { return Done() ? 0 : data_[at_++]; }
  std::span<const uint8_t> Next() {
    const size_t length = Byte() | (size_t{Byte()} << 8);
    const size_t taken = std::min(length, data_.size() - at_);
    const std::span<const uint8_t> message = data_.subspan(at_, taken);
    at_ += taken;
    return message;
  }

 private:
  std::span<const uint8_t> data_;
  size_t at_ = 0;
};
