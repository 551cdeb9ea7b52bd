#pragma once
// The game's signals: calls between its systems inside one step. A system implements a
// signal by inheriting its interface; raising it calls every enabled system that does,
// in system order, synchronously.
#include "platform/lockstep/entity_ref.h"
#include "platform/lockstep/player_ref.h"
#include "sim/command_data.h"
#include "sim/enums.h"
#include "sim/frame_fwd.h"
#include "sim/turn_data.h"

namespace Sim {

class ISignalOnPlayCommandReceived {
 public:
  virtual void OnPlayCommandReceived(Frame& frame, lockstep::PlayerRef player, const PlayCommandData& data) = 0;

 protected:
  ~ISignalOnPlayCommandReceived() = default;
};

class ISignalOnCommitCommandReceived {
 public:
  virtual void OnCommitCommandReceived(Frame& frame, lockstep::PlayerRef player, const CommitCommandData& data) = 0;

 protected:
  ~ISignalOnCommitCommandReceived() = default;
};

class ISignalOnDiceRolled {
 public:
  virtual void OnDiceRolled(Frame& frame, lockstep::EntityRef seat, const PlayCommandData& data) = 0;

 protected:
  ~ISignalOnDiceRolled() = default;
};

class ISignalOnCommit {
 public:
  virtual void OnCommit(Frame& frame, lockstep::EntityRef seat, const CommitCommandData& data) = 0;

 protected:
  ~ISignalOnCommit() = default;
};

// The turn arrives as a copy: handlers reset the current turn while they read it.
class ISignalOnTurnEnded {
 public:
  virtual void OnTurnEnded(Frame& frame, TurnData turn, TurnEndReason reason) = 0;

 protected:
  ~ISignalOnTurnEnded() = default;
};

// Declared for completeness: nothing raises it and no system handles it.
class ISignalOnPlayerDisconnected {
 public:
  virtual void OnPlayerDisconnected(Frame& frame) = 0;

 protected:
  ~ISignalOnPlayerDisconnected() = default;
};

// The raisers, one per signal.
namespace FrameSignals {

void OnPlayCommandReceived(Frame& frame, lockstep::PlayerRef player, const PlayCommandData& data);
void OnCommitCommandReceived(Frame& frame, lockstep::PlayerRef player, const CommitCommandData& data);
void OnDiceRolled(Frame& frame, lockstep::EntityRef seat, const PlayCommandData& data);
void OnCommit(Frame& frame, lockstep::EntityRef seat, const CommitCommandData& data);
void OnTurnEnded(Frame& frame, const TurnData& turn, TurnEndReason reason);
void OnPlayerDisconnected(Frame& frame);

}  // namespace FrameSignals
}  // namespace Sim
