// The two evaluator instances on one fixed corpus of positions: after the third roll they
// write the same row; before it they aim at different rows only where their constant
// tables differ, and putting the simulation's constants into the double instance makes
// every aim agree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "twin_corpus.h"

namespace {

using namespace evatest;

constexpr uint64_t kCorpusSeed = 20261226;
constexpr int32_t kCorpusSize = 4000;

struct Disagreement {
  size_t position;
  T simulation;
  T client;
  friend bool operator==(const Disagreement&, const Disagreement&) = default;
};

void PrintTo(const Disagreement& d, std::ostream* os) {
  *os << "#" << d.position << " " << Sim::CategoryTypeName(d.simulation) << "/" << Sim::CategoryTypeName(d.client);
}

class EvaTwins : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { corpus_ = new std::vector<Position>(MakeCorpus(kCorpusSeed, kCorpusSize)); }
  static void TearDownTestSuite() {
    delete corpus_;
    corpus_ = nullptr;
  }
  static const std::vector<Position>& Corpus() { return *corpus_; }

 private:
  static std::vector<Position>* corpus_;
};
std::vector<Position>* EvaTwins::corpus_ = nullptr;

TEST_F(EvaTwins, CorpusCoversEveryRollNumberAndPreset) {
  std::array<int32_t, 4> rolls{};
  int32_t six = 0;
  int32_t fromTheTop = 0;
  for (const Position& p : Corpus()) {
    ++rolls[static_cast<size_t>(p.numRoll)];
    six += p.options.settings_diceCount == 6 ? 1 : 0;
    fromTheTop += p.options.settings_waterfall == 0 ? 1 : 0;
  }
  EXPECT_GT(rolls[1], 1000);
  EXPECT_GT(rolls[2], 1000);
  EXPECT_GT(rolls[3], 1000);
  EXPECT_GT(six, 1000);
  EXPECT_GT(fromTheTop, 200);
}

TEST_F(EvaTwins, WriteTheSameRowAfterTheThirdRoll) {
  int32_t compared = 0;
  for (size_t i = 0; i < Corpus().size(); ++i) {
    const Position& p = Corpus()[i];
    if (p.numRoll != 3) continue;
    ++compared;
    EXPECT_EQ(SimPick(p), DoublePick<ClientEvaTraits>(p)) << "position " << i;
  }
  EXPECT_GT(compared, 1000);
}

// The two-alike table is where the instances part: its 2-rolls-left entry for four dice
// is 0.35 in the simulation and 0.3581 on the client, which tips these close calls.
TEST_F(EvaTwins, AimsDifferOnlyWhereTheTwoAlikeTableDiffers) {
  std::vector<Disagreement> found;
  for (size_t i = 0; i < Corpus().size(); ++i) {
    const Position& p = Corpus()[i];
    const T simulation = SimPick(p);
    const T client = DoublePick<ClientEvaTraits>(p);
    if (simulation == client) continue;
    found.push_back({i, simulation, client});
    EXPECT_EQ(DoublePick<MixedTraits<kTwoAlike>>(p), simulation) << "position " << i;
  }
  const std::vector<Disagreement> recorded{{1306, T::Three_Of_A_Kind, T::Four_Of_A_Kind},
                                           {1662, T::TwoTripples, T::Twos},
                                           {1773, T::Small_Street, T::Four_Of_A_Kind},
                                           {3159, T::Three_Of_A_Kind, T::Fours}};
  EXPECT_EQ(found, recorded);
}

// Only the tables differ by design: with the simulation's constants the double instance
// aims like the fixed-point one everywhere, so truncation alone never changes an aim here.
TEST_F(EvaTwins, SimulationConstantsInDoublesAimAlike) {
  for (size_t i = 0; i < Corpus().size(); ++i)
    EXPECT_EQ(DoublePick<MixedTraits<kAllGroups>>(Corpus()[i]), SimPick(Corpus()[i])) << "position " << i;
}

}  // namespace
