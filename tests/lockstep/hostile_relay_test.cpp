// An online runner facing a relay that lies or withholds: it never crashes, never grows
// without bound, and says why it gave up.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/lockstep/in_process_network.h"
#include "platform/lockstep/protocol.h"
#include "platform/lockstep/runner.h"
#include "tests/lockstep/counter_game.h"

namespace {

using namespace lockstep;
using Runner = lockstep::Runner<counter::Game>;

constexpr double kStep = 1.0 / 60.0;

// One online runner whose relay is the test, over a link without delay.
class HandRelay {
 public:
  explicit HandRelay(RunnerOptions options = {}) {
    auto [peer_end, relay_end] = network_.Connect();
    peer_ = std::move(peer_end);
    relay_ = std::move(relay_end);
    options.mode = RunMode::Online;
    options.player_count = 2;
    options.transport = peer_.get();
    RunnerCallbacks callbacks;
    callbacks.failed = [this](const std::string& error) { failures_.push_back(error); };
    runner_ = std::make_unique<Runner>(options, callbacks);
    EXPECT_TRUE(runner_->Start(counter::Settings::Encode(1, 0)));
  }

  void Send(const Message& message) { relay_->Send(EncodeMessage(message)); }
  void Update(double seconds = kStep) { runner_->Update(seconds); }
  void StartNormally() {
    Send(StartMessage{2, 0, 1, 0b11, counter::Settings::Encode(1, 0)});
    Update();
    ASSERT_TRUE(runner_->IsRunning());
  }
  static TickMessage Tick(int32_t tick) {
    TickMessage message;
    message.tick = tick;
    return message;
  }

  Runner& R() { return *runner_; }
  Transport& RelayEnd() { return *relay_; }
  const std::vector<std::string>& Failures() const { return failures_; }

