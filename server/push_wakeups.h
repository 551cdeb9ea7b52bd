#pragma once
// Wakes the open polls when a message is queued or the server stops. On several nodes
// this becomes the database's notification channel (docs/architecture.md).
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace server {

class PushWakeups {
 public:
  // A stamp to wait from: taken before reading the queue, so nothing queued between the
  // read and the wait is missed.
  uint64_t Stamp();
  // Until something was queued after `stamp`, the deadline passed or Stop was called.
  void WaitAfter(uint64_t stamp, std::chrono::steady_clock::time_point deadline);
  void Notify();
  void Stop();
  bool Stopped();

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  uint64_t generation_ = 0;
  bool stopped_ = false;
};

}  // namespace server
