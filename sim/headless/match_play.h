#pragma once
// Whole matches without screens, through the real simulation: locally on one runner that
// verifies every tick, or on several peers through the in-process relay with random delay.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sim/category.h"
#include "sim/enums.h"
#include "sim/headless/match_spec.h"

namespace Sim::Headless {

struct MatchResult {
  // The match reached its end within the tick limit.
  bool finished = false;
  // The verified tick at which the match ended.
  int32_t ticks = 0;
  // Of the verified frame at that tick; on peers, peer 0's.
  uint64_t checksum = 0;
  // Per peer; a dropped peer's stays 0.
  std::vector<uint64_t> peerChecksums;
  // The peer whose link was dropped, -1 when none was.
  int32_t droppedPeer = -1;
  EndReason endReason = EndReason::Normal;
  // Per card column (actor id).
  std::vector<int32_t> totals;
  std::vector<EndState> endStates;
  // The final card, every column.
  std::vector<Category> rows;
  // Set when the match could not start or a peer's checksums went apart.
  std::string error;
};

struct PlayOptions {
  int32_t maxTicks = 500'000;
  // Polls a scripted view takes to present a step.
  int32_t presentTicks = 0;
};

// What goes wrong on one peer's side, at a step of the frame loop (a sixtieth of a second).
// The link is reliable, so loss is a link that drops or a program that stands still.
struct PeerFault {
  enum class Kind { None, Drop, Stall };
  Kind kind = Kind::None;
  int32_t peer = 0;
  int32_t atStep = 0;
  // A stall's length: the peer's program runs nothing while its link keeps buffering, and
  // then takes the whole time in one update, as a frozen phone does when it wakes.
  int32_t steps = 0;
};

struct PeerOptions {
  int32_t peers = 2;
  int32_t delayMinMs = 0;
  int32_t delayMaxMs = 0;
  uint64_t networkSeed = 1;
  PeerFault fault;
};

MatchResult PlayLocal(const MatchSpec& spec, const PlayOptions& options = {});
MatchResult PlayOnPeers(const MatchSpec& spec, const PeerOptions& peers, const PlayOptions& options = {});

}  // namespace Sim::Headless
