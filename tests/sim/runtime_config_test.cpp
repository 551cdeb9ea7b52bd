/*
 * Pins the byte form of RuntimeConfig and the checks made when reading and writing it. WireBlock
 * describes a block field by field and Encode turns it into bytes, so tests can compare the
 * writer's output with it or build blocks that RuntimeConfig itself would refuse to write. Reading
 * and writing return an empty result on failure and report the reason through an optional
 * BlockError. Ratings are not part of the block, so round trips compare against configs with
 * cleared ratings.
 */
#include "sim/runtime_config.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/core/random.h"
#include "tests/sim/bits_of.h"
#include "tests/sim/wire_block.h"

namespace Sim {
namespace {

using testing::BitsOf;
using testing::Encode;
using testing::WireBlock;
using testing::WireRow;

// Types 1 to 7 and 21 are upper rows. Type 0 would also come out as Upper, but the card below
// starts at 1.
constexpr Section SectionOf(int32_t type) { return type <= 7 || type == 21 ? Section::Upper : Section::Lower; }

// The block that WireBlock{} describes.
RuntimeConfig SampleConfig() {
  // These values must stay in step with the defaults of WireBlock: the wire order test changes a
  // few fields on both sides and compares the bytes, so a difference in any other field fails
  // there.
  RuntimeConfig c;
  c.Seed = 4711;
  c.Map = 0x1111222233334444ULL;
  c.SimulationConfig = 0x5555666677778888ULL;
  c.ConfigAssets.Id = 0x0123456789ABCDEFULL;
  c.FillRoomWithBots = true;
  c.FillRoomCooldown = core::FP::FromInt(2);
  c.MaxSample = 10;
  c.KILevel = 1;
  c.settings_diceCount = 5;
  c.settings_waterfall = 1;
  c.settings_1pair = 1;
  c.settings_2pair = 1;
  c.settings_bonus = 35;
  c.settings_fullhouse = 25;
  c.settings_quintra = 50;
  c.onepair = 1;
  c.twopair = 1;
  c.Dice = {1, 2, 3, 4, 5, 6};
  c.MaxPlayer = 3;
  c.GOAPBot.Id = 77;
  c.BotPrototypeRef.Id = 78;
  return c;
}

// A card of every row kind but None, with scores and a rating on each row.
std::vector<Category> FullCard() {
  std::vector<Category> rows;
  // Starting at 1 skips None and leaves 21 rows, one per remaining type.
  for (int32_t t = 1; t < kCategoryTypeCount; ++t) {
    Category row;
    row.Type = static_cast<CategoryType>(t);
    row.Section = SectionOf(t);
    // Each third type gets the constant for scoring all dice, the others a plain number: type 3
    // takes the constant, type 4 gets 20.
    row.PossibleScore = t % 3 == 0 ? Category::POINTS_ALL_DICES : t * 5;
    row.CurrentScore = {t, -1, 0, t * 2};
    // The ratings are deliberately not default, so a test can tell whether they were dropped on
    // the way through the bytes.
    row.Rating.keep = {1, 0, 1, 0, 1, 1};
    row.Rating.score = core::FP::FromRatio(t, 7);
    rows.push_back(row);
  }
  return rows;
}

std::vector<WireRow> FullWireCard() {
  std::vector<WireRow> rows;
  for (const Category& row : FullCard()) {
    // A wire row has no place for the rating, only section, type, possible score and the four
    // current scores.
    rows.push_back({static_cast<int32_t>(row.Section), static_cast<int32_t>(row.Type), row.PossibleScore,
                    row.CurrentScore});
  }
  return rows;
}

TEST(RuntimeConfig, NewBlockHasSixDiceFourNullBotNamesAndFourZeroAvatars) {
  const RuntimeConfig c;
  EXPECT_EQ(c.Dice, (std::array<int32_t, 6>{}));
  // A new config has null names, which is distinct from empty strings; on the wire a null name
  // takes a single bit.
  for (const auto& name : c.botnames) EXPECT_FALSE(name.has_value());
  EXPECT_EQ(c.botavatar, (std::array<int32_t, 4>{}));
  EXPECT_TRUE(c.categories.empty());
  EXPECT_EQ(c.settings_diceCount, 5);
}

TEST(RuntimeConfig, WritesTheFieldsInWireOrder) {
  WireBlock wire;
  wire.botnames = {std::string("Bob"), std::nullopt, std::string("Ännchen"), std::nullopt};
  wire.botavatar = std::vector<int32_t>{3, 0, 8, 1};
  wire.dice = std::vector<int32_t>{-2, 5, 5, -6, 1, 1};
  wire.continueGame = true;
  wire.currentRoll = 2;
  wire.currentPlayer = 1;
  wire.rows = FullWireCard();

  RuntimeConfig c = SampleConfig();
  c.botnames = {std::string("Bob"), std::nullopt, std::string("Ännchen"), std::nullopt};
  c.botavatar = {3, 0, 8, 1};
  c.Dice = {-2, 5, 5, -6, 1, 1};
  c.ContinueGame = true;
  c.CurrentRoll = 2;
  c.CurrentPlayer = 1;
  c.categories = FullCard();

  // Both sides were given the same values by hand, so a swapped, missing or wrongly sized field
  // shows up as a difference in the bytes.
  const auto bytes = RuntimeConfig::ToByteArray(c);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(*bytes, Encode(wire));
}

TEST(RuntimeConfig, BitCountsOfTheParts) {
  // Header 160, the user fields 1350 with an empty card (its 32-bit count included);
  // Dice takes 209 of them (1 + 16 + 6 x 32).
  constexpr size_t kWithoutBotNames = 1510;
  RuntimeConfig local = SampleConfig();
  EXPECT_EQ(BitsOf(local), kWithoutBotNames + 4 * 1);  // each null bot name is the single bit 1

  RuntimeConfig named = local;
  named.botnames[2] = std::string(17, 'x');
  // The presence bit is already counted for the null name, so a name of 17 bytes adds its 16-bit
  // length and 136 bits of text, 152 in total.
  EXPECT_EQ(BitsOf(named) - BitsOf(local), 16u + 17 * 8);

  RuntimeConfig carded = local;
  carded.categories = FullCard();
  // A row is seven 32-bit words, so the full card adds 4704 bits. The ratings set by FullCard add
  // nothing.
  EXPECT_EQ(BitsOf(carded) - BitsOf(local), 21u * 7 * 32);
}

TEST(RuntimeConfig, LargestCardWithFourLongBotNamesRoundTripsUnder900BytesWithZeroRatings) {
  RuntimeConfig c = SampleConfig();
  c.OnlineGame = true;
  c.KILevel = 2;
  c.settings_diceCount = 6;
  c.MaxPlayer = 4;
  c.ContinueGame = true;
  c.CurrentRoll = 2;
  c.Dice = {-3, 3, 5, -5, 2, -1};
  c.botnames = {std::string("Bot_Alpha_Seventy"), std::string("Bot_Bravo_Seventy"), std::string("Bot_Charly_Sevent"),
                std::string("Bot_Delta_Seventy")};
  for (const auto& name : c.botnames) ASSERT_EQ(name->size(), 17u);
  c.botavatar = {1, 8, 4, 2};
  c.categories = FullCard();

  const auto bytes = RuntimeConfig::ToByteArray(c);
  ASSERT_TRUE(bytes);
  // By the counts in the test above this is 1510 + 4 + 4 x 152 + 4704 = 6826 bits, or 854 bytes,
  // which leaves little room for new fields below the limit.
  EXPECT_LT(bytes->size(), 900u);

  // Starting from an error value shows that a successful read sets None itself.
  BlockError error = BlockError::Stream;
  const auto read = RuntimeConfig::FromByteArray(*bytes, &error);
  ASSERT_TRUE(read);
  EXPECT_EQ(error, BlockError::None);
  RuntimeConfig expected = c;
  // The read rows come back with default ratings, so the expected ones are cleared before
  // comparing.
  for (Category& row : expected.categories) row.Rating = Rating{};
  EXPECT_EQ(*read, expected);
}

TEST(RuntimeConfig, EveryTruncationIsRejected) {
  RuntimeConfig c = SampleConfig();
  c.botnames[0] = std::string("Bob");
  c.categories = FullCard();
  const auto bytes = RuntimeConfig::ToByteArray(c);
  ASSERT_TRUE(bytes);
  // Covers each shorter length from empty input to one byte missing. All must report Stream: a cut
  // block may not be taken for a bad field.
  for (size_t n = 0; n < bytes->size(); ++n) {
    BlockError error = BlockError::None;
    EXPECT_FALSE(RuntimeConfig::FromByteArray(std::span(bytes->data(), n), &error)) << n << " bytes";
    EXPECT_EQ(error, BlockError::Stream) << n << " bytes";
  }
}

TEST(RuntimeConfig, BlocksTheMatchStartCannotUseAreRejected) {
  // Each case starts from a block with a full card and changes one thing, so the reported error
  // can be tied to that change.
  const auto with = [](auto change) {
    WireBlock b;
    b.rows = FullWireCard();
    change(b);
    return b;
  };
  // INT32_MIN is tried as a die because its absolute value does not fit in int32_t. A row count of
  // INT32_MAX must give RowCount and not Stream, so the count is judged before the rows are read;
  // 24 promised rows are within the limit and fail later, when the data runs out.
  const struct {
    const char* what;
    WireBlock block;
    BlockError error;
  } cases[] = {
      {"five dice", with([](WireBlock& b) { b.dice = std::vector<int32_t>{1, 2, 3, 4, 5}; }), BlockError::DiceCount},
      {"seven dice", with([](WireBlock& b) { b.dice = std::vector<int32_t>(7, 1); }), BlockError::DiceCount},
      {"no dice", with([](WireBlock& b) { b.dice.reset(); }), BlockError::DiceCount},
      {"die 7", with([](WireBlock& b) { b.dice = std::vector<int32_t>{1, 2, 7, 4, 5, 6}; }), BlockError::DiceValue},
      {"die INT32_MIN", with([](WireBlock& b) { b.dice = std::vector<int32_t>{INT32_MIN, 2, 3, 4, 5, 6}; }),
       BlockError::DiceValue},
      {"three avatars", with([](WireBlock& b) { b.botavatar = std::vector<int32_t>{1, 2, 3}; }),
       BlockError::BotAvatarCount},
      {"no avatars", with([](WireBlock& b) { b.botavatar.reset(); }), BlockError::BotAvatarCount},
      {"25 rows", with([](WireBlock& b) { b.rows.resize(25); }), BlockError::RowCount},
      {"row count -1", with([](WireBlock& b) { b.rowCount = -1; }), BlockError::RowCount},
      {"row count 2^31-1", with([](WireBlock& b) { b.rowCount = INT32_MAX; }), BlockError::RowCount},
      {"row type 22", with([](WireBlock& b) { b.rows[4].type = 22; }), BlockError::RowType},
      {"row type -1", with([](WireBlock& b) { b.rows[0].type = -1; }), BlockError::RowType},
      {"row section 2", with([](WireBlock& b) { b.rows[20].section = 2; }), BlockError::RowSection},
      {"MaxPlayer 5", with([](WireBlock& b) { b.maxPlayer = 5; }), BlockError::MaxPlayer},
      {"MaxPlayer -1", with([](WireBlock& b) { b.maxPlayer = -1; }), BlockError::MaxPlayer},
      {"four dice option", with([](WireBlock& b) { b.options[0] = 4; }), BlockError::DiceOption},
      // The computer's draw is 1..MaxSample inclusive: MaxSample + 1 must exist.
      {"MaxSample 2^31-1", with([](WireBlock& b) { b.maxSample = INT32_MAX; }), BlockError::MaxSample},
      {"MaxSample 0", with([](WireBlock& b) { b.maxSample = 0; }), BlockError::MaxSample},
      {"MaxSample INT32_MIN", with([](WireBlock& b) { b.maxSample = INT32_MIN; }), BlockError::MaxSample},
      {"CurrentRoll -1", with([](WireBlock& b) { b.currentRoll = -1; }), BlockError::CurrentRoll},
      {"CurrentRoll INT32_MIN", with([](WireBlock& b) { b.currentRoll = INT32_MIN; }), BlockError::CurrentRoll},
      {"rows promised, none sent", with([](WireBlock& b) { b.rowCount = 24; b.rows.clear(); }), BlockError::Stream},
  };
  for (const auto& c : cases) {
    // Starts as None, so the expected error has to come from the call.
    BlockError error = BlockError::None;
    EXPECT_FALSE(RuntimeConfig::FromByteArray(Encode(c.block), &error)) << c.what;
    EXPECT_EQ(error, c.error) << c.what << ": " << ToString(error);
  }
}

TEST(RuntimeConfig, AcceptsTheEdgesOfWhatTheMatchStartUses) {
  const auto with = [](auto change) {
    WireBlock b;
    change(b);
    return b;
  };
  // The limit is 24 rows although there are only 22 row types, and a type may repeat: the first
  // case sends type 21 in each row. Type 0, zero dice, no players and a current roll of 7 are
  // accepted as well.
  const WireBlock cases[] = {
      with([](WireBlock& b) { b.rows.assign(24, WireRow{1, 21, 0, {}}); }),
      with([](WireBlock& b) { b.rows.assign(1, WireRow{0, 0, 0, {}}); }),
      with([](WireBlock& b) { b.dice = std::vector<int32_t>{-6, -1, 0, 0, 6, 1}; }),
      with([](WireBlock& b) { b.maxPlayer = 0; }),
      with([](WireBlock& b) { b.maxPlayer = 4; b.options[0] = 6; }),
      with([](WireBlock& b) { b.maxSample = 1; }),
      with([](WireBlock& b) { b.maxSample = INT32_MAX - 1; }),
      with([](WireBlock& b) { b.currentRoll = 7; }),
  };
  for (const auto& block : cases) {
    BlockError error = BlockError::Stream;
    EXPECT_TRUE(RuntimeConfig::FromByteArray(Encode(block), &error)) << ToString(error);
  }
}

TEST(RuntimeConfig, RandomBytesAreRejectedAndOversizedInputIsNotRead) {
  // The fixed seed gives the same 300 inputs on each run, so a failing index can be reproduced.
  core::Random random = core::Random::FromSeed(2024);
  for (int i = 0; i < 300; ++i) {
    std::vector<uint8_t> bytes(static_cast<size_t>(random.Next(0, 1025)));
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random.NextU32());
    EXPECT_FALSE(RuntimeConfig::FromByteArray(bytes)) << "garbage " << i;
  }
  auto big = Encode(WireBlock{});
  // The bytes begin with an ordinary block and are padded to one byte over the buffer size, so the
  // length alone causes the refusal.
  big.resize(RuntimeConfig::kBufferSize + 1);
  BlockError error = BlockError::None;
  EXPECT_FALSE(RuntimeConfig::FromByteArray(big, &error));
  EXPECT_EQ(error, BlockError::TooLarge);
}

TEST(RuntimeConfig, WritingFailsLoudlyInsteadOfTruncating) {
  const auto with = [](auto change) {
    RuntimeConfig c = SampleConfig();
    change(c);
    return c;
  };
  // Four names of 300 bytes fit their 16-bit lengths but not the buffer, while 65536 is one more
  // than such a length can hold. For rows and dice the writer reports the same errors as the
  // reader.
  const struct {
    const char* what;
    RuntimeConfig config;
    BlockError error;
  } cases[] = {
      {"names too long for the buffer", with([](RuntimeConfig& c) { c.botnames.fill(std::string(300, 'n')); }),
       BlockError::Stream},
      {"a name over 65535 bytes", with([](RuntimeConfig& c) { c.botnames[1] = std::string(65536, 'n'); }),
       BlockError::Stream},
      {"25 rows", with([](RuntimeConfig& c) { c.categories.resize(25); }), BlockError::RowCount},
      {"a row type 22",
       with([](RuntimeConfig& c) { c.categories = FullCard(); c.categories[3].Type = static_cast<CategoryType>(22); }),
       BlockError::RowType},
      {"a die 9", with([](RuntimeConfig& c) { c.Dice[5] = 9; }), BlockError::DiceValue},
  };
  for (const auto& c : cases) {
    BlockError error = BlockError::None;
    EXPECT_FALSE(RuntimeConfig::ToByteArray(c.config, &error)) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
  }
}

TEST(RuntimeConfig, TheCopyTheRoomManagerMakesEqualsTheOriginal) {
  RuntimeConfig c = SampleConfig();
  c.categories = FullCard();
  // Without this the comparison below would fail, since the ratings set by FullCard do not survive
  // the bytes.
  for (Category& row : c.categories) row.Rating = Rating{};
  // The encoded bytes are a temporary that lives until the end of this statement, long enough for
  // the read; the copy is used after they are gone.
  const auto copy = RuntimeConfig::FromByteArray(*RuntimeConfig::ToByteArray(c));
  ASSERT_TRUE(copy);
  EXPECT_EQ(*copy, c);
}

}  // namespace
}  // namespace Sim
