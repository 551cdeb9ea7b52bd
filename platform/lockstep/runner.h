#pragma once
// Runs a game: owns its simulation, the verified and the predicted frame, the local
// players' command queues, and hands the events of verified frames to the view.
//
// Local mode: every tick is verified as it is computed; the predicted frame is the
// verified one. Online mode: see online_runner.h for what travels; the verified frame
// advances only over ticks the relay has closed, the predicted frame is recomputed from
// the verified one plus this phone's own commands that the relay has not confirmed yet.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/lockstep/event_dispatcher.h"
#include "platform/lockstep/frame.h"
#include "platform/lockstep/simulation.h"
#include "platform/lockstep/tick_clock.h"
#include "platform/lockstep/transport.h"

namespace lockstep {

enum class RunMode { Local, Online };

enum class RunState {
  Idle,      // before Start
  Waiting,   // online: joined, waiting for the relay's start
  Running,
  Stopped,   // after Shutdown
  Failed,    // Start or the relay's settings block failed; Error() says why
};

struct RunnerOptions {
  RunMode mode = RunMode::Local;
  // Player slots of the run (1..kMaxPlayers). Online, the host's count is the run's.
  int32_t player_count = 1;
  // Players on this phone; local mode gives them slots 0.., online the relay assigns.
  int32_t local_player_count = 1;
  // Online: how many ticks the predicted frame may run ahead of the verified one.
  int32_t prediction_window = 60;
  // Online: every n-th verified tick's checksum goes to the other peers.
  int32_t checksum_interval = 1;
  // At most this many ticks per Update; a longer stall drops simulated time locally.
  int32_t max_ticks_per_update = 30;
  // The assets the run reads; an empty database when null.
  std::shared_ptr<const AssetDatabase> assets;
  // Online: the link to the relay, owned by the caller, alive as long as the runner.
  Transport* transport = nullptr;
};

struct RunnerCallbacks {
  // The first frame exists (local: in Start; online: when the relay's start arrived).
  std::function<void()> started;
  // Online: a peer's checksum of a verified tick differs from ours. Raised once.
  std::function<void(int32_t tick, uint64_t local, uint64_t remote)> desync;
  // A slot whose player was present is absent from this verified tick on.
  std::function<void(PlayerRef player)> player_absent;
};

template <class G>
class Runner {
 public:
  using FrameT = Frame<G>;

  explicit Runner(RunnerOptions options, RunnerCallbacks callbacks = {})
      : options_(std::move(options)), callbacks_(std::move(callbacks)), clock_(options_.max_ticks_per_update) {}
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  // Starts from the settings block's bytes. Local: builds the first frame at once.
  // Online: joins the relay; the run starts when the relay's start arrives. False, with
  // Error() set and state Failed, when the run cannot start.
  bool Start(std::span<const uint8_t> settings) {
    if (state_ != RunState::Idle) return Fail("the runner was started already");
    if (options_.local_player_count < 0 || options_.local_player_count > kMaxPlayers) {
      return Fail("local player count " + std::to_string(options_.local_player_count) + " is outside 0.." +
                  std::to_string(kMaxPlayers));
    }
    queues_.clear();
    queues_.resize(static_cast<size_t>(options_.local_player_count));
    if (options_.mode == RunMode::Online) return Fail("online runs need the online runner");
    if (options_.local_player_count > options_.player_count) return Fail("more local players than player slots");
    for (int32_t i = 0; i < options_.local_player_count; ++i) local_players_.push_back(PlayerRef::FromSlot(i));
    return Begin(settings, options_.player_count, (1u << options_.local_player_count) - 1u);
  }

  // Advances by real time at 60 ticks a second.
  void Update(double real_seconds) {
    if (state_ != RunState::Running) return;
    const int32_t due = clock_.Add(real_seconds);
    for (int32_t i = 0; i < due && state_ == RunState::Running; ++i) StepLocal();
  }

