/*
 * Runs coroutines from their start to the freeing of their frames. Launch resumes a routine up to
 * its first co_await, whose awaiter stores a Wait in the promise through Suspend; each later Step
 * asks Due about that Wait and resumes the routine when it holds. Stopping or finishing only sets
 * a flag, and Collect destroys flagged frames once depth_, the count of nested steps, resumes and
 * frees, is back at zero.
 */
#include "platform/engine/routine_scheduler.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"

namespace engine {
namespace {

// The virtual clock adds its step up in floating point; a wait of exactly n steps must
// still end on the n-th frame.
constexpr double kTimeTolerance = 1e-6;

}  // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
  auto& promise = h.promise();
  promise.scheduler->Suspend(promise, std::move(wait));
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
  auto& promise = parent.promise();
  // False lets the parent carry on without suspending, because the child is already over.
  return promise.scheduler->StartChild(promise, std::move(child));
}

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : entries_) e.handle.destroy();
}

// Ids start at 1, leaving 0 for the empty handle. The scheduler and id must be in the promise
// before Resume, since awaiters use them during that first run.
uint64_t RoutineScheduler::Launch(Behaviour* owner, Routine::Handle handle) {
  const uint64_t id = ++last_id_;
  handle.promise().scheduler = this;
  handle.promise().id = id;
  entries_.push_back(Entry{id, owner, handle});
  Resume(entries_.size() - 1);
  return id;
}

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  const uint64_t id = Launch(owner, h);
  // Inside a running routine depth_ is above zero, and the outermost step or start collects
  // instead.
  if (depth_ == 0) Collect();
  return RoutineHandle{id};
}

bool RoutineScheduler::StartChild(Routine::promise_type& parent, Routine child) {
  Routine::Handle h = child.Release();
  if (!h) return false;
  Entry* p = FindEntry(parent.id);
  // The owner is read before Launch appends to entries_, which may invalidate p.
  const uint64_t child_id = Launch(p ? p->owner : nullptr, h);
  if (!IsRunning(RoutineHandle{child_id})) return false;
  Wait wait;
  wait.kind = Wait::Kind::Child;
  wait.child = child_id;
  Suspend(parent, std::move(wait));
  return true;
}

void RoutineScheduler::Suspend(Routine::promise_type& promise, Wait wait) {
  // Frame and step record when the wait began, so seconds(0) begun in frame 7 is due in frame 8 at
  // the earliest.
  wait.frame = clock_.frame();
  wait.step = step_;
  if (wait.kind == Wait::Kind::Seconds) wait.target = clock_.time() + wait.seconds;
  if (wait.kind == Wait::Kind::RealSeconds) wait.target = clock_.unscaled_time() + wait.seconds;
  promise.wait = std::move(wait);
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  Entry* e = FindEntry(handle.id);
  if (!e || e->stopped) return;
  e->stopped = true;
  // A routine waiting on a child takes the child with it.
  const Wait& w = e->handle.promise().wait;
  if (w.kind == Wait::Kind::Child && !e->handle.done()) Stop(RoutineHandle{w.child});
  if (depth_ == 0) Collect();
}

// Children need no separate walk here: StartChild gave them the same owner.
void RoutineScheduler::StopOwner(const Behaviour* owner) {
  for (auto& e : entries_) {
    if (e.owner == owner) e.stopped = true;
  }
  if (depth_ == 0) Collect();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  const Entry* e = FindEntry(handle.id);
  return e && !e->stopped;
}

size_t RoutineScheduler::running_count() const {
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; }));
}

bool RoutineScheduler::Due(const Wait& wait, bool end_of_frame) const {
  // This compares steps, not frames. A wait begun in routine step 5 is due in end step 6 of the
  // same frame; one begun in step 6 passes over step 7 and is due in step 8.
  if (wait.kind == Wait::Kind::EndOfFrame) return end_of_frame && step_ > wait.step;
  if (end_of_frame) return false;
  if (clock_.frame() <= wait.frame) return false;
  switch (wait.kind) {
    case Wait::Kind::NextFrame: return true;
    case Wait::Kind::Seconds: return clock_.time() + kTimeTolerance >= wait.target;
    case Wait::Kind::RealSeconds: return clock_.unscaled_time() + kTimeTolerance >= wait.target;
    // An empty predicate counts as fulfilled.
    case Wait::Kind::Until: return !wait.until || wait.until();
    // A parent stands before its child in entries_, so when the child finishes during a step, the
    // parent has already been passed over and resumes in the next frame's step.
    case Wait::Kind::Child: return !IsRunning(RoutineHandle{wait.child});
    default: return false;
  }
}

void RoutineScheduler::StepFrame() { Step(false); }
void RoutineScheduler::StepEndOfFrame() { Step(true); }

void RoutineScheduler::Step(bool end_of_frame) {
  ++step_;
  // Routines started while stepping wait for the next step. Nothing is collected until
  // the step is over: a routine, or an until() predicate, that starts or stops routines
  // (or switches a node off) must not shift the entries under this loop.
  ++depth_;
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    // Entries are reached by index because a predicate or a resumed routine can grow the vector
    // and invalidate references.
    if (entries_[i].stopped || !Due(entries_[i].handle.promise().wait, end_of_frame)) continue;
    // The predicate itself may have stopped it.
    if (!entries_[i].stopped) Resume(i);
  }
  --depth_;
  Collect();
}

void RoutineScheduler::Resume(size_t index) {
  // Id and handle are copied out because resuming may reallocate entries_; the entry is looked up
  // again by id afterwards.
  const uint64_t id = entries_[index].id;
  Routine::Handle h = entries_[index].handle;
  ++depth_;
  h.resume();
  --depth_;
  if (!h.done()) return;
  if (h.promise().error) {
    try {
      // Rethrowing gives access to the message. The error ends this routine alone and does not
      // reach the frame loop.
      std::rethrow_exception(h.promise().error);
    } catch (const std::exception& ex) {
      core::log::Error("engine", std::string("routine ended by an error: ") + ex.what());
    } catch (...) {
      core::log::Error("engine", "routine ended by an unknown error");
    }
  }
  if (Entry* e = FindEntry(id)) e->stopped = true;
}

void RoutineScheduler::Collect() {
  if (depth_ != 0) return;
  // The stable order keeps routines resuming in the order they were started.
  auto gone = std::stable_partition(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; });
  std::vector<Routine::Handle> dead;
  for (auto it = gone; it != entries_.end(); ++it) dead.push_back(it->handle);
  entries_.erase(gone, entries_.end());
  // Frames are freed after the list is settled: their locals may start or stop others.
  ++depth_;
  // Routines that these destructors stop are only flagged, and go in a later Collect.
  for (auto h : dead) h.destroy();
  --depth_;
}

RoutineScheduler::Entry* RoutineScheduler::FindEntry(uint64_t id) {
  for (auto& e : entries_) {
    if (e.id == id) return &e;
  }
  return nullptr;
}

const RoutineScheduler::Entry* RoutineScheduler::FindEntry(uint64_t id) const {
  for (const auto& e : entries_) {
    if (e.id == id) return &e;
  }
  return nullptr;
}

}  // namespace engine
