/*
 * Checks the wire format in both directions: an encoded message must decode to the same message,
 * and bytes that are not exactly one message must be refused. Samples() feeds both the round trip
 * test and the truncation test, so a message added there is covered by both. Refusal shows as an
 * empty byte vector from EncodeMessage and as a false result from DecodeMessage.
 */
#include <gtest/gtest.h>

#include "platform/core/random.h"
#include "platform/lockstep/protocol.h"

namespace {

using namespace lockstep;

std::vector<Message> Samples() {
  TickMessage tick;
  tick.tick = 77;
  tick.slots[0].command = WireItem{5, {1, 2, 3, 4}};
  tick.slots[1].absent = true;
  tick.slots[2].player_data = WireItem{1, {9, 8}};
  // A command that is present but has no bytes must not read back as no command at all; the
  // sequence number is the largest 32 bits can hold.
  tick.slots[5].command = WireItem{0xffffffffu, {}};
  return {
      JoinMessage{4, 1, {10, 20, 30}},
      StartMessage{4, 2, 1, 0b0111, {10, 20, 30}},
      InputMessage{InputKind::Command, 0, 12, 345, {0, 0, 0, 0, 7, 0, 0, 0}},
      InputMessage{InputKind::PlayerData, 1, 1, 2, std::vector<uint8_t>(300, 0xab)},
      tick,
      ChecksumMessage{3, 1000, 0x0123456789abcdefULL},
  };
}

// Compares through the encoder, so a field the encoder dropped would go unnoticed here. The round
// trip test therefore also reads some tick fields directly.
bool SameMessage(const Message& a, const Message& b) { return EncodeMessage(a) == EncodeMessage(b); }

TEST(Protocol, EveryMessageReadsBackAsWritten) {
  for (const Message& message : Samples()) {
    const auto bytes = EncodeMessage(message);
    ASSERT_FALSE(bytes.empty());
    const auto decoded = DecodeMessage(bytes);
    ASSERT_TRUE(decoded) << message.index();
    EXPECT_EQ(decoded->index(), message.index());
    EXPECT_TRUE(SameMessage(*decoded, message)) << message.index();
  }
  // Index 4 is the tick message; a sample inserted before it would make std::get throw.
  const auto tick = std::get<TickMessage>(*DecodeMessage(EncodeMessage(Samples()[4])));
  EXPECT_TRUE(tick.slots[1].absent);
  EXPECT_EQ(tick.slots[0].command->bytes, (std::vector<uint8_t>{1, 2, 3, 4}));
  EXPECT_EQ(tick.slots[5].command->sequence, 0xffffffffu);
  EXPECT_FALSE(tick.slots[3].command);
}

TEST(Protocol, TruncatedOrPaddedMessagesAreRejected) {
  for (const Message& message : Samples()) {
    const auto bytes = EncodeMessage(message);
    // Starts at zero, so empty input is covered too, and stops one byte short of the whole
    // message.
    for (size_t n = 0; n < bytes.size(); ++n) {
      EXPECT_FALSE(DecodeMessage(std::span(bytes.data(), n))) << message.index() << " cut at " << n;
    }
    auto padded = bytes;
    padded.push_back(0);
    EXPECT_FALSE(DecodeMessage(padded)) << message.index();
  }
  EXPECT_FALSE(DecodeMessage(std::vector<uint8_t>{0}));
  EXPECT_FALSE(DecodeMessage(std::vector<uint8_t>{99, 0, 0, 0}));
}

TEST(Protocol, ByteStringsOverTheirBoundDoNotTravel) {
  EXPECT_TRUE(EncodeMessage(JoinMessage{2, 1, std::vector<uint8_t>(kMaxSettingsBytes + 1)}).empty());
  EXPECT_TRUE(EncodeMessage(InputMessage{InputKind::Command, 0, 1, 1, std::vector<uint8_t>(kMaxCommandBytes + 1)}).empty());
  // A count that promises more than the bytes hold is refused before anything is allocated.
  const std::vector<uint8_t> lying = {1, 2, 0, 0, 0, 1, 0, 0, 0, 0xff, 0xff};
  EXPECT_FALSE(DecodeMessage(lying));
}

TEST(Protocol, RandomBytesNeverCrashTheReader) {
  auto random = core::Random::FromSeed(3);
  for (int i = 0; i < 5000; ++i) {
    std::vector<uint8_t> bytes(static_cast<size_t>(random.Next(0, 64)));
    for (auto& b : bytes) b = static_cast<uint8_t>(random.NextU32());
    // Keeps the first byte small, since a value such as the 99 above is refused and would leave
    // the rest unread.
    if (!bytes.empty()) bytes[0] = static_cast<uint8_t>(random.Next(1, 6));
    (void)DecodeMessage(bytes);
  }
}

}  // namespace
