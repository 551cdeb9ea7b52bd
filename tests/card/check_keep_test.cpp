// The best-move keep list mapped onto the dice of the keep row.
#include <gtest/gtest.h>

#include "play/screen/game_ui.h"

namespace card_test {
namespace {

// The flags in keep stand for the faces at those positions, not for the dice to light. In the last
// case positions 4 and 5 ask for two sixes; none is kept yet, so the first two sixes, dice 0 and
// 3, are marked.
struct KeepCase {
  const char* what;
  std::vector<bool> keep;
  std::array<int32_t, 6> faces;
  std::array<bool, 6> kept;
  std::vector<bool> marks;
};

TEST(CheckKeep, MarksTheKeptDieOfAFaceFirstThenAFreeOne) {
  const KeepCase cases[] = {
      {"(3,5,3,2,6), keep the threes, die 2 kept: die 2 lights, then die 0",
       {true, false, true, false, false}, {3, 5, 3, 2, 6, 0}, {false, false, true, false, false, false},
       {true, false, true, false, false}},
      {"one three wanted, die 2 kept: die 2 and not die 0", {true, false, false, false, false}, {3, 5, 3, 2, 6, 0},
       {false, false, true, false, false, false}, {false, false, true, false, false}},
      {"an empty list stays empty", {}, {3, 5, 3, 2, 6, 0}, {}, {}},
      {"six dice, two sixes of three", {false, false, false, false, true, true}, {6, 1, 2, 6, 6, 6},
       {false, false, false, false, false, false}, {true, false, false, true, false, false}},
  };
  for (const KeepCase& c : cases) {
    // The arrays have six places even for five dice, so the dice count is passed along. It is the
    // length of the expected marks, or five when no marks are expected.
    EXPECT_EQ(GameUI::CheckKeep(c.keep, c.faces, c.kept, static_cast<int32_t>(c.marks.empty() ? 5 : c.marks.size())),
              c.marks)
        << c.what;
  }
}

}  // namespace
}  // namespace card_test