  // Runs ticks at once, without the wall clock (tests, tools, benchmarks). Local mode
  // only; returns the ticks run.
  int32_t FastForward(int32_t ticks) {
    int32_t done = 0;
    while (done < ticks && state_ == RunState::Running && options_.mode == RunMode::Local) {
      StepLocal();
      ++done;
    }
    return done;
  }

  // Queues a command of a local player: one leaves the queue per tick, in order; none is
  // dropped or overwritten. False when the index is not a local player's, the command
  // type is not registered or the run is over.
  // Before the run has started the command waits as a copy and is checked at the start.
  bool SendCommand(int32_t local_index, const CommandBase& command) {
    LocalQueue* queue = Queue(local_index);
    if (!queue || Finished()) return false;
    if (!simulation_) {
      queue->early_commands.push_back(command.Clone());
      return true;
    }
    auto decoded = RoundTrip(command);
    if (!decoded) return false;
    queue->commands.push_back(std::move(decoded));
    return true;
  }

  // Queues a local player's data block; it arrives in a coming tick (one per tick).
  bool SendPlayerData(int32_t local_index, std::vector<uint8_t> bytes) {
    LocalQueue* queue = Queue(local_index);
    if (!queue || Finished()) return false;
    queue->player_data.push_back(std::make_shared<const std::vector<uint8_t>>(std::move(bytes)));
    return true;
  }

  // Local mode, for tests: the slot's player is absent from the given tick on.
  void SetPlayerAbsent(int32_t slot, int32_t from_tick) {
    if (slot >= 0 && slot < kMaxPlayers) absent_from_[static_cast<size_t>(slot)] = from_tick;
  }

  // Ends the run. The frames stay readable; no more ticks or events.
  void Shutdown() {
    if (state_ == RunState::Running || state_ == RunState::Waiting) state_ = RunState::Stopped;
  }

  RunState State() const { return state_; }
  bool IsRunning() const { return state_ == RunState::Running; }
  const std::string& Error() const { return error_; }
  RunMode Mode() const { return options_.mode; }
  // Null before the run has started.
  const FrameT* VerifiedFrame() const { return verified_ ? &*verified_ : nullptr; }
  const FrameT* PredictedFrame() const { return predicted_ ? &*predicted_ : VerifiedFrame(); }
  const Simulation<G>* GetSimulation() const { return simulation_.get(); }
  // The local players' slots, by local index.
  std::span<const PlayerRef> LocalPlayers() const { return local_players_; }
  // Commands of the local player still waiting to enter a tick.
  size_t QueuedCommands(int32_t local_index) const {
    const LocalQueue* queue = Queue(local_index);
    return queue ? queue->commands.size() : 0;
  }
  EventDispatcher<G>& Events() { return events_; }
  RunnerCallbacks& Callbacks() { return callbacks_; }

 private:
  struct LocalQueue {
    std::vector<std::unique_ptr<CommandBase>> early_commands;
    std::deque<std::shared_ptr<const DecodedCommand>> commands;
    std::deque<std::shared_ptr<const std::vector<uint8_t>>> player_data;
  };

  bool Fail(std::string error) {
    error_ = std::move(error);
    state_ = RunState::Failed;
    core::log::Error(kLogChannel, "run failed: " + error_);
    return false;
  }
  bool Finished() const { return state_ == RunState::Stopped || state_ == RunState::Failed; }
  LocalQueue* Queue(int32_t local_index) { return QueueIn(*this, local_index); }
  const LocalQueue* Queue(int32_t local_index) const { return QueueIn(*this, local_index); }
  template <class Self>
  static auto QueueIn(Self& self, int32_t local_index) -> decltype(&self.queues_[0]) {
    const bool valid = local_index >= 0 && static_cast<size_t>(local_index) < self.queues_.size();
    return valid ? &self.queues_[static_cast<size_t>(local_index)] : nullptr;
  }

