/*
 * Moves a match settings block to and from bytes with one walk over the fields, so the order of
 * the Serialize calls is the layout in both directions. Serialize puts out the header and hands on
 * to SerializeUserData, which sends the plain fields, then the fixed arrays, the bot data and last
 * the card rows. Validate holds the value rules: it runs before the first user field when writing
 * and after the last one when reading. Failures found by those rules mark the stream as failed and
 * also come back as a BlockError.
 */
#include "sim/runtime_config.h"

#include <algorithm>

#include "sim/block_io.h"

namespace Sim {
namespace {

// A kept die is stored negated, so -4 is a kept four; 0 passes as well.
constexpr bool IsDieValue(int32_t value) { return value >= -6 && value <= 6; }

// A fixed-length int32 array in the array encoding; reading insists on that length.
template <size_t N>
bool SerializeFixed(core::BitStream& stream, std::array<int32_t, N>& values) {
  // Filled just for writing. On reading it starts empty, and what arrives is checked before it
  // touches the caller's array.
  std::optional<std::vector<int32_t>> array;
  if (stream.Writing()) array.emplace(values.begin(), values.end());
  stream.Serialize(array);
  // A stream that failed on reading also returns true, so the caller does not mistake it for a
  // wrong length; the later Ok checks report it as Stream.
  if (stream.Writing() || !stream.Ok()) return true;
  if (!array || array->size() != N) {
    stream.Fail(core::BitStreamError::BadValue);
    return false;
  }
  std::copy(array->begin(), array->end(), values.begin());
  return true;
}

// Row count first, then per row the section, type, possible score and current scores. An error
// returned from here has already failed the stream.
BlockError SerializeRows(core::BitStream& stream, std::vector<Category>& rows) {
  auto count = static_cast<int32_t>(rows.size());
  stream.Serialize(count);
  if (stream.Reading()) {
    // Tested before the count is judged, so a failed read is reported as Stream and not as
    // RowCount.
    if (!stream.Ok()) return BlockError::Stream;
    // The bound comes before the allocation below, so a corrupt count cannot size the vector; 24
    // still passes, 25 does not.
    if (count < 0 || count > RuntimeConfig::kMaxRows) {
      stream.Fail(core::BitStreamError::BadValue);
      return BlockError::RowCount;
    }
    rows.assign(static_cast<size_t>(count), Category{});
  }
  for (Category& row : rows) {
    // The enums travel as int32 through locals, so a number read from the stream becomes an enum
    // value only after its check below.
    auto section = static_cast<int32_t>(row.Section);
    auto type = static_cast<int32_t>(row.Type);
    stream.Serialize(section);
    stream.Serialize(type);
    stream.Serialize(row.PossibleScore);
    for (int32_t& score : row.CurrentScore) stream.Serialize(score);
    if (stream.Writing()) continue;
    if (!stream.Ok()) return BlockError::Stream;
    if (!IsValidSection(section)) {
      stream.Fail(core::BitStreamError::BadValue);
      return BlockError::RowSection;
    }
    if (!IsValidCategoryType(type)) {
      stream.Fail(core::BitStreamError::BadValue);
      return BlockError::RowType;
    }
    row.Section = static_cast<Sim::Section>(section);
    row.Type = static_cast<CategoryType>(type);
  }
  return stream.Ok() ? BlockError::None : BlockError::Stream;
}

}  // namespace

// Returns the first rule broken, so the order of the checks decides which reason a block with
// several bad values reports.
BlockError RuntimeConfig::Validate() const {
  if (settings_diceCount != 5 && settings_diceCount != 6) return BlockError::DiceOption;
  if (MaxPlayer < 0 || MaxPlayer > kMaxSeats) return BlockError::MaxPlayer;
  // The computer draws 1..MaxSample inclusive, so MaxSample + 1 must exist.
  if (MaxSample < 1 || MaxSample == INT32_MAX) return BlockError::MaxSample;
  // Rolls made; 3 or more means the turn writes a row. The evaluator counts down from 3.
  if (CurrentRoll < 0) return BlockError::CurrentRoll;
  if (!std::all_of(Dice.begin(), Dice.end(), IsDieValue)) return BlockError::DiceValue;
  if (categories.size() > static_cast<size_t>(kMaxRows)) return BlockError::RowCount;
  for (const Category& row : categories) {
    if (!IsValidCategoryType(static_cast<int32_t>(row.Type))) return BlockError::RowType;
    if (!IsValidSection(static_cast<int32_t>(row.Section))) return BlockError::RowSection;
  }
  return BlockError::None;
}

BlockError RuntimeConfig::Serialize(core::BitStream& stream) {
  // The header goes out before the user data is validated; an invalid block therefore leaves
  // header bytes in a stream marked as failed.
  stream.Serialize(Seed);
  stream.Serialize(Map);
  stream.Serialize(SimulationConfig);
  return SerializeUserData(stream);
}

BlockError RuntimeConfig::SerializeUserData(core::BitStream& stream) {
  // For errors from Validate, which has no stream to mark. SerializeFixed and SerializeRows fail
  // the stream themselves, so their errors are returned directly.
  const auto fail = [&](BlockError error) {
    stream.Fail(core::BitStreamError::BadValue);
    return error;
  };
  if (stream.Writing()) {
    if (const BlockError error = Validate(); error != BlockError::None) return fail(error);
  }
  stream.Serialize(ConfigAssets.Id);
  stream.Serialize(IsLoadedGame);
  stream.Serialize(FillRoomWithBots);
  stream.Serialize(FillRoomCooldown);
  stream.Serialize(MaxSample);
  stream.Serialize(OnlineGame);
  stream.Serialize(KILevel);
  // The order of this list is wire order: inserting or moving an option shifts what peers read
  // from there on.
  for (int32_t* option : {&settings_diceCount, &settings_diffPairs, &settings_waterfall, &settings_1pair,
                          &settings_2pair, &settings_3pair, &settings_poker, &settings_bonus, &settings_fullhouse,
                          &settings_quintra, &settings_drilling, &settings_vierling, &street_is_1to5, &threepair,
                          &twopair, &onepair, &twotripple}) {
    stream.Serialize(*option);
  }
  stream.Serialize(ContinueGame);
  stream.Serialize(CurrentRoll);
  stream.Serialize(CurrentPlayer);
  if (!SerializeFixed(stream, Dice)) return BlockError::DiceCount;
  for (auto& name : botnames) stream.Serialize(name);
  if (!SerializeFixed(stream, botavatar)) return BlockError::BotAvatarCount;
  stream.Serialize(MaxPlayer);
  stream.Serialize(GOAPBot.Id);
  stream.Serialize(BotPrototypeRef.Id);
  if (const BlockError error = SerializeRows(stream, categories); error != BlockError::None) return error;
  if (!stream.Ok()) return BlockError::Stream;
  // The values exist only now, so the rules that guard writing are applied here to the completed
  // block.
  if (stream.Reading()) {
    if (const BlockError error = Validate(); error != BlockError::None) return fail(error);
  }
  return BlockError::None;
}

std::optional<std::vector<uint8_t>> RuntimeConfig::ToByteArray(const RuntimeConfig& config, BlockError* error) {
  return detail::WriteBlock<kBufferSize>("settings block", config, error);
}

std::optional<RuntimeConfig> RuntimeConfig::FromByteArray(std::span<const uint8_t> bytes, BlockError* error) {
  return detail::ReadBlock<kBufferSize, RuntimeConfig>("settings block", bytes, error);
}

}  // namespace Sim
