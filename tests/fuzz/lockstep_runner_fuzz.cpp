// The peer side: whatever a relay sends (starts, ticks, checksums, in any order and with
// any counts, slots and ticks), an online runner never crashes and never buffers without
// bound. Between messages the runner runs a frame, and its player sends now and then.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "platform/lockstep/in_process_network.h"
#include "platform/lockstep/runner.h"
#include "tests/fuzz/block_round_trip.h"
#include "tests/fuzz/framed_messages.h"
#include "tests/lockstep/counter_game.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return SilenceLog(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FramedMessages input(std::span(data, size));
  lockstep::InProcessNetwork network(1, {});
  auto [peer, relay] = network.Connect();
  lockstep::RunnerOptions options;
  options.mode = lockstep::RunMode::Online;
  options.player_count = 2;
  options.local_player_count = 1 + input.Byte() % 2;
  options.prediction_window = 1 + input.Byte() % 60;
  options.transport = peer.get();
  lockstep::Runner<counter::Game> runner(options);
  runner.Start(counter::Settings::Encode(1, 0, true));
  for (int32_t frame = 0; !input.Done(); ++frame) {
    const auto message = input.Next();
    relay->Send({message.begin(), message.end()});
    runner.Update(1.0 / 60.0);
    if (frame % 3 == 0) runner.SendCommand(frame % 2, counter::AddCommand(frame));
    if (frame % 7 == 0) runner.SendPlayerData(0, counter::PlayerBlock::Encode(frame));
    while (relay->Receive()) {
    }
  }
  runner.Update(1.0);
  if (const auto* verified = runner.VerifiedFrame(); verified && runner.PredictedFrame()->Tick() < verified->Tick()) {
    std::abort();
  }
  return 0;
}
