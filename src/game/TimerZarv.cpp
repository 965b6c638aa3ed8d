/*
 * Advances a running stopwatch by each frame's game time and redraws its text.
 */
#include "game/TimerZarv.h"

#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"

engine::Singleton<TimerZarv> TimerZarv::instance;

void TimerZarv::Update() {
  if (!isRunning) return;
  // Added before ShowTime, so the text includes this frame.
  elapsedTime += engine::Time::DeltaTime();
  ShowTime();
}

void TimerZarv::ShowTime() {
  // The race's own time format.
  if (timerTxt) timerTxt->SetText(engine::FormatNumber(elapsedTime, "00.00"));
}
