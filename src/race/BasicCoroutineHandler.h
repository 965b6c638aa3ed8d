// The scene's waits service: runs a piece of code later on behalf of objects that do not want to
// own a routine. Routines run on the handler's object, so they outlive a disabled requester and
// stop only when the handler's object is destroyed (without running their actions).
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Static.h"

class BasicCoroutineHandler : public engine::Behaviour {
  ENGINE_COMPONENT(BasicCoroutineHandler)
 public:
  using ConditionCallback = std::function<bool()>;
  // Takes the elapsed seconds; true keeps waiting.
  using ContinueCondition = std::function<bool(float)>;

  static engine::Singleton<BasicCoroutineHandler> Instance;

  void Awake() override;

  // Each request starts one routine now; an empty action is skipped.
  void WaitForSeconds(float seconds, std::function<void()> action);  // game time
  void WaitForEndOfFrame(std::function<void()> action);
  void WaitForFixedUpdate(std::function<void()> action);
  // Waits WHILE the condition holds; acts in the first later frame in which it is false.
  void WaitUntil(ConditionCallback condition, std::function<void()> action);
  // perFrame gets the elapsed time clamped to the span, from the next frame on; the last call
  // gets exactly `seconds`, and onEnd follows in that frame.
  void UpdateForSeconds(float seconds, std::function<void(float)> perFrame,
                        std::function<void()> onEnd);

 private:
  static engine::Routine YieldThenInvoke(engine::wait::Awaiter instruction,
                                         std::function<void()> action);
  static engine::Routine RunWhile(ContinueCondition condition, std::function<void()> onEnd);
};
