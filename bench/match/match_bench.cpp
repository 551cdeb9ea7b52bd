// Whole matches of four computer seats on the local runner, which verifies every tick:
// what one match costs, and the ticks per second the simulation sustains.
#include <benchmark/benchmark.h>

#include "sim/headless/match_play.h"

namespace {

using namespace Sim::Headless;

MatchSpec FourComputers(int32_t seed, int32_t diceCount) {
  MatchSpec spec;
  spec.seed = seed;
  spec.seats = {SeatKind::Bot, SeatKind::Bot, SeatKind::Bot, SeatKind::Bot};
  spec.options.settings_diceCount = diceCount;
  if (diceCount == 6) spec.options.threepair = spec.options.twotripple = 1;
  return spec;
}

void WholeMatch(benchmark::State& state) {
  const auto diceCount = static_cast<int32_t>(state.range(0));
  int64_t ticks = 0;
  int32_t seed = 1;
  for (auto _ : state) {
    const MatchResult result = PlayLocal(FourComputers(seed++, diceCount));
    if (!result.finished) state.SkipWithError("the match did not end");
    ticks += result.ticks;
    benchmark::DoNotOptimize(result.checksum);
  }
  state.counters["ticks_per_match"] = benchmark::Counter(static_cast<double>(ticks) / static_cast<double>(state.iterations()));
  state.counters["ticks_per_s"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
}
BENCHMARK(WholeMatch)->Arg(5)->Arg(6)->ArgName("dice")->Unit(benchmark::kMillisecond);

}  // namespace
