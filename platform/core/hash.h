#pragma once
// 64-bit FNV-1a over little-endian bytes: simple, published and identical everywhere,
// which is what frame checksums need (not resistance to attack).
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace core {

class Hash64 {
 public:
  static constexpr uint64_t kOffsetBasis = 14695981039346656037ULL;
  static constexpr uint64_t kPrime = 1099511628211ULL;

  void AddByte(uint8_t b) {
    value_ ^= b;
    value_ *= kPrime;
  }
  void AddBytes(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) AddByte(p[i]);
  }
  void AddU32(uint32_t v) {
    for (int i = 0; i < 4; ++i) AddByte(static_cast<uint8_t>(v >> (8 * i)));
  }
  void AddU64(uint64_t v) {
    for (int i = 0; i < 8; ++i) AddByte(static_cast<uint8_t>(v >> (8 * i)));
  }
  void AddI32(int32_t v) { AddU32(static_cast<uint32_t>(v)); }
  void AddI64(int64_t v) { AddU64(static_cast<uint64_t>(v)); }
  void AddBool(bool v) { AddByte(v ? 1 : 0); }
  // Length first, so "ab"+"c" and "a"+"bc" differ.
  void AddText(std::string_view text) {
    AddU64(text.size());
    AddBytes(text.data(), text.size());
  }

  uint64_t Value() const { return value_; }

 private:
  uint64_t value_ = kOffsetBasis;
};

}  // namespace core
