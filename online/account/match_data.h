#pragma once
// One online match of the history, as kept in the player's data under "S_00".."S_19".
// Two key orders exist: the history's own (String) and the start/final record's; readers
// take the keys by name. Dates are the "en" general form, "M/d/yyyy h:mm:ss AM".
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace online {

struct MatchData {
  nlohmann::ordered_json json;  // kept only for records read from the player's data
  bool abort = false;
  int32_t me = -1;
  std::string datum;
  std::string player1name, player2name, player3name, player4name;
  std::string p1ID, p2ID, p3ID, p4ID;
  int32_t player1avatar = 0, player1points = 0, player2avatar = 0, player2points = 0;
  int32_t player3avatar = 0, player3points = 0, player4avatar = 0, player4points = 0;

  // An empty slot: dated 120 years before `now` so it sorts last.
  static MatchData Empty(std::time_t now);
  // Nothing when the object lacks a key that is always read, or holds a wrong type.
  static std::optional<MatchData> FromJson(const nlohmann::ordered_json& object);
  // The history's form of the record.
  std::string String() const;
};

// The player-data key of history slot n: "S_00".."S_19".
std::string SlotKey(int position);
// "12/18/2026 2:13:02 AM" of a local time.
std::string FormatDatum(const std::tm& local);
// Nothing when the text is not of that form.
std::optional<std::time_t> ParseDatum(const std::string& text);
// Newest first; a date that does not read compares equal.
bool NewerFirst(const MatchData& a, const MatchData& b);

}  // namespace online
