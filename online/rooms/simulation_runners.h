#pragma once
// The simulation runs of this device, by runner id ("Local" for a local match), and one
// event dispatcher that outlives them: screens subscribe before any run exists and keep
// their subscriptions over restarts. Each run's verified events are handed on to it.
// A run stopped or replaced while one of its own events is being handled is destroyed
// only at the next Update, never inside its own dispatch.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/lockstep/event_dispatcher.h"
#include "platform/lockstep/runner.h"
#include "sim/game.h"

class SimulationRunners {
 public:
  using Runner = lockstep::Runner<Sim::Game>;
  using Events = lockstep::EventDispatcher<Sim::Game>;

  SimulationRunners() = default;
  SimulationRunners(const SimulationRunners&) = delete;
  SimulationRunners& operator=(const SimulationRunners&) = delete;
  ~SimulationRunners();

  // Creates and starts a run under the id, replacing one of that id. Null, with the
  // reason in `error`, when the run does not start.
  Runner* Start(std::string id, lockstep::RunnerOptions options, lockstep::RunnerCallbacks callbacks,
                std::span<const uint8_t> settings, std::string& error);
  Runner* Find(std::string_view id) const;
  // The run started last, while it exists.
  Runner* Current() const;
  // Shuts every run down at once; their frames stay readable until the next start.
  void StopAll();
  // Advances every running run by real seconds (the Services stage of each frame).
  void Update(double real_seconds);

  Events& events() { return events_; }
  // Told of every verified tick of every run started from now on (the drive mode reads
  // the checksums); empty: nobody.
  using TickObserver = std::function<void(const Runner& runner, int32_t tick)>;
  void ObserveVerifiedTicks(TickObserver observer) { observer_ = std::move(observer); }

 private:
  struct Entry {
    std::string id;
    std::unique_ptr<Runner> runner;
  };
  bool Find(const Runner* runner) const;
  void Forward(Runner& runner);
  void Retire(std::unique_ptr<Runner> runner);

  Events events_;
  TickObserver observer_;
  std::vector<Entry> runs_;
  std::vector<std::unique_ptr<Runner>> retired_;
};
