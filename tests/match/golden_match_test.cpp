/*
 * Compares whole matches with recorded results and with each other. One fixed setup is played
 * locally and then over two to four peers, and both must reach the same final frame, identified by
 * its checksum. A third test adds human seats and compares the peers among themselves and with a
 * local run.
 */
#include <gtest/gtest.h>


#include "sim/headless/match_play.h"

namespace match_test {
namespace {

using namespace Sim::Headless;

// Seed, seats and level together determine the recorded totals, tick count and checksum, so
// changing any of them calls for new values.
MatchSpec FourComputers() {
  MatchSpec spec;
  spec.seed = 4242;
  spec.seats = {SeatKind::Bot, SeatKind::Bot, SeatKind::Bot, SeatKind::Bot};
  spec.kiLevel = 2;
  return spec;
}

// Used by the local and the relayed test alike. A deliberate change to the simulation that alters
// the final frame needs this value recorded again.
constexpr uint64_t kGoldenChecksum = 0x9a26007073bde421;

TEST(GoldenMatch, FourComputerSeatsPlayTheSameMatchEveryTime) {
  const MatchResult r = PlayLocal(FourComputers());
  ASSERT_TRUE(r.finished) << r.error;
  EXPECT_EQ(r.totals, (std::vector<int32_t>{335, 368, 302, 301}));
  EXPECT_EQ(r.endStates, (std::vector<Sim::EndState>{Sim::EndState::Lost, Sim::EndState::Win, Sim::EndState::Lost,
                                                     Sim::EndState::Lost}));
  EXPECT_EQ(r.endReason, Sim::EndReason::Normal);
  EXPECT_EQ(r.ticks, 5760);
  EXPECT_EQ(r.checksum, kGoldenChecksum) << std::hex << r.checksum;
}

// The relay's delay and reordering change when ticks arrive, never what they hold.
TEST(GoldenMatch, TheSameMatchOnTwoToFourPeersWithRandomDelayEndsInTheSameFrame) {
  for (int32_t peers = 2; peers <= 4; ++peers) {
    const MatchResult r = PlayOnPeers(FourComputers(), PeerOptions{peers, 5, 120, static_cast<uint64_t>(peers), {}});
    ASSERT_TRUE(r.finished) << peers << ": " << r.error;
    EXPECT_TRUE(r.error.empty()) << r.error;
    // Without this check an empty list would let the loop below pass without comparing anything.
    ASSERT_EQ(r.peerChecksums.size(), static_cast<size_t>(peers));
    for (uint64_t checksum : r.peerChecksums) EXPECT_EQ(checksum, kGoldenChecksum) << peers;
    EXPECT_EQ(r.ticks, 5760);
    EXPECT_EQ(r.totals, (std::vector<int32_t>{335, 368, 302, 301}));
  }
}

// Humans on different peers: their commands travel through the relay, yet every peer ends
// in the same frame.
TEST(GoldenMatch, HumansSpreadOverPeersAgreeOnEveryFrame) {
  MatchSpec spec = FourComputers();
  spec.seats = {SeatKind::Human, SeatKind::Bot, SeatKind::Human, SeatKind::Human};
  // No recorded values exist for this line-up, so the local run supplies the expected totals. The
  // checksums are compared only between peers.
  const MatchResult local = PlayLocal(spec);
  ASSERT_TRUE(local.finished);
  const MatchResult r = PlayOnPeers(spec, PeerOptions{3, 10, 80, 7, {}});
  ASSERT_TRUE(r.finished) << r.error;
  for (uint64_t checksum : r.peerChecksums) EXPECT_EQ(checksum, r.peerChecksums[0]);
  EXPECT_EQ(r.totals, local.totals);
}

}  // namespace
}  // namespace match_test
