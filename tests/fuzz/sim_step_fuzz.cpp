// The match simulation fed what peers may send: commands and player blocks of any bytes,
// for any slot, at any tick, under settings the block reader accepts. Stepping never
// crashes, and replaying the same inputs from the start gives the same checksum at every
// tick.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/lockstep/checksum.h"
#include "platform/lockstep/simulation.h"
#include "sim/game.h"
#include "sim/headless/match_spec.h"
#include "tests/fuzz/block_round_trip.h"
#include "tests/fuzz/framed_messages.h"

namespace {

using Simulation = lockstep::Simulation<Sim::Game>;
using Sim::Headless::SeatKind;

constexpr int32_t kMaxTicks = 2000;

int32_t ReadInt(FramedMessages& input) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= uint32_t{input.Byte()} << (8 * i);
  return static_cast<int32_t>(value);
}

struct Setup {
  Sim::Headless::MatchSpec spec;
  std::vector<uint8_t> settings;
  int32_t players = 1;
};

// The match from the input's first bytes: seats, rules and a few settings fields.
std::optional<Setup> ReadSetup(FramedMessages& input) {
  Setup setup;
  const uint8_t seats = input.Byte();
  for (int i = 0; i < 4; ++i) setup.spec.seats.push_back(static_cast<SeatKind>(((seats >> (2 * i)) & 3) % 3));
  const uint8_t flags = input.Byte();
  setup.spec.online = flags & 1;
  setup.spec.kiLevel = (flags >> 1) % 3;
  setup.spec.seed = input.Byte();
  Sim::RuntimeConfig config = Sim::Headless::BuildConfig(setup.spec);
  if (flags & 8) config.IsLoadedGame = true;
  if (flags & 16) {
    config.ContinueGame = true;
    config.CurrentRoll = ReadInt(input);
    for (int32_t& die : config.Dice) die = static_cast<int8_t>(input.Byte());
  }
  if (flags & 32) config.MaxSample = ReadInt(input);
  if (flags & 64) config.settings_diceCount = 6;
  auto bytes = Sim::RuntimeConfig::ToByteArray(config);
  if (!bytes) return std::nullopt;
  setup.settings = std::move(*bytes);
  setup.players = 1 + input.Byte() % lockstep::kMaxPlayers;
  return setup;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return SilenceLog(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FramedMessages input(std::span(data, size));
  const auto setup = ReadSetup(input);
  if (!setup) return 0;
  const auto assets = std::make_shared<const lockstep::AssetDatabase>(Sim::Headless::BuildAssets(setup->spec.online));
  std::string error;
  const auto simulation = Simulation::Create(setup->settings, assets, setup->players, error);
  if (!simulation) return 0;

  // Each record: slot, kind, the empty ticks that follow, then the bytes.
  std::vector<lockstep::TickInput> inputs;
  while (!input.Done() && static_cast<int32_t>(inputs.size()) < kMaxTicks) {
    const uint8_t slot = input.Byte();
    const uint8_t kind = input.Byte();
    const int32_t quiet = input.Byte();
    const auto bytes = input.Next();
    lockstep::TickInput tick;
    lockstep::SlotInput& in = tick.slots[slot % lockstep::kMaxPlayers];
    in.absent = kind & 4;
    if (kind & 1) {
      in.player_data = std::make_shared<const std::vector<uint8_t>>(bytes.begin(), bytes.end());
    } else {
      in.command = simulation->Commands().Decode(bytes);
    }
    inputs.push_back(tick);
    for (int32_t i = 0; i < quiet && static_cast<int32_t>(inputs.size()) < kMaxTicks; ++i) inputs.emplace_back();
  }
  // Time for the set-up delay and a turn or two of the computer seats.
  inputs.resize(inputs.size() + 300);

  auto first = simulation->CreateInitialFrame();
  std::vector<uint64_t> checksums;
  checksums.reserve(inputs.size());
  // Compared every 32 ticks and at the end: hashing every tick would cost more than
  // the steps.
  const auto compared = [&](size_t i) { return i % 32 == 31 || i + 1 == inputs.size(); };
  for (size_t i = 0; i < inputs.size(); ++i) {
    simulation->Step(first, inputs[i], true);
    if (compared(i)) checksums.push_back(lockstep::Checksum(first));
  }
  auto replay = simulation->CreateInitialFrame();
  size_t next = 0;
  for (size_t i = 0; i < inputs.size(); ++i) {
    simulation->Step(replay, inputs[i], true);
    if (compared(i) && lockstep::Checksum(replay) != checksums[next++]) std::abort();
  }
  return 0;
}
