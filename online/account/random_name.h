#pragma once
// The name a new player gets until he picks one: "Player#", a random 0..16 in upper-case
// hex, (T x 100 + M) in upper-case hex of at least four digits where T is the low 32 bits
// of the local time's 100 ns ticks AND 100 and M its millisecond AND 100, and a random
// 10000..99999.
#include <cstdint>
#include <functional>
#include <string>

namespace online {

// random(low, high): an integer in [low, high], both included.
std::string RandomPlayerName(int64_t ticks, int32_t millisecond, const std::function<int32_t(int32_t, int32_t)>& random);
// The name after a refused one: two upper-case hex digits of a random 1..255 appended.
std::string RetryName(const std::string& refused, const std::function<int32_t(int32_t, int32_t)>& random);

}  // namespace online
