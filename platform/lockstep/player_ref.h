#pragma once
// A player slot as the frame stores it: the slot number plus 1, so 0 means no player.
#include <cstdint>

namespace lockstep {

// Player slots an engine run offers; a match uses as many as its player count.
inline constexpr int32_t kMaxPlayers = 6;

struct PlayerRef {
  int32_t Raw = 0;

  static constexpr PlayerRef None() { return {}; }
  static constexpr PlayerRef FromSlot(int32_t slot) { return PlayerRef{slot + 1}; }
  constexpr bool IsNone() const { return Raw == 0; }
  constexpr explicit operator bool() const { return !IsNone(); }
  // The slot number 0..kMaxPlayers-1; -1 for no player.
  constexpr int32_t Slot() const { return Raw - 1; }
  constexpr bool IsValidSlot() const { return Raw >= 1 && Raw <= kMaxPlayers; }

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor&& visit) {
    visit(self.Raw);
  }
  friend constexpr bool operator==(PlayerRef, PlayerRef) = default;
};

}  // namespace lockstep
