// The verified-command latency of a phone on a 100 ms link (each way), in frames, with
// the clock settled and after a one-second stall followed by a burst of late commands
// (see tests/lockstep/latency_probe.h). The goal: equal within a frame. Reported as the
// counters frames_before and frames_after; the time is that of the whole probe match.
#include <benchmark/benchmark.h>

#include "tests/lockstep/latency_probe.h"

namespace {

void BM_VerifiedLatencyAroundLateBurst(benchmark::State& state) {
  latency::Latency latency;
  for (auto _ : state) latency = latency::MeasureAroundLateBurst(static_cast<int32_t>(state.range(0)));
  state.counters["frames_before"] = latency.before;
  state.counters["frames_after"] = latency.after;
}
BENCHMARK(BM_VerifiedLatencyAroundLateBurst)->Arg(1)->Arg(5)->Arg(12)->Unit(benchmark::kMillisecond);

}  // namespace
