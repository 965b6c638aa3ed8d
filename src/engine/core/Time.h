// Clocks of the running scene. Inside a physics step, DeltaTime is the fixed step and Now the
// physics clock.
#pragma once

#include <cstdint>

namespace engine {

struct TimeState {
  double time = 0;           // scaled game time at the start of this frame
  double fixedTime = 0;      // physics clock: time of the current/last physics step
  double unscaledTime = 0;   // unscaled time since start
  double levelLoadTime = 0;  // scaled time when the scene loaded
  float deltaTime = 0;       // scaled frame time
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  float timeScale = 1;
  int64_t frameCount = 0;
  int64_t physicsStepCount = 0;
  int targetFrameRate = -1;
  bool inPhysicsStep = false;
};

class Time {
 public:
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float FixedDeltaTime();
  static void SetFixedDeltaTime(float dt);
  static float Now();  // scaled game time ("time")
  static double NowDouble();
  static float FixedTime();
  static float UnscaledTime();
  static float RealtimeSinceStartup() { return UnscaledTime(); }
  static float TimeSinceLevelLoad();
  static float TimeScale();
  static void SetTimeScale(float scale);
  static int64_t FrameCount();
  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);
  static bool InPhysicsStep();
  static TimeState& State();  // of the current scene
};

}  // namespace engine
