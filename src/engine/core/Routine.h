// Resumable routines: C++20 coroutines the scene resumes on later frames.
//
//   Routine Blink(float s) { co_await wait::Seconds(s); Log::Info("done"); }
//   StartRoutine(Blink(0.5f));
//
// A routine is a member or free function returning Routine; parameters are copied into its
// frame, so pass values, not references to temporaries. Lambdas that are coroutines must not
// capture (their captures die with the lambda object); give them parameters instead.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

class Component;
class Scene;

enum class WaitKind : uint8_t {
  None,         // runnable
  NextFrame,    // after the next frame's frame calls
  Seconds,      // scaled game time
  Realtime,     // unscaled time
  EndOfFrame,   // after this frame's after-frame calls and layout
  PhysicsStep,  // after the next physics step
  While,        // while a condition holds, checked once per frame
  Routine,      // until another routine ends
};

struct RoutineState;

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  std::coroutine_handle<promise_type> Release() {
    auto h = handle_;
    handle_ = {};
    return h;
  }

 private:
  std::coroutine_handle<promise_type> handle_;
};

struct RoutineState {
  std::coroutine_handle<Routine::promise_type> coro;
  Handle<Component> owner;
  bool hasOwner = false;
  WaitKind wait = WaitKind::None;
  double until = 0;            // Seconds / Realtime deadline
  int64_t setFrame = 0;        // frame in which the wait began
  int64_t setPhysicsStep = 0;  // physics step count when the wait began
  std::function<bool()> condition;  // While: keep waiting while it returns true
  std::shared_ptr<RoutineState> awaited;
  bool running = false;
  bool stopRequested = false;
  bool done = false;
  ~RoutineState();
};

// Refers to a started routine; empty once it has ended or been stopped.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
  bool Running() const { return state_ && !state_->done; }
  explicit operator bool() const { return Running(); }
  const std::shared_ptr<RoutineState>& State() const { return state_; }
  bool operator==(const RoutineHandle& o) const { return state_ == o.state_; }

  // Awaiting a handle waits until that routine ends.
  bool await_ready() const noexcept { return !Running(); }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}

 private:
  std::shared_ptr<RoutineState> state_;
};

namespace wait {

struct Awaiter {
  WaitKind kind;
  double amount = 0;
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h);
  void await_resume() const noexcept {}
};

inline Awaiter NextFrame() { return {WaitKind::NextFrame, 0, {}}; }
inline Awaiter Seconds(float s) { return {WaitKind::Seconds, s, {}}; }
inline Awaiter Realtime(float s) { return {WaitKind::Realtime, s, {}}; }
inline Awaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }
inline Awaiter PhysicsStep() { return {WaitKind::PhysicsStep, 0, {}}; }
// g++ 12 destroys temporaries inside a co_await operand twice. A condition written in place,
// `co_await wait::Until([this] {...})`, is such a temporary, so it may capture only what has a
// trivial destructor (this, pointers, references, numbers). To keep an owning capture alive,
// name the wait first: `auto w = wait::Until([p = shared] {...}); co_await w;`.
template <class F>
constexpr bool kSafeWaitCondition =
    std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::decay_t<F>>;

// Waits while the condition returns true; goes on in the first later frame in which it is false.
template <class F>
Awaiter While(F&& c) {
  static_assert(kSafeWaitCondition<F>, "wait condition captures an owning value; name the wait");
  return {WaitKind::While, 0, std::function<bool()>(std::forward<F>(c))};
}
// Waits until the condition returns true.
template <class F>
Awaiter Until(F&& c) {
  static_assert(kSafeWaitCondition<F>, "wait condition captures an owning value; name the wait");
  return {WaitKind::While, 0, [c = std::function<bool()>(std::forward<F>(c))] { return !c(); }};
}

}  // namespace wait

// Runs routines that belong to no component (services, tests). They die with the scene.
RoutineHandle StartDetachedRoutine(Routine routine);
void StopDetachedRoutine(const RoutineHandle& routine);

}  // namespace engine
