/*
 * Turns a row picture into its sprite path, using the enum's number as index into a name table.
 */
#include "play/info/row_art.h"

#include <array>
#include <string_view>

namespace play {
namespace {

// The order must follow RowPicture's numeric values: 11 picks "full_house" and gives
// "images/rows/full_house".
constexpr std::array<std::string_view, 20> kArt = {
    "",          "aces",           "twos",       "threes",       "fours",        "fives",           "sixes",
    "one_pair",  "two_pairs",      "three_of_a_kind", "four_of_a_kind", "full_house", "fuller_house",
    "small_street", "large_street", "quintra",   "chance",       "three_pairs",  "two_tripples",    "poker",
};

}  // namespace

std::string RowArt(RowPicture picture) {
  const auto i = static_cast<size_t>(picture);
  if (i == 0 || i >= kArt.size()) return "";
  return "images/rows/" + std::string(kArt[i]);
}

}  // namespace play
