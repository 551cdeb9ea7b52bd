#pragma once
// The frame type of this game, for headers that only pass frames along.
namespace lockstep {
template <class G>
class Frame;
}  // namespace lockstep

namespace Sim {
struct Game;
using Frame = lockstep::Frame<Game>;
}  // namespace Sim
