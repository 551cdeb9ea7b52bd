#pragma once
// Keeps the started routines and resumes them in the frame loop's routine steps.
// Stopping only marks a routine; its coroutine frame is freed when no routine is
// running, so a routine may stop itself or its owner's other routines safely.
#include <cstdint>
#include <vector>

#include "platform/engine/clock.h"
#include "platform/engine/routine.h"

namespace engine {

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(Behaviour* owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopOwner(const Behaviour* owner);
  bool IsRunning(RoutineHandle handle) const;
  size_t running_count() const;

  // The frame's routine step (every wait but endOfFrame) and its end-of-frame step.
  void StepFrame();
  void StepEndOfFrame();

  // Called by an awaiter as its routine suspends.
  void Suspend(Routine::promise_type& promise, Wait wait);
  // Starts `child` for the same owner as `parent`; false when it finished at once.
  bool StartChild(Routine::promise_type& parent, Routine child);

 private:
  struct Entry {
    uint64_t id;
    Behaviour* owner;
    Routine::Handle handle;
    bool stopped = false;
  };
  Entry* FindEntry(uint64_t id);
  const Entry* FindEntry(uint64_t id) const;
  bool Due(const Wait& wait, bool end_of_frame) const;
  void Step(bool end_of_frame);
  void Resume(size_t index);
  void Collect();
  uint64_t Launch(Behaviour* owner, Routine::Handle handle);

  const Clock& clock_;
  std::vector<Entry> entries_;
  uint64_t last_id_ = 0;
  uint64_t step_ = 0;
  int depth_ = 0;
};

}  // namespace engine
