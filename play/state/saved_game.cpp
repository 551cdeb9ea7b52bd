/*
 * Turns a State into a JSON object and reads one back through a chain of checks that ends at the
 * first misfit. Read goes from cheap to detailed: length and nesting before parsing, then the
 * object's shape, then each row against the fresh row at the same index, then the seat, the roll
 * count and the dice. The result is gathered in a local State and returned only at the end, so a
 * refusal hands back a fault text and no partial state.
 */
#include "play/state/saved_game.h"

#include <array>

namespace saved_game {
namespace {

constexpr std::array<std::string_view, 4> kMembers = {"Categories", "currentPlayer", "currentRoll", "dices"};

// Deeper than the format ever is, counted before parsing so a hostile text cannot
// exhaust the stack.
bool TooDeep(std::string_view text) {
  int32_t depth = 0;
  bool inString = false;
  bool escaped = false;
  for (char c : text) {
    if (inString) {
      // The character after a backslash is skipped, so an escaped quote does not end the string,
      // while a quote after two backslashes does.
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    // Brackets inside strings are not counted: a string of ten opening brackets leaves the depth
    // as it was.
    if (c == '"') inString = true;
    if (c == '[' || c == '{') {
      // Four open levels pass and the fifth returns at once.
      if (++depth > kMaxDepth) return true;
    } else if (c == ']' || c == '}') {
      // Stray closing brackets can take the depth below zero; such text is left for the parser to
      // refuse.
      --depth;
    }
  }
  return false;
}

// Refuses fractions, even 1.0, and whatever does not fit 32 bits. The unsigned case is compared
// unsigned, so 3000000000 is refused instead of wrapping to a negative number.
std::optional<int32_t> Int(const nlohmann::json& value) {
  if (!value.is_number_integer()) return std::nullopt;
  if (value.is_number_unsigned()) {
    const auto u = value.get<uint64_t>();
    if (u > static_cast<uint64_t>(INT32_MAX)) return std::nullopt;
    return static_cast<int32_t>(u);
  }
  const auto v = value.get<int64_t>();
  if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(v);
}

// Scores are left out of the comparison, since they are what differs between a fresh row and a
// played one.
bool SameRowShape(const Category& a, const Category& b) {
  return a.section == b.section && a.type == b.type && a.possibleScore == b.possibleScore;
}

// An empty text means no fault. Canceled and zero cells pass first, in whatever column, so the
// marker never meets the range test. With two players, 10 points in column 2 are refused.
std::string RowFault(const Category& row, int32_t seat, int32_t score, const Expected& expected) {
  if (score == Category::CATEGORY_CANCELED || score == 0) return "";
  if (seat >= expected.playerCount) return "a score in the unused column " + std::to_string(seat);
  // A selectable row may hold up to 1000 points, a non-selectable one up to 24000.
  if (score < 0 || score > kMaxRowScore * (row.IsNonSelectable() ? 24 : 1)) {
    return "the score " + std::to_string(score) + " is out of range";
  }
  return "";
}

std::optional<State> Fail(std::string& fault, std::string why) {
  fault = std::move(why);
  return std::nullopt;
}

}  // namespace

// The ordered JSON type keeps the members in the order they are set here. A row is written as
// section, type and possible score, followed by its scores, which Read expects to make seven
// numbers.
nlohmann::ordered_json Write(const State& state) {
  nlohmann::ordered_json out;
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  for (const Category& row : state.rows) {
    nlohmann::ordered_json numbers = nlohmann::ordered_json::array(
        {static_cast<int32_t>(row.section), static_cast<int32_t>(row.type), row.possibleScore});
    for (int32_t score : row.currentScore) numbers.push_back(score);
    rows.push_back(std::move(numbers));
  }
  out["Categories"] = std::move(rows);
  out["currentPlayer"] = state.currentPlayer;
  out["currentRoll"] = state.currentRoll;
  out["dices"] = state.dice;
  return out;
}

std::optional<State> Read(std::string_view text, const Expected& expected, std::string& fault) {
  if (text.empty()) return Fail(fault, "the text is empty");
  if (text.size() > kMaxBytes) return Fail(fault, "the text is " + std::to_string(text.size()) + " bytes long");
  if (TooDeep(text)) return Fail(fault, "the text is nested too deeply");
  // With exceptions turned off, a syntax error comes back as a discarded value, which the next
  // line tests.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) return Fail(fault, "the text is not JSON");
  if (!doc.is_object()) return Fail(fault, "the text is not an object");
  // Exactly four members here and each known name found below leave no room for an unknown member.
  if (doc.size() != kMembers.size()) return Fail(fault, "the object has " + std::to_string(doc.size()) + " members, not 4");
  for (std::string_view member : kMembers) {
    if (!doc.contains(member)) return Fail(fault, "the member " + std::string(member) + " is missing");
  }

  State state;
  const nlohmann::json& rows = doc["Categories"];
  if (!rows.is_array()) return Fail(fault, "Categories is not an array");
  if (rows.size() != expected.freshRows.size()) {
    return Fail(fault, "the card has " + std::to_string(rows.size()) + " rows, the rules " +
                           std::to_string(expected.freshRows.size()));
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    const nlohmann::json& numbers = rows[i];
    if (!numbers.is_array() || numbers.size() != 7) return Fail(fault, "row " + std::to_string(i) + " is not seven numbers");
    // Runs before FromJSON, so that it is handed only seven integers of 32 bits.
    for (const nlohmann::json& n : numbers) {
      if (!Int(n)) return Fail(fault, "row " + std::to_string(i) + " holds a value that is not a 32-bit integer");
    }
    std::optional<Category> row = Category::FromJSON(numbers);
    // Rows are matched by position, so a card with the right rows in another order is refused too.
    if (!row || !SameRowShape(*row, expected.freshRows[i])) {
      return Fail(fault, "row " + std::to_string(i) + " is not the rules' row");
    }
    for (int32_t seat = 0; seat < static_cast<int32_t>(row->currentScore.size()); ++seat) {
      const std::string why = RowFault(*row, seat, row->currentScore[static_cast<size_t>(seat)], expected);
      if (!why.empty()) return Fail(fault, "row " + std::to_string(i) + ": " + why);
    }
    state.rows.push_back(std::move(*row));
  }

  const auto player = Int(doc["currentPlayer"]);
  // -1 is allowed, the value a new State starts with; two players therefore permit -1, 0 and 1.
  if (!player || *player < -1 || *player >= expected.playerCount) return Fail(fault, "currentPlayer is out of range");
  state.currentPlayer = *player;
  const auto roll = Int(doc["currentRoll"]);
  if (!roll || *roll < 0 || *roll > kMaxRolls) return Fail(fault, "currentRoll is out of range");
  state.currentRoll = *roll;

  const nlohmann::json& dice = doc["dices"];
  if (!dice.is_array() || dice.size() != static_cast<size_t>(kDice)) return Fail(fault, "dices is not six numbers");
  for (int32_t i = 0; i < kDice; ++i) {
    const auto face = Int(dice[static_cast<size_t>(i)]);
    if (!face || *face < 0 || *face > 6) return Fail(fault, "die " + std::to_string(i) + " is out of range");
    // A face of 0 is accepted before the first roll and for dice not in play. With five dice after
    // one roll, the sixth may be 0, but a 0 at index 1 is a fault.
    if (state.currentRoll > 0 && i < expected.diceCount && *face == 0) {
      return Fail(fault, "die " + std::to_string(i) + " has no face after a roll");
    }
    state.dice[static_cast<size_t>(i)] = *face;
  }
  return state;
}

}  // namespace saved_game
