/*
 * Turns a fixed-point value into decimal text with integer arithmetic alone.
 */
#include "platform/core/fixed_point.h"

namespace core {

std::string FP::ToString() const {
  const bool negative = raw_ < 0;
  // Widened before negating, because the smallest int64_t has no positive counterpart in 64 bits.
  const UInt128 magnitude = negative ? static_cast<UInt128>(-static_cast<Int128>(raw_)) : static_cast<UInt128>(raw_);
  const auto whole = static_cast<uint64_t>(magnitude >> kFractionBits);
  const auto fraction = static_cast<uint64_t>(magnitude & (kOneRaw - 1));
  // Five digits of the fraction, truncated.
  const uint64_t digits = fraction * 100000 / kOneRaw;
  std::string frac;
  if (digits != 0) {
    frac = std::to_string(digits);
    // Restores leading zeros: raw 3277 gives digits 5000, padded to "05000" and trimmed to "05",
    // so the text is "0.05".
    frac.insert(0, 5 - frac.size(), '0');
    while (frac.back() == '0') frac.pop_back();
  }
  std::string text;
  if (negative && (whole != 0 || !frac.empty())) text.push_back('-');
  text.append(std::to_string(whole));
  if (!frac.empty()) {
    text.push_back('.');
    text.append(frac);
  }
  return text;
}

}  // namespace core
