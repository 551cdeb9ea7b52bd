#pragma once
// The UTF-8 stepping shared by text layout and text entry. Counts are in code points;
// a malformed or cut-off sequence counts as one code point of one byte, so stepping
// never runs past the end or stalls.
#include <cstddef>
#include <string_view>

namespace core::utf8 {

// Length in bytes of the sequence that starts text[0]; 0 for empty text.
size_t SequenceLength(std::string_view text);
size_t Length(std::string_view s);
// The first `count` code points.
std::string_view Prefix(std::string_view s, size_t count);
// `s` without its last code point.
std::string_view DropLast(std::string_view s);

}  // namespace core::utf8
