#pragma once
// A boolean as frame data holds it: a 32-bit 0 or 1, so frames hash and serialize alike
// on every peer. Assign a bool, test it like a bool.
#include <cstdint>

namespace Sim {

struct FrameBool {
  int32_t Value = 0;

  constexpr FrameBool() = default;
  constexpr FrameBool(bool value) : Value(value ? 1 : 0) {}  // NOLINT: assigning a bool is the point
  constexpr explicit operator bool() const { return Value != 0; }

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor&& visit) {
    visit(self.Value);
  }
  friend constexpr bool operator==(FrameBool, FrameBool) = default;
};

}  // namespace Sim
