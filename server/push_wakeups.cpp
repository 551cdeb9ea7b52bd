/*
 * Lets many polls sleep on one condition variable. Notify raises a counter, Stop sets a flag that
 * is never cleared, and both wake all waiters to look again.
 */
#include "server/push_wakeups.h"

namespace server {

uint64_t PushWakeups::Stamp() {
  std::lock_guard<std::mutex> guard(mutex_);
  return generation_;
}

void PushWakeups::WaitAfter(uint64_t stamp, std::chrono::steady_clock::time_point deadline) {
  std::unique_lock<std::mutex> lock(mutex_);
  // Tested before sleeping too: with stamp 7 and a Notify since, the counter is 8 and the wait
  // returns at once.
  changed_.wait_until(lock, deadline, [&] { return stopped_ || generation_ != stamp; });
}

void PushWakeups::Notify() {
  {
    std::lock_guard<std::mutex> guard(mutex_);
    ++generation_;
  }
  changed_.notify_all();
}

void PushWakeups::Stop() {
  {
    std::lock_guard<std::mutex> guard(mutex_);
    stopped_ = true;
  }
  changed_.notify_all();
}

bool PushWakeups::Stopped() {
  std::lock_guard<std::mutex> guard(mutex_);
  return stopped_;
}

}  // namespace server
