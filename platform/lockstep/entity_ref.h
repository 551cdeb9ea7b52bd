#pragma once
// A versioned handle to an entity of a frame: a slot index and the version the slot had
// when the entity was made. A destroyed entity's slot gets a new version, so old handles
// to it stop resolving. Version 0 never names a live entity; the null handle is all zero.
#include <cstdint>
#include <string>

namespace lockstep {

struct EntityRef {
  uint32_t Index = 0;
  uint32_t Version = 0;

  static constexpr EntityRef None() { return {}; }
  constexpr bool IsNone() const { return Version == 0; }
  constexpr explicit operator bool() const { return !IsNone(); }

  // "Entity 3:1", or "Entity none".
  std::string ToString() const {
    if (IsNone()) return "Entity none";
    return "Entity " + std::to_string(Index) + ":" + std::to_string(Version);
  }

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor&& visit) {
    visit(self.Index);
    visit(self.Version);
  }
  friend constexpr bool operator==(EntityRef, EntityRef) = default;
};

}  // namespace lockstep
