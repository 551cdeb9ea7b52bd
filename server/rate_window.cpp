/*
 * Keeps one entry per key under a mutex. An entry whose window has ended counts as absent until
 * Add reopens it or Sweep erases it.
 */
#include "server/rate_window.h"

namespace server {

namespace {
constexpr size_t kSweepAt = 100000;
}

bool RateWindow::Blocked(const std::string& key, int64_t now) {
  std::lock_guard<std::mutex> guard(mutex_);
  const auto it = entries_.find(key);
  // Opened at 100 with 60 seconds, a window still holds at 159 and is over at 160.
  if (it == entries_.end() || now >= it->second.opened + limit_.seconds) return false;
  return it->second.count >= limit_.limit;
}

void RateWindow::Add(const std::string& key, int64_t now) {
  std::lock_guard<std::mutex> guard(mutex_);
  if (entries_.size() >= kSweepAt) Sweep(now);
  Entry& entry = entries_[key];
  // A count of 0 marks an entry just created by the lookup above.
  if (entry.count == 0 || now >= entry.opened + limit_.seconds) entry = Entry{now, 0};
  ++entry.count;
}

bool RateWindow::Take(const std::string& key, int64_t now) {
  // A refused attempt is not added to the count.
  if (Blocked(key, now)) return false;
  Add(key, now);
  return true;
}

// The caller must hold mutex_.
void RateWindow::Sweep(int64_t now) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    it = now >= it->second.opened + limit_.seconds ? entries_.erase(it) : std::next(it);
  }
}

}  // namespace server