  // The command as every peer will read it from the wire, so local and online runs see
  // the same values.
  std::shared_ptr<const DecodedCommand> RoundTrip(const CommandBase& command) const {
    auto encoded = simulation_->Commands().Encode(command);
    if (!encoded) {
      core::log::Warning(kLogChannel, "a command of an unregistered type, or too large, was not sent");
      return nullptr;
    }
    auto decoded = simulation_->Commands().Decode(*encoded);
    if (!decoded) core::log::Warning(kLogChannel, "a command did not read back from its own encoding and was not sent");
    return decoded;
  }

  bool Begin(std::span<const uint8_t> settings, int32_t player_count, uint32_t present_slots) {
    std::string error;
    simulation_ = Simulation<G>::Create(settings, options_.assets, player_count, error);
    if (!simulation_) return Fail(error);
    for (LocalQueue& queue : queues_) {
      for (const auto& command : queue.early_commands) {
        if (auto decoded = RoundTrip(*command)) queue.commands.push_back(std::move(decoded));
      }
      queue.early_commands.clear();
    }
    verified_.emplace(simulation_->CreateInitialFrame(present_slots));
    state_ = RunState::Running;
    if (callbacks_.started) callbacks_.started();
    DeliverEvents(*verified_);
    return true;
  }

  void StepLocal() {
    const int32_t tick = verified_->Tick() + 1;
    TickInput input;
    for (int32_t slot = 0; slot < kMaxPlayers; ++slot) {
      input.slots[static_cast<size_t>(slot)].absent = !LocalSlotPresent(slot, tick);
    }
    for (size_t i = 0; i < queues_.size(); ++i) {
      SlotInput& in = input.slots[i];
      if (in.absent) continue;
      LocalQueue& queue = queues_[i];
      if (!queue.commands.empty()) {
        in.command = std::move(queue.commands.front());
        queue.commands.pop_front();
      }
      if (!queue.player_data.empty()) {
        in.player_data = std::move(queue.player_data.front());
        queue.player_data.pop_front();
      }
    }
    AdvanceVerified(input);
  }

  bool LocalSlotPresent(int32_t slot, int32_t tick) const {
    return static_cast<size_t>(slot) < queues_.size() && tick < absent_from_[static_cast<size_t>(slot)];
  }

  void AdvanceVerified(const TickInput& input) {
    std::array<bool, kMaxPlayers> was_present{};
    for (int32_t slot = 0; slot < kMaxPlayers; ++slot) was_present[static_cast<size_t>(slot)] = verified_->IsPlayerPresent(slot);
    simulation_->Step(*verified_, input, true);
    for (int32_t slot = 0; slot < kMaxPlayers; ++slot) {
      if (was_present[static_cast<size_t>(slot)] && !verified_->IsPlayerPresent(slot) && callbacks_.player_absent) {
        callbacks_.player_absent(PlayerRef::FromSlot(slot));
      }
    }
    DeliverEvents(*verified_);
  }

  // Copies first: a handler may shut the run down or read the frame.
  void DeliverEvents(const FrameT& frame) {
    if (frame.Events().empty()) return;
    const std::vector<typename G::Event> events(frame.Events().begin(), frame.Events().end());
    for (const auto& event : events) {
      if (state_ != RunState::Running) return;
      events_.Dispatch(event);
    }
  }

  RunnerOptions options_;
  RunnerCallbacks callbacks_;
  TickClock clock_;
  RunState state_ = RunState::Idle;
  std::string error_;
  std::unique_ptr<Simulation<G>> simulation_;
  std::optional<FrameT> verified_;
  std::optional<FrameT> predicted_;
  std::deque<LocalQueue> queues_;  // a deque: its elements never move
  std::vector<PlayerRef> local_players_;
  std::array<int32_t, kMaxPlayers> absent_from_{INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX};
  EventDispatcher<G> events_;
};

}  // namespace lockstep
