#pragma once
// A reliable, message-oriented link between a peer and the relay. Messages may arrive
// in another order than they were sent (the in-process transport reorders on purpose);
// the protocol numbers what needs ordering.
#include <cstdint>
#include <optional>
#include <span>

namespace lockstep {

class Transport {
 public:
  virtual ~Transport() = default;
  // The bytes are the caller's; a link keeps its own copy of what it must hold on to.
  virtual void Send(std::span<const uint8_t> message) = 0;
  // The next message that has arrived, nothing when none is waiting. The bytes are the
  // link's, valid until the next call on it.
  virtual std::optional<std::span<const uint8_t>> Receive() = 0;
  // False once either end closed the link.
  virtual bool IsOpen() const = 0;
  virtual void Close() = 0;
};

}  // namespace lockstep
