#pragma once
// Links between peers and a relay inside one process, for tests: every message takes a
// delay plus a seeded random jitter, and with reordering on, messages overtake each
// other. Time passes only through Advance, so a test is exact and repeatable.
#include <cstdint>
#include <memory>
#include <utility>

#include "platform/lockstep/transport.h"

namespace lockstep {

struct LinkConditions {
  int64_t delay_micros = 0;
  // Each message waits a further uniform 0..jitter_micros.
  int64_t jitter_micros = 0;
  // Off: a link still delivers in sending order, however the jitter falls.
  bool reorder = false;
};

class InProcessNetwork {
 public:
  InProcessNetwork(uint64_t seed, LinkConditions conditions);
  ~InProcessNetwork();
  InProcessNetwork(const InProcessNetwork&) = delete;
  InProcessNetwork& operator=(const InProcessNetwork&) = delete;

  // A new link: the first end for the peer, the second for the relay.
  std::pair<std::unique_ptr<Transport>, std::unique_ptr<Transport>> Connect();
  void Advance(double seconds);
  void AdvanceMicros(int64_t micros);
  int64_t NowMicros() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace lockstep
