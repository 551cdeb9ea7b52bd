/*
 * Forwards the engine's decoding and command requests to the types that do the work.
 */
#include "sim/game.h"

#include "sim/commands.h"

namespace Sim {

std::optional<RuntimeConfig> Game::DecodeConfig(std::span<const uint8_t> bytes) {
  return RuntimeConfig::FromByteArray(bytes);
}

std::optional<RuntimePlayer> Game::DecodePlayerData(std::span<const uint8_t> bytes) {
  return RuntimePlayer::FromByteArray(bytes);
}

// Passing through 32 bits keeps a negative Seed from sign-extending: -1 gives 4294967295.
uint64_t Game::RandomSeed(const RuntimeConfig& config) { return static_cast<uint32_t>(config.Seed); }

std::vector<std::unique_ptr<lockstep::CommandBase>> Game::CreateCommands(const RuntimeConfig& config) {
  return CommandSetup::CreateCommands(config);
}

}  // namespace Sim
