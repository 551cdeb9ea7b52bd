#pragma once
// A typed handle to a list on a frame's own heap. Copying the frame copies the lists,
// so handles stay valid in the copy; a freed list's slot gets a new version, so handles
// to it stop resolving. The null handle (version 0) names no list.
#include <cstdint>

namespace lockstep {

template <class T>
struct ListRef {
  uint32_t Index = 0;
  uint32_t Version = 0;

  constexpr bool IsNone() const { return Version == 0; }
  constexpr explicit operator bool() const { return !IsNone(); }

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor&& visit) {
    visit(self.Index);
    visit(self.Version);
  }
  friend constexpr bool operator==(ListRef, ListRef) = default;
};

}  // namespace lockstep
