#pragma once
// The three commands a phone sends, and the game's command table. On the wire a
// command is its table index followed by its payload.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/bit_stream.h"
#include "platform/lockstep/command.h"
#include "platform/lockstep/player_ref.h"
#include "sim/command_data.h"
#include "sim/frame_fwd.h"

namespace Sim {

struct RuntimeConfig;

class PlayCommand final : public lockstep::Command<PlayCommand> {
 public:
  PlayCommandData Data;
  void Serialize(core::BitStream& stream) override { Data.Serialize(stream); }
};

class CommitCommand final : public lockstep::Command<CommitCommand> {
 public:
  CommitCommandData Data;
  void Serialize(core::BitStream& stream) override { Data.Serialize(stream); }
};

class StatusCommand final : public lockstep::Command<StatusCommand> {
 public:
  StatusCommandData Data;
  void Serialize(core::BitStream& stream) override { Data.Serialize(stream); }

  // Only a report for a seat that the sender's slot drives takes effect: that seat's
  // Actor gets Working from the payload and EventOnPlayerWorkingDone is raised with its
  // actor id. Any other report (another slot's seat, an entity without an Actor) changes
  // nothing and raises nothing. Returns whether the report took effect.
  bool Execute(Frame& frame, lockstep::PlayerRef sender) const;
};

namespace CommandSetup {

inline constexpr int32_t kPlayCommandIndex = 0;
inline constexpr int32_t kCommitCommandIndex = 1;
inline constexpr int32_t kStatusCommandIndex = 2;

// A fresh instance of each command, at its index.
std::vector<std::unique_ptr<lockstep::CommandBase>> CreateCommands(const RuntimeConfig& config);

}  // namespace CommandSetup
}  // namespace Sim
