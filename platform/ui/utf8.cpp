/*
 * Steps through UTF-8 by byte pattern without decoding, so results are byte offsets or views into
 * the caller's buffer, valid only as long as it is.
 */
#include "platform/ui/utf8.h"

namespace ui::utf8 {
namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Bytes of the code point starting at s[i].
size_t Step(std::string_view s, size_t i) {
  // Starting past s[i] makes even a stray continuation byte advance, so the callers' loops end.
  size_t j = i + 1;
  while (j < s.size() && IsContinuation(static_cast<unsigned char>(s[j])) && j - i < 4) ++j;
  return j - i;
}

}  // namespace

size_t Length(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); i += Step(s, i)) ++n;
  return n;
}

std::string_view Prefix(std::string_view s, size_t count) {
  size_t i = 0;
  for (size_t n = 0; i < s.size() && n < count; ++n) i += Step(s, i);
  return s.substr(0, i);
}

std::string_view DropLast(std::string_view s) {
  if (s.empty()) return s;
  // Backs up over at most three continuation bytes: for C3 A9 it stops at C3 and cuts there.
  size_t i = s.size() - 1;
  while (i > 0 && IsContinuation(static_cast<unsigned char>(s[i])) && s.size() - i < 4) --i;
  return s.substr(0, i);
}

}  // namespace ui::utf8
