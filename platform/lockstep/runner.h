#pragma once
// Runs a game: owns its simulation, the verified and the predicted frame, the local
// players' command queues, and hands the events of verified frames to the view.
//
// Local mode: every tick is verified as it is computed; the predicted frame is the
// verified one. Online mode (relay.h, protocol.h): the runner joins the relay and starts
// from the relay's start with the host's settings; each tick of its own clock it sends one
// queued command per local player, meant for that tick; the verified frame advances only
// over ticks the relay has closed, in order, with the inputs the relay broadcast; the
// predicted frame is recomputed from the verified one plus this phone's own commands the
// relay has not confirmed yet, at most prediction_window ticks ahead. Checksums of
// verified ticks go to the other peers, and theirs are compared with ours.
#include <cstdint>
#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/lockstep/checksum.h"
#include "platform/lockstep/checksum_ledger.h"
#include "platform/lockstep/event_dispatcher.h"
#include "platform/lockstep/frame.h"
#include "platform/lockstep/protocol.h"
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
  Failed,    // the run could not start (bad options or settings, no start from the relay
             // in time, the link closed first); Error() says why
  Broken,    // online: the run broke off (a tick the relay never sent, more buffered than
             // allowed, the link to the relay lost); Error() says why, frames stay readable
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
  // Online: real seconds to wait for the relay's start before giving up.
  double start_timeout_seconds = 30.0;
  // Online: closed ticks kept ahead of a tick still missing; one beyond that means the
  // relay will not send the missing tick, and the run breaks off.
  int32_t buffer_window_ticks = 240;
  // Online: bytes of closed ticks kept ahead of a tick still missing.
  size_t max_buffered_bytes = size_t{4} << 20;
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
  // The run failed to start or broke off (State() says which); Error() holds the reason.
  std::function<void(const std::string& error)> failed;
  // A tick became verified; VerifiedFrame() is its frame until the next one.
  std::function<void(int32_t tick)> verified;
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
    if (state_ != RunState::Idle) {
      core::log::Warning(kLogChannel, "the runner was started already");
      return false;
    }
    if (options_.local_player_count < 0 || options_.local_player_count > kMaxPlayers) {
      return Fail("local player count " + std::to_string(options_.local_player_count) + " is outside 0.." +
                  std::to_string(kMaxPlayers));
    }
    queues_.clear();
    queues_.resize(static_cast<size_t>(options_.local_player_count));
    if (options_.mode == RunMode::Online) return Join(settings);
    if (options_.local_player_count > options_.player_count) return Fail("more local players than player slots");
    for (int32_t i = 0; i < options_.local_player_count; ++i) local_players_.push_back(PlayerRef::FromSlot(i));
    return Begin(settings, options_.player_count, (1u << options_.local_player_count) - 1u);
  }

  // Advances by real time at 60 ticks a second.
  void Update(double real_seconds) {
    if (options_.mode == RunMode::Online) {
      UpdateOnline(real_seconds);
      return;
    }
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
    if (!queue || Finished() || bytes.size() > kMaxPlayerDataBytes) return false;
    queue->player_data.push_back(std::make_shared<const std::vector<uint8_t>>(std::move(bytes)));
    if (options_.mode == RunMode::Online && state_ == RunState::Running) SendQueuedPlayerData();
    return true;
  }

  // Local mode, for tests: the slot's player is absent from the given tick on (online,
  // the relay decides: Relay::SetPlayerAbsent).
  void SetPlayerAbsent(int32_t slot, int32_t from_tick) {
    if (slot >= 0 && slot < kMaxPlayers) absent_from_[static_cast<size_t>(slot)] = from_tick;
  }

  // Ends the run. The frames stay readable; no more ticks or events.
  void Shutdown() {
    if (state_ != RunState::Running && state_ != RunState::Waiting) return;
    state_ = RunState::Stopped;
    closed_.clear();
    buffered_bytes_ = 0;
    if (options_.mode == RunMode::Online && options_.transport) options_.transport->Close();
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
  // Online: whether a checksum mismatch has been seen.
  bool Desynced() const { return desynced_; }

 private:
  struct LocalQueue {
    std::vector<std::unique_ptr<CommandBase>> early_commands;
    std::deque<std::shared_ptr<const DecodedCommand>> commands;
    std::deque<std::shared_ptr<const std::vector<uint8_t>>> player_data;
    // Online: sent, not yet seen in a closed tick, in sending order.
    struct Pending {
      uint32_t sequence = 0;
      int32_t tick = 0;
      std::shared_ptr<const DecodedCommand> command;
      // The clock correction made before it was sent: lateness up to what was corrected
      // since is no news.
      int64_t correction_at_send = 0;
    };
    std::deque<Pending> pending;
    uint32_t next_command_sequence = 1;
    uint32_t next_data_sequence = 1;
  };

  bool Fail(std::string error) { return End(RunState::Failed, "run failed: ", std::move(error)); }
  bool Break(std::string error) { return End(RunState::Broken, "run broke off: ", std::move(error)); }
  bool End(RunState state, std::string_view what, std::string error) {
    error_ = std::move(error);
    state_ = state;
    closed_.clear();
    buffered_bytes_ = 0;
    core::log::Error(kLogChannel, std::string(what) + error_);
    if (callbacks_.failed) callbacks_.failed(error_);
    return false;
  }
  bool Finished() const {
    return state_ == RunState::Stopped || state_ == RunState::Failed || state_ == RunState::Broken;
  }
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
    if (callbacks_.verified) callbacks_.verified(verified_->Tick());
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

  // ---- Online mode

  bool Join(std::span<const uint8_t> settings) {
    if (!options_.transport) return Fail("an online run needs a transport");
    if (settings.size() > kMaxSettingsBytes) return Fail("the settings block is too large");
    JoinMessage join{options_.player_count, options_.local_player_count, {settings.begin(), settings.end()}};
    options_.transport->Send(EncodeMessage(join));
    state_ = RunState::Waiting;
    return true;
  }

  void UpdateOnline(double real_seconds) {
    if (state_ != RunState::Running && state_ != RunState::Waiting) return;
    Receive();
    if (state_ == RunState::Waiting) {
      if (!options_.transport->IsOpen()) {
        Fail("the link to the relay closed before the run started");
        return;
      }
      if (std::isfinite(real_seconds) && real_seconds > 0) waiting_seconds_ += real_seconds;
      if (waiting_seconds_ >= options_.start_timeout_seconds) {
        Fail("the relay did not start the run within " + std::to_string(static_cast<int64_t>(options_.start_timeout_seconds)) + " s");
      }
      return;
    }
    if (state_ != RunState::Running) return;
    if (!options_.transport->IsOpen()) {
      Break("the link to the relay closed");
      return;
    }
    local_tick_ += clock_.Add(real_seconds);
    SendDueCommands();
    Predict();
  }

  void Receive() {
    while (state_ == RunState::Running || state_ == RunState::Waiting) {
      auto bytes = options_.transport->Receive();
      if (!bytes) return;
      auto message = DecodeMessage(*bytes);
      if (!message) {
        core::log::Warning(kLogChannel, "a malformed message from the relay was ignored");
        continue;
      }
      if (auto* start = std::get_if<StartMessage>(&*message)) {
        OnStart(*start);
        if (state_ == RunState::Running) AdvanceVerifiedOnline();
      } else if (auto* tick = std::get_if<TickMessage>(&*message)) {
        // Verified as they come, so a long stall's backlog never piles up in the buffer.
        OnTick(std::move(*tick), bytes->size());
        if (state_ == RunState::Running) AdvanceVerifiedOnline();
      } else if (auto* checksum = std::get_if<ChecksumMessage>(&*message)) {
        Report(ledger_.AddRemote(checksum->slot, checksum->tick, checksum->checksum));
      }
    }
  }

  void OnStart(const StartMessage& start) {
    if (state_ != RunState::Waiting) return;
    // Each bound in a form that cannot overflow, whatever the relay sent.
    const bool count_fits = start.player_count >= 1 && start.player_count <= kMaxPlayers;
    const bool slots_fit = count_fits && start.local_player_count >= 0 &&
                           start.local_player_count <= options_.local_player_count &&
                           start.local_player_count <= start.player_count &&
                           (start.local_player_count == 0 ||
                            (start.first_slot >= 0 && start.first_slot <= start.player_count - start.local_player_count));
    if (!slots_fit) {
      Fail("the relay's start names slots outside the run");
      return;
    }
    queues_.resize(static_cast<size_t>(start.local_player_count));
    for (int32_t i = 0; i < start.local_player_count; ++i) local_players_.push_back(PlayerRef::FromSlot(start.first_slot + i));
    if (!Begin(start.settings, start.player_count, start.present_slots & ((1u << start.player_count) - 1u))) return;
    SendQueuedPlayerData();
  }

  void OnTick(TickMessage tick, size_t wire_bytes) {
    const int32_t verified = verified_ ? verified_->Tick() : 0;
    if (tick.tick <= verified) return;  // a repeat of a tick long passed
    if (tick.tick - verified > std::max(options_.buffer_window_ticks, 1)) {
      Break("tick " + std::to_string(verified + 1) + " never came; the relay has sent tick " + std::to_string(tick.tick));
      return;
    }
    auto [it, added] = closed_.try_emplace(tick.tick);
    if (!added) buffered_bytes_ -= std::min(buffered_bytes_, it->second.wire_bytes);
    it->second = BufferedTick{std::move(tick), wire_bytes};
    buffered_bytes_ += wire_bytes;
    if (buffered_bytes_ > options_.max_buffered_bytes) {
      Break("more than " + std::to_string(options_.max_buffered_bytes) + " bytes of ticks arrived while tick " +
            std::to_string(verified + 1) + " is missing");
    }
  }

  void AdvanceVerifiedOnline() {
    for (auto it = closed_.find(verified_->Tick() + 1); it != closed_.end(); it = closed_.find(verified_->Tick() + 1)) {
      const TickMessage tick = std::move(it->second.message);
      buffered_bytes_ -= std::min(buffered_bytes_, it->second.wire_bytes);
      closed_.erase(it);
      ConfirmOwnCommands(tick);
      AdvanceVerified(DecodeTick(tick));
      if (state_ != RunState::Running) return;
      prediction_stale_ = true;
      if (options_.checksum_interval > 0 && verified_->Tick() % options_.checksum_interval == 0) {
        const uint64_t checksum = Checksum(*verified_);
        options_.transport->Send(EncodeMessage(ChecksumMessage{-1, verified_->Tick(), checksum}));
        Report(ledger_.AddLocal(verified_->Tick(), checksum));
      }
    }
  }

  TickInput DecodeTick(const TickMessage& tick) const {
    TickInput input;
    for (int32_t slot = 0; slot < kMaxPlayers; ++slot) {
      const WireSlot& wire = tick.slots[static_cast<size_t>(slot)];
      SlotInput& in = input.slots[static_cast<size_t>(slot)];
      in.absent = wire.absent;
      if (wire.command) {
        in.command = simulation_->Commands().Decode(wire.command->bytes);
        if (!in.command) {
          core::log::Warning(kLogChannel, "the command of slot " + std::to_string(slot) + " in tick " +
                                              std::to_string(tick.tick) + " could not be read and was dropped");
        }
      }
      if (wire.player_data) in.player_data = std::make_shared<const std::vector<uint8_t>>(wire.player_data->bytes);
    }
    return input;
  }

  // The relay keeps each slot's commands in order, so a confirmed sequence number
  // confirms every earlier one too. A command the relay had to move to a later tick
  // arrived late: this phone's clock runs behind the relay's by that much, so it skips
  // ahead, and its next commands arrive in time. Commands in flight together were late
  // for the same reason: what the clock was moved since one was sent is not counted again.
  void ConfirmOwnCommands(const TickMessage& tick) {
    for (size_t i = 0; i < queues_.size(); ++i) {
      const auto& command = tick.slots[static_cast<size_t>(local_players_[i].Slot())].command;
      if (!command) continue;
      auto& pending = queues_[i].pending;
      while (!pending.empty() && pending.front().sequence <= command->sequence) {
        const auto& front = pending.front();
        if (front.sequence == command->sequence && tick.tick > front.tick) {
          const int64_t late = int64_t{tick.tick} - front.tick;
          const int64_t uncorrected = late - (clock_correction_ - front.correction_at_send);
          if (uncorrected > 0) {
            local_tick_ += static_cast<int32_t>(uncorrected);
            sent_tick_ += static_cast<int32_t>(uncorrected);
            clock_correction_ += uncorrected;
          }
        }
        pending.pop_front();
      }
    }
  }

  void SendDueCommands() {
    const int32_t verified = verified_->Tick();
    // The relay has closed the verified tick, so the clock is at least one past it: held
    // at the verified tick after a stall, it would follow it and never send again.
    local_tick_ = std::clamp(local_tick_, verified + 1, verified + std::max(options_.prediction_window, 1));
    // Ticks the relay has closed already are gone for sending.
    sent_tick_ = std::max(sent_tick_, verified);
    if (!options_.transport->IsOpen()) return;
    for (; sent_tick_ < local_tick_; ++sent_tick_) {
      const int32_t tick = sent_tick_ + 1;
      for (size_t i = 0; i < queues_.size(); ++i) {
        LocalQueue& queue = queues_[i];
        if (queue.commands.empty() || !verified_->IsPlayerPresent(local_players_[i])) continue;
        const uint32_t sequence = queue.next_command_sequence++;
        auto command = std::move(queue.commands.front());
        queue.commands.pop_front();
        options_.transport->Send(EncodeMessage(
            InputMessage{InputKind::Command, static_cast<int32_t>(i), sequence, tick, command->bytes}));
        queue.pending.push_back({sequence, tick, std::move(command), clock_correction_});
        prediction_stale_ = true;
      }
    }
  }

  void SendQueuedPlayerData() {
    if (!options_.transport->IsOpen()) return;
    for (size_t i = 0; i < queues_.size(); ++i) {
      LocalQueue& queue = queues_[i];
      while (!queue.player_data.empty()) {
        options_.transport->Send(EncodeMessage(InputMessage{InputKind::PlayerData, static_cast<int32_t>(i),
                                                            queue.next_data_sequence++, local_tick_ + 1,
                                                            *queue.player_data.front()}));
        queue.player_data.pop_front();
      }
    }
  }

  // Recomputes the predicted frame from the verified one when either changed, else only
  // steps it on to the local tick.
  void Predict() {
    if (prediction_stale_ || !predicted_ || predicted_->Tick() > local_tick_) {
      predicted_.emplace(*verified_);
      PlanOwnCommands();
      prediction_stale_ = false;
    }
    while (predicted_->Tick() < local_tick_) {
      const int32_t tick = predicted_->Tick() + 1;
      TickInput input;
      for (int32_t slot = 0; slot < kMaxPlayers; ++slot) {
        input.slots[static_cast<size_t>(slot)].absent = !verified_->IsPlayerPresent(slot);
      }
      for (const PlannedCommand& planned : plan_) {
        if (planned.tick == tick) input.slots[static_cast<size_t>(planned.slot)].command = planned.command;
      }
      simulation_->Step(*predicted_, input, false);
    }
  }

  // Where the relay will put this phone's unconfirmed commands, by its own rule: the tick
  // meant, but not before an open tick nor beside an earlier command of the slot.
  void PlanOwnCommands() {
    plan_.clear();
    for (size_t i = 0; i < queues_.size(); ++i) {
      int32_t last = verified_->Tick();
      for (const auto& pending : queues_[i].pending) {
        last = std::max(pending.tick, last + 1);
        plan_.push_back({last, local_players_[i].Slot(), pending.command});
      }
    }
  }

  void Report(const std::optional<Desync>& desync) {
    if (!desync || desynced_) return;
    desynced_ = true;
    core::log::Error(kLogChannel, "checksums differ at tick " + std::to_string(desync->tick) + " (slot " +
                                      std::to_string(desync->slot) + ")");
    if (callbacks_.desync) callbacks_.desync(desync->tick, desync->local, desync->remote);
  }

  struct PlannedCommand {
    int32_t tick = 0;
    int32_t slot = 0;
    std::shared_ptr<const DecodedCommand> command;
  };

  struct BufferedTick {
    TickMessage message;
    size_t wire_bytes = 0;
  };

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
  // Online
  int32_t local_tick_ = 0;  // the tick this phone's clock has reached
  int32_t sent_tick_ = 0;   // commands are sent up to this tick
  bool prediction_stale_ = true;
  bool desynced_ = false;
  double waiting_seconds_ = 0;     // waiting for the relay's start
  int64_t clock_correction_ = 0;   // ticks the clock has skipped ahead for late commands
  std::map<int32_t, BufferedTick> closed_;  // closed ticks that arrived ahead of the next one
  size_t buffered_bytes_ = 0;
  std::vector<PlannedCommand> plan_;
  ChecksumLedger ledger_;
};

}  // namespace lockstep
