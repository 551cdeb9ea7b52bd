/*
 * Builds the provisional player name from clock values and random numbers, and lengthens a refused
 * name by two hex digits for another try.
 */
#include "online/account/random_name.h"

#include <cstdio>

namespace online {

std::string RandomPlayerName(int64_t ticks, int32_t millisecond, const std::function<int32_t(int32_t, int32_t)>& random) {
  // A bitwise AND, not a remainder. If t is 36 and m is 4, the sum is 3604, printed as 0E14.
  const uint32_t t = static_cast<uint32_t>(ticks) & 100u;
  const uint32_t m = static_cast<uint32_t>(millisecond) & 100u;
  char text[64];
  std::snprintf(text, sizeof text, "Player#%X%04X%d", static_cast<unsigned>(random(0, 16)), t * 100u + m,
                static_cast<int>(random(10000, 99999)));
  return text;
}

std::string RetryName(const std::string& refused, const std::function<int32_t(int32_t, int32_t)>& random) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(random(1, 255)));
  return refused + hex;
}

}  // namespace online
