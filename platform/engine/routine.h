#pragma once
// Routines: long work written as C++20 coroutines and resumed by the frame loop.
//
//   engine::Routine Menu::Loading() {
//     while (!ready) co_await engine::seconds(0.4);
//     co_await engine::nextFrame();
//   }
//   StartRoutine(Loading());
//
// A routine runs at once up to its first wait, then resumes in the routine step of a
// later frame: nextFrame() in the next frame, seconds(s) in the first frame whose
// scaled time reaches the target (realSeconds(s): unscaled), until(pred) in the first
// later frame where pred() holds, endOfFrame() after this frame's drawing. Awaiting
// another Routine starts it and waits for it to finish. A routine belongs to the
// behaviour that started it and stops with it (destroyed, or its node deactivated).
// Coroutine lambdas must not capture by reference anything that dies before them.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

namespace engine {

class Behaviour;
class RoutineScheduler;

struct Wait {
  enum class Kind { None, NextFrame, Seconds, RealSeconds, EndOfFrame, Until, Child };
  Kind kind = Kind::None;
  double seconds = 0;
  std::function<bool()> until;
  uint64_t child = 0;
  // Filled in when the routine suspends.
  int64_t frame = 0;
  uint64_t step = 0;
  double target = 0;
};

class Routine {
 public:
  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    uint64_t id = 0;
    Wait wait;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  // Awaiting a routine inside another runs it as a child of the same owner.
  struct ChildAwaiter {
    Routine& child;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}
  };
  ChildAwaiter operator co_await() && { return ChildAwaiter{*this}; }

  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

struct WaitAwaiter {
  Wait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

inline WaitAwaiter WaitFor(Wait::Kind kind) {
  Wait w;
  w.kind = kind;
  return {std::move(w)};
}
inline WaitAwaiter nextFrame() { return WaitFor(Wait::Kind::NextFrame); }
inline WaitAwaiter endOfFrame() { return WaitFor(Wait::Kind::EndOfFrame); }
inline WaitAwaiter seconds(double s) {
  WaitAwaiter a = WaitFor(Wait::Kind::Seconds);
  a.wait.seconds = s;
  return a;
}
inline WaitAwaiter realSeconds(double s) {
  WaitAwaiter a = WaitFor(Wait::Kind::RealSeconds);
  a.wait.seconds = s;
  return a;
}
inline WaitAwaiter until(std::function<bool()> pred) {
  WaitAwaiter a = WaitFor(Wait::Kind::Until);
  a.wait.until = std::move(pred);
  return a;
}

// Identifies one started routine; stays valid (and reports not running) after it ends.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

}  // namespace engine
