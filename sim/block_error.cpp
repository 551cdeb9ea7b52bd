/*
 * Turns a block error into the text that WriteBlock and ReadBlock put in the log, with the
 * stream's own report added where the stream was the cause.
 */
#include "sim/block_error.h"

namespace Sim {

// Returns string literals, so the caller may keep the pointer and must not free it.
const char* ToString(BlockError error) {
  switch (error) {
    case BlockError::None: return "no error";
    case BlockError::Stream: return "bit stream failed";
    case BlockError::TooLarge: return "more bytes than the block's buffer holds";
    case BlockError::DiceCount: return "Dice must have 6 entries";
    case BlockError::DiceValue: return "a die of Dice is outside -6..6";
    case BlockError::BotAvatarCount: return "botavatar must have 4 entries";
    case BlockError::RowCount: return "row count outside 0..24";
    case BlockError::RowType: return "row type outside 0..21";
    case BlockError::RowSection: return "row section other than 0 or 1";
    case BlockError::MaxPlayer: return "MaxPlayer outside 0..4";
    case BlockError::DiceOption: return "settings_diceCount other than 5 or 6";
    case BlockError::MaxSample: return "MaxSample outside 1..2147483646";
    case BlockError::CurrentRoll: return "CurrentRoll below 0";
    case BlockError::PreviousIndex: return "PreviousIndex outside 0..3";
  }
  // Reached only by a value that names no listed error, such as one cast from an integer.
  return "unknown error";
}

// The stream argument matters only for BlockError::Stream; other errors ignore it.
std::string Describe(BlockError error, core::BitStreamError stream) {
  std::string text = ToString(error);
  if (error == BlockError::Stream) text += std::string(": ") + core::ToString(stream);
  return text;
}

}  // namespace Sim
