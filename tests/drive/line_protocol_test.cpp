// The line protocol both ends speak: what a request line reads as, what is refused, and
// that what one end writes the other reads back unchanged.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <string>
#include <variant>

#include "platform/drive/line_protocol.h"
#include "platform/drive/line_reader.h"

namespace {

using drive::ParseRequest;

// Runs of spaces separate words once, and quotes keep spaces inside one argument. An empty pair of
// quotes is still an argument, and a carriage return at the end is dropped.
TEST(LineProtocol, RequestsReadAsVerbAndArguments) {
  struct Case {
    std::string line;
    std::vector<std::string> words;
  } cases[] = {
      {"back", {"back"}},
      {"tap ButtonOK", {"tap", "ButtonOK"}},
      {"  tap   ButtonOK  ", {"tap", "ButtonOK"}},
      {"tap Panel/Row#2/Button", {"tap", "Panel/Row#2/Button"}},
      {"waittext AlertText \"Let's play: Bert\" 5", {"waittext", "AlertText", "Let's play: Bert", "5"}},
      {"type Name \"say \\\"hi\\\" \\\\ ok\"", {"type", "Name", "say \"hi\" \\ ok"}},
      {"type Name \"two\\nlines\\tand\\x01\"", {"type", "Name", "two\nlines\tand\x01"}},
      {"type Name \"\"", {"type", "Name", ""}},
      {"type Name Zoë😀", {"type", "Name", "Zoë😀"}},
      {"back\r", {"back"}},
  };
  for (const Case& c : cases) {
    const auto parsed = ParseRequest(c.line);
    ASSERT_TRUE(std::holds_alternative<drive::Request>(parsed)) << c.line << ": " << std::get<std::string>(parsed);
    const auto& request = std::get<drive::Request>(parsed);
    // The verb is put back in front of the arguments so that each case can list its whole line as
    // plain words.
    std::vector<std::string> words = {request.verb};
    words.insert(words.end(), request.arguments.begin(), request.arguments.end());
    EXPECT_EQ(words, c.words) << c.line;
  }
}

// Each line breaks one rule, and only a telling part of the reason is compared. The line with a
// zero byte is built with an explicit length of 7, because a plain C string would end at that
// byte. The line with nine arguments is one over the limit of eight.
TEST(LineProtocol, MalformedLinesAreRefusedWithAReason) {
  struct Case {
    std::string line;
    std::string reason;
  } cases[] = {
      {"", "empty"},
      {"    ", "empty"},
      {"tap \"open", "not closed"},
      {"tap \"bad \\q escape\"", "unknown escape"},
      {"tap \"half \\x4\"", "two hex digits"},
      {"tap \"a\"b", "runs into"},
      {"tap a\"b", "quoted argument"},
      {"tap a\\b", "quoted argument"},
      {std::string("tap a\0b", 7), "control character"},
      {"tap a\tb", "control character"},
      {"tap a\nb", "control character"},
      {"v 1 2 3 4 5 6 7 8 9", "more than 8"},
      {"tap " + std::string(drive::kMaxLineBytes, 'x'), "longer than"},
  };
  for (const Case& c : cases) {
    const auto parsed = ParseRequest(c.line);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.line;
    EXPECT_NE(std::get<std::string>(parsed).find(c.reason), std::string::npos) << c.line << ": " << std::get<std::string>(parsed);
  }
}

// The values are chosen to need quoting or escaping: spaces, quotes, backslashes, control
// characters and the empty string. Each travels both ways, as a request argument and as the value
// of an answer.
TEST(LineProtocol, WhatOneEndWritesTheOtherReadsBack) {
  const std::string values[] = {"plain", "two words", "", "\"quoted\"", "back\\slash", "line\nbreak", "tab\tstop",
                                "bell\x07", "del\x7f", "Zoë😀", "Let's play: Bert", "a#1/b"};
  for (const std::string& v : values) {
    const drive::Request request{"type", {"Name", v}};
    const auto parsed = ParseRequest(drive::FormatRequest(request));
    ASSERT_TRUE(std::holds_alternative<drive::Request>(parsed)) << v;
    EXPECT_EQ(std::get<drive::Request>(parsed).arguments, request.arguments) << v;
    const auto answer = drive::ParseAnswer(drive::FormatOk(v));
    ASSERT_TRUE(answer) << v;
    EXPECT_TRUE(answer->ok);
    EXPECT_EQ(answer->value, v);
  }
  const auto error = drive::ParseAnswer(drive::FormatError("tap \"X\": not shown\nsecond line"));
  ASSERT_TRUE(error);
  EXPECT_FALSE(error->ok);
  // An answer must fit on one line, so an error's line break becomes a space; unlike the values
  // above, it doesn't come back unchanged.
  EXPECT_EQ(error->value, "tap \"X\": not shown second line");
}

TEST(LineProtocol, OnlyAnswerLinesReadAsAnswers) {
  // A value with a space must be quoted, so "ok a b" is no answer, and the first word must match
  // whole and in lower case. This lets a log line be told from an answer.
  for (const std::string line : {"", "okay", "ok a b", "ok \"open", "OK", "12:00:01.000: a log line", "errors"}) {
    EXPECT_FALSE(drive::ParseAnswer(line)) << line;
  }
  EXPECT_TRUE(drive::ParseAnswer("ok")->ok);
  EXPECT_FALSE(drive::ParseAnswer("error")->ok);
}

TEST(LineProtocol, NumbersAreReadWhole) {
  EXPECT_EQ(drive::ReadInteger("12", 1, 100), 12);
  // With the range 1 to 100, "0" and "101" lie just outside it; the others are not entirely a
  // whole number, and a leading space is enough to refuse one.
  for (const char* bad : {"", "0", "101", "1x", " 1", "1.5", "-"}) EXPECT_FALSE(drive::ReadInteger(bad, 1, 100)) << bad;
  EXPECT_EQ(drive::ReadSeconds("2.5", 0, 300), 2.5);
  for (const char* bad : {"", "-1", "301", "nan", "inf", "1e9", "2s"}) EXPECT_FALSE(drive::ReadSeconds(bad, 0, 300)) << bad;
}

// The reader of standard input: whole lines only, an overlong one cut so the parser
// refuses it, the next line intact, the end of input noticed.
TEST(LineReader, GivesWholeLinesAndCutsOverlongOnes) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  drive::LineReader reader(fds[0]);
  // An ASSERT inside the lambda leaves only the lambda, not the test. Writing and reading share
  // one thread, so whatever is put at once has to fit in the pipe's buffer or the write would
  // block.
  const auto put = [&](const std::string& s) { ASSERT_EQ(write(fds[1], s.data(), s.size()), static_cast<ssize_t>(s.size())); };
  put("first\nsec");
  EXPECT_EQ(reader.Next(100), "first");
  // "sec" has arrived without its line break, so there is no line to give yet. The reader holds on
  // to it and joins it with "ond" below.
  EXPECT_EQ(reader.Next(0), std::nullopt);
  put("ond\n" + std::string(3 * drive::kMaxLineBytes, 'y') + "\nthird\n");
  EXPECT_EQ(reader.Next(100), "second");
  const auto cut = reader.Next(100);
  ASSERT_TRUE(cut);
  // One byte over the limit is kept, just enough for ParseRequest to see that the line is too
  // long; the rest is dropped up to the line break.
  EXPECT_EQ(cut->size(), drive::kMaxLineBytes + 1);
  EXPECT_TRUE(std::holds_alternative<std::string>(ParseRequest(*cut)));
  EXPECT_EQ(reader.Next(100), "third");
  EXPECT_FALSE(reader.closed());
  // This is the pipe's only writing end, so closing it is what the reader sees as the end of
  // input.
  close(fds[1]);
  EXPECT_EQ(reader.Next(-1), std::nullopt);
  EXPECT_TRUE(reader.closed());
  close(fds[0]);
}

}  // namespace
