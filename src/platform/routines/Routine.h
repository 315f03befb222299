#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace curbside {

// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { None, NextFrame, ScaledSeconds, RealSeconds, Until };
  Kind kind = Kind::None;
  double seconds = 0.0;            // length of a timed wait
  std::function<bool()> condition;  // for Until
};

// A routine: a C++20 coroutine that a component starts and the engine resumes.
//   Routine Walk() { co_await WaitSeconds{0.5f}; co_await NextFrame{}; }
class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  bool Done() const { return !handle_ || handle_.done(); }
  // Runs until the next wait or the end.
  void Resume() {
    if (handle_ && !handle_.done()) handle_.resume();
  }
  RoutineWait& Wait() { return handle_.promise().wait; }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

namespace routine_detail {
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};
}  // namespace routine_detail

// Scaled seconds; 0 or less resumes on the next frame.
struct WaitSeconds {
  float seconds;
  routine_detail::WaitAwaiter operator co_await() const {
    return {{RoutineWait::Kind::ScaledSeconds, static_cast<double>(seconds), {}}};
  }
};

// Unscaled (real) seconds: runs on while the time scale is 0.
struct WaitRealSeconds {
  float seconds;
  routine_detail::WaitAwaiter operator co_await() const {
    return {{RoutineWait::Kind::RealSeconds, static_cast<double>(seconds), {}}};
  }
};

struct NextFrame {
  routine_detail::WaitAwaiter operator co_await() const { return {{RoutineWait::Kind::NextFrame, 0.0, {}}}; }
};

// Resumes on the first later frame at which the condition holds (tested once per frame).
struct WaitUntil {
  std::function<bool()> condition;
  routine_detail::WaitAwaiter operator co_await() const { return {{RoutineWait::Kind::Until, 0.0, condition}}; }
};

}  // namespace curbside
