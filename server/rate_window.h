#pragma once
// Counts events per key in fixed windows: a key that reached `limit` events is refused
// until its window, which opened at its first event, ends. Thread-safe; old keys are
// swept as the map grows, so a flood of new keys cannot grow it without bound.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace server {

struct WindowLimit {
  int limit = 0;
  int64_t seconds = 0;
};

class RateWindow {
 public:
  explicit RateWindow(WindowLimit limit) : limit_(limit) {}
  bool Blocked(const std::string& key, int64_t now);
  void Add(const std::string& key, int64_t now);
  // Add, then whether the key is still within its limit.
  bool Take(const std::string& key, int64_t now);

 private:
  struct Entry {
    int64_t opened = 0;
    int count = 0;
  };
  void Sweep(int64_t now);

  WindowLimit limit_;
  std::mutex mutex_;
  std::map<std::string, Entry> entries_;
};

}  // namespace server
