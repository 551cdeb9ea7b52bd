// The saved local game's text: what is written, and every damaged or hostile text
// refused with its fault, in the reader and in a continued match.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../shell/log_capture.h"
#include "match_app.h"
#include "play/state/saved_game.h"

namespace play_test {
namespace {

// Builds the untouched card of a mode. It also leaves Prefs switched to that mode, so a later
// GetRuleOptions answers for the mode asked for last.
std::vector<Category> FreshRows(int32_t mode) {
  Prefs::SetModus(mode);
  ScoreCard card;
  card.Init(Prefs::GetRuleOptions());
  return card.categories.list;
}

// A state in the middle of a turn: second seat, second roll. Six dice are filled in for each mode,
// even where the rules play with five.
saved_game::State Fresh(int32_t mode) {
  saved_game::State state;
  state.rows = FreshRows(mode);
  state.currentPlayer = 1;
  state.currentRoll = 2;
  state.dice = {3, 3, 5, 1, 6, 2};
  return state;
}

std::string Text(int32_t mode) { return saved_game::Write(Fresh(mode)).dump(); }

// A valid classic text with one change.
std::string Changed(const std::function<void(nlohmann::json&)>& change) {
  // Parsing into nlohmann::json sorts the members by name, which is also the order Write gives
  // them, so the new text differs from the valid one by the change alone.
  nlohmann::json doc = nlohmann::json::parse(Text(0));
  change(doc);
  return doc.dump();
}

// One refused text: the name labels a failed check, and the fault is looked for as a substring, so
// the reader's wording may change around it.
struct Damaged {
  const char* name;
  std::string text;
  const char* fault;  // a part of the fault named
};

std::vector<Damaged> DamagedTexts() {
  // Both users of this list play classic rules with two seats and five dice. Index 3 of a row is
  // therefore a score in use, and index 5 a score of a seat nobody has.
  const std::string valid = Text(0);
  // Several entries differ only in which check must catch them. 2147483647 still fits 32 bits and
  // fails on range, while 4294967296 does not fit and would turn into 0 if cut down. Trailing
  // spaces are legal JSON, so the 10 MB text can fail on size alone. The 200,000 brackets are also
  // stopped by size, and the 100 brackets get past that and fail on depth.
  return {
      {"empty", "", "empty"},
      {"not JSON", "Quintra!", "not JSON"},
      {"truncated", valid.substr(0, valid.size() / 2), "not JSON"},
      {"an array", "[1,2,3]", "not an object"},
      {"wrong type", Changed([](auto& d) { d["currentRoll"] = "2"; }), "currentRoll"},
      {"fraction", Changed([](auto& d) { d["currentPlayer"] = 0.5; }), "currentPlayer"},
      {"missing member", Changed([](auto& d) { d.erase("dices"); }), "members"},
      {"extra member", Changed([](auto& d) { d["cheat"] = 1; }), "members"},
      {"renamed member", Changed([](auto& d) { d["dice"] = d["dices"]; d.erase("dices"); }), "dices"},
      {"six-number row", Changed([](auto& d) { d["Categories"][0].erase(6); }), "seven numbers"},
      {"another mode's card", Text(2), "rows"},
      {"a row moved", Changed([](auto& d) { std::swap(d["Categories"][0], d["Categories"][1]); }), "rules' row"},
      {"unused-column score", Changed([](auto& d) { d["Categories"][0][5] = 3; }), "unused column"},
      {"huge score", Changed([](auto& d) { d["Categories"][0][3] = 2147483647; }), "out of range"},
      {"score beyond 32 bits", Changed([](auto& d) { d["Categories"][0][3] = 4294967296LL; }), "32-bit"},
      {"roll 7", Changed([](auto& d) { d["currentRoll"] = 7; }), "currentRoll"},
      {"seat 5", Changed([](auto& d) { d["currentPlayer"] = 5; }), "currentPlayer"},
      {"die 9", Changed([](auto& d) { d["dices"][2] = 9; }), "die 2"},
      {"die 0 after a roll", Changed([](auto& d) { d["dices"][4] = 0; }), "die 4"},
      {"10 MB", valid + std::string(10 * 1024 * 1024, ' '), "bytes"},
      {"deep nesting", std::string(100000, '[') + std::string(100000, ']'), "bytes"},
      {"deep nesting, small", std::string(50, '[') + std::string(50, ']'), "nested"},
  };
}

TEST(SavedGame, WritesTheFourMembersInOrderAsIntegers) {
  const std::string text = Text(0);
  // Searching backwards from position 0 can only match at the start, so this is a test for the
  // text's beginning.
  EXPECT_EQ(text.rfind("{\"Categories\":[[0,1,", 0), 0u) << text;
  EXPECT_NE(text.find("],\"currentPlayer\":1,\"currentRoll\":2,\"dices\":[3,3,5,1,6,2]}"), std::string::npos) << text;
  EXPECT_EQ(text.find('.'), std::string::npos);
  // Sum rows are written too.
  EXPECT_NE(text.find("[0,21,"), std::string::npos);
  EXPECT_NE(text.find("[1,20,"), std::string::npos);
}

TEST(SavedGame, ReadsBackWhatItWroteForEveryMode) {
  for (int32_t mode = 0; mode <= 3; ++mode) {
    const std::vector<Category> rows = FreshRows(mode);
    std::string fault;
    const auto state = saved_game::Read(Text(mode), {rows, 2, Prefs::GetRuleOptions().settings_diceCount}, fault);
    ASSERT_TRUE(state) << mode << ": " << fault;
    EXPECT_EQ(state->rows, rows);
    EXPECT_EQ(state->currentRoll, 2);
    // The sixth die comes back as written even in classic, where the reader is told of five dice.
    EXPECT_EQ(state->dice, (std::array<int32_t, 6>{3, 3, 5, 1, 6, 2}));
  }
}

TEST(SavedGame, RefusesDamagedTextsNamingTheFault) {
  const std::vector<Category> rows = FreshRows(0);
  for (const Damaged& d : DamagedTexts()) {
    std::string fault;
    EXPECT_FALSE(saved_game::Read(d.text, {rows, 2, 5}, fault)) << d.name;
    EXPECT_NE(fault.find(d.fault), std::string::npos) << d.name << ": " << fault;
  }
}

// In the game: one log line naming the fault, the save cleared, a fresh match.
TEST(SavedGame, ADamagedSaveStartsAFreshMatch) {
  for (const Damaged& d : DamagedTexts()) {
    // A new app for each text, so that no save, event or setting of the previous one can carry
    // over.
    MatchApp m;
    ASSERT_TRUE(m.app.WaitForMainMenu());
    MatchChoice choice;
    ASSERT_EQ(MatchChoice::Parse({"human", "bot1"}, 0, choice), "");
    choice.Store();
    Prefs::saveGame = d.text;
    Prefs::saveGameAvailable = 1;
    // Capturing starts just before the match does, so lines logged while the menu was loading are
    // not counted.
    LogCapture log;
    StartLocalMatch(true);
    ASSERT_TRUE(m.RunUntilSetUp()) << d.name;
    size_t faults = 0;
    for (const auto& line : log.lines) faults += line.text.find("Gespeichertes Spiel verworfen") != std::string::npos;
    // An empty text is no saved game at all: nothing to name.
    const size_t lines = d.text.empty() ? 0u : 1u;
    EXPECT_EQ(faults, lines) << d.name;
    // The same number as above: the refusal is the only problem logged, and for the empty text
    // there is none.
    EXPECT_EQ(log.Problems(), lines) << d.name << ": " << log.FirstProblem();
    EXPECT_FALSE(World::getInstance()->runtimeConfigContainer()->Config.ContinueGame) << d.name;
    // The valid text these were made from has currentRoll 2, so a count of 0 shows that nothing of
    // the save was taken over.
    EXPECT_EQ(m.Frame()->Global().CurrentTurn.RollCount, 0) << d.name;
    const auto names = m.EventNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "EventGamestarted"), names.end()) << d.name;
    EXPECT_NE(std::find(names.begin(), names.end(), "StartFirstGame"), names.end()) << d.name;
  }
}

}  // namespace
}  // namespace play_test
