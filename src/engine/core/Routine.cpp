/*
 * Suspending a routine only records in its RoutineState what it waits for; resuming is left to the
 * code that reads that state. The promise's state pointer must therefore be set before the first
 * co_await. A coroutine frame is destroyed by the Routine holding it or, after Release(), by the
 * RoutineState given its handle.
 */
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
  try {
    // Rethrows the current exception to learn its type; since nothing escapes, the coroutine then
    // reaches its final suspend as after a normal return.
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("routine failed: ") + e.what());
  } catch (...) {
    Log::Error("routine failed");
  }
}

Routine& Routine::operator=(Routine&& o) noexcept {
  // Without this test, a self-move would destroy the frame and lose the handle.
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

RoutineState::~RoutineState() {
  if (coro) coro.destroy();
}

void RoutineHandle::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  RoutineState* s = h.promise().state;
  s->wait = WaitKind::Routine;
  s->awaited = state_;
}

void wait::Awaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
  RoutineState* s = h.promise().state;
  const TimeState& t = Time::State();
  s->wait = kind;
  s->setFrame = t.frameCount;
  s->setPhysicsStep = t.physicsStepCount;
  // With game time at 10.0, Seconds(0.5f) gives a deadline of 10.5.
  if (kind == WaitKind::Seconds) s->until = Time::NowDouble() + amount;
  if (kind == WaitKind::Realtime) s->until = t.unscaledTime + amount;
  s->condition = std::move(condition);
}

RoutineHandle StartDetachedRoutine(Routine routine) {
  Scene* s = Scene::Current();
  if (!s) {
    Log::Error("a routine was started with no scene");
    return {};
  }
  return s->StartRoutine(nullptr, std::move(routine));
}

void StopDetachedRoutine(const RoutineHandle& routine) {
  if (Scene* s = Scene::Current()) s->StopRoutine(routine);
}

}  // namespace engine
