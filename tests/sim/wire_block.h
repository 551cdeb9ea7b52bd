/*
 * Turns a plain struct of settings into the bytes of a settings block. A test starts from the
 * defaults in WireBlock, changes the fields it cares about and passes the result to Encode, which
 * writes them in a fixed order through a BitStream writer. The order of the calls in Encode is the
 * layout being tested, so it must not be tidied up to follow a change elsewhere without meaning to
 * change the format.
 */
#pragma once
// The settings block's wire layout written out field by field, independent of
// RuntimeConfig, so tests can check the order and build blocks no client would send.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/bit_stream.h"
#include "platform/core/fixed_point.h"

namespace Sim::testing {

// One row takes seven values on the wire: the three numbers and then the four scores, with no
// count before them.
struct WireRow {
  int32_t section = 0;
  int32_t type = 1;
  int32_t possible = 0;
  std::array<int32_t, 4> scores{};
};

struct WireBlock {
  int32_t seed = 4711;
  uint64_t map = 0x1111222233334444ULL;
  uint64_t simulationConfig = 0x5555666677778888ULL;
  uint64_t configAssets = 0x0123456789ABCDEFULL;
  bool isLoadedGame = false;
  bool fillRoomWithBots = true;
  core::FP fillRoomCooldown = core::FP::FromInt(2);
  int32_t maxSample = 10;
  bool onlineGame = false;
  int32_t kiLevel = 1;
  std::array<int32_t, 17> options{5, 0, 1, 1, 1, 0, 0, 35, 25, 50, 0, 0, 0, 0, 1, 1, 0};
  bool continueGame = false;
  int32_t currentRoll = 0;
  int32_t currentPlayer = 0;
  // Optional so that a test can also send a null list, which differs from an empty one.
  std::optional<std::vector<int32_t>> dice = std::vector<int32_t>{1, 2, 3, 4, 5, 6};
  std::array<std::optional<std::string>, 4> botnames;
  std::optional<std::vector<int32_t>> botavatar = std::vector<int32_t>{0, 0, 0, 0};
  int32_t maxPlayer = 3;
  uint64_t goapBot = 77;
  uint64_t botPrototype = 78;
  // Lets the count disagree with the rows that follow. Set to 5 with no rows, the block claims
  // five and ends right after the number.
  std::optional<int32_t> rowCount;  // the rows' size when unset
  std::vector<WireRow> rows;
};

// Takes the block by value because Serialize is handed the fields themselves; the caller's block
// stays as it was.
inline std::vector<uint8_t> Encode(WireBlock b, size_t buffer = 4096) {
  std::vector<uint8_t> bytes(buffer);
  auto s = core::BitStream::Writer(bytes);
  s.Serialize(b.seed);
  s.Serialize(b.map);
  s.Serialize(b.simulationConfig);
  s.Serialize(b.configAssets);
  s.Serialize(b.isLoadedGame);
  s.Serialize(b.fillRoomWithBots);
  s.Serialize(b.fillRoomCooldown);
  s.Serialize(b.maxSample);
  s.Serialize(b.onlineGame);
  s.Serialize(b.kiLevel);
  // The array has a fixed length, so its 17 values are written without a count.
  for (int32_t& option : b.options) s.Serialize(option);
  s.Serialize(b.continueGame);
  s.Serialize(b.currentRoll);
  s.Serialize(b.currentPlayer);
  s.Serialize(b.dice);
  for (auto& name : b.botnames) s.Serialize(name);
  s.Serialize(b.botavatar);
  s.Serialize(b.maxPlayer);
  s.Serialize(b.goapBot);
  s.Serialize(b.botPrototype);
  int32_t count = b.rowCount.value_or(static_cast<int32_t>(b.rows.size()));
  s.Serialize(count);
  for (WireRow& row : b.rows) {
    s.Serialize(row.section);
    s.Serialize(row.type);
    s.Serialize(row.possible);
    for (int32_t& score : row.scores) s.Serialize(score);
  }
  return s.WrittenBytes();
}

}  // namespace Sim::testing
