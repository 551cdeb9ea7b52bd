#pragma once
// How many frames a phone's command takes from sending until its verified frame holds it,
// on a two-peer match of the counter game over links of a given delay each way. Measured
// once with the clock settled, then again after a hiccup: the phone's loop stalls for a
// second (its clock drops what it cannot catch up), so a burst of commands sent right
// after all reach the relay late. A clock that corrects each lateness once comes back to
// the same latency. Shared by the tests and the benchmarks.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/lockstep/in_process_network.h"
#include "platform/lockstep/relay.h"
#include "platform/lockstep/runner.h"
#include "tests/lockstep/counter_game.h"

namespace latency {

struct Latency {
  int32_t before = -1;  // frames, -1 when the command never verified
  int32_t after = -1;
};

class ProbeMatch {
 public:
  explicit ProbeMatch(int64_t delay_micros)
      : network_(1, {delay_micros, 0, false}), relay_(lockstep::RelayOptions{2, 3}) {
    for (int i = 0; i < 2; ++i) {
      auto [peer_end, relay_end] = network_.Connect();
      relay_.AddPeer(*relay_end);
      lockstep::RunnerOptions options;
      options.mode = lockstep::RunMode::Online;
      options.player_count = 2;
      options.transport = peer_end.get();
      links_.push_back(std::move(peer_end));
      links_.push_back(std::move(relay_end));
      runners_.push_back(std::make_unique<lockstep::Runner<counter::Game>>(options));
      runners_.back()->Start(counter::Settings::Encode(5, 0));
    }
    for (int i = 0; i < 600 && !(runners_[0]->IsRunning() && runners_[1]->IsRunning()); ++i) Step();
    for (auto& runner : runners_) runner->SendPlayerData(0, counter::PlayerBlock::Encode(0));
  }

  void Step(bool sender_runs = true) {
    network_.Advance(kFrame);
    relay_.Update(kFrame);
    if (sender_runs) runners_[0]->Update(kFrame);
    runners_[1]->Update(kFrame);
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) Step();
  }
  // Frames until one command of the sender is in its verified frame.
  int32_t Probe() {
    const int32_t total = Sender().VerifiedFrame()->Global().total;
    Sender().SendCommand(0, counter::AddCommand(1));
    for (int32_t frames = 1; frames <= 600; ++frames) {
      Step();
      if (Sender().VerifiedFrame()->Global().total != total) return frames;
    }
    return -1;
  }
  // The sender's loop stands still for the frames; the others go on.
  void Stall(int frames) {
    for (int i = 0; i < frames; ++i) Step(false);
  }
  void Burst(int32_t commands) {
    for (int32_t i = 0; i < commands; ++i) {
      Sender().SendCommand(0, counter::AddCommand(1));
      Step();
    }
  }
  lockstep::Runner<counter::Game>& Sender() { return *runners_[0]; }

 private:
  static constexpr double kFrame = 1.0 / 60.0;

  lockstep::InProcessNetwork network_;
  lockstep::Relay relay_;
  std::vector<std::unique_ptr<lockstep::Transport>> links_;
  std::vector<std::unique_ptr<lockstep::Runner<counter::Game>>> runners_;
};

// The latency with the clock settled, and after a one-second stall and a burst of late
// commands, on links of delay_micros each way.
inline Latency MeasureAroundLateBurst(int32_t burst, int64_t delay_micros = 100'000) {
  ProbeMatch match(delay_micros);
  match.Burst(1);  // a run's first command is late: the clock settles on it
  match.Steps(240);
  Latency latency;
  latency.before = match.Probe();
  match.Steps(120);
  match.Stall(60);
  match.Burst(burst);
  match.Steps(240);
  latency.after = match.Probe();
  return latency;
}

}  // namespace latency
