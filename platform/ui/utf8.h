#pragma once
// The few UTF-8 operations the widgets need; all count code points, not bytes, and
// treat a malformed byte as one code point.
#include <cstddef>
#include <string>
#include <string_view>

namespace ui::utf8 {

size_t Length(std::string_view s);
// The first `count` code points.
std::string_view Prefix(std::string_view s, size_t count);
// `s` without its last code point.
std::string_view DropLast(std::string_view s);

}  // namespace ui::utf8
