#pragma once
// The match settings block: everything the simulation learns about a match at its start.
// Every peer reads the same bytes, so the field order and encodings are wire format.
// The block is fixed for the whole run.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/bit_stream.h"
#include "platform/core/fixed_point.h"
#include "platform/lockstep/asset_ref.h"
#include "sim/assets.h"
#include "sim/block_error.h"
#include "sim/category.h"

namespace Sim {

struct GOAPRoot;
struct SeatTemplate;

struct RuntimeConfig {
  static constexpr size_t kBufferSize = 1024;
  static constexpr int32_t kDiceEntries = 6;
  static constexpr int32_t kBotSeats = 4;
  static constexpr int32_t kMaxRows = 24;
  static constexpr int32_t kMaxSeats = 4;

  // The engine's header of the block.
  int32_t Seed = 0;
  lockstep::AssetId Map = 0;               // editor value; nothing of the game reads it
  lockstep::AssetId SimulationConfig = 0;  // editor value; nothing of the game reads it

  AssetRefConfigAssets ConfigAssets;
  bool IsLoadedGame = false;
  bool FillRoomWithBots = false;
  core::FP FillRoomCooldown;  // seconds
  int32_t MaxSample = 10;  // the computer's draw is 1..MaxSample inclusive
  bool OnlineGame = false;
  int32_t KILevel = 0;

  // Rule options.
  int32_t settings_diceCount = 5;
  int32_t settings_diffPairs = 0;
  int32_t settings_waterfall = 0;
  int32_t settings_1pair = 0;
  int32_t settings_2pair = 0;
  int32_t settings_3pair = 0;
  int32_t settings_poker = 0;
  int32_t settings_bonus = 0;
  int32_t settings_fullhouse = 0;
  int32_t settings_quintra = 0;
  int32_t settings_drilling = 0;
  int32_t settings_vierling = 0;
  int32_t street_is_1to5 = 0;
  int32_t threepair = 0;
  int32_t twopair = 0;
  int32_t onepair = 0;
  int32_t twotripple = 0;

  // Continued-game state.
  bool ContinueGame = false;
  int32_t CurrentRoll = 0;
  int32_t CurrentPlayer = 0;
  std::array<int32_t, 6> Dice{};  // a kept die negated

  std::array<std::optional<std::string>, 4> botnames;  // for the view only
  std::array<int32_t, 4> botavatar{};                  // for the view only
  int32_t MaxPlayer = 0;
  lockstep::AssetRef<GOAPRoot> GOAPBot;
  lockstep::AssetRef<SeatTemplate> BotPrototypeRef;

  std::vector<Category> categories;  // the client's rows in card order

  // What the match start relies on; the arrays' lengths are fixed by their types.
  BlockError Validate() const;

  // Writes or reads by the stream's mode: the header, then SerializeUserData. A block
  // that fails leaves the stream failed; after a failed read the block is not usable.
  BlockError Serialize(core::BitStream& stream);
  BlockError SerializeUserData(core::BitStream& stream);

  // The bytes written over a 1024-byte buffer; nothing (with the reason) when the block
  // is not valid or does not fit.
  static std::optional<std::vector<uint8_t>> ToByteArray(const RuntimeConfig& config, BlockError* error = nullptr);
  // The block read from the bytes; nothing (with the reason) when they do not read as
  // one that is valid.
  static std::optional<RuntimeConfig> FromByteArray(std::span<const uint8_t> bytes, BlockError* error = nullptr);

  friend bool operator==(const RuntimeConfig&, const RuntimeConfig&) = default;
};

}  // namespace Sim
