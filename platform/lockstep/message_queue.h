#pragma once
// Messages waiting at one end of a link, oldest first, in one buffer: a steady flow
// allocates nothing once the buffer has grown to what one round holds.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace lockstep {

class MessageQueue {
 public:
  void Push(std::span<const uint8_t> message);
  // The oldest message, valid until the next call on the queue.
  std::optional<std::span<const uint8_t>> Pop();
  void Clear();
  bool Empty() const { return next_ == items_.size(); }
  // Bytes of the messages still waiting.
  size_t WaitingBytes() const { return waiting_bytes_; }

 private:
  struct Item {
    size_t offset = 0;
    size_t size = 0;
  };
  std::vector<uint8_t> bytes_;
  std::vector<Item> items_;
  size_t next_ = 0;
  size_t waiting_bytes_ = 0;
};

}  // namespace lockstep
