// Seat names and colours when the setup leaves seats off or puts a computer first: each
// seat shows its own setup seat's name and colour, and the kinds stay compacted during
// the match only.
#include <gtest/gtest.h>

#include "match_app.h"

namespace play_test {
namespace {

struct SeatCase {
  std::vector<std::string> seats;
  std::vector<std::string> names;  // by column
  std::vector<int32_t> colours;
  std::vector<bool> bots;
};

TEST(Seats, NamesAndColoursFollowTheSetupSeats) {
  const SeatCase cases[] = {
      {{"human", "off", "human", "off"}, {"Ann", "Cid"}, {0, 2}, {false, false}},
      {{"bot1", "human", "bot1", "bot1"}, {"R0", "Ben", "R2", "R3"}, {0, 1, 2, 3}, {true, false, true, true}},
      {{"human", "off", "bot1", "off"}, {"Ann", "R2"}, {0, 2}, {false, true}},
  };
  for (const SeatCase& c : cases) {
    MatchApp m({.selfPlay = 0});
    ASSERT_TRUE(m.app.WaitForMainMenu());
    Prefs::playerName = {"Ann", "Ben", "Cid", "Dan"};
    Prefs::aiName = {"R0", "R1", "R2", "R3"};
    m.StartMatch(c.seats, 0);
    ASSERT_TRUE(m.RunUntilSetUp());
    const auto label = c.seats[0] + "," + c.seats[1] + "," + c.seats[2] + "," + c.seats[3];
    for (size_t column = 0; column < c.names.size(); ++column) {
      const Player& seat = GameData::player[column];
      EXPECT_EQ(seat.id, static_cast<int32_t>(column)) << label;
      EXPECT_EQ(seat.playername, c.names[column]) << label << " column " << column;
      EXPECT_EQ(seat.color, c.colours[column]) << label << " column " << column;
      EXPECT_EQ(seat.bot, c.bots[column]) << label << " column " << column;
      EXPECT_EQ(seat.avatar, c.bots[column] ? 0 : Prefs::backendAvatar) << label;
    }
    // Compacted while the match runs, so seat numbers are columns.
    for (size_t column = 0; column < 4; ++column) {
      EXPECT_EQ(Prefs::IsHumanPlayer(static_cast<int32_t>(column)),
                column < c.bots.size() && !c.bots[column])
          << label << " column " << column;
    }
    m.game().ShowGameOverRequester(Sim::EndReason::Normal);
    ASSERT_TRUE(m.app.TapWhenReady("ButtonGameoverOK")) << label;
    ASSERT_TRUE(m.app.WaitForScene("UI_Game_Result")) << label;
    ASSERT_TRUE(m.app.TapWhenReady("ButtonMainMenu")) << label;
    ASSERT_TRUE(m.app.WaitForMainMenu()) << label;
    // Back in the menu the setup's seats are the stored ones again.
    EXPECT_EQ(Prefs::gegnerart[1], c.seats[1] == "off" ? Globals::GEGNER_AUS
                                   : c.seats[1] == "human" ? Globals::GEGNER_MENSCH
                                                           : Globals::GEGNER_CPU)
        << label;
  }
}

}  // namespace
}  // namespace play_test
