/*
 * Pins the byte form of RuntimePlayer from both sides. Blocks made by ToByteArray are read back
 * bit by bit with a plain BitStream reader, which fixes the field order, or through FromByteArray,
 * which must return an equal player. Other tests write players that are too long, or damage a good
 * block by hand, and expect a refusal together with the matching BlockError.
 */
#include "sim/runtime_player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/sim/bits_of.h"

namespace Sim {
namespace {

using testing::BitsOf;

TEST(RuntimePlayer, FieldsGoInDeclaredOrder) {
  RuntimePlayer p;
  // The two halves differ, so a reader that swapped the 32-bit words would show up.
  p.PrototypeRef.Id = 0xAABBCCDD11223344ULL;
  p.PreviousIndex = 3;
  p.BackendID = std::string("B1");
  p.DisplayName = std::nullopt;
  p.BackendAvatar = 7;
  p.id = 2;
  const auto bytes = RuntimePlayer::ToByteArray(p);
  ASSERT_TRUE(bytes);

  auto r = core::BitStream::Reader(*bytes);
  EXPECT_EQ(r.ReadBits(32), 0x11223344u);  // low word first
  EXPECT_EQ(r.ReadBits(32), 0xAABBCCDDu);
  EXPECT_EQ(r.ReadBits(32), 3u);
  // The null bit is 0 for a string that is present and 1 for null. A present string then has a
  // 16-bit byte count and its bytes, a null one has nothing more.
  EXPECT_EQ(r.ReadBits(1), 0u);  // BackendID present
  EXPECT_EQ(r.ReadBits(16), 2u);
  EXPECT_EQ(r.ReadBits(8), static_cast<uint32_t>('B'));
  EXPECT_EQ(r.ReadBits(8), static_cast<uint32_t>('1'));
  EXPECT_EQ(r.ReadBits(1), 1u);  // DisplayName null
  EXPECT_EQ(r.ReadBits(32), 7u);
  EXPECT_EQ(r.ReadBits(32), 2u);
  EXPECT_TRUE(r.Ok());
}

TEST(RuntimePlayer, RoundTripsAndANullNameIsOneBit) {
  // An empty string is not null: it costs 17 bits, the null bit plus a count of 0, against 1 bit
  // for null. Lengths count UTF-8 bytes, so the five letters of the last name take 7. The totals
  // are 162, 226 and 282 bits.
  const struct {
    std::optional<std::string> backendId;
    std::optional<std::string> name;
    size_t bits;
  } cases[] = {
      {std::nullopt, std::nullopt, 64 + 32 + 1 + 1 + 32 + 32},
      {std::string(""), std::string("Lena"), 64 + 32 + 17 + 17 + 4 * 8 + 32 + 32},
      {std::string("7F3A"), std::string("Grüße"), 64 + 32 + 17 + 4 * 8 + 17 + 7 * 8 + 32 + 32},
  };
  for (const auto& c : cases) {
    RuntimePlayer p;
    p.PrototypeRef.Id = 99;
    p.BackendID = c.backendId;
    p.DisplayName = c.name;
    p.BackendAvatar = 4;
    p.id = 1;
    EXPECT_EQ(BitsOf(p), c.bits);
    const auto read = RuntimePlayer::FromByteArray(*RuntimePlayer::ToByteArray(p));
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, p);
  }
}

TEST(RuntimePlayer, BlocksThatDoNotFitAreRefusedWhenWritten) {
  // 65536 is one more than the 16-bit count can hold, while 8200 would still fit the count but not
  // the block.
  const struct {
    size_t nameBytes;
    BlockError error;
  } cases[] = {{8000, BlockError::None}, {8200, BlockError::Stream}, {65536, BlockError::Stream}};
  for (const auto& c : cases) {
    RuntimePlayer p;
    p.DisplayName = std::string(c.nameBytes, 'a');
    // Starts as Stream so that the 8000-byte case proves a successful write sets it to None.
    BlockError error = BlockError::Stream;
    EXPECT_EQ(RuntimePlayer::ToByteArray(p, &error).has_value(), c.error == BlockError::None) << c.nameBytes;
    EXPECT_EQ(error, c.error) << c.nameBytes;
  }
}

// PreviousIndex is a seat's slot number; outside the seats it would name a slot no seat has
// (and overflow the slot reference at the edges).
TEST(RuntimePlayer, PreviousIndexOutsideTheSeatsIsRejected) {
  for (const int32_t index : {-1, 4, INT32_MAX, INT32_MIN}) {
    RuntimePlayer p;
    // The block is written with a valid slot and patched afterwards, so the index is the only
    // thing wrong with it. For -1 all four bytes become 0xFF, for 4 they become 04 00 00 00.
    p.PreviousIndex = 0;
    auto bytes = *RuntimePlayer::ToByteArray(p);
    // Bits 64..95 hold PreviousIndex, low byte first.
    for (size_t i = 0; i < 4; ++i) bytes[8 + i] = static_cast<uint8_t>(static_cast<uint32_t>(index) >> (8 * i));
    BlockError error = BlockError::None;
    EXPECT_FALSE(RuntimePlayer::FromByteArray(bytes, &error)) << index;
    EXPECT_EQ(error, BlockError::PreviousIndex) << index;
  }
  // Both ends of the valid range, 0 and 3, must still be read.
  for (const int32_t index : {0, 3}) {
    RuntimePlayer p;
    p.PreviousIndex = index;
    EXPECT_TRUE(RuntimePlayer::FromByteArray(*RuntimePlayer::ToByteArray(p))) << index;
  }
}

TEST(RuntimePlayer, TruncatedOversizedAndLyingBlocksAreRejected) {
  RuntimePlayer p;
  p.DisplayName = std::string("Max");
  const auto bytes = *RuntimePlayer::ToByteArray(p);
  // Every proper prefix must fail, from the empty block to the one that lacks just the last byte.
  for (size_t n = 0; n < bytes.size(); ++n) {
    EXPECT_FALSE(RuntimePlayer::FromByteArray(std::span(bytes.data(), n))) << n << " bytes";
  }
  // A name that claims 65535 bytes in a short block.
  std::vector<uint8_t> lying(bytes.begin(), bytes.end());
  // The lowest bit of 0xFE is 0, so the string counts as present. Its upper seven bits, the eight
  // of byte 13 and the lowest of byte 14 are all ones and make up the 16-bit count 65535.
  lying[12] = 0xFE;  // bit 96 is BackendID's null bit; the count follows
  lying[13] = 0xFF;
  lying[14] = 0xFF;
  EXPECT_FALSE(RuntimePlayer::FromByteArray(lying));

  // One byte over the limit is enough, and the error must name the size and not the content.
  std::vector<uint8_t> big(RuntimePlayer::kBufferSize + 1);
  BlockError error = BlockError::None;
  EXPECT_FALSE(RuntimePlayer::FromByteArray(big, &error));
  EXPECT_EQ(error, BlockError::TooLarge);
}

}  // namespace
}  // namespace Sim
