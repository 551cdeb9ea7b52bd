/*
 * Runs WrapText over a table of texts and widths with a made-up measure, so no font is needed and
 * each break can be found by counting letters. Every table row runs as a test of its own under its
 * name.
 */
#include "platform/gfx/text_layout.h"

#include <gtest/gtest.h>

#include "platform/core/utf8.h"

namespace gfx {
namespace {

// Ten pixels per code point, whatever its byte length.
float TenPerCodePoint(std::string_view text) {
  float width = 0;
  // Steps by the byte length of each sequence but adds 10 once per step; a length of 0 would keep
  // the loop from ending.
  for (size_t i = 0; i < text.size(); i += core::utf8::SequenceLength(text.substr(i))) width += 10;
  return width;
}

struct WrapCase {
  const char* name;
  const char* text;
  float width;
  std::vector<std::string> lines;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

class WrapTextTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapTextTest, BreaksAsExpected) {
  const WrapCase& c = GetParam();
  EXPECT_EQ(WrapText(c.text, c.width, TenPerCodePoint), c.lines);
}

// At width 80 "roll the" fits exactly with its 8 characters, so "dice" moves down. At width 40
// four Cyrillic letters fit, though they take 8 bytes. The names become part of the test names, so
// they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, WrapTextTest,
    ::testing::Values(WrapCase{"FitsOnOneLine", "roll the dice", 200, {"roll the dice"}},
                      WrapCase{"BreaksBetweenWords", "roll the dice", 80, {"roll the", "dice"}},
                      WrapCase{"ExactWidthStillFits", "roll the", 80, {"roll the"}},
                      WrapCase{"NewlineAlwaysBreaks", "one\ntwo", 500, {"one", "two"}},
                      WrapCase{"NoWidthMeansNoWrapping", "roll the dice\nagain", 0, {"roll the dice", "again"}},
                      WrapCase{"SpacesAtABreakAreDropped", "ab   cd", 30, {"ab", "cd"}},
                      WrapCase{"LongWordSplitsBetweenCodePoints", "abcdefg hi", 30, {"abc", "def", "g", "hi"}},
                      // Two-byte letters stay whole when a word is split.
                      WrapCase{"CyrillicSplitsWhole", "Кубики", 40, {"Куби", "ки"}},
                      WrapCase{"EmptyTextIsOneEmptyLine", "", 100, {""}},
                      WrapCase{"NarrowerThanOneLetterStillProgresses", "abc", 5, {"a", "b", "c"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gfx
