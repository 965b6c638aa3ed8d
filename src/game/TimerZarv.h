// An optional stopwatch of the debug tools: the director starts it when a race starts and ends
// it when the player finishes, only while one exists in the scene. While it runs it counts game
// time and shows it in timerTxt, if set; ended, the text keeps the last time.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Static.h"

namespace engine {
class Text;
}

class TimerZarv : public engine::Behaviour {
  ENGINE_COMPONENT(TimerZarv)
 public:
  static engine::Singleton<TimerZarv> instance;

  bool isRunning = false;
  float elapsedTime = 0;             // s
  engine::Text* timerTxt = nullptr;  // scene

  void Start() override { instance = this; }
  void Update() override;
  void StartTimer() {
    isRunning = true;
    elapsedTime = 0;
    ShowTime();
  }
  void EndTimer() { isRunning = false; }

 private:
  void ShowTime();
};