 private:
  InProcessNetwork network_{1, {}};
  std::unique_ptr<Transport> peer_;
  std::unique_ptr<Transport> relay_;
  std::unique_ptr<Runner> runner_;
  std::vector<std::string> failures_;
};

// Counts, slots and ticks from the relay are checked in forms that cannot overflow.
TEST(HostileRelay, AStartNamingSlotsOutsideTheRunFailsTheRun) {
  const struct {
    int32_t player_count, first_slot, local_count;
  } cases[] = {
      {2, INT32_MAX, 1}, {6, INT32_MAX - 2, 3}, {INT32_MAX, 0, 1}, {INT32_MIN, 0, 1}, {0, 0, 0},
      {7, 0, 1},         {2, -1, 1},            {2, 2, 1},         {2, 1, 2},         {2, 0, -1},
      {2, 0, INT32_MAX}, {2, INT32_MIN, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.player_count << " players, slots " << c.first_slot << " +" << c.local_count);
    HandRelay relay;
    relay.Send(StartMessage{c.player_count, c.first_slot, c.local_count, 0xFFFFFFFFu, counter::Settings::Encode(1, 0)});
    relay.Send(HandRelay::Tick(1));
    relay.Update();
    relay.Update();
    EXPECT_EQ(relay.R().State(), RunState::Failed);
    EXPECT_EQ(relay.R().Error(), "the relay's start names slots outside the run");
    EXPECT_EQ(relay.Failures().size(), 1u);
    EXPECT_EQ(relay.R().VerifiedFrame(), nullptr);
  }
}

TEST(HostileRelay, TheEdgesOfAStartThatFitsAreAccepted) {
  const struct {
    int32_t player_count, first_slot, local_count;
  } cases[] = {{6, 5, 1}, {1, 0, 1}, {6, 0, 0}, {3, INT32_MAX, 0}};
  for (const auto& c : cases) {
    HandRelay relay;
    relay.Send(StartMessage{c.player_count, c.first_slot, c.local_count, 0xFFFFFFFFu, counter::Settings::Encode(1, 0)});
    relay.Update();
    EXPECT_TRUE(relay.R().IsRunning()) << c.player_count << " " << c.first_slot << " " << c.local_count;
  }
}

// Ticks long passed are ignored; checksums of any tick or slot compare or wait, bounded.
TEST(HostileRelay, TicksAndChecksumsAtTheEdgesOfInt32CostNothing) {
  HandRelay relay;
  relay.StartNormally();
  for (const int32_t tick : {INT32_MIN, -1, 0}) relay.Send(HandRelay::Tick(tick));
  for (const int32_t tick : {INT32_MIN, -1, 0, 1, INT32_MAX - 1, INT32_MAX}) {
    for (const int32_t slot : {INT32_MIN, -1, 0, 7, INT32_MAX}) relay.Send(ChecksumMessage{slot, tick, 42});
  }
  relay.Send(HandRelay::Tick(1));
  relay.Update();
  EXPECT_TRUE(relay.R().IsRunning());
  EXPECT_EQ(relay.R().VerifiedFrame()->Tick(), 1);
  EXPECT_TRUE(relay.R().Desynced()) << "tick 1's checksum 42 is not ours";
}

// A relay that withholds tick 1 and sends later ticks, or floods the buffer with large
// ticks: the run breaks off with the reason, and nothing piles up.
TEST(HostileRelay, AMissingTickBreaksTheRunOnceTheBufferWindowIsFull) {
  const struct {
    const char* what;
    size_t player_data_bytes;  // per slot of each tick
    int32_t ticks_sent;
    int32_t broke_at;  // the tick whose arrival breaks the run; 0: none
    const char* error;
  } cases[] = {
      {"small ticks beyond the window", 0, 400, 241, "tick 1 never came; the relay has sent tick 241"},
      {"large ticks within the window", kMaxPlayerDataBytes, 100, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HandRelay relay;
    relay.StartNormally();
    for (int32_t tick = 2; tick <= c.ticks_sent; ++tick) {
      TickMessage message = HandRelay::Tick(tick);
      if (c.player_data_bytes > 0) {
        for (auto& slot : message.slots) slot.player_data = WireItem{1, std::vector<uint8_t>(c.player_data_bytes, 7)};
      }
      relay.Send(message);
    }
    relay.Update();
    EXPECT_EQ(relay.R().State(), RunState::Broken);
    ASSERT_EQ(relay.Failures().size(), 1u);
    if (c.broke_at > 0) {
      EXPECT_EQ(relay.R().Error(), c.error);
    } else {
      EXPECT_NE(relay.R().Error().find("bytes of ticks arrived while tick 1 is missing"), std::string::npos)
          << relay.R().Error();
    }
    EXPECT_EQ(relay.R().VerifiedFrame()->Tick(), 0) << "the frames stay readable";
    EXPECT_FALSE(relay.R().SendCommand(0, counter::AddCommand(1)));
  }
}

// A phone that stalled receives a long backlog of ticks in order at once: it verifies them
// as they come and does not mistake them for a gap.
TEST(HostileRelay, ALongBacklogInOrderIsNoGap) {
  HandRelay relay;
  relay.StartNormally();
  for (int32_t tick = 1; tick <= 2000; ++tick) relay.Send(HandRelay::Tick(tick));
  relay.Update();
  EXPECT_TRUE(relay.R().IsRunning()) << relay.R().Error();
  EXPECT_EQ(relay.R().VerifiedFrame()->Tick(), 2000);
}

TEST(HostileRelay, ARelayThatNeverStartsTheRunIsGivenUpAfterTheStartTimeout) {
  RunnerOptions options;
  options.start_timeout_seconds = 5;
  HandRelay relay(options);
  for (int i = 0; i < 4; ++i) relay.Update(1.0);
  EXPECT_EQ(relay.R().State(), RunState::Waiting);
  relay.Update(1.0);
  EXPECT_EQ(relay.R().State(), RunState::Failed);
  EXPECT_EQ(relay.R().Error(), "the relay did not start the run within 5 s");
  EXPECT_EQ(relay.Failures(), std::vector<std::string>{relay.R().Error()});
}

TEST(HostileRelay, ALinkLostDuringTheRunBreaksIt) {
  HandRelay relay;
  relay.StartNormally();
  relay.Send(HandRelay::Tick(1));
  relay.Update();
  relay.RelayEnd().Close();
  relay.Update();
  EXPECT_EQ(relay.R().State(), RunState::Broken);
  EXPECT_EQ(relay.R().Error(), "the link to the relay closed");
  EXPECT_EQ(relay.R().VerifiedFrame()->Tick(), 1);
}

}  // namespace
