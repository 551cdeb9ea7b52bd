#pragma once
// A typed reference to an asset of the asset database: its 64-bit id, 0 for none.
#include <cstdint>
#include <string>

namespace lockstep {

using AssetId = uint64_t;

template <class T>
struct AssetRef {
  AssetId Id = 0;

  constexpr bool IsNone() const { return Id == 0; }
  constexpr explicit operator bool() const { return Id != 0; }
  // "Asset 1234", or "Asset none".
  std::string ToString() const { return Id == 0 ? "Asset none" : "Asset " + std::to_string(Id); }

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor&& visit) {
    visit(self.Id);
  }
  friend constexpr bool operator==(AssetRef, AssetRef) = default;
};

}  // namespace lockstep
