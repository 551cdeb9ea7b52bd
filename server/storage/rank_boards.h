#pragma once
// Each statistic's board for one period, held as keys in rank order and changed with every
// write, so a rank is a binary search rather than a count over the index.
#include <cstdint>
#include <map>
#include <optional>
#include <shared_mutex>
#include <string>
#include <vector>

namespace server {

struct RankKey {
  int32_t value = 0;
  int64_t account = 0;  // the account's row: of equal values the older account ranks first
  bool operator==(const RankKey&) const = default;
};

// Higher values first, then older accounts: the order every board is read in.
inline bool RanksBefore(const RankKey& a, const RankKey& b) {
  return a.value != b.value ? a.value > b.value : a.account < b.account;
}

// An account's entry on one statistic.
struct RankEntry {
  int32_t value = 0;
  std::string period;
};

struct RankWindow {
  int64_t first = 0;  // the position of keys[0]
  std::vector<RankKey> keys;
};

class RankBoards {
 public:
  // Up to max keys with own in the middle, moved up near the bottom; the last max when own
  // is not on the board. Nothing when the board of name and period is not held.
  std::optional<RankWindow> Around(const std::string& name, const std::string& period,
                                   const std::optional<RankKey>& own, int32_t max) const;
  bool Holds(const std::string& name, const std::string& period) const;
  // Holds keys, in any order, as the board of name and period in place of another period's.
  void Hold(const std::string& name, const std::string& period, std::vector<RankKey> keys);
  // An account's entry on name went from before to after (either may be absent). Applying
  // the same move twice leaves the board as once.
  void Move(const std::string& name, int64_t account, const std::optional<RankEntry>& before,
            const std::optional<RankEntry>& after);
  // Drops name's board: a write whose outcome is unknown.
  void Forget(const std::string& name);

 private:
  struct Board {
    std::string period;
    std::vector<RankKey> keys;  // in rank order
  };
  mutable std::shared_mutex mutex_;
  std::map<std::string, Board, std::less<>> boards_;
};

}  // namespace server
