/*
 * Turns callbacks into routines that run on this component. The single waits go through
 * YieldThenInvoke, which resumes once, while WaitUntil and UpdateForSeconds share RunWhile, which
 * asks a condition frame after frame. Nothing here checks that what a callback captured still
 * exists when it runs.
 */
#include "race/BasicCoroutineHandler.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

engine::Singleton<BasicCoroutineHandler> BasicCoroutineHandler::Instance;

void BasicCoroutineHandler::Awake() {
  if (Instance && Instance.Get() != this) {
    // Requests keep going to the first handler.
    engine::Destroy(&GetGameObject());
    return;
  }
  Instance = this;
}

void BasicCoroutineHandler::WaitForSeconds(float seconds, std::function<void()> action) {
  StartRoutine(YieldThenInvoke(engine::wait::Seconds(seconds), std::move(action)));
}

void BasicCoroutineHandler::WaitForEndOfFrame(std::function<void()> action) {
  StartRoutine(YieldThenInvoke(engine::wait::EndOfFrame(), std::move(action)));
}

void BasicCoroutineHandler::WaitForFixedUpdate(std::function<void()> action) {
  StartRoutine(YieldThenInvoke(engine::wait::PhysicsStep(), std::move(action)));
}

void BasicCoroutineHandler::WaitUntil(ConditionCallback condition, std::function<void()> action) {
  // Adapts the condition to RunWhile by ignoring the elapsed time. It is called unchecked, so it
  // must not be empty.
  StartRoutine(RunWhile([condition = std::move(condition)](float) { return condition(); },
                        std::move(action)));
}

void BasicCoroutineHandler::UpdateForSeconds(float seconds, std::function<void(float)> perFrame,
                                             std::function<void()> onEnd) {
  StartRoutine(RunWhile(
      [seconds, perFrame = std::move(perFrame)](float elapsed) {
        // With a span of 1 and frames of 0.4, perFrame gets 0.4, 0.8 and 1.0, then the test on 1.2
        // ends the loop. The span must not be negative, since std::clamp needs ordered bounds.
        perFrame(std::clamp(elapsed, 0.0f, seconds));
        return seconds > elapsed;
      },
      std::move(onEnd)));
}

// Parameters are taken by value so that the coroutine frame owns them across the wait.
engine::Routine BasicCoroutineHandler::YieldThenInvoke(engine::wait::Awaiter instruction,
                                                       std::function<void()> action) {
  co_await instruction;
  if (action) action();
}

engine::Routine BasicCoroutineHandler::RunWhile(ContinueCondition condition,
                                                std::function<void()> onEnd) {
  float elapsed = 0;
  // The condition is first asked a frame after the request, never inside it.
  co_await engine::wait::NextFrame();
  while (true) {
    elapsed += engine::Time::DeltaTime();
    if (!condition(elapsed)) break;
    co_await engine::wait::NextFrame();
  }
  if (onEnd) onEnd();
}
