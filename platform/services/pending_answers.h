#pragma once
// Answers of a service that the caller receives in its frame loop, never inside the
// call that asked: queued here, run by Deliver. An answer that queues another leaves it
// for the next Deliver.
#include <deque>
#include <functional>
#include <utility>

namespace services {

class PendingAnswers {
 public:
  void Push(std::function<void()> answer) { queue_.push_back(std::move(answer)); }
  void Deliver() {
    std::deque<std::function<void()>> now;
    now.swap(queue_);
    for (auto& answer : now) answer();
  }
  bool empty() const { return queue_.empty(); }
  void Clear() { queue_.clear(); }

 private:
  std::deque<std::function<void()>> queue_;
};

}  // namespace services
