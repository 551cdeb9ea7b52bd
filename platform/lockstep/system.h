#pragma once
// Systems: the game's logic, run in a fixed order on every tick. A system keeps no state
// of its own (everything lives in the frame), so the same system instance serves every
// frame, predicted or verified. Signals are plain abstract interfaces that systems
// inherit; Frame::Signal calls every enabled system implementing one, in system order.
#include <string_view>

#include "platform/lockstep/player_ref.h"

namespace lockstep {

template <class G>
class Frame;

template <class G>
class SystemBase {
 public:
  virtual ~SystemBase() = default;
  // Once, on the first frame, in system order (enabled systems only).
  virtual void OnInit(Frame<G>& /*frame*/) {}
  // Every tick, in system order (enabled systems only).
  virtual void Update(Frame<G>& /*frame*/) {}
  // Whether the system is in the frame's enabled set at the start of a run.
  virtual bool StartsEnabled() const { return true; }
  // For logs.
  virtual std::string_view Name() const { return "system"; }
};

// The engine's own signal: a player's data block arrived in this tick and was read;
// frame.GetPlayerData(player) gives it.
template <class G>
class IPlayerDataSet {
 public:
  virtual void OnPlayerDataSet(Frame<G>& frame, PlayerRef player) = 0;

 protected:
  ~IPlayerDataSet() = default;
};

}  // namespace lockstep
