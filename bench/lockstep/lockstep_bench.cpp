// The costs of rollback on the test counter game with four seated players and a log of
// a few hundred entries: one frame copy plus one tick, and re-simulating 30 ticks from a
// verified frame (what the online runner does when a tick closes).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/lockstep/checksum.h"
#include "platform/lockstep/simulation.h"
#include "tests/lockstep/counter_game.h"

namespace {

using Simulation = lockstep::Simulation<counter::Game>;

constexpr int32_t kPlayers = 4;

struct Fixture {
  std::unique_ptr<Simulation> simulation;
  std::optional<counter::Frame> verified;
  std::vector<lockstep::TickInput> inputs;  // one per tick, every player adding

  Fixture() {
    std::string error;
    simulation = Simulation::Create(counter::Settings::Encode(1, 0), nullptr, kPlayers, error);
    verified.emplace(simulation->CreateInitialFrame());
    lockstep::TickInput seat;
    for (int32_t slot = 0; slot < kPlayers; ++slot) {
      seat.slots[static_cast<size_t>(slot)].player_data =
          std::make_shared<const std::vector<uint8_t>>(counter::PlayerBlock::Encode(slot));
    }
    simulation->Step(*verified, seat, true);
    for (int32_t tick = 0; tick < 64; ++tick) {
      lockstep::TickInput input;
      for (int32_t slot = 0; slot < kPlayers; ++slot) {
        const auto bytes = simulation->Commands().Encode(counter::AddCommand(tick + slot));
        input.slots[static_cast<size_t>(slot)].command = simulation->Commands().Decode(*bytes);
      }
      inputs.push_back(input);
    }
    // A few hundred log entries on the heap, so copies carry real lists.
    for (int i = 0; i < 60; ++i) simulation->Step(*verified, inputs[static_cast<size_t>(i)], true);
  }
};

void BM_FrameCopyAndOneTick(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    counter::Frame predicted = *f.verified;
    f.simulation->Step(predicted, f.inputs[0], false);
    benchmark::DoNotOptimize(predicted.Global().total);
  }
}
BENCHMARK(BM_FrameCopyAndOneTick);

void BM_Resimulate30Ticks(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    counter::Frame predicted = *f.verified;
    for (size_t tick = 0; tick < 30; ++tick) f.simulation->Step(predicted, f.inputs[tick], false);
    benchmark::DoNotOptimize(predicted.Global().total);
  }
}
BENCHMARK(BM_Resimulate30Ticks);

void BM_FrameChecksum(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) benchmark::DoNotOptimize(lockstep::Checksum(*f.verified));
}
BENCHMARK(BM_FrameChecksum);

}  // namespace
