/*
 * Answers clock questions from the TimeState of the current scene, or from one shared fallback
 * when there is none. Nothing here advances a clock; the setters just store settings. While
 * inPhysicsStep is set, DeltaTime and NowDouble switch to the physics values, so the same
 * component code can run in a frame or in a step.
 */
#include "engine/core/Time.h"

#include "engine/core/Scene.h"

namespace engine {
namespace {
TimeState g_noScene;  // read when no scene exists (tools, tests of plain classes)
}

TimeState& Time::State() {
  Scene* s = Scene::Current();
  return s ? s->GetTime() : g_noScene;
}

float Time::DeltaTime() {
  const TimeState& t = State();
  return t.inPhysicsStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::UnscaledDeltaTime() { return State().unscaledDeltaTime; }
float Time::FixedDeltaTime() { return State().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float dt) {
  // A step of zero or less is ignored and the old one stays.
  if (dt > 0) State().fixedDeltaTime = dt;
}
float Time::Now() { return static_cast<float>(NowDouble()); }
double Time::NowDouble() {
  const TimeState& t = State();
  return t.inPhysicsStep ? t.fixedTime : t.time;
}
float Time::FixedTime() { return static_cast<float>(State().fixedTime); }
float Time::UnscaledTime() { return static_cast<float>(State().unscaledTime); }
float Time::TimeSinceLevelLoad() {
  const TimeState& t = State();
  // Subtracts in double and narrows last, which keeps precision when both times are large.
  return static_cast<float>(NowDouble() - t.levelLoadTime);
}
float Time::TimeScale() { return State().timeScale; }
void Time::SetTimeScale(float scale) { State().timeScale = scale < 0 ? 0 : scale; }
int64_t Time::FrameCount() { return State().frameCount; }
int Time::TargetFrameRate() { return State().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }
bool Time::InPhysicsStep() { return State().inPhysicsStep; }

}  // namespace engine
