// Statistics and the leaderboards.
#include <algorithm>
#include <set>

#include "server/backend_service.h"
#include "server/op_failures.h"
#include "server/periods.h"

namespace server {
namespace {

namespace wire = net::wire;

constexpr int32_t kMaxTop = 100;
constexpr int32_t kMaxAround = 15;
// With max at most 100, start + max stays at or below 1000100, so the int32_t sum in the storage's
// RankTop cannot overflow.
constexpr int32_t kMaxStart = 1000000;

bool KnownStatistic(const std::string& name) {
  const auto& names = wire::StatisticNames();
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Takes the rows by value so that their strings can be moved into the answer.
wire::LeaderboardAnswer Board(std::vector<RankedRecord> rows) {
  wire::LeaderboardAnswer answer;
  answer.entries.reserve(rows.size());
  for (RankedRecord& row : rows) {
    // Braced initializers run left to right, so display_name is copied into the entry before the
    // nested Profile moves it away.
    answer.entries.push_back(wire::LeaderboardEntry{row.position, std::move(row.id), row.display_name, row.value,
                                                    wire::Profile{std::move(row.display_name), std::move(row.avatar_url)}});
  }
  return answer;
}

}  // namespace

void RegisterStatsOps(BackendService& service) {
  ServiceCore& core = service.core();

  service.Register<wire::StatisticsGetRequest>(false, [&core](const CallContext& context, wire::StatisticsGetRequest&)
                                                          -> Outcome<wire::StatisticsAnswer> {
    wire::StatisticsAnswer answer;
    const int64_t now = core.clock.Now();
    for (const StatRecord& stat : core.storage.ReadStats(context.account)) {
      // A value from an earlier period is shown as 0, while its row stays as it is until the next
      // update. A statistic without a row is left out rather than sent as 0.
      answer.statistics.push_back(wire::Statistic{stat.name, stat.period == PeriodOf(stat.name, now) ? stat.value : 0});
    }
    return answer;
  });

  service.Register<wire::StatisticsUpdateRequest>(false, [&core](const CallContext& context, wire::StatisticsUpdateRequest& r)
                                                             -> Outcome<wire::Empty> {
    // More entries than there are names would have to contain a duplicate. The 6 in the text is
    // written by hand and must follow StatisticNames().
    if (r.statistics.empty() || r.statistics.size() > wire::StatisticNames().size()) {
      return InvalidField("statistics", "1 to 6 entries");
    }
    std::set<std::string> seen;
    std::vector<StatRecord> records;
    // One reading of the clock serves the whole request, so an update that straddles a period's
    // end does not split its entries between two periods.
    const int64_t now = core.clock.Now();
    for (const wire::Statistic& stat : r.statistics) {
      if (!KnownStatistic(stat.name)) return InvalidField("statistics", "unknown statistic");
      // insert reports false for a name already in the set. Nothing has been written at this
      // point, so the whole request is refused.
      if (!seen.insert(stat.name).second) return InvalidField("statistics", "a statistic twice");
      records.push_back(StatRecord{stat.name, stat.value, PeriodOf(stat.name, now)});
    }
    // Storage replaces the old value and period; it does not add to them or keep the higher value.
    core.storage.WriteStats(context.account, records);
    return wire::Empty{};
  });

  service.Register<wire::LeaderboardTopRequest>(false, [&core](const CallContext&, wire::LeaderboardTopRequest& r)
                                                           -> Outcome<wire::LeaderboardAnswer> {
    if (!KnownStatistic(r.statistic)) return InvalidField("statistic", "unknown statistic");
    // start counts from 0, and a start past the end of the board gives an empty answer.
    if (r.start < 0 || r.start > kMaxStart) return InvalidField("start", "out of range");
    if (r.max < 1 || r.max > kMaxTop) return InvalidField("max", "1 to 100");
    return Board(core.storage.RankTop(r.statistic, PeriodOf(r.statistic, core.clock.Now()), r.start, r.max));
  });

  service.Register<wire::LeaderboardAroundRequest>(false, [&core](const CallContext& context, wire::LeaderboardAroundRequest& r)
                                                              -> Outcome<wire::LeaderboardAnswer> {
    if (!KnownStatistic(r.statistic)) return InvalidField("statistic", "unknown statistic");
    if (r.max < 1 || r.max > kMaxAround) return InvalidField("max", "1 to 15");
    // A caller with no entry in the current period gets the bottom of the board instead of a
    // window around themselves.
    return Board(core.storage.RankAround(r.statistic, PeriodOf(r.statistic, core.clock.Now()), context.account, r.max));
  });
}

}  // namespace server
