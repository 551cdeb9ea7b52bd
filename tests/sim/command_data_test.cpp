/*
 * Checks the byte form of the play and commit commands by writing them to a BitStream, comparing
 * the bytes with hand-built words and reading them back. The same Serialize works in both
 * directions, and the stream's error tells whether a payload was accepted. A play command is a
 * number, a count and up to six dice from -6 to 6, where a negative face is a kept die and 0 asks
 * for a draw.
 */
#include "sim/command_data.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace Sim {
namespace {

// Takes a copy, because Serialize also fills the object when the stream is a reader and so needs
// one it can change.
std::vector<uint8_t> Write(auto data, size_t* bits = nullptr) {
  std::array<uint8_t, 256> buffer{};
  auto stream = core::BitStream::Writer(buffer);
  data.Serialize(stream);
  EXPECT_TRUE(stream.Ok()) << core::ToString(stream.Error());
  if (bits) *bits = stream.BitPosition();
  return stream.WrittenBytes();
}

// 32-bit little-endian words, as the stream packs whole words at a byte boundary.
std::vector<uint8_t> Words(std::initializer_list<int32_t> words) {
  std::vector<uint8_t> bytes;
  for (int32_t w : words) {
    // The unsigned copy holds the two's complement bits: -2 becomes 0xFFFFFFFE and goes out as FE
    // FF FF FF.
    const auto u = static_cast<uint32_t>(w);
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(u >> (8 * i)));
  }
  return bytes;
}

PlayCommandData ReadPlay(const std::vector<uint8_t>& bytes, bool* ok) {
  auto stream = core::BitStream::Reader(bytes);
  PlayCommandData data;
  data.dice = {1, 1, 1};  // reading replaces whatever was there
  data.Serialize(stream);
  *ok = stream.Ok();
  return data;
}

// One word for the number, one for the count 6 and six for the dice make 8 words of 32 bits, or
// 256 bits.
TEST(PlayCommandData, SampleSevenWithSixDiceTakes256BitsAndReadsBack) {
  const PlayCommandData sent{7, {-2, 5, 5, -6, 1, 1}};
  size_t bits = 0;
  const auto bytes = Write(sent, &bits);
  EXPECT_EQ(bits, 256u);
  EXPECT_EQ(bytes, Words({7, 6, -2, 5, 5, -6, 1, 1}));
  bool ok = false;
  EXPECT_EQ(ReadPlay(bytes, &ok), sent);
  EXPECT_TRUE(ok);
}

// INT32_MIN has a case of its own because its positive counterpart does not fit into 32 bits,
// which would trip a check that negates the face.
TEST(PlayCommandData, ReadingRejectsWhatNoCupCanSend) {
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"seven dice", Words({1, 7, 1, 1, 1, 1, 1, 1, 1})},
      {"negative count", Words({1, -1})},
      {"huge count", Words({1, INT32_MAX})},
      {"face 7", Words({1, 5, 1, 2, 7, 4, 5})},
      {"kept face -7", Words({1, 5, 1, 2, -7, 4, 5})},
      {"most negative value", Words({1, 1, INT32_MIN})},
      {"truncated list", Words({1, 5, 1, 2, 3})},
      {"truncated count", {1, 0, 0, 0, 5}},
      {"empty", {}},
  };
  for (const auto& c : cases) {
    bool ok = true;
    const auto data = ReadPlay(c.bytes, &ok);
    EXPECT_FALSE(ok) << c.what;
    // ReadPlay starts with three dice in the list, so an empty list proves that a failed read
    // leaves neither old dice nor the good ones before the bad value.
    EXPECT_TRUE(data.dice.empty()) << c.what;
  }
}

TEST(PlayCommandData, AcceptsEveryKeptFaceDrawMarkerAndShortLists) {
  const PlayCommandData cases[] = {
      {1, {-6, -5, -4, -3, -2, -1}},
      {10, {0, 1, 2, 3, 4, 6}},
      {3, {-4, 2, -4, 0, 6}},
      {2, {}},
  };
  for (const auto& sent : cases) {
    bool ok = false;
    EXPECT_EQ(ReadPlay(Write(sent), &ok), sent) << sent.ToString();
    EXPECT_TRUE(ok) << sent.ToString();
  }
}

TEST(PlayCommandData, WritingAnInvalidPayloadFailsInsteadOfSendingIt) {
  const PlayCommandData cases[] = {{1, {1, 8}}, {1, {-9}}, {1, {INT32_MIN}}};
  for (auto data : cases) {
    std::array<uint8_t, 64> buffer{};
    auto stream = core::BitStream::Writer(buffer);
    data.Serialize(stream);
    EXPECT_EQ(stream.Error(), core::BitStreamError::BadValue) << data.ToString();
    // Nothing may be written before the dice are checked: in the first case even the valid number
    // and the valid die 1 stay out of the stream.
    EXPECT_EQ(stream.BitPosition(), 0u);
  }
}

TEST(PlayCommandData, TheListNeverHoldsASeventhDie) {
  // The list keeps the first six values and drops the 7. A full list refuses push_back by
  // returning false, and clear makes room again.
  DiceList dice{1, 2, 3, 4, 5, 6, 7};
  EXPECT_EQ(dice.size(), 6);
  EXPECT_FALSE(dice.push_back(1));
  EXPECT_EQ(dice, (DiceList{1, 2, 3, 4, 5, 6}));
  dice.clear();
  EXPECT_TRUE(dice.push_back(-3));
  EXPECT_EQ(dice, DiceList{-3});
}

// A short list is filled up on reading: dice 3 to 5 have no entry here and give 0, and an index
// below the list gives the draw marker too.
TEST(PlayCommandData, MissingEntriesAreDrawn) {
  const PlayCommandData data{4, {-4, 2, -4}};
  const int32_t expected[] = {-4, 2, -4, 0, 0, 0};
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(data.Die(i), expected[i]) << "die " << i;
  EXPECT_EQ(data.Die(-1), PlayCommandData::kDraw);
}

TEST(PlayCommandData, TextFormListsEachDieFollowedByASpace) {
  EXPECT_EQ((PlayCommandData{7, {-2, 5, 5, -6, 1, 1}}).ToString(), "-2 5 5 -6 1 1 ");
  EXPECT_EQ(PlayCommandData{}.ToString(), "");
}

TEST(CommitCommandData, StrikeOfQuintraReadsBackUnchanged) {
  const CommitCommandData sent{15, 0};
  size_t bits = 0;
  const auto bytes = Write(sent, &bits);
  EXPECT_EQ(bits, 64u);
  EXPECT_EQ(bytes, Words({15, 0}));
  auto stream = core::BitStream::Reader(bytes);
  // Starts with other values, so the check below shows that both fields were replaced, including
  // the points by 0.
  CommitCommandData read{3, 9};
  read.Serialize(stream);
  EXPECT_TRUE(stream.Ok());
  EXPECT_EQ(read, sent);
  EXPECT_EQ(sent.ToString(), " Category: 15 Points: 0");
}

TEST(CommitCommandData, TruncatedPayloadFails) {
  // The single word is enough for the category, so the read of the points is what runs out of
  // data.
  const auto bytes = Words({15});
  auto stream = core::BitStream::Reader(bytes);
  CommitCommandData read;
  read.Serialize(stream);
  EXPECT_EQ(stream.Error(), core::BitStreamError::EndOfData);
}

}  // namespace
}  // namespace Sim
