/*
 * Walks UTF-8 text from the front; SequenceLength sizes one step and the other functions repeat
 * it, so they agree on the boundaries.
 */
#include "platform/core/utf8.h"

namespace core::utf8 {

size_t SequenceLength(std::string_view text) {
  if (text.empty()) return 0;
  const auto lead = static_cast<unsigned char>(text[0]);
  size_t length = 1;
  if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
  } else if (lead >= 0xE0) {
    length = 3;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  }
  // Leads from 0xF5 up were given 3 by the branch above and fall back to one byte here, as does a
  // sequence cut off by the end of the text.
  if (lead >= 0xF5 || length > text.size()) return 1;
  for (size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 1;
  }
  return length;
}

size_t Length(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); i += SequenceLength(s.substr(i))) ++n;
  return n;
}

// A count past the end gives the whole text.
std::string_view Prefix(std::string_view s, size_t count) {
  size_t i = 0;
  for (size_t n = 0; i < s.size() && n < count; ++n) i += SequenceLength(s.substr(i));
  return s.substr(0, i);
}

std::string_view DropLast(std::string_view s) {
  // Stepping forward finds the same boundaries Length and Prefix see, malformed bytes included.
  size_t last = 0;
  for (size_t i = 0; i < s.size(); i += SequenceLength(s.substr(i))) last = i;
  return s.substr(0, last);
}

}  // namespace core::utf8
