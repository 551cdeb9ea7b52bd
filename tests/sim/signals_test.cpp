/*
 * Checks which systems a signal reaches and in what order. Several recorders write into one shared
 * list, so the list shows the order across systems as well as within each one. The test sends the
 * signals through FrameSignals on a TestRun frame and compares the whole list at the end, which
 * also catches calls that should not have happened.
 */
#include "sim/signals.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/sim/test_run.h"

namespace Sim {
namespace {

using Calls = std::vector<std::string>;

// Records every signal it receives, prefixed with its name.
class Recorder final : public System,
                       public ISignalOnPlayCommandReceived,
                       public ISignalOnCommitCommandReceived,
                       public ISignalOnDiceRolled,
                       public ISignalOnCommit,
                       public ISignalOnTurnEnded {
 public:
  // Keeps a reference to the list, so the list must outlive the recorder.
  Recorder(std::string name, Calls& calls) : name_(std::move(name)), calls_(calls) {}
  void OnPlayCommandReceived(Frame&, lockstep::PlayerRef player, const PlayCommandData& data) override {
    Log("roll slot " + std::to_string(player.Slot()) + " " + data.ToString());
  }
  // No space is added after the slot because the data's text begins with one, as the expected
  // lines show.
  void OnCommitCommandReceived(Frame&, lockstep::PlayerRef player, const CommitCommandData& data) override {
    Log("commit slot " + std::to_string(player.Slot()) + data.ToString());
  }
  void OnDiceRolled(Frame&, lockstep::EntityRef seat, const PlayCommandData& data) override {
    Log("dice " + seat.ToString() + " sample " + std::to_string(data.sample));
  }
  void OnCommit(Frame&, lockstep::EntityRef seat, const CommitCommandData& data) override {
    Log("store " + seat.ToString() + data.ToString());
  }
  void OnTurnEnded(Frame&, TurnData turn, TurnEndReason reason) override {
    // The reason is logged as its number, so the expected lines depend on the enum's values:
    // Resolved gives 3.
    Log("ended ticks " + std::to_string(turn.Ticks) + " reason " + std::to_string(static_cast<int32_t>(reason)));
  }

 private:
  void Log(const std::string& line) { calls_.push_back(name_ + ": " + line); }
  std::string name_;
  Calls& calls_;
};

// Implements no signal.
class Bystander final : public System {};

TEST(FrameSignals, ReachEveryEnabledImplementerInSystemOrder) {
  // Declared before the run that takes over the systems, so it is destroyed after them.
  Calls calls;
  std::vector<std::unique_ptr<System>> systems;
  systems.push_back(std::make_unique<Recorder>("first", calls));
  // Sits between two recorders to show that a system without the interface is passed over and does
  // not stop the delivery.
  systems.push_back(std::make_unique<Bystander>());
  systems.push_back(std::make_unique<Recorder>("off", calls));
  systems.push_back(std::make_unique<Recorder>("last", calls));
  testing::TestRun run({}, std::move(systems));
  // TestRun enables every system while it is built, so switching one off has to come afterwards.
  // Index 2 is the recorder named "off", which must leave no line.
  run.frame.SetSystemEnabled(2, false);

  TurnData turn;
  turn.Ticks = 12;
  // The 3 is the sample, which this signal's log line leaves out; only the values -4 and 2 appear
  // there. OnDiceRolled logs the sample instead.
  FrameSignals::OnPlayCommandReceived(run.frame, lockstep::PlayerRef::FromSlot(1), {3, {-4, 2}});
  FrameSignals::OnCommitCommandReceived(run.frame, lockstep::PlayerRef::FromSlot(1), {12, 25});
  FrameSignals::OnDiceRolled(run.frame, {2, 1}, {3, {}});
  FrameSignals::OnCommit(run.frame, {2, 1}, {12, 25});
  FrameSignals::OnTurnEnded(run.frame, turn, TurnEndReason::Resolved);
  // No system here implements this signal, so the call must pass quietly and add nothing to the
  // list.
  FrameSignals::OnPlayerDisconnected(run.frame);

  // Each signal reaches "first" and then "last" before the next signal is sent, so the lines come
  // in pairs.
  const Calls expected = {
      "first: roll slot 1 -4 2 ",
      "last: roll slot 1 -4 2 ",
      "first: commit slot 1 Category: 12 Points: 25",
      "last: commit slot 1 Category: 12 Points: 25",
      "first: dice Entity 2:1 sample 3",
      "last: dice Entity 2:1 sample 3",
      "first: store Entity 2:1 Category: 12 Points: 25",
      "last: store Entity 2:1 Category: 12 Points: 25",
      "first: ended ticks 12 reason 3",
      "last: ended ticks 12 reason 3",
  };
  EXPECT_EQ(calls, expected);
}

}  // namespace
}  // namespace Sim
