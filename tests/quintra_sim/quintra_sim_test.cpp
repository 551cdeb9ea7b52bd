/*
 * Runs the simulator program as a child process and checks its exit code and the JSON it prints,
 * one value per line. Each test goes through Tool, which feeds standard input from a temporary
 * file, collects the output and parses it. The tests cover single matches, matches spread over
 * several peers with delays and faults, soak runs, scoring and move evaluation, and end with input
 * that has to be refused. They share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

// The exit code stays -1 when the program could not be started or did not exit by itself, so it
// can't be mistaken for a code of its own.
struct ToolRun {
  int exitCode = -1;
  std::vector<nlohmann::json> lines;  // standard output, one JSON value per line
};

// Runs the program with the arguments (shell words) and, when given, standard input.
ToolRun Tool(const std::string& arguments, const std::string& input = "") {
  // The process id keeps test processes running side by side from overwriting each other's input.
  // Calls within one process run one after another and reuse the name.
  const auto inputFile = std::filesystem::temp_directory_path() / ("quintra_sim_input_" + std::to_string(::getpid()));
  { std::ofstream(inputFile) << input; }
  // The shell splits the unquoted arguments into words. Input is redirected even when empty, so
  // the program meets the end of a file instead of waiting for a terminal. Error output is dropped
  // and can't mix with the JSON lines.
  const std::string command = std::string(QUINTRA_SIM_PATH) + " " + arguments + " < " + inputFile.string() + " 2>/dev/null";
  ToolRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  std::string out;
  char buffer[4096];
  // Reads to the end before pclose, since a program blocked on a full pipe would never exit.
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = ::pclose(pipe);
  std::filesystem::remove(inputFile);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream lines(out);
  // With exceptions off, a line that is not JSON becomes a discarded value. It still counts as a
  // line and then fails the test's own checks.
  for (std::string line; std::getline(lines, line);) run.lines.push_back(nlohmann::json::parse(line, nullptr, false));
  return run;
}

TEST(QuintraSim, PlayPrintsOneMatchPerLine) {
  const ToolRun run = Tool("play --seed 3 --seats bot1,human,off --games 2");
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.lines.size(), 2u);
  for (const nlohmann::json& line : run.lines) {
    ASSERT_TRUE(line.is_object());
    EXPECT_EQ(line["seats"], nlohmann::json({"bot1", "human", "off"}));
    ASSERT_EQ(line["totals"].size(), 3u);
    EXPECT_TRUE(line["totals"][0].is_number_integer());
    // A seat that is off keeps its place in the list, with null for its total.
    EXPECT_TRUE(line["totals"][2].is_null());
    for (const auto& state : line["endStates"].get<std::vector<nlohmann::json>>()) {
      EXPECT_TRUE(state.is_null() || state == "Win" || state == "Lost" || state == "Draw");
    }
    EXPECT_EQ(line["rows"]["Total"][0], line["totals"][0]);
    EXPECT_TRUE(line["ticks"].is_number_integer());
    EXPECT_EQ(line["checksum"].get<std::string>().size(), 16u);
    EXPECT_FALSE(line.contains("peerChecksums"));
  }
  // Each further match takes the next seed, so the second of a run begun at 3 has 4.
  EXPECT_EQ(run.lines[1]["seed"], 4);
}

TEST(QuintraSim, PlayOnPeersReportsEveryPeersChecksum) {
  const ToolRun run = Tool("play --seed 5 --seats bot2,bot2 --peers 2 --delay-ms 10-40");
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.lines.size(), 1u);
  const nlohmann::json& line = run.lines[0];
  ASSERT_EQ(line["peerChecksums"].size(), 2u);
  EXPECT_EQ(line["peerChecksums"][0], line["checksum"]);
  EXPECT_EQ(line["peerChecksums"][1], line["checksum"]);
}

TEST(QuintraSim, PeersLeftAgreeWhenOneDropsOrStalls) {
  struct Case {
    std::string fault;
    int dropped;  // -1: none
  };
  // Peers count from 0. A drop names the peer and the moment, as in 2@900; a stall adds its length
  // after the plus sign.
  const std::vector<Case> cases = {
      {"--drop 0@400", 0},  // the host, whose settings every peer started from
      {"--drop 2@900", 2},
      {"--stall 1@300+420", -1},
      {"--stall 0@60+30", -1},
  };
  for (const Case& c : cases) {
    const ToolRun run = Tool("play --seed 8 --seats human,human,bot1,human --peers 3 --delay-ms 30-150 " + c.fault);
    ASSERT_EQ(run.exitCode, 0) << c.fault;
    ASSERT_EQ(run.lines.size(), 1u) << c.fault;
    const nlohmann::json& line = run.lines[0];
    ASSERT_EQ(line["peerChecksums"].size(), 3u);
    for (int p = 0; p < 3; ++p) {
      // A dropped peer has no checksum to report, while a stalled one must catch up and agree with
      // the rest.
      if (p == c.dropped) {
        EXPECT_TRUE(line["peerChecksums"][p].is_null()) << c.fault;
      } else {
        EXPECT_EQ(line["peerChecksums"][p], line["checksum"]) << c.fault << ", peer " << p;
      }
    }
    // The member may be absent when nobody dropped, and the default of -1 then matches the table.
    EXPECT_EQ(line.value("droppedPeer", -1), c.dropped) << c.fault;
  }
}

// Found by the soak: the host's phone, holding the one seat with a row still open, dies in
// the countdown before that seat's last turn. The seats left have filled their cards, so
// the match ends there; it used to hand the next turn to a seat with nothing to write.
TEST(QuintraSim, ASeatLeavingBeforeItsLastTurnEndsTheMatchForTheSeatsLeft) {
  // Seed, delays and drop moment belong together: they bring about exactly this situation, and
  // changing one may let the drop fall into another turn.
  const ToolRun run =
      Tool("play --seed 4689 --seats human,human,human,human --preset 1 --peers 3 --delay-ms 41-50 --drop 0@4728");
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.lines.size(), 1u);
  const nlohmann::json& line = run.lines[0];
  EXPECT_EQ(line["droppedPeer"], 0);
  // The dropped phone held seats 1 and 4; they lose, the best of the others wins.
  EXPECT_EQ(line["endStates"], nlohmann::json({"Lost", "Win", "Lost", "Lost"}));
  EXPECT_EQ(line["peerChecksums"][1], line["peerChecksums"][2]);
}

TEST(QuintraSim, SoakSummarisesItsMatches) {
  const ToolRun run = Tool("soak --seed 11 --matches 3");
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.lines.size(), 1u);
  EXPECT_EQ(run.lines[0]["matches"], 3);
  EXPECT_EQ(run.lines[0]["failed"], 0);
  // The ticks are summed over the soak, so three matches must come to more than 12,000.
  EXPECT_GT(run.lines[0]["ticks"].get<int64_t>(), 3 * 4000);
}

TEST(QuintraSim, ScoreNamesEverySelectableRowOfTheCard) {
  const ToolRun run = Tool("score --preset 2 --dice 1,2,3,4,5,6");
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.lines.size(), 1u);
  const nlohmann::json& points = run.lines[0];
  EXPECT_EQ(points["Poker"], 45);
  // Chance is the plain sum of the dice: 1 + 2 + 3 + 4 + 5 + 6 = 21.
  EXPECT_EQ(points["Chance"], 21);
  EXPECT_EQ(points.size(), 18u);
  EXPECT_FALSE(points.contains("Total"));
}

TEST(QuintraSim, EvaluateAnswersEachPositionWithEitherInstance) {
  // The blank line between the two positions must be skipped without an answer, hence two results
  // for three lines.
  const std::string positions =
      "{\"roll\":1,\"dice\":[6,6,2,3,6],\"scores\":{\"Aces\":3}}\n"
      "\n"
      "{\"preset\":0,\"set\":{\"settings_waterfall\":0},\"level\":2,\"roll\":3,\"dice\":[1,1,4,5,2]}\n";
  for (const char* instance : {"sim", "client"}) {
    const ToolRun run = Tool(std::string("evaluate --instance ") + instance + " --seed 2", positions);
    ASSERT_EQ(run.exitCode, 0) << instance;
    ASSERT_EQ(run.lines.size(), 2u) << instance;
    EXPECT_EQ(run.lines[0]["target"], "Sixes") << instance;
    // The flags follow the order of the dice: 6, 6, 2, 3, 6 keeps the first, second and fifth.
    EXPECT_EQ(run.lines[0]["keep"], nlohmann::json({1, 1, 0, 0, 1})) << instance;
    EXPECT_FALSE(run.lines[0]["ratings"].contains("Total"));
    EXPECT_EQ(run.lines[1]["target"], "Aces") << instance;  // from the top: the forced row
  }
  EXPECT_TRUE(Tool("evaluate --instance sim", "{\"roll\":1,\"dice\":[6,6,2,3,6]}\n").lines[0]["ratings"]["Sixes"]
                  .is_number_integer());
}

TEST(QuintraSim, BadArgumentsOrInputExitWithCode2) {
  // Each entry breaks one rule, and many sit right beside a valid form. With two peers the numbers
  // are 0 and 1, so dropping 2 fails. A drop takes no length but a stall needs one, and the two
  // can't be combined. A delay range must not run backwards, and delays or drops need peers. For
  // evaluate, Total can't be given a score, and a position without a roll is refused.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},
      {"play --seats bot2", ""},
      {"play --seats bot1,bot2", ""},
      {"play --seats off,off", ""},
      {"play --seats bot2,human --preset 3", ""},
      {"play --seats bot2,human --set nosuchrule=1", ""},
      {"play --seats bot2,human --set settings_diceCount=7", ""},
      {"play --seats bot2,human --peers 2 --delay-ms 50-10", ""},
      {"play --seats bot2,human --delay-ms 0-10", ""},
      {"play --seats human,human --drop 0@10", ""},
      {"play --seats human,human --peers 2 --drop 2@10", ""},
      {"play --seats human,human --peers 2 --drop 1", ""},
      {"play --seats human,human --peers 2 --drop 1@10+5", ""},
      {"play --seats human,human --peers 2 --stall 1@10", ""},
      {"play --seats human,human --peers 2 --stall 1@10+999", ""},
      {"play --seats human,human --peers 2 --stall 1@x+9", ""},
      {"play --seats human,human --peers 2 --drop 1@10 --stall 0@5+5", ""},
      {"soak --matches 0", ""},
      {"score --dice 1,2,3", ""},
      {"score --dice 1,2,3,4,9", ""},
      {"evaluate --instance other", ""},
      {"evaluate --instance sim", "{\"roll\":1,\n"},
      {"evaluate --instance sim", "{\"roll\":1,\"dice\":[1,2,3,4,5],\"scores\":{\"Total\":3}}\n"},
      {"evaluate --instance sim", "{\"roll\":1,\"dice\":[1,2,3,4,5],\"scores\":{\"Poker\":3}}\n"},
      {"evaluate --instance client", "{\"level\":0,\"roll\":1,\"dice\":[1,2,3,4,5]}\n"},
      {"evaluate --instance sim", "{\"dice\":[1,2,3,4,5]}\n"},
  };
  for (const auto& [arguments, input] : cases) EXPECT_EQ(Tool(arguments, input).exitCode, 2) << arguments << " / " << input;
}

}  // namespace
