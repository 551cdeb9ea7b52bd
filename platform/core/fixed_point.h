#pragma once
// 16.16 fixed-point numbers in a signed 64-bit raw value, for code that must give
// identical results on every machine. Rounding of each operation:
//   a + b, a - b      exact (raw values added; wraps like two's complement on overflow)
//   a * b             floor(a.raw * b.raw / 65536): the full product, then an arithmetic
//                     shift right by 16, so it truncates toward minus infinity
//   a / b             (a.raw * 65536) / b.raw with C++ integer division: truncates toward 0
//   a * n, a / n      raw * n exact; raw / n truncates toward 0
//   AsInt()           arithmetic shift right by 16: floor
// Division by zero does not trap: it gives the largest value of the dividend's sign
// (0 / 0 gives 0).
#include <compare>
#include <cstdint>
#include <string>

namespace core {

__extension__ using Int128 = __int128;
__extension__ using UInt128 = unsigned __int128;

class FP {
 public:
  static constexpr int kFractionBits = 16;
  static constexpr int64_t kOneRaw = int64_t{1} << kFractionBits;

  constexpr FP() = default;
  static constexpr FP FromRaw(int64_t raw) { return FP(raw); }
  static constexpr FP FromInt(int64_t value) { return FP(Wrap(static_cast<uint64_t>(value) << kFractionBits)); }
  // n / d as a fixed-point value, truncated toward zero: FromRatio(1, 3) is raw 21845.
  static constexpr FP FromRatio(int64_t n, int64_t d) { return FromInt(n) / d; }

  static constexpr FP Zero() { return FP(0); }
  static constexpr FP One() { return FP(kOneRaw); }
  static constexpr FP Max() { return FP(INT64_MAX); }
  static constexpr FP Min() { return FP(INT64_MIN); }

  constexpr int64_t Raw() const { return raw_; }
  constexpr int64_t AsInt() const { return raw_ >> kFractionBits; }

  friend constexpr FP operator+(FP a, FP b) { return FP(Wrap(static_cast<uint64_t>(a.raw_) + static_cast<uint64_t>(b.raw_))); }
  friend constexpr FP operator-(FP a, FP b) { return FP(Wrap(static_cast<uint64_t>(a.raw_) - static_cast<uint64_t>(b.raw_))); }
  friend constexpr FP operator-(FP a) { return FP(Wrap(0 - static_cast<uint64_t>(a.raw_))); }
  friend constexpr FP operator*(FP a, FP b) {
    const Int128 product = static_cast<Int128>(a.raw_) * b.raw_;
    return FP(static_cast<int64_t>(product >> kFractionBits));
  }
  friend constexpr FP operator/(FP a, FP b) {
    if (b.raw_ == 0) return DivideByZero(a.raw_);
    const Int128 quotient = (static_cast<Int128>(a.raw_) * kOneRaw) / b.raw_;
    return FP(Saturate(quotient));
  }
  friend constexpr FP operator*(FP a, int64_t n) { return FP(Wrap(static_cast<uint64_t>(a.raw_) * static_cast<uint64_t>(n))); }
  friend constexpr FP operator*(int64_t n, FP a) { return a * n; }
  friend constexpr FP operator/(FP a, int64_t n) {
    if (n == 0) return DivideByZero(a.raw_);
    if (n == -1) return -a;  // INT64_MIN / -1 would trap
    return FP(a.raw_ / n);
  }

  constexpr FP& operator+=(FP b) { return *this = *this + b; }
  constexpr FP& operator-=(FP b) { return *this = *this - b; }
  constexpr FP& operator*=(FP b) { return *this = *this * b; }
  constexpr FP& operator/=(FP b) { return *this = *this / b; }

  friend constexpr bool operator==(FP a, FP b) = default;
  friend constexpr std::strong_ordering operator<=>(FP a, FP b) { return a.raw_ <=> b.raw_; }

  // Decimal text, truncated toward zero after five fraction digits, trailing zeros
  // dropped: raw 98304 is "1.5", raw -21845 is "-0.33332", raw 0 is "0".
  std::string ToString() const;

 private:
  constexpr explicit FP(int64_t raw) : raw_(raw) {}
  static constexpr int64_t Wrap(uint64_t bits) { return static_cast<int64_t>(bits); }
  static constexpr int64_t Saturate(Int128 v) {
    if (v > INT64_MAX) return INT64_MAX;
    if (v < INT64_MIN) return INT64_MIN;
    return static_cast<int64_t>(v);
  }
  static constexpr FP DivideByZero(int64_t dividend) {
    if (dividend == 0) return FP(0);
    return FP(dividend > 0 ? INT64_MAX : INT64_MIN);
  }

  int64_t raw_ = 0;
};

}  // namespace core
