#pragma once
// One local match, stepped tick by tick by the test: it sends the commands and player
// blocks, and every event of every verified tick is kept with its tick.
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "platform/lockstep/runner.h"
#include "sim/commands.h"
#include "sim/events.h"
#include "sim/game.h"
#include "sim/headless/match_spec.h"
#include "sim/headless/scripted_phone.h"
#include "sim/runtime_player.h"
#include "sim/scoring.h"
#include "sim/score_card.h"

namespace match_test {

using Sim::Headless::MatchSpec;
using Sim::Headless::SeatKind;
using Runner = lockstep::Runner<Sim::Game>;

struct TickEvent {
  int32_t tick = 0;
  Sim::Event event;
  int32_t Id() const { return Sim::EventId(event); }
};

class MatchRig {
 public:
  // The seats' humans become the runner's local players, in order; extraLocal adds local
  // players without a seat. edit changes the settings block before the start.
  explicit MatchRig(MatchSpec spec, std::function<void(Sim::RuntimeConfig&)> edit = {}, int32_t extraLocal = 0,
                    std::optional<lockstep::AssetDatabase> assets = std::nullopt)
      : spec_(std::move(spec)), runner_(Options(spec_, extraLocal, std::move(assets))) {
    Sim::RuntimeConfig config = Sim::Headless::BuildConfig(spec_);
    if (edit) edit(config);
    config_ = config;
    SubscribeAll(std::make_index_sequence<std::variant_size_v<Sim::Event>>{});
    started_ = runner_.Start(*Sim::RuntimeConfig::ToByteArray(config));
  }
  ~MatchRig() { runner_.Events().Unsubscribe(this); }
  MatchRig(const MatchRig&) = delete;
  MatchRig& operator=(const MatchRig&) = delete;

  bool Started() const { return started_; }
  Runner& GetRunner() { return runner_; }
  const Sim::Frame& F() const { return *runner_.VerifiedFrame(); }
  const Sim::Globals& G() const { return F().Global(); }
  const Sim::TurnData& Turn() const { return G().CurrentTurn; }
  int32_t Tick() const { return F().Tick(); }
  const Sim::RuntimeConfig& Config() const { return config_; }
  const std::vector<TickEvent>& Events() const { return events_; }

  void SendBlock(int32_t local, const Sim::RuntimePlayer& block) {
    runner_.SendPlayerData(local, *Sim::RuntimePlayer::ToByteArray(block));
  }
  // The blocks the phone sends for its human seats.
  void SendHumanBlocks() {
    for (int32_t n = 0; n < Sim::Headless::HumanSeats(spec_); ++n) SendBlock(n, Sim::Headless::BuildPlayer(spec_, n));
  }
  void Send(int32_t local, const lockstep::CommandBase& command) { runner_.SendCommand(local, command); }
  void SendRoll(int32_t local, Sim::DiceList dice, int32_t sample = 1) {
    Sim::PlayCommand roll;
    roll.Data.sample = sample;
    roll.Data.dice = dice;
    Send(local, roll);
  }
  // A roll that draws every die.
  void SendFreshRoll(int32_t local) { SendRoll(local, Sim::DiceList{1, 1, 1, 1, 1, 1}); }
  void SendCommit(int32_t local, Sim::CategoryType row, int32_t points) {
    Sim::CommitCommand commit;
    commit.Data = Sim::CommitCommandData{static_cast<int32_t>(row), points};
    Send(local, commit);
  }
  // What the current roll scores in the row.
  int32_t PointsFor(Sim::CategoryType type) const {
    const Sim::Category row = Sim::ScoreCard::GetCategory(*G().ScoreCard.Rows(F()), type);
    return Sim::GetPointsForCategory(row, Turn().Roll, Sim::ScoreCard::Options(F()));
  }
  // The status report of the local player's seat.
  void Report(int32_t local) {
    const lockstep::PlayerRef player = runner_.LocalPlayers()[static_cast<size_t>(local)];
    F().ForEach<Sim::Actor>([&](lockstep::EntityRef entity, const Sim::Actor& actor) {
      if (actor.Player != player) return;
      Sim::StatusCommand report;
      report.Data = Sim::StatusCommandData{entity, false};
      Send(local, report);
    });
  }

  void Step(int32_t ticks = 1) {
    for (int32_t i = 0; i < ticks; ++i) runner_.FastForward(1);
  }
  // Steps until the condition holds after a tick; false when it did not within the limit.
  bool StepUntil(const std::function<bool()>& done, int32_t limit = 20000) {
    for (int32_t i = 0; i < limit; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }
  // Every human reports set-up, and the first play turn is active.
  bool StartPlay() {
    SendHumanBlocks();
    if (!StepUntil([&] { return static_cast<bool>(G().FilledRoom); })) return false;
    for (int32_t n = 0; n < Sim::Headless::HumanSeats(spec_); ++n) Report(n);
    return StepUntil([&] { return Turn().Type == Sim::TurnType::Play && Turn().Status == Sim::TurnStatus::Active; });
  }

  lockstep::EntityRef SeatOfActor(int32_t id) const {
    lockstep::EntityRef found;
    F().ForEach<Sim::Actor>([&](lockstep::EntityRef e, const Sim::Actor& a) {
      if (a.id == id && found.IsNone()) found = e;
    });
    return found;
  }
  const Sim::Actor& ActorOf(int32_t id) const { return *F().Get<Sim::Actor>(SeatOfActor(id)); }
  int32_t SeatCount() const {
    int32_t n = 0;
    F().ForEach<Sim::Actor>([&](lockstep::EntityRef, const Sim::Actor&) { ++n; });
    return n;
  }

  // The events of the ticks from..to (inclusive).
  std::vector<TickEvent> EventsIn(int32_t from, int32_t to) const {
    std::vector<TickEvent> out;
    for (const TickEvent& e : events_) {
      if (e.tick >= from && e.tick <= to) out.push_back(e);
    }
    return out;
  }
  template <class E>
  std::vector<std::pair<int32_t, E>> EventsOf() const {
    std::vector<std::pair<int32_t, E>> out;
    for (const TickEvent& e : events_) {
      if (const E* found = std::get_if<E>(&e.event)) out.emplace_back(e.tick, *found);
    }
    return out;
  }

 private:
  static lockstep::RunnerOptions Options(const MatchSpec& spec, int32_t extraLocal,
                                         std::optional<lockstep::AssetDatabase> assets) {
    lockstep::RunnerOptions options;
    options.local_player_count = Sim::Headless::HumanSeats(spec) + extraLocal;
    options.player_count = std::max({1, Sim::Headless::OccupiedSeats(spec), options.local_player_count});
    options.assets = std::make_shared<const lockstep::AssetDatabase>(
        assets ? std::move(*assets) : Sim::Headless::BuildAssets(spec.online));
    return options;
  }
  template <size_t... I>
  void SubscribeAll(std::index_sequence<I...>) {
    (runner_.Events().Subscribe<std::variant_alternative_t<I, Sim::Event>>(
         this,
         [this](const std::variant_alternative_t<I, Sim::Event>& e) {
           events_.push_back({runner_.VerifiedFrame()->Tick(), Sim::Event(e)});
         }),
     ...);
  }

  MatchSpec spec_;
  Runner runner_;
  Sim::RuntimeConfig config_;
  bool started_ = false;
  std::vector<TickEvent> events_;
};

// One human on its own: the simplest match to step by hand.
inline MatchSpec Solo(std::vector<SeatKind> seats = {SeatKind::Human}) {
  MatchSpec spec;
  spec.seed = 11;
  spec.seats = std::move(seats);
  return spec;
}

}  // namespace match_test
