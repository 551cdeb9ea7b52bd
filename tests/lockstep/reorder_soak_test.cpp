// Determinism soak: seeded matches of 2 to 4 peers over links with delay, jitter and
// reordering. On every peer each slot's verified commands and player blocks come in the
// order they were sent, and every peer ends on the same checksum.
// QUINTRA_SOAK_MATCHES sets the number of matches (1000 when unset).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/random.h"
#include "platform/lockstep/checksum.h"
#include "platform/lockstep/in_process_network.h"
#include "platform/lockstep/relay.h"
#include "platform/lockstep/runner.h"
#include "tests/lockstep/counter_game.h"

namespace {

using Runner = lockstep::Runner<counter::Game>;
constexpr double kFrame = 1.0 / 60.0;

int MatchCount() {
  const char* text = std::getenv("QUINTRA_SOAK_MATCHES");
  return text ? std::atoi(text) : 1000;
}

// What went wrong in one match, empty when nothing did.
std::string PlayMatch(uint64_t seed) {
  auto random = core::Random::FromSeed(seed);
  const int peers = 2 + static_cast<int>(seed % 3);
  const lockstep::LinkConditions link{random.Next(0, 40) * 1000, random.Next(0, 40) * 1000, true};
  lockstep::InProcessNetwork network(seed, link);
  lockstep::RelayOptions relay_options;
  relay_options.peer_count = peers;
  relay_options.input_delay_ticks = random.Next(1, 6);
  lockstep::Relay relay(relay_options);
  std::vector<std::unique_ptr<lockstep::Transport>> links;
  std::vector<std::unique_ptr<Runner>> runners;
  // Per peer, the slot and block bonus of each player block its verified frames took.
  std::vector<std::vector<std::pair<int32_t, int32_t>>> joined(static_cast<size_t>(peers));
  for (int i = 0; i < peers; ++i) {
    auto [peer_end, relay_end] = network.Connect();
    relay.AddPeer(*relay_end);
    lockstep::RunnerOptions options;
    options.mode = lockstep::RunMode::Online;
    options.player_count = peers;
    options.transport = peer_end.get();
    links.push_back(std::move(peer_end));
    links.push_back(std::move(relay_end));
    runners.push_back(std::make_unique<Runner>(options));
    auto& seen = joined[static_cast<size_t>(i)];
    runners.back()->Events().Subscribe<counter::JoinedEvent>(
        &seen, [&seen](const counter::JoinedEvent& e) { seen.emplace_back(e.player.Slot(), e.bonus); });
    runners.back()->Start(counter::Settings::Encode(static_cast<int32_t>(seed), 0));
  }
  const auto step = [&](bool relay_runs) {
    network.Advance(kFrame);
    if (relay_runs) relay.Update(kFrame);
    for (auto& runner : runners) runner->Update(kFrame);
  };
  for (int i = 0; i < 300; ++i) {
    bool all = true;
    for (auto& runner : runners) all = all && runner->IsRunning();
    if (all) break;
    step(true);
  }
  std::vector<int32_t> sent(static_cast<size_t>(peers), 0);
  // A slot's counter exists from its first block on: one goes at once.
  std::vector<int32_t> blocks(static_cast<size_t>(peers), 1);
  for (auto& runner : runners) runner->SendPlayerData(0, counter::PlayerBlock::Encode(1));
  for (int frame = 0; frame < 30; ++frame) step(true);
  for (int frame = 0; frame < 150; ++frame) {
    for (int p = 0; p < peers; ++p) {
      const auto i = static_cast<size_t>(p);
      // Bursts of several commands now and then, so some travel together and overtake.
      if (random.Next(0, 6) == 0) {
        for (int32_t n = random.Next(1, 5); n > 0; --n) runners[i]->SendCommand(0, counter::AddCommand(++sent[i]));
      }
      if (blocks[i] < 4 && random.Next(0, 20) == 0) runners[i]->SendPlayerData(0, counter::PlayerBlock::Encode(++blocks[i]));
    }
    step(true);
  }
  for (int frame = 0; frame < 240; ++frame) step(true);
  // The relay stops; the last closed tick reaches every peer.
  for (int frame = 0; frame < 20; ++frame) step(false);

  const auto* reference = runners[0]->VerifiedFrame();
  for (int p = 0; p < peers; ++p) {
    const auto& runner = *runners[static_cast<size_t>(p)];
    const std::string who = "peer " + std::to_string(p) + ": ";
    if (!runner.IsRunning()) return who + "not running: " + runner.Error();
    const auto* frame = runner.VerifiedFrame();
    if (frame->Tick() != reference->Tick()) return who + "verified tick " + std::to_string(frame->Tick());
    if (lockstep::Checksum(*frame) != lockstep::Checksum(*reference)) return who + "checksum differs";
    if (runner.Desynced()) return who + "desync reported";
    // Each slot's commands in sending order, none lost.
    std::vector<int32_t> last(static_cast<size_t>(peers), 0);
    for (const auto& entry : *frame->ResolveList(frame->Global().log)) {
      int32_t& previous = last[static_cast<size_t>(entry.player.Slot())];
      if (entry.amount != previous + 1) return who + "slot " + std::to_string(entry.player.Slot()) + " out of order";
      previous = entry.amount;
    }
    std::vector<int32_t> last_block(static_cast<size_t>(peers), 0);
    for (const auto& [slot, bonus] : joined[static_cast<size_t>(p)]) {
      int32_t& previous = last_block[static_cast<size_t>(slot)];
      if (bonus != previous + 1) return who + "blocks of slot " + std::to_string(slot) + " out of order";
      previous = bonus;
    }
    for (int q = 0; q < peers; ++q) {
      const int32_t slot = runners[static_cast<size_t>(q)]->LocalPlayers()[0].Slot();
      if (last[static_cast<size_t>(slot)] != sent[static_cast<size_t>(q)]) return who + "commands lost";
      if (last_block[static_cast<size_t>(slot)] != blocks[static_cast<size_t>(q)]) return who + "blocks lost";
    }
  }
  return {};
}

TEST(ReorderSoak, EverySlotsInputsKeepTheirOrderAndEveryPeerAgrees) {
  const int matches = MatchCount();
  int failed = 0;
  for (int m = 0; m < matches; ++m) {
    const std::string error = PlayMatch(static_cast<uint64_t>(m) + 1);
    if (!error.empty() && ++failed <= 5) ADD_FAILURE() << "seed " << m + 1 << ": " << error;
  }
  EXPECT_EQ(failed, 0) << "of " << matches << " matches";
}

}  // namespace
