/*
 * Tests the registry that turns command objects into bytes and back. A command's position in the
 * table is its index on the wire: Encode writes it ahead of the payload, and Decode uses it to
 * pick the type that reads the rest. Unknown types, unreadable bytes and oversized commands give
 * an empty result.
 */
#include <gtest/gtest.h>

#include <array>

#include "platform/lockstep/command.h"
#include "tests/lockstep/counter_game.h"

namespace {

lockstep::CommandRegistry Registry() { return lockstep::CommandRegistry(counter::Game::CreateCommands({})); }

TEST(CommandRegistry, IndexesCommandsByTheirTypeInTableOrder) {
  const auto registry = Registry();
  EXPECT_EQ(registry.IndexOf(counter::AddCommand(1)), 0);
  EXPECT_EQ(registry.IndexOf(counter::NoteCommand{}), 1);
  EXPECT_EQ(registry.IndexOf(counter::StrayCommand{}), -1);
  EXPECT_FALSE(registry.Encode(counter::StrayCommand{}));
}

TEST(CommandRegistry, EncodesIndexThenPayloadAndReadsItBack) {
  const auto registry = Registry();
  const auto bytes = registry.Encode(counter::AddCommand(-77));
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->size(), 8u);  // 32-bit index, 32-bit amount
  EXPECT_EQ((*bytes)[0], 0);
  const auto decoded = registry.Decode(*bytes);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->index, 0);
  EXPECT_EQ(decoded->bytes, *bytes);
  const auto* add = dynamic_cast<const counter::AddCommand*>(decoded->command.get());
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add->amount, -77);
}

TEST(CommandRegistry, DropsWhatDoesNotRead) {
  const auto registry = Registry();
  // The table has two commands, so 2 is the first index past its end. Index 0 is AddCommand, whose
  // payload takes four bytes where the third entry offers one.
  const std::vector<std::vector<uint8_t>> bad = {
      {},                          // no index
      {0, 0, 0},                   // short index
      {0, 0, 0, 0, 1},             // index 0 with a short payload
      {2, 0, 0, 0},                // index past the table
      {0xff, 0xff, 0xff, 0xff},    // index -1
      std::vector<uint8_t>(lockstep::kMaxCommandBytes + 1, 0),
  };
  for (const auto& bytes : bad) EXPECT_EQ(registry.Decode(bytes), nullptr) << bytes.size();
}

TEST(CommandRegistry, RefusesCommandsLargerThanTheLimit) {
  class Huge : public lockstep::Command<Huge> {
   public:
    void Serialize(core::BitStream& stream) override {
      // The integers fill the limit to within three bytes, and the 32-bit index takes the command
      // over it. With a limit of 100 that would be 25 * 4 + 4 = 104 bytes.
      for (size_t i = 0; i < lockstep::kMaxCommandBytes / 4; ++i) stream.Serialize(filler);
    }
    int32_t filler = 1;
  };
  std::vector<std::unique_ptr<lockstep::CommandBase>> table;
  table.push_back(std::make_unique<Huge>());
  const lockstep::CommandRegistry registry(std::move(table));
  EXPECT_FALSE(registry.Encode(Huge{}));
}

}  // namespace
