#pragma once
// Names from downloaded files that become part of an address or a path: only a plain
// file name is taken, so a download can never change the host it came from or reach
// outside its folder.
#include <string_view>

namespace content {

inline constexpr size_t kMaxPlainNameBytes = 128;

// [A-Za-z0-9._-], 1 to 128 bytes, not "." or "..".
bool IsPlainName(std::string_view name);

}  // namespace content
