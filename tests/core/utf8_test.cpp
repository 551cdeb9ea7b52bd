#include "platform/core/utf8.h"

#include <gtest/gtest.h>

namespace core::utf8 {
namespace {

TEST(SequenceLength, CountsWellFormedAndStepsOverMalformedBytes) {
  EXPECT_EQ(SequenceLength("a"), 1u);
  EXPECT_EQ(SequenceLength("Ж"), 2u);
  EXPECT_EQ(SequenceLength("€"), 3u);
  EXPECT_EQ(SequenceLength("🎲"), 4u);
  EXPECT_EQ(SequenceLength(""), 0u);
  EXPECT_EQ(SequenceLength("\x80z"), 1u);          // stray continuation byte
  EXPECT_EQ(SequenceLength("\xD0"), 1u);           // cut off
  EXPECT_EQ(SequenceLength("\xE2\x82z"), 1u);      // broken continuation
  EXPECT_EQ(SequenceLength("\xC0\x80"), 1u);       // overlong lead
  EXPECT_EQ(SequenceLength("\xF8\x80\x80\x80"), 1u);
}

TEST(Utf8, CountsCutsAndDropsWholeCodePoints) {
  EXPECT_EQ(Length(""), 0u);
  EXPECT_EQ(Length("aЖ€🎲"), 4u);
  EXPECT_EQ(Length("\x80\x80z"), 3u);  // each stray byte is one
  EXPECT_EQ(Prefix("aЖ€🎲", 2), "aЖ");
  EXPECT_EQ(Prefix("ab", 5), "ab");
  EXPECT_EQ(DropLast("aЖ€🎲"), "aЖ€");
  EXPECT_EQ(DropLast("aЖ"), "a");
  EXPECT_EQ(DropLast("a\xE2\x82"), "a\xE2");  // a cut-off sequence goes byte by byte
  EXPECT_EQ(DropLast(""), "");
}

}  // namespace
}  // namespace core::utf8
