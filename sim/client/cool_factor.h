#pragma once
// How good a written score is; the score cell sighs at Bad_Sigh and cheers at Good_Wow.
#include <cstdint>

enum class CoolFactor : int32_t { Bad_Sigh = 0, Bad = 1, Normal = 2, Good = 3, Good_Wow = 4 };
