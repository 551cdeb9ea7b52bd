/*
 * Tests that the frame checksum depends on simulation state and tick input, and not on whether a
 * tick was verified. The fixture plays two ticks to get a frame with a seated player and a logged
 * addition, and each test copies that frame, changes or steps the copy and compares hashes. The
 * last test checks the field hasher by itself, comparing values with the integers they must hash
 * like.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/lockstep/checksum.h"
#include "platform/lockstep/simulation.h"
#include "tests/lockstep/counter_game.h"

namespace {

using counter::Counter;
using counter::Frame;
using lockstep::PlayerRef;
using Simulation = lockstep::Simulation<counter::Game>;

class ChecksumTest : public ::testing::Test {
 protected:
  // Slot 0 joins with bonus 2 on the first tick and adds 4 on the second, so its counter ends at 0
  // + 2 + 4 = 6 and the log holds one entry. The mutations below need both: they dereference the
  // Counter of counters[0] and the front of the log.
  void SetUp() override {
    std::string error;
    simulation_ = Simulation::Create(counter::Settings::Encode(11, 0), nullptr, 2, error);
    ASSERT_TRUE(simulation_) << error;
    base_.emplace(simulation_->CreateInitialFrame());
    lockstep::TickInput input;
    // The player block needs a tick before the command, because it creates the counter entity that
    // AddCommand is applied to.
    input.slots[0].player_data = std::make_shared<const std::vector<uint8_t>>(counter::PlayerBlock::Encode(2));
    simulation_->Step(*base_, input, true);
    simulation_->Step(*base_, InputWith(counter::AddCommand(4)), true);
  }

  // Passes the command through the registry both ways, so the input holds a decoded command with
  // its index and bytes. The command must be in the game's table, since Encode gives nothing for
  // others and its result is dereferenced here.
  lockstep::TickInput InputWith(const lockstep::CommandBase& command) const {
    lockstep::TickInput input;
    input.slots[0].command = simulation_->Commands().Decode(*simulation_->Commands().Encode(command));
    return input;
  }

  std::unique_ptr<Simulation> simulation_;
  // Optional because a frame can be made only once the simulation exists. Being declared after
  // simulation_, it is destroyed before it.
  std::optional<Frame> base_;
};

TEST_F(ChecksumTest, EqualFramesHashAlikeWhetherVerifiedOrNot) {
  Frame copy = *base_;
  EXPECT_EQ(lockstep::Checksum(copy), lockstep::Checksum(*base_));
  Frame predicted = *base_;
  Frame verified = *base_;
  simulation_->Step(predicted, InputWith(counter::AddCommand(1)), false);
  simulation_->Step(verified, InputWith(counter::AddCommand(1)), true);
  EXPECT_EQ(lockstep::Checksum(predicted), lockstep::Checksum(verified));
}

TEST_F(ChecksumTest, ChangesWhenAnyPartOfTheFrameChanges) {
  struct Mutation {
    const char* what;
    std::function<void(Frame&, const Simulation&)> apply;
  };
  // Each entry must really differ from the base frame: the phase is still Setup there because
  // DoublerSystem is disabled, and left is still false. Tag{0} holds a zero label, so that case
  // relies on the component's presence being hashed and not just on its value.
  const std::vector<Mutation> mutations = {
      {"random state", [](Frame& f, const Simulation&) { f.Random().NextU32(); }},
      {"enabled systems", [](Frame& f, const Simulation&) { f.SetSystemEnabled<counter::DoublerSystem>(true); }},
      {"global int", [](Frame& f, const Simulation&) { f.Global().total += 1; }},
      {"global fixed point", [](Frame& f, const Simulation&) { f.Global().elapsed += core::FP::FromRaw(1); }},
      {"global enum", [](Frame& f, const Simulation&) { f.Global().phase = counter::Phase::Playing; }},
      {"global entity array", [](Frame& f, const Simulation&) { f.Global().counters[5] = lockstep::EntityRef{0, 1}; }},
      {"global list handle", [](Frame& f, const Simulation&) { f.Global().log = {}; }},
      {"new entity", [](Frame& f, const Simulation&) { f.Create(); }},
      {"destroyed entity", [](Frame& f, const Simulation&) { f.Destroy(f.Global().counters[0]); }},
      {"component field", [](Frame& f, const Simulation&) { f.Get<Counter>(f.Global().counters[0])->value += 1; }},
      {"component player ref", [](Frame& f, const Simulation&) { f.Get<Counter>(f.Global().counters[0])->owner = {}; }},
      {"component bool", [](Frame& f, const Simulation&) { f.Get<Counter>(f.Global().counters[0])->left = true; }},
      {"added component", [](Frame& f, const Simulation&) { f.Add(f.Global().counters[0], counter::Tag{0}); }},
      {"list item", [](Frame& f, const Simulation&) { f.ResolveList(f.Global().log)->front().amount += 1; }},
      {"list length", [](Frame& f, const Simulation&) { f.ResolveList(f.Global().log)->push_back({}); }},
      {"another list", [](Frame& f, const Simulation&) { f.AllocateList<counter::LogEntry>(); }},
      {"freed list", [](Frame& f, const Simulation&) { f.FreeList(f.Global().log); }},
  };
  const uint64_t reference = lockstep::Checksum(*base_);
  for (const auto& mutation : mutations) {
    // A fresh copy per mutation keeps changes from adding up, so a failure points to the one named
    // in the message.
    Frame changed = *base_;
    mutation.apply(changed, *simulation_);
    EXPECT_NE(lockstep::Checksum(changed), reference) << mutation.what;
  }
}

TEST_F(ChecksumTest, CoversPlayerDataAndTheTicksInput) {
  struct Case {
    const char* what;
    std::function<void(lockstep::TickInput&)> input;
  };
  const auto block = [](int32_t bonus) {
    return std::make_shared<const std::vector<uint8_t>>(counter::PlayerBlock::Encode(bonus));
  };
  // NoteCommand is handled by no system, and slot 1 has no counter that could be marked as left.
  // Those two cases therefore rest on what the frame records of the input, not on the work of the
  // systems.
  const std::vector<Case> cases = {
      {"player data of another slot", [&](lockstep::TickInput& in) { in.slots[1].player_data = block(0); }},
      {"other player data bytes", [&](lockstep::TickInput& in) { in.slots[0].player_data = block(3); }},
      {"absent slot", [](lockstep::TickInput& in) { in.slots[1].absent = true; }},
      {"a command", [&](lockstep::TickInput& in) { in = InputWith(counter::NoteCommand{}); }},
  };
  Frame plain = *base_;
  // The reference also runs one tick, with empty input, so that tick count and random draws match
  // and the input is the one difference.
  simulation_->Step(plain, {}, true);
  for (const auto& c : cases) {
    lockstep::TickInput input;
    c.input(input);
    Frame changed = *base_;
    simulation_->Step(changed, input, true);
    EXPECT_NE(lockstep::Checksum(changed), lockstep::Checksum(plain)) << c.what;
  }
}

TEST(FieldHasher, GivesEveryFieldItsWidthAndOrder) {
  // (1, 2) and (2, 1) must differ, and a 32-bit 1 must differ from a 64-bit 1.
  EXPECT_NE(lockstep::HashOf(lockstep::EntityRef{1, 2}), lockstep::HashOf(lockstep::EntityRef{2, 1}));
  core::Hash64 as32;
  as32.AddU32(1);
  core::Hash64 as64;
  as64.AddU64(1);
  EXPECT_EQ(lockstep::HashOf(int32_t{1}), as32.Value());
  EXPECT_EQ(lockstep::HashOf(int64_t{1}), as64.Value());
  // A fixed-point one hashes like the 64-bit integer 65536, which is 2^16, and an asset reference
  // like its 64-bit id.
  EXPECT_EQ(lockstep::HashOf(core::FP::One()), lockstep::HashOf(int64_t{65536}));
  EXPECT_EQ(lockstep::HashOf(lockstep::AssetRef<counter::StepAsset>{7}), lockstep::HashOf(uint64_t{7}));
}

}  // namespace
