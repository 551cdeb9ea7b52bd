#pragma once
// Why a settings or player block could not be written or read. A block that fails is
// never used in part: the reader gets nothing and the writer no bytes.
#include <cstdint>
#include <string>

#include "platform/core/bit_stream.h"

namespace Sim {

enum class BlockError : int32_t {
  None,
  Stream,          // the bit stream failed: data ended early, a count too large, buffer full, text too long
  TooLarge,        // more bytes than the block's buffer holds
  DiceCount,       // Dice absent or not 6 entries
  DiceValue,       // a die outside -6..6
  BotAvatarCount,  // botavatar absent or not 4 entries
  RowCount,        // a row count outside 0..24
  RowType,         // a row type outside 0..21
  RowSection,      // a row section other than 0 or 1
  MaxPlayer,       // MaxPlayer outside 0..4
  DiceOption,      // settings_diceCount other than 5 or 6
  MaxSample,       // MaxSample outside 1..2147483646
  CurrentRoll,     // CurrentRoll below 0
  PreviousIndex,   // PreviousIndex outside 0..3
};

const char* ToString(BlockError error);
// The error and, for a stream failure, what the stream reported.
std::string Describe(BlockError error, core::BitStreamError stream);

}  // namespace Sim
