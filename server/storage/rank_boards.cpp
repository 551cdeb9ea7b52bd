/*
 * Keeps one sorted key vector per statistic, for a single period at a time, and answers rank
 * windows from it. Hold puts a board in place, Move keeps it in step with writes, and Around
 * copies a window out. Readers share the mutex; changes take it alone.
 */
#include "server/storage/rank_boards.h"

#include <algorithm>
#include <mutex>

namespace server {

std::optional<RankWindow> RankBoards::Around(const std::string& name, const std::string& period,
                                             const std::optional<RankKey>& own, int32_t max) const {
  std::shared_lock<std::shared_mutex> guard(mutex_);
  const auto it = boards_.find(name);
  if (it == boards_.end() || it->second.period != period) return std::nullopt;
  const auto& keys = it->second.keys;
  const int64_t size = static_cast<int64_t>(keys.size());
  // A board shorter than max is returned whole, and a negative max gives an empty window.
  const int64_t count = std::clamp<int64_t>(max, 0, size);
  int64_t first = size - count;
  if (own) {
    const int64_t rank = std::lower_bound(keys.begin(), keys.end(), *own, RanksBefore) - keys.begin();
    // With 10 keys and max 5, rank 8 gives 8 - 2 = 6, clamped to 5, so positions 5 to 9 are
    // returned; rank 1 gives -1, clamped to 0.
    first = std::clamp<int64_t>(rank - max / 2, 0, size - count);
  }
  return RankWindow{first, std::vector<RankKey>(keys.begin() + first, keys.begin() + first + count)};
}

bool RankBoards::Holds(const std::string& name, const std::string& period) const {
  std::shared_lock<std::shared_mutex> guard(mutex_);
  const auto it = boards_.find(name);
  return it != boards_.end() && it->second.period == period;
}

void RankBoards::Hold(const std::string& name, const std::string& period, std::vector<RankKey> keys) {
  // Sorted before the lock is taken, so readers are not held up by it.
  std::sort(keys.begin(), keys.end(), RanksBefore);
  std::unique_lock<std::shared_mutex> guard(mutex_);
  boards_[name] = Board{period, std::move(keys)};
}

void RankBoards::Move(const std::string& name, int64_t account, const std::optional<RankEntry>& before,
                      const std::optional<RankEntry>& after) {
  std::unique_lock<std::shared_mutex> guard(mutex_);
  const auto it = boards_.find(name);
  if (it == boards_.end()) return;
  Board& board = it->second;
  auto& keys = board.keys;
  if (before && before->period == board.period) {
    const RankKey old{before->value, account};
    const auto at = std::lower_bound(keys.begin(), keys.end(), old, RanksBefore);
    // lower_bound gives the next key when old is absent, so without this comparison another
    // account's key would be erased.
    if (at != keys.end() && *at == old) keys.erase(at);
  }
  if (after && after->period == board.period) {
    const RankKey now{after->value, account};
    // Searched anew, because the erase above shifts the keys and invalidates iterators.
    const auto at = std::lower_bound(keys.begin(), keys.end(), now, RanksBefore);
    if (at == keys.end() || *at != now) keys.insert(at, now);
  }
}

void RankBoards::Forget(const std::string& name) {
  std::unique_lock<std::shared_mutex> guard(mutex_);
  boards_.erase(name);
}

}  // namespace server
