// An optional stopwatch of the debug tools: the director starts it when a race starts and ends
// it when the player finishes, only while one exists in the scene.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Static.h"

class TimerZarv : public engine::Behaviour {
  ENGINE_COMPONENT(TimerZarv)
 public:
  static engine::Singleton<TimerZarv> instance;

  bool isRunning = false;
  float elapsedTime = 0;  // s

  void Start() override { instance = this; }
  void StartTimer() {
    isRunning = true;
    elapsedTime = 0;
  }
  void EndTimer() { isRunning = false; }
};
