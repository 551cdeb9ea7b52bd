// The soak's seeds cover what it promises: 2 and 4 seats of humans and computer seats on
// 2 to 4 peers, every peer with a human, delays within 0-150 ms, a drop in one match of
// ten and a stall in another; and the replay command says exactly the scenario.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "app/quintra_sim/soak_command.h"

namespace {

TEST(SoakScenario, TheSeedsMixEveryKindOfMatchTheSoakPromises) {
  constexpr int kSeeds = 2000;
  std::map<std::pair<size_t, int32_t>, int> seatsAndPeers;
  int drops = 0;
  int stalls = 0;
  for (int32_t seed = 1; seed <= kSeeds; ++seed) {
    const quintra_sim::PlayArgs args = quintra_sim::SoakScenario(seed);
    ASSERT_EQ(args.seed, seed);
    ASSERT_TRUE(args.seats.size() == 2 || args.seats.size() == 4) << seed;
    ASSERT_GE(args.peers, 2) << seed;
    ASSERT_LE(args.peers, static_cast<int32_t>(args.seats.size())) << seed;
    const auto humans = std::count(args.seats.begin(), args.seats.end(), "human");
    ASSERT_GE(humans, args.peers) << seed;
    for (const std::string& seat : args.seats) ASSERT_TRUE(seat == "human" || seat.starts_with("bot")) << seed;
    const size_t dash = args.delayMs.find('-');
    ASSERT_NE(dash, std::string::npos);
    const int low = std::stoi(args.delayMs.substr(0, dash));
    const int high = std::stoi(args.delayMs.substr(dash + 1));
    ASSERT_TRUE(low >= 0 && low <= high && high <= 150) << args.delayMs;
    ASSERT_FALSE(!args.drop.empty() && !args.stall.empty()) << seed;
    drops += args.drop.empty() ? 0 : 1;
    stalls += args.stall.empty() ? 0 : 1;
    ++seatsAndPeers[{args.seats.size(), args.peers}];
  }
  EXPECT_EQ(seatsAndPeers.size(), 4u);  // 2 seats on 2 peers, 4 seats on 2, 3 and 4
  EXPECT_NEAR(drops, kSeeds / 10, kSeeds / 40);
  EXPECT_NEAR(stalls, kSeeds / 10, kSeeds / 40);
}

TEST(SoakScenario, TheReplayCommandNamesTheWholeScenario) {
  quintra_sim::PlayArgs args;
  args.seed = 42;
  args.seats = {"human", "bot2", "human", "human"};
  args.preset = 2;
  args.peers = 3;
  args.delayMs = "12-140";
  args.stall = "1@300+60";
  EXPECT_EQ(quintra_sim::ReplayCommand(args),
            "quintra-sim play --seed 42 --seats human,bot2,human,human --preset 2 --peers 3 --delay-ms 12-140 --stall 1@300+60");
  args.stall.clear();
  args.drop = "0@99";
  EXPECT_EQ(quintra_sim::ReplayCommand(args),
            "quintra-sim play --seed 42 --seats human,bot2,human,human --preset 2 --peers 3 --delay-ms 12-140 --drop 0@99");
}

}  // namespace
