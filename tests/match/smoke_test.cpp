/*
 * Plays three whole matches from a fixed seed, two locally and one through PlayOnPeers, and
 * requires each to finish. Totals, ticks and checksums are printed for a person to read and are
 * not compared with anything.
 */
#include <gtest/gtest.h>

#include "sim/headless/match_play.h"

using namespace Sim::Headless;

TEST(Smoke, FourBots) {
  MatchSpec spec;
  spec.seed = 7;
  spec.seats = {SeatKind::Bot, SeatKind::Bot, SeatKind::Bot, SeatKind::Bot};
  const MatchResult r = PlayLocal(spec);
  EXPECT_TRUE(r.finished) << r.error;
  for (int t : r.totals) std::printf("%d ", t);
  std::printf(" ticks %d\n", r.ticks);
}

TEST(Smoke, HumanAndBot) {
  MatchSpec spec;
  spec.seed = 7;
  // Off leaves three seats in play, two of them human.
  spec.seats = {SeatKind::Human, SeatKind::Bot, SeatKind::Off, SeatKind::Human};
  const MatchResult r = PlayLocal(spec);
  EXPECT_TRUE(r.finished) << r.error;
  for (int t : r.totals) std::printf("%d ", t);
  std::printf(" ticks %d\n", r.ticks);
}

TEST(Smoke, Peers) {
  MatchSpec spec;
  spec.seed = 7;
  spec.seats = {SeatKind::Human, SeatKind::Bot, SeatKind::Human};
  const MatchResult r = PlayOnPeers(spec, {3, 10, 60, 5});
  EXPECT_TRUE(r.finished) << r.error;
  // The cast makes the argument fit %llx whatever integer type the checksums have.
  for (auto c : r.peerChecksums) std::printf("%llx ", (unsigned long long)c);
  for (int t : r.totals) std::printf("%d ", t);
  std::printf(" ticks %d\n", r.ticks);
}
