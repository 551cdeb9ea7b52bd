#include "sim/headless/scripted_phone.h"

#include <vector>

#include "sim/client/client_scoring.h"
#include "sim/client/eva.h"
#include "sim/commands.h"
#include "sim/events.h"

namespace Sim::Headless {
namespace {

constexpr int32_t kMaxSample = 10;
constexpr int32_t kRolls = 3;

// The client's card as the play screen keeps it in step with the simulation.
std::vector<::Category> ClientRows(const Frame& frame) {
  std::vector<::Category> rows;
  if (const std::vector<Category>* simRows = frame.Global().ScoreCard.Rows(frame)) {
    for (const Category& row : *simRows) {
      ::Category& copy = rows.emplace_back(row.Section, row.Type, row.PossibleScore);
      copy.currentScore = row.CurrentScore;
    }
  }
  return rows;
}

int32_t ActorIdOf(const Frame& frame, lockstep::PlayerRef player) {
  int32_t id = -1;
  frame.ForEach<Actor>([&](lockstep::EntityRef, const Actor& actor) {
    if (id < 0 && actor.Player == player && !actor.IsBot) id = actor.id;
  });
  return id;
}

}  // namespace

ScriptedPhone::ScriptedPhone(lockstep::Runner<Game>& runner, const RuleOptions& options, uint64_t seed,
                             int32_t presentTicks)
    : runner_(runner), options_(options), random_(core::Random::FromSeed(seed)), presentTicks_(presentTicks) {
  auto& events = runner_.Events();
  events.Subscribe<EventSetupComplete>(this, [this](const EventSetupComplete&) { setupReport_ = true; });
  const auto present = [this] {
    working_ = true;
    presentLeft_ = presentTicks_;
  };
  events.Subscribe<EventPlayCommandReceived>(this, [present](const EventPlayCommandReceived&) { present(); });
  events.Subscribe<EventCommitCommandReceived>(this, [present](const EventCommitCommandReceived&) { present(); });
  events.Subscribe<EventOnWorkingDone>(this, [this](const EventOnWorkingDone&) {
    pending_ = false;
    working_ = false;
  });
}

ScriptedPhone::~ScriptedPhone() { runner_.Events().Unsubscribe(this); }

void ScriptedPhone::Poll() {
  const Frame* frame = runner_.VerifiedFrame();
  if (!frame || !runner_.IsRunning()) return;
  if (setupReport_) {
    setupReport_ = false;
    SendWorkingDone(*frame);
    return;
  }
  const Globals& g = frame->Global();
  if (g.GameOver) return;
  const TurnData& turn = g.CurrentTurn;
  if (working_) {
    if (turn.Status != TurnStatus::Rolling && turn.Status != TurnStatus::Resolving) return;
    if (presentLeft_ > 0) {
      --presentLeft_;
      return;
    }
    SendWorkingDone(*frame);
    return;
  }
  if (pending_ || turn.Type != TurnType::Play || turn.Status != TurnStatus::Active || turn.Working) return;
  const int32_t local = LocalIndexOf(turn.Player);
  if (local < 0 || ActorIdOf(*frame, turn.Player) < 0) return;
  if (turn.RollCount < kRolls) {
    Roll(*frame, local);
  } else {
    Commit(*frame, local);
  }
}

void ScriptedPhone::SendWorkingDone(const Frame& frame) {
  working_ = false;
  frame.ForEach<Actor>([&](lockstep::EntityRef entity, const Actor& actor) {
    const int32_t local = LocalIndexOf(actor.Player);
    if (local < 0) return;
    StatusCommand report;
    report.Data = StatusCommandData{entity, false};
    pending_ = true;
    runner_.SendCommand(local, report);
  });
}

void ScriptedPhone::Roll(const Frame& frame, int32_t localIndex) {
  const TurnData& turn = frame.Global().CurrentTurn;
  const int32_t diceCount = Sim::Roll::ClampCount(options_.settings_diceCount);
  std::vector<bool> keep(static_cast<size_t>(diceCount), false);
  if (turn.RollCount > 0) {
    std::vector<::Category> rows = ClientRows(frame);
    const ::Roll roll(turn.Roll, diceCount);
    if (const ::Category* hint =
            ::Eva::Evaluate(rows, turn.RollCount, roll, ActorIdOf(frame, turn.Player), options_)) {
      for (size_t i = 0; i < keep.size() && i < hint->rating.keep.size(); ++i) keep[i] = hint->rating.keep[i];
    }
  }
  PlayCommand command;
  command.Data.sample = random_.Next(1, kMaxSample + 1);
  for (int32_t i = 0; i < diceCount; ++i) {
    const int32_t face = Sim::Roll::Face(turn.Roll.dice[static_cast<size_t>(i)]);
    // A free die's value only asks for a draw; a kept one travels as its face negated.
    command.Data.dice.push_back(keep[static_cast<size_t>(i)] ? -face : random_.Next(1, 7));
  }
  pending_ = true;
  runner_.SendCommand(localIndex, command);
}

void ScriptedPhone::Commit(const Frame& frame, int32_t localIndex) {
  const TurnData& turn = frame.Global().CurrentTurn;
  std::vector<::Category> rows = ClientRows(frame);
  const ::Roll roll(turn.Roll, options_.settings_diceCount);
  const ::Category* row = ::Eva::Evaluate(rows, kRolls, roll, ActorIdOf(frame, turn.Player), options_);
  if (!row) return;
  CommitCommand command;
  command.Data = CommitCommandData{static_cast<int32_t>(row->type), GetPointsForCategory(*row, roll, options_)};
  pending_ = true;
  runner_.SendCommand(localIndex, command);
}

int32_t ScriptedPhone::LocalIndexOf(lockstep::PlayerRef player) const {
  const auto locals = runner_.LocalPlayers();
  for (size_t i = 0; i < locals.size(); ++i) {
    if (locals[i] == player) return static_cast<int32_t>(i);
  }
  return -1;
}

}  // namespace Sim::Headless
