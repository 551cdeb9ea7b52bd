// The statistics mirror, the match history's start and final records, and the
// leaderboards.
#include <algorithm>

#include "online/account/backend_manager.h"
#include "shell/debug.h"

namespace wire = net::wire;
using net::BackendError;

// Counts a match in two steps. vonwo 0, at the start, books a loss, so a match that is broken off
// stays lost; vonwo 1, at the end, takes that loss back and books the real results. With 5 losses
// the start makes 6; a win then gives 5 losses and one more win, a defeat goes back to 6.
void BackendManager::SetStatistics(int vonwo, const std::vector<int32_t>& my_end_states) {
  if (!HasInternet()) return;
  client_->Call(
      wire::StatisticsGetRequest{},
      [this, vonwo, my_end_states](const wire::StatisticsAnswer& a) {
        // The counters are refreshed from the server first, because SetStatistics2 sends the
        // resulting totals and not the differences.
        ReadStats(a.statistics);
        if (vonwo == 0) ++losses;
        if (vonwo == 1) {
          --losses;
          for (int32_t state : my_end_states) {
            if (state == 3) ++ties;
            if (state == 2) ++losses;
            if (state == 1) ++wins, ++pointsMonthly, ++pointsWeekly;
          }
        }
        Debug::LogAPP("Statistik: " + std::to_string(wins) + " / " + std::to_string(ties) + " / " + std::to_string(losses));
        SetStatistics2();
      },
      [](const BackendError& e) { Debug::LogAPP("Statistik nicht lesbar: " + e.message); });
}

// Sends the totals now held in the members, so they must have been read and adjusted before. Wins
// and the weekly and monthly points are left out while they are not above 0; PointsAlltime carries
// the wins and is sent even at 0.
void BackendManager::SetStatistics2() {
  if (!HasInternet()) return;
  wire::StatisticsUpdateRequest request;
  request.statistics.push_back({"losses", losses});
  if (wins > 0) request.statistics.push_back({"wins", wins});
  request.statistics.push_back({"ties", ties});
  request.statistics.push_back({"PointsAlltime", wins});
  if (pointsWeekly > 0) request.statistics.push_back({"PointsWeekly", pointsWeekly});
  if (pointsMonthly > 0) request.statistics.push_back({"PointsMonthly", pointsMonthly});
  client_->Call(request, [](const wire::Empty&) { Debug::LogAPP("Statistik geschrieben"); },
                [](const BackendError& e) { Debug::LogAPP("Statistik nicht geschrieben: " + e.message); });
}

// While isloading is set, a call returns at once and neither callback runs. Being offline is
// answered through error with an empty text.
void BackendManager::GetStatistics(StatisticsOk ok, StatisticsError error) {
  if (isloading) return;
  isloading = true;
  if (!HasInternet()) {
    error("");
    return;
  }
  client_->Call(
      wire::StatisticsGetRequest{},
      [ok](const wire::StatisticsAnswer& a) {
        BackendStatistics result;
        for (const wire::Statistic& s : a.statistics) result.values.emplace_back(s.name, s.value);
        ok(result);
      },
      [error](const BackendError& e) { error(e.message); });
}

// Writes one record into a history slot: without points the start record, marked as aborted, and
// with points the final one. The local history follows only after the server has accepted it, in
// ReadMatch.
void BackendManager::SetNewGame(const std::vector<MatchSeat>& seats, int32_t me,
                                const std::optional<std::vector<int32_t>>& points) {
  if (!HasInternet()) return;
  if (matchData.empty()) {
    // No history was read (a login without player data): there is no slot to replace.
    Debug::LogWarning("Spielverlauf leer: kein Eintrag geschrieben");
    return;
  }
  // The history is sorted newest first. The start record therefore replaces the last, oldest slot,
  // and ReadMatch sorts it to the front, where the final record finds it at 0. With 20 entries the
  // start goes to S_19 and the end to S_00.
  aktMatch = points ? 0 : static_cast<int32_t>(matchData.size()) - 1;
  nlohmann::ordered_json object;
  object["me"] = me;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  object["datum"] = online::FormatDatum(local);
  object["abort"] = !points.has_value();
  for (size_t k = 0; k < seats.size(); ++k) {
    // Keys are numbered by seat, not by active player, so an empty seat leaves a gap.
    // MatchData::FromJson accepts such a gap only for seats 3 and 4.
    if (!seats[k].active) continue;
    const std::string n = std::to_string(k + 1);
    object["avatar" + n] = seats[k].avatar;
    object["name" + n] = seats[k].name;
    object["pid" + n] = seats[k].backendID;
    object["points" + n] = points && k < points->size() ? (*points)[k] : 0;
  }
  // Copied for the answer's handler, since aktMatch may have been changed by another SetNewGame by
  // then.
  const int position = aktMatch;
  client_->Call(
      wire::UserDataUpdateRequest{{{online::SlotKey(position), object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)}},
                                  std::nullopt},
      // The record is the object that was written, not a text re-read from the request.
      [this, position, object](const wire::Empty&) { ReadMatch(position, object); },
      [](const BackendError& e) { Debug::LogAPP("Spiel nicht geschrieben: " + e.message); });
}

// Puts the accepted record in place of the one at position, sorts, and writes the history back
// because the sort may have moved records to other slots. A record that cannot be read changes
// nothing; a position outside the list replaces nothing, so the list grows by one.
void BackendManager::ReadMatch(int position, const nlohmann::ordered_json& object) {
  const auto record = online::MatchData::FromJson(object);
  if (!record) return;
  if (position >= 0 && position < static_cast<int>(matchData.size())) matchData.erase(matchData.begin() + position);
  matchData.push_back(*record);
  std::stable_sort(matchData.begin(), matchData.end(), online::NewerFirst);
  WriteMatches(0);
}

// Writes the history in two requests of up to ten slots, the second only after the first
// succeeded: 0 to 9, then 10 to 19. The test for start <= 9 ends the chain. With 8 entries the
// second request would be empty, and the function returns before sending it.
void BackendManager::WriteMatches(int start) {
  if (!HasInternet()) return;
  wire::UserDataUpdateRequest request;
  for (int i = start; i < start + 10 && i < static_cast<int>(matchData.size()); ++i) {
    request.data[online::SlotKey(i)] = matchData[static_cast<size_t>(i)].String();
  }
  if (request.data.empty()) return;
  client_->Call(
      request,
      [this, start](const wire::Empty&) {
        Debug::LogAPP("Spielverlauf geschrieben ab " + std::to_string(start));
        if (start <= 9) WriteMatches(10);
      },
      [](const BackendError& e) { Debug::LogAPP("Spielverlauf nicht geschrieben: " + e.message); });
}

// Shared path of both leaderboard requests, each of which ends in LEADERBOARD_LOADED. Offline the
// event carries no error and leaderboard keeps its former entries, so listeners cannot tell this
// from a fresh load. The template can live here because both of its uses follow below.
template <class Request>
void BackendManager::LoadBoard(const Request& request) {
  if (!HasInternet()) {
    Raise(LEADERBOARD_LOADED, nullptr);
    return;
  }
  client_->Call(
      request,
      [this](const wire::LeaderboardAnswer& a) {
        leaderboard = a.entries;
        Raise(LEADERBOARD_LOADED, nullptr);
      },
      [this](const BackendError& e) { Raise(LEADERBOARD_LOADED, &e); });
}

void BackendManager::LoadLeaderboard(const wire::LeaderboardTopRequest& request) { LoadBoard(request); }

void BackendManager::LoadLeaderboardAround(const wire::LeaderboardAroundRequest& request) { LoadBoard(request); }
