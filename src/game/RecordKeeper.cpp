#include "game/RecordKeeper.h"

#include "engine/core/Static.h"
#include "engine/core/Time.h"

namespace {
engine::Static<RecordKeeper> instance;
}

RecordKeeper& RecordKeeper::Instance() {
  return instance.Mutable();
}

void RecordKeeper::StartRaceTimer() {
  isRunning = true;
  elapsedTime = 0;
}

void RecordKeeper::TickRaceTimer() {
  if (isRunning) elapsedTime += engine::Time::DeltaTime();
}

void RecordKeeper::OnRaceFinished(int, bool) {
  isRunning = false;
}
