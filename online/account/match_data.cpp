/*
 * Converts match history records between JSON and MatchData, and their dates between text and
 * time. FromJson reads by key and gives up the whole record when a required value is missing or
 * has the wrong type; String writes the keys in a fixed order. An avatar of -1 is the mark both
 * share for an unused third or fourth seat. NewerFirst orders records by parsing the text that
 * FormatDatum wrote, so FormatDatum and ParseDatum have to change together.
 */
#include "online/account/match_data.h"

#include <cstdio>

namespace online {
namespace {

using Json = nlohmann::ordered_json;

// Reads one value strictly by type and leaves out untouched when it returns false. Integers must
// fit 32 bits: 3000000000 is above 2147483647 and is refused rather than cut down.
template <class T>
bool Take(const Json& object, const char* key, T& out) {
  const auto it = object.find(key);
  if (it == object.end()) return false;
  if constexpr (std::is_same_v<T, std::string>) {
    if (!it->is_string()) return false;
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!it->is_boolean()) return false;
  } else {
    if (!it->is_number_integer()) return false;
    const int64_t v = it->template get<int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) return false;
  }
  out = it->template get<T>();
  return true;
}

}  // namespace

std::string SlotKey(int position) {
  char key[16];
  std::snprintf(key, sizeof key, "S_%02d", position);
  return key;
}

std::string FormatDatum(const std::tm& local) {
  // The 12-hour clock has no 0: hour 0 becomes 12 AM, 12 stays 12 PM and 13 becomes 1 PM.
  const int hour12 = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
  char text[48];
  std::snprintf(text, sizeof text, "%d/%d/%d %d:%02d:%02d %s", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900, hour12,
                local.tm_min, local.tm_sec, local.tm_hour < 12 ? "AM" : "PM");
  return text;
}

std::optional<std::time_t> ParseDatum(const std::string& text) {
  int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0, used = 0;
  char half[3] = {};
  // %n is not counted in the 7 results. It is reached only after the final M, so "12/18/2026
  // 2:13:02 A" yields 7 but leaves used at 0 and fails the length test, as does text with anything
  // after the M.
  if (std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d %2[AP]M%n", &month, &day, &year, &hour, &minute, &second, half, &used) != 7 ||
      static_cast<size_t>(used) != text.size()) {
    return std::nullopt;
  }
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour < 1 || hour > 12 || minute > 59 || second > 59 ||
      minute < 0 || second < 0 || year < 1 || year > 9999) {
    return std::nullopt;
  }
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  // 12 % 12 is 0, so 12 AM becomes 0 and 12 PM becomes 12, while 2 PM becomes 14.
  local.tm_hour = hour % 12 + (half[0] == 'P' ? 12 : 0);
  local.tm_min = minute;
  local.tm_sec = second;
  // -1 lets mktime work out whether daylight saving time applied on that date.
  local.tm_isdst = -1;
  return std::mktime(&local);
}

MatchData MatchData::Empty(std::time_t now) {
  std::tm local{};
  localtime_r(&now, &local);
  // A tm_year of 126 becomes 6 and is written as 1906, still within the years ParseDatum accepts.
  local.tm_year -= 120;
  MatchData record;
  record.datum = FormatDatum(local);
  return record;
}

std::optional<MatchData> MatchData::FromJson(const Json& object) {
  if (!object.is_object()) return std::nullopt;
  MatchData r;
  if (!Take(object, "datum", r.datum) || !Take(object, "abort", r.abort) || !Take(object, "me", r.me) ||
      !Take(object, "name1", r.player1name) || !Take(object, "avatar1", r.player1avatar) ||
      !Take(object, "points1", r.player1points) || !Take(object, "name2", r.player2name) ||
      !Take(object, "avatar2", r.player2avatar) || !Take(object, "points2", r.player2points)) {
    return std::nullopt;
  }
  // The ids are optional: a record without them is still read, and the id stays empty.
  Take(object, "pid1", r.p1ID);
  Take(object, "pid2", r.p2ID);
  // Set before the seats are looked at, so that a seat without a name key keeps -1 and String
  // leaves it out again.
  r.player3avatar = -1;
  r.player4avatar = -1;
  // The name key decides whether the seat exists. Once it is there, avatar and points are required
  // too, or the whole record is refused.
  if (object.contains("name3")) {
    if (!Take(object, "name3", r.player3name) || !Take(object, "avatar3", r.player3avatar) ||
        !Take(object, "points3", r.player3points)) {
      return std::nullopt;
    }
    Take(object, "pid3", r.p3ID);
  }
  if (object.contains("name4")) {
    if (!Take(object, "name4", r.player4name) || !Take(object, "avatar4", r.player4avatar) ||
        !Take(object, "points4", r.player4points)) {
      return std::nullopt;
    }
    Take(object, "pid4", r.p4ID);
  }
  r.json = object;
  return r;
}

std::string MatchData::String() const {
  Json out;
  out["datum"] = datum;
  out["abort"] = abort;
  out["me"] = me;
  const auto seat = [&](int n, const std::string& name, int32_t avatar, int32_t points, const std::string& id) {
    out["name" + std::to_string(n)] = name;
    out["avatar" + std::to_string(n)] = avatar;
    out["points" + std::to_string(n)] = points;
    out["pid" + std::to_string(n)] = id;
  };
  seat(1, player1name, player1avatar, player1points, p1ID);
  seat(2, player2name, player2avatar, player2points, p2ID);
  if (player3avatar != -1) seat(3, player3name, player3avatar, player3points, p3ID);
  if (player4avatar != -1) seat(4, player4name, player4avatar, player4points, p4ID);
  // With the replace handler a player name holding invalid UTF-8 gets replacement characters; the
  // default handler would throw.
  return out.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool NewerFirst(const MatchData& a, const MatchData& b) {
  const auto da = ParseDatum(a.datum);
  const auto db = ParseDatum(b.datum);
  if (!da || !db) return false;
  return *da > *db;
}

}  // namespace online
