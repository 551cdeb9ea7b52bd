// Commands from a peer, read through the game's command table: reading never crashes, a
// roll that reads is one the cup can make, and every command that reads encodes again
// and reads back the same.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/lockstep/command.h"
#include "sim/commands.h"
#include "sim/runtime_config.h"

namespace {

const lockstep::CommandRegistry& Registry() {
  static const lockstep::CommandRegistry registry(Sim::CommandSetup::CreateCommands(Sim::RuntimeConfig{}));
  return registry;
}

template <class C>
bool SamePayload(const lockstep::CommandBase& a, const lockstep::CommandBase& b) {
  const auto* x = dynamic_cast<const C*>(&a);
  const auto* y = dynamic_cast<const C*>(&b);
  return x && y && x->Data == y->Data;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto decoded = Registry().Decode(std::span(data, size));
  if (!decoded) return 0;
  const lockstep::CommandBase& command = *decoded->command;
  if (const auto* play = dynamic_cast<const Sim::PlayCommand*>(&command); play && !play->Data.IsValid()) std::abort();

  const auto bytes = Registry().Encode(command);
  if (!bytes) std::abort();
  const auto again = Registry().Decode(*bytes);
  if (!again || again->index != decoded->index) std::abort();
  const bool same = SamePayload<Sim::PlayCommand>(command, *again->command) ||
                    SamePayload<Sim::CommitCommand>(command, *again->command) ||
                    SamePayload<Sim::StatusCommand>(command, *again->command);
  if (!same) std::abort();
  return 0;
}
