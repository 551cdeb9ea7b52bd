/*
 * Keeps waiting messages back to back in one byte buffer, with an offset and size for each. Pop
 * only advances next_, so taken bytes stay in the buffer until a Push or Pop finds the queue empty
 * and clears it.
 */
#include "platform/lockstep/message_queue.h"

namespace lockstep {

void MessageQueue::Push(std::span<const uint8_t> message) {
  // Everything taken: the buffer starts over instead of growing.
  if (Empty()) Clear();
  items_.push_back(Item{bytes_.size(), message.size()});
  bytes_.insert(bytes_.end(), message.begin(), message.end());
  waiting_bytes_ += message.size();
}

std::optional<std::span<const uint8_t>> MessageQueue::Pop() {
  if (Empty()) {
    Clear();
    return std::nullopt;
  }
  const Item item = items_[next_++];
  waiting_bytes_ -= item.size;
  return std::span<const uint8_t>(bytes_).subspan(item.offset, item.size);
}

void MessageQueue::Clear() {
  bytes_.clear();
  items_.clear();
  next_ = 0;
  waiting_bytes_ = 0;
}

}  // namespace lockstep
