/*
 * Fixes the wire format of the bit stream and its behaviour at the limits. The same Serialize call
 * writes or reads depending on how the stream was made, so the tests write values, read them back
 * in the same order and compare. Others count exact bits, check the layout in memory, or run into
 * the end of the buffer. Errors are kept in the stream and queried through Ok and Error, so a
 * caller can serialize a whole sequence and look once at the end.
 */
#include "platform/core/bit_stream.h"

#include <gtest/gtest.h>

#include <array>

namespace core {
namespace {

TEST(BitStream, RoundTripsEveryEncoding) {
  std::array<uint8_t, 256> buffer{};
  BitStream w = BitStream::Writer(buffer);
  int32_t i = -123456;
  bool t = true;
  bool f = false;
  int64_t big = -0x123456789ALL;
  uint64_t ubig = 0xFEDCBA9876543210ULL;
  FP fp = FP::FromRaw(-21845);
  // The extreme values would expose an element that loses its sign or its top bit.
  std::optional<std::vector<int32_t>> arr = std::vector<int32_t>{-2, 5, INT32_MIN, INT32_MAX};
  std::optional<std::vector<int32_t>> no_arr;
  std::optional<std::string> text = std::string("Grüße, Мир");
  std::optional<std::string> no_text;
  w.Serialize(i);
  w.Serialize(t);
  w.Serialize(f);
  w.Serialize(big);
  w.Serialize(ubig);
  w.Serialize(fp);
  w.Serialize(arr);
  w.Serialize(no_arr);
  w.Serialize(text);
  w.Serialize(no_text);
  ASSERT_TRUE(w.Ok());
  const auto bytes = w.WrittenBytes();

  BitStream r = BitStream::Reader(bytes);
  // The targets start out different from what was written, and the two absent ones even hold a
  // value, so a read that leaves its target alone is noticed.
  int32_t i2 = 0;
  bool t2 = false;
  bool f2 = true;
  int64_t big2 = 0;
  uint64_t ubig2 = 0;
  FP fp2;
  std::optional<std::vector<int32_t>> arr2;
  std::optional<std::vector<int32_t>> no_arr2 = std::vector<int32_t>{1};
  std::optional<std::string> text2;
  std::optional<std::string> no_text2 = std::string("x");
  r.Serialize(i2);
  r.Serialize(t2);
  r.Serialize(f2);
  r.Serialize(big2);
  r.Serialize(ubig2);
  r.Serialize(fp2);
  r.Serialize(arr2);
  r.Serialize(no_arr2);
  r.Serialize(text2);
  r.Serialize(no_text2);
  ASSERT_TRUE(r.Ok()) << ToString(r.Error());
  EXPECT_EQ(i2, i);
  EXPECT_TRUE(t2);
  EXPECT_FALSE(f2);
  EXPECT_EQ(big2, big);
  EXPECT_EQ(ubig2, ubig);
  EXPECT_EQ(fp2, fp);
  EXPECT_EQ(arr2, arr);
  EXPECT_FALSE(no_arr2.has_value());
  EXPECT_EQ(text2, text);
  EXPECT_FALSE(no_text2.has_value());
  // Equal positions show that the reader consumed exactly what was written, which values alone
  // would not prove.
  EXPECT_EQ(r.BitPosition(), w.BitPosition());
}

TEST(BitStream, ExactBitCounts) {
  std::array<uint8_t, 64> buffer{};
  // Expected sizes follow from a presence bit, a 16-bit count and the elements: six int32 entries
  // take 1 + 16 + 6 * 32 = 209 bits. An absent array or text is just the one bit.
  const struct {
    const char* name;
    void (*write)(BitStream&);
    size_t bits;
  } cases[] = {
      {"int32", [](BitStream& s) { int32_t v = 1; s.Serialize(v); }, 32},
      {"bool", [](BitStream& s) { bool v = true; s.Serialize(v); }, 1},
      {"64-bit value", [](BitStream& s) { uint64_t v = 1; s.Serialize(v); }, 64},
      {"six-entry array", [](BitStream& s) { std::optional<std::vector<int32_t>> v(std::vector<int32_t>(6)); s.Serialize(v); }, 209},
      {"absent array", [](BitStream& s) { std::optional<std::vector<int32_t>> v; s.Serialize(v); }, 1},
      {"null text", [](BitStream& s) { std::optional<std::string> v; s.Serialize(v); }, 1},
      {"three-byte text", [](BitStream& s) { std::optional<std::string> v("abc"); s.Serialize(v); }, 1 + 16 + 24},
  };
  for (const auto& c : cases) {
    BitStream w = BitStream::Writer(buffer);
    c.write(w);
    EXPECT_TRUE(w.Ok()) << c.name;
    EXPECT_EQ(w.BitPosition(), c.bits) << c.name;
  }
}

// The 64-bit value travels as two 32-bit words, so the first read gives 0x55667788. Swapping them
// would break every peer that reads the old order.
TEST(BitStream, LowWordOfA64BitValueComesFirst) {
  std::array<uint8_t, 8> buffer{};
  BitStream w = BitStream::Writer(buffer);
  uint64_t v = 0x1122334455667788ULL;
  w.Serialize(v);
  BitStream r = BitStream::Reader(buffer);
  EXPECT_EQ(r.ReadBits(32), 0x55667788u);
  EXPECT_EQ(r.ReadBits(32), 0x11223344u);
}

// Compares WriteBytes with the same bytes written through WriteBits. Offsets 0 to 7 cover every
// position within a byte, both the aligned case and all shifted ones.
TEST(BitStream, BytesAtATimeLieAsBitsEightAtATimeDoAtEveryOffset) {
  const std::vector<uint8_t> bytes{0x00, 0xFF, 0x81, 0x5A, 0x01, 0x80, 0xC3};
  for (int offset = 0; offset < 8; ++offset) {
    std::array<uint8_t, 16> by_bits{};
    std::array<uint8_t, 16> by_bytes{};
    BitStream a = BitStream::Writer(by_bits);
    BitStream b = BitStream::Writer(by_bytes);
    // Only the low bits that fit are kept: 0x5 written with 2 bits leaves 1, with 3 bits 5, and
    // with 0 bits nothing.
    a.WriteBits(0x5u, offset);
    b.WriteBits(0x5u, offset);
    for (uint8_t byte : bytes) a.WriteBits(byte, 8);
    b.WriteBytes(bytes);
    // A closing bit shows that the stream goes on at the right place after the bytes.
    a.WriteBits(1, 1);
    b.WriteBits(1, 1);
    EXPECT_EQ(by_bytes, by_bits) << "offset " << offset;
    EXPECT_EQ(b.BitPosition(), a.BitPosition()) << "offset " << offset;

    BitStream r = BitStream::Reader(by_bits);
    EXPECT_EQ(r.ReadBits(offset), offset == 0 ? 0u : 0x5u & ((1u << offset) - 1u));
    std::vector<uint8_t> read(bytes.size());
    r.ReadBytes(read);
    EXPECT_EQ(read, bytes) << "offset " << offset;
    EXPECT_EQ(r.ReadBits(1), 1u) << "offset " << offset;
    EXPECT_TRUE(r.Ok());
  }
}

// After 3 bits, four bytes would need 35 of the 32 bits available. The write is refused as a
// whole, so only the earlier bits remain in the buffer.
TEST(BitStream, BytesPastTheEndFailWithoutTouchingTheBuffer) {
  std::array<uint8_t, 4> buffer{};
  BitStream w = BitStream::Writer(buffer);
  w.WriteBits(1, 3);
  const std::vector<uint8_t> four(4, 0xFF);
  w.WriteBytes(four);
  EXPECT_EQ(w.Error(), BitStreamError::BufferFull);
  EXPECT_EQ(buffer, (std::array<uint8_t, 4>{1, 0, 0, 0}));

  BitStream r = BitStream::Reader(buffer);
  r.ReadBits(3);
  // Filled with 7 so that the zeros afterwards must come from the failed read.
  std::vector<uint8_t> read(4, 7);
  r.ReadBytes(read);
  EXPECT_EQ(r.Error(), BitStreamError::EndOfData);
  EXPECT_EQ(read, std::vector<uint8_t>(4, 0));
}

// The 24 bits at hand are too few for an int32. The failure lasts: the next read yields 0 as well,
// so old values never pass for data.
TEST(BitStream, ReadingPastTheEndFailsAndYieldsZeros) {
  const std::array<uint8_t, 3> bytes{0xFF, 0xFF, 0xFF};
  BitStream r = BitStream::Reader(bytes);
  int32_t v = 7;
  r.Serialize(v);
  EXPECT_FALSE(r.Ok());
  EXPECT_EQ(r.Error(), BitStreamError::EndOfData);
  EXPECT_EQ(v, 0);
  int32_t after = 7;
  r.Serialize(after);
  EXPECT_EQ(after, 0);
}

TEST(BitStream, CountsBeyondTheDataAreRejectedWithoutAllocating) {
  // Present bit, then a count of 0xFFFF, then almost nothing.
  std::array<uint8_t, 8> buffer{};
  // The flag and count take 17 of the 64 bits, which leaves 47, far too few for 65535 entries. The
  // count is refused before it is used as a size.
  BitStream w = BitStream::Writer(buffer);
  w.WriteBits(1, 1);
  w.WriteBits(0xFFFF, 16);
  BitStream r = BitStream::Reader(buffer);
  std::optional<std::vector<int32_t>> arr;
  r.Serialize(arr);
  EXPECT_EQ(r.Error(), BitStreamError::CountTooLarge);
  EXPECT_FALSE(arr.has_value());

  BitStream w2 = BitStream::Writer(buffer);
  // The flag of a text is the reverse of an array's: 0 means a text follows, while for arrays 1
  // means present.
  w2.WriteBits(0, 1);  // not null
  w2.WriteBits(100, 16);
  BitStream r2 = BitStream::Reader(buffer);
  std::optional<std::string> text;
  r2.Serialize(text);
  EXPECT_EQ(r2.Error(), BitStreamError::CountTooLarge);
  EXPECT_FALSE(text.has_value());
}

// The buffer holds 40 bits, so the first int32 fits and the second finds 8 left. The position
// stays at 32, so nothing is half written.
TEST(BitStream, WritingPastTheBufferFailsInsteadOfTruncating) {
  std::array<uint8_t, 5> buffer{};
  BitStream w = BitStream::Writer(buffer);
  int32_t v = -1;
  w.Serialize(v);
  EXPECT_TRUE(w.Ok());
  w.Serialize(v);
  EXPECT_EQ(w.Error(), BitStreamError::BufferFull);
  EXPECT_EQ(w.BitPosition(), 32u);
}

// The count has 16 bits, so 65535 is the longest length that can be sent.
TEST(BitStream, OverlongTextsAndArraysAreRefusedWhenWritten) {
  std::vector<uint8_t> buffer(200000);
  BitStream w = BitStream::Writer(buffer);
  std::optional<std::string> text(std::string(65536, 'x'));
  w.Serialize(text);
  EXPECT_EQ(w.Error(), BitStreamError::TooLong);
  // Not even the flag was written, so the refusal comes before any output.
  EXPECT_EQ(w.BitPosition(), 0u);

  BitStream w2 = BitStream::Writer(buffer);
  std::optional<std::string> max_text(std::string(65535, 'x'));
  w2.Serialize(max_text);
  EXPECT_TRUE(w2.Ok());

  BitStream w3 = BitStream::Writer(buffer);
  // These entries would not fit into the buffer either, yet the error is TooLong: the length is
  // checked before the space.
  std::optional<std::vector<int32_t>> arr(std::vector<int32_t>(65536));
  w3.Serialize(arr);
  EXPECT_EQ(w3.Error(), BitStreamError::TooLong);
}

TEST(BitStream, GarbageNeverCrashes) {
  // Every prefix of a byte pattern, read as a mix of all encodings, ends Ok or failed.
  std::vector<uint8_t> garbage(64);
  // A fixed pattern, 11, 48, 85 and so on modulo 256, so that a failure can be repeated.
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<uint8_t>(i * 37 + 11);
  // Includes length 0, an empty stream.
  for (size_t len = 0; len <= garbage.size(); ++len) {
    BitStream r = BitStream::Reader(std::span<const uint8_t>(garbage.data(), len));
    // The rounds go on after a failure on purpose, since reads from a failed stream have to stay
    // harmless too.
    for (int round = 0; round < 8; ++round) {
      std::optional<std::string> t;
      std::optional<std::vector<int32_t>> a;
      int64_t v = 0;
      r.Serialize(t);
      r.Serialize(a);
      r.Serialize(v);
    }
    // Whatever the bits claim, the position may not run past the data.
    EXPECT_LE(r.BitPosition(), len * 8);
  }
}

}  // namespace
}  // namespace core
