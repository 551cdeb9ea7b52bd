/*
 * Owns the simulation runs and passes their events to one lasting dispatcher. Start wires a run up
 * and lists it before starting it, and Update advances the listed runs. A replaced or failed run
 * goes through Retire, which parks it until the next Update, because the call may come from one of
 * its own handlers.
 */
#include "online/rooms/simulation_runners.h"

#include <algorithm>
#include <utility>
#include <variant>

namespace {

// The unnamed variant pointer is never read; it only lets the compiler deduce the event types, and
// the fold then subscribes one forwarding handler for each.
template <class... Events>
void ForwardEach(lockstep::EventDispatcher<Sim::Game>& from, lockstep::EventDispatcher<Sim::Game>& to,
                 const void* owner, std::variant<Events...>*) {
  (from.template Subscribe<Events>(owner, [&to](const Events& event) { to.Dispatch(Sim::Game::Event(event)); }), ...);
}

}  // namespace

SimulationRunners::~SimulationRunners() {
  for (Entry& run : runs_) run.runner->Events().Unsubscribe(this);
}

SimulationRunners::Runner* SimulationRunners::Start(std::string id, lockstep::RunnerOptions options,
                                                    lockstep::RunnerCallbacks callbacks,
                                                    std::span<const uint8_t> settings, std::string& error) {
  auto found = std::find_if(runs_.begin(), runs_.end(), [&](const Entry& run) { return run.id == id; });
  if (found != runs_.end()) {
    // Moved out before the erase, which would otherwise destroy the run on the spot.
    std::unique_ptr<Runner> old = std::move(found->runner);
    runs_.erase(found);
    Retire(std::move(old));
  }
  auto runner = std::make_unique<Runner>(std::move(options), std::move(callbacks));
  // Wraps the run's own verified callback, which is called first. The observer is tested again
  // inside, as it may have been cleared since; a run started without an observer is not wrapped.
  if (observer_) {
    Runner* observed = runner.get();
    runner->Callbacks().verified = [this, observed, own = std::move(runner->Callbacks().verified)](int32_t tick) {
      if (own) own(tick);
      if (observer_) observer_(*observed, tick);
    };
  }
  // Before the start, so that events raised while starting already reach the screens.
  Forward(*runner);
  Runner* started = runner.get();
  // Listed before starting, so that a callback fired by the start can find the run by its id.
  runs_.push_back(Entry{std::move(id), std::move(runner)});
  if (!started->Start(settings)) {
    error = started->Error();
    std::unique_ptr<Runner> failed = std::move(runs_.back().runner);
    runs_.pop_back();
    Retire(std::move(failed));
    return nullptr;
  }
  return started;
}

SimulationRunners::Runner* SimulationRunners::Find(std::string_view id) const {
  for (const Entry& run : runs_) {
    if (run.id == id) return run.runner.get();
  }
  return nullptr;
}

SimulationRunners::Runner* SimulationRunners::Current() const {
  return runs_.empty() ? nullptr : runs_.back().runner.get();
}

void SimulationRunners::StopAll() {
  for (Entry& run : runs_) run.runner->Shutdown();
}

void SimulationRunners::Update(double real_seconds) {
  // Outside every dispatch: what was replaced may go now.
  retired_.clear();
  // A handler may start a run; only the runs present now advance this frame.
  std::vector<Runner*> now;
  // These raw pointers last through the loop: a run replaced by a handler moves to retired_, which
  // is emptied only at the top of Update.
  for (Entry& run : runs_) now.push_back(run.runner.get());
  for (Runner* runner : now) {
    // An online run waits for the relay's start inside its Update.
    const bool live = runner->IsRunning() || runner->State() == lockstep::RunState::Waiting;
    // Looked up again because an earlier run's handler may have replaced this one.
    if (Find(runner) && live) runner->Update(real_seconds);
  }
}

bool SimulationRunners::Find(const Runner* runner) const {
  return std::any_of(runs_.begin(), runs_.end(), [&](const Entry& run) { return run.runner.get() == runner; });
}

void SimulationRunners::Forward(Runner& runner) {
  ForwardEach(runner.Events(), events_, this, static_cast<Sim::Game::Event*>(nullptr));
}

void SimulationRunners::Retire(std::unique_ptr<Runner> runner) {
  runner->Shutdown();
  // The forwarding handlers refer to events_, so a parked run must no longer hold them.
  runner->Events().Unsubscribe(this);
  retired_.push_back(std::move(runner));
}
