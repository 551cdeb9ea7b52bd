/*
 * Answers one JSON position per input line with one JSON line: the row the evaluator picks, the
 * dice it keeps and the ratings of the selectable rows. RunEvaluate parses a line, ReadPosition
 * turns it into a checked Position, and EvaluateSim or EvaluateClient loads that into its own
 * card, runs its evaluator and hands the rated rows to Answer, which gives both the same output
 * shape. One random generator serves the whole stream, so answers of the sim instance can depend
 * on the lines before.
 */
#include "app/quintra_sim/evaluate_command.h"

#include <array>
#include <span>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/quintra_sim/dice_input.h"
#include "app/quintra_sim/rule_settings.h"
#include "app/quintra_sim/usage_error.h"
#include "platform/core/random.h"
#include "sim/card_rules.h"
#include "sim/client/eva.h"
#include "sim/client/score_card.h"
#include "sim/eva/sim_eva.h"
#include "sim/headless/match_spec.h"
#include "sim/score_card_rules.h"

namespace quintra_sim {
namespace {

using Json = nlohmann::ordered_json;

constexpr int32_t kSeat = 0;

// One position of seat 0, checked.
struct Position {
  Sim::RuleOptions options;
  int32_t level = 2;
  int32_t roll = 0;
  std::array<int32_t, 6> dice{};
  // Holds just the rows named in the input. ReadPosition has found each on the card of these
  // options, so the evaluators use FindRow's result without a null check.
  std::vector<std::pair<Sim::CategoryType, int32_t>> scores;
};

int32_t CheckedInt(const Json& value, const std::string& what) {
  if (!value.is_number_integer() || value.get<int64_t>() < INT32_MIN || value.get<int64_t>() > INT32_MAX) {
    throw UsageError(what + " must be a 32-bit integer");
  }
  return value.get<int32_t>();
}

int32_t IntField(const Json& object, const char* name, int32_t fallback) {
  return object.contains(name) ? CheckedInt(object[name], std::string("\"") + name + "\"") : fallback;
}

// The order matters: the preset comes first, then the overrides in "set", because the finished
// options decide how many dice are expected and which rows the card has.
Position ReadPosition(const Json& line) {
  if (!line.is_object()) throw UsageError("a position is a JSON object");
  Position p;
  p.options = PresetOptions(IntField(line, "preset", 0));
  if (line.contains("set")) {
    if (!line["set"].is_object()) throw UsageError("\"set\" must be an object of NAME: VALUE");
    for (const auto& [name, value] : line["set"].items()) {
      SetOption(p.options, name, CheckedInt(value, "the value of rule option \"" + name + "\""));
    }
  }
  p.level = IntField(line, "level", 2);
  if (p.level < 0 || p.level > 2) throw UsageError("\"level\" must be 0, 1 or 2");
  if (!line.contains("roll")) throw UsageError("\"roll\" is missing");
  p.roll = IntField(line, "roll", 0);
  if (!line.contains("dice") || !line["dice"].is_array()) throw UsageError("\"dice\" must be an array");
  std::vector<int32_t> dice;
  for (const Json& die : line["dice"]) dice.push_back(CheckedInt(die, "every die"));
  p.dice = CheckedDice(dice, p.options.settings_diceCount);
  const std::vector<Sim::Category> card = Sim::Headless::CardRows(p.options);
  if (line.contains("scores")) {
    if (!line["scores"].is_object()) throw UsageError("\"scores\" must be an object of row: score");
    for (const auto& [name, value] : line["scores"].items()) {
      const Sim::CategoryType type = RowByName(name);
      const Sim::Category* row = Sim::FindRow(card, type);
      if (!row || row->IsNonSelectable()) throw UsageError("\"" + name + "\" is not a row the seat can fill on this card");
      const int32_t score = CheckedInt(value, "the score of \"" + name + "\"");
      if (score < -1) throw UsageError("the score of \"" + name + "\" must be 0 (open), points, or -1 (struck)");
      p.scores.emplace_back(type, score);
    }
  }
  return p;
}

// Takes the rows of either evaluator; the callback covers where each keeps its rating. When
// nothing is chosen, target is null, the mask is all zeros and keep is not read. Otherwise keep
// needs at least diceCount entries.
template <class Rows, class Rating>
Json Answer(const Rows& rows, bool chosen, Sim::CategoryType target, std::span<const int32_t> keep, int32_t diceCount,
            Rating&& rating) {
  Json answer;
  answer["target"] = chosen ? Json(Sim::CategoryTypeName(target)) : Json(nullptr);
  Json mask = Json::array();
  for (int32_t i = 0; i < diceCount; ++i) mask.push_back(chosen ? keep[static_cast<size_t>(i)] : 0);
  answer["keep"] = mask;
  Json ratings = Json::object();
  for (const auto& row : rows) {
    if (!row.IsNonSelectable()) rating(ratings, row);
  }
  answer["ratings"] = ratings;
  return answer;
}

Json EvaluateSim(const Position& p, core::Random& random) {
  std::vector<Sim::Category> rows = Sim::Headless::CardRows(p.options);
  for (const auto& [type, score] : p.scores) Sim::FindRow(rows, type)->InitScore(kSeat, score);
  Sim::UpdateActorScores(rows, kSeat, p.options);
  Sim::Roll roll;
  roll.dice = p.dice;
  roll.Calc(p.options.settings_diceCount);
  // The evaluator's draw includes both bounds while random.Next leaves out the upper one: draw(0,
  // 1) becomes Next(0, 2), giving 0 or 1.
  const auto draw = [&random](int32_t low, int32_t high) { return random.Next(low, high + 1); };
  const Sim::Category chosen = Sim::Eva::Evaluate(rows, kSeat, p.roll, roll, p.options, p.level, draw);
  return Answer(rows, chosen.Type != Sim::CategoryType::None, chosen.Type, chosen.Rating.keep,
                p.options.settings_diceCount, [](Json& ratings, const Sim::Category& row) {
                  // Raw() goes out unconverted, while the client instance prints its score as it
                  // stands, so the ratings of the two are not brought to one scale.
                  ratings[Sim::CategoryTypeName(row.Type)] = row.Rating.score.Raw();
                });
}

Json EvaluateClient(const Position& p) {
  if (p.level != ::Eva::kiLevel) throw UsageError("the client's evaluator always plays at level 2");
  ::ScoreCard card;
  card.Init(p.options);
  for (const auto& [type, score] : p.scores) Sim::FindRow(card.categories.list, type)->InitScore(kSeat, score);
  card.UpdateScores(kSeat, p.options);
  const ::Roll roll(p.dice, p.options.settings_diceCount);
  const ::Category* chosen = ::Eva::Evaluate(card.categories.list, p.roll, roll, kSeat, p.options);
  std::array<int32_t, 6> keep{};
  if (chosen) {
    // Normalises the mask to 1 and 0 within both sizes; slots past the shorter one stay 0.
    for (size_t i = 0; i < keep.size() && i < chosen->rating.keep.size(); ++i) keep[i] = chosen->rating.keep[i] ? 1 : 0;
  }
  return Answer(card.categories.list, chosen != nullptr, chosen ? chosen->type : Sim::CategoryType::None, keep,
                p.options.settings_diceCount, [](Json& ratings, const ::Category& row) {
                  ratings[Sim::CategoryTypeName(row.type)] = row.rating.score;
                });
}

}  // namespace

void RunEvaluate(const EvaluateArgs& args, std::istream& in, std::ostream& out) {
  if (args.instance != "sim" && args.instance != "client") throw UsageError("--instance takes sim or client");
  // Going through uint32_t keeps a negative seed from being sign-extended: -1 becomes 4294967295.
  // The client instance does not draw from it.
  core::Random random = core::Random::FromSeed(static_cast<uint64_t>(static_cast<uint32_t>(args.seed)));
  std::string text;
  for (int64_t number = 1; std::getline(in, text); ++number) {
    // Blank lines give no answer but still count, so the number in an error matches the line in
    // the input.
    if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
    try {
      const Json line = Json::parse(text, nullptr, false);
      if (line.is_discarded()) throw UsageError("not JSON");
      const Position position = ReadPosition(line);
      out << (args.instance == "sim" ? EvaluateSim(position, random) : EvaluateClient(position)).dump() << "\n";
      // Flushed per answer, so a caller feeding positions through a pipe can read each before it
      // sends the next.
      out.flush();
    } catch (const UsageError& error) {
      // The first bad line ends the run; answers already written stay.
      throw UsageError("line " + std::to_string(number) + ": " + error.what());
    }
  }
}

}  // namespace quintra_sim
