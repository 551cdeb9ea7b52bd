#pragma once
// Frame checksums: FNV-1a 64 (core::Hash64) over the frame's whole state, visited in the
// order of Frame::VisitState. Every value enters in a fixed width, little-endian:
// int32/uint32 and 32-bit enumerations 4 bytes, int64/uint64, core::FP (raw) and 64-bit
// enumerations 8 bytes, bool 1 byte, a byte span its length (8 bytes) then its bytes;
// std::array its elements in order; a struct with Fields its fields in Fields order.
#include <concepts>
#include <cstdint>
#include <span>
#include <type_traits>

#include "platform/core/fixed_point.h"
#include "platform/core/hash.h"
#include "platform/lockstep/field_visit.h"

namespace lockstep {

class FieldHasher {
 public:
  void operator()(bool value) { hash_.AddBool(value); }
  void operator()(core::FP value) { hash_.AddI64(value.Raw()); }
  void operator()(std::span<const uint8_t> bytes) {
    hash_.AddU64(bytes.size());
    hash_.AddBytes(bytes.data(), bytes.size());
  }
  template <class T>
    requires(std::integral<T> && !std::same_as<T, bool>)
  void operator()(T value) {
    AddInteger(value);
  }
  template <class T>
    requires std::is_enum_v<T>
  void operator()(T value) {
    AddInteger(static_cast<std::underlying_type_t<T>>(value));
  }
  template <StdArray A>
  void operator()(const A& values) {
    for (const auto& value : values) (*this)(value);
  }
  template <HasFields T>
  void operator()(const T& value) {
    T::Fields(value, *this);
  }

  uint64_t Value() const { return hash_.Value(); }

 private:
  template <class T>
  void AddInteger(T value) {
    static_assert(sizeof(T) == 4 || sizeof(T) == 8, "frame fields are 32 or 64 bits wide");
    if constexpr (sizeof(T) == 4) {
      hash_.AddU32(static_cast<uint32_t>(value));
    } else {
      hash_.AddU64(static_cast<uint64_t>(value));
    }
  }

  core::Hash64 hash_;
};

// The checksum peers compare for a tick.
template <class FrameT>
uint64_t Checksum(const FrameT& frame) {
  FieldHasher hasher;
  frame.VisitState(hasher);
  return hasher.Value();
}

// The same hash over one value with Fields (or any value the hasher takes).
template <class T>
uint64_t HashOf(const T& value) {
  FieldHasher hasher;
  hasher(value);
  return hasher.Value();
}

}  // namespace lockstep
