/*
 * Plays the local human seats by turning simulation events into flags that Poll acts on. A move
 * sets pending_, its received event starts the presentation, the done reports follow, and the
 * all-done event clears the flags for the next move. Poll must run after the runner has advanced,
 * because it decides from the verified frame.
 */
#include "sim/headless/scripted_phone.h"

#include <type_traits>
#include <variant>

#include "sim/commands.h"
#include "sim/events.h"
#include "sim/headless/human_policy.h"

namespace Sim::Headless {

ScriptedPhone::ScriptedPhone(lockstep::Runner<Game>& runner, const RuleOptions& options, uint64_t seed,
                             int32_t presentTicks)
    : runner_(runner), options_(options), random_(core::Random::FromSeed(seed)), presentTicks_(presentTicks) {
  auto& events = runner_.Events();
  events.Subscribe<EventSetupComplete>(this, [this](const EventSetupComplete&) { setupReport_ = true; });
  // Runs for every seat's roll or commit, not just the local ones, since this phone's views must
  // report on those too.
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
    // Outside these two states working_ stays set, and a later poll tries again.
    if (turn.Status != TurnStatus::Rolling && turn.Status != TurnStatus::Resolving) return;
    // With presentTicks 2, two polls count down and the third sends the reports.
    if (presentLeft_ > 0) {
      --presentLeft_;
      return;
    }
    SendWorkingDone(*frame);
    return;
  }
  // The verified frame can still show the same active turn after a move was sent; without pending_
  // the next poll would send another.
  if (pending_ || turn.Type != TurnType::Play || turn.Status != TurnStatus::Active || turn.Working) return;
  const int32_t local = LocalIndexOf(turn.Player);
  if (local < 0) return;
  const HumanMove move = NextHumanMove(*frame, options_, random_);
  std::visit(
      [&](const auto& command) {
        // An empty move sends nothing and leaves pending_ false, so the next poll asks again.
        if constexpr (!std::is_same_v<std::decay_t<decltype(command)>, std::monostate>) {
          pending_ = true;
          runner_.SendCommand(local, command);
        }
      },
      move);
}

// Sends one report for each actor whose player is local; pending_ is set only if at least one goes
// out.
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

int32_t ScriptedPhone::LocalIndexOf(lockstep::PlayerRef player) const {
  const auto locals = runner_.LocalPlayers();
  for (size_t i = 0; i < locals.size(); ++i) {
    if (locals[i] == player) return static_cast<int32_t>(i);
  }
  return -1;
}

}  // namespace Sim::Headless
