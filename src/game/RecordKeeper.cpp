#include "game/RecordKeeper.h"

#include <memory>

#include "engine/core/Static.h"
#include "engine/core/Time.h"

namespace {
// Held by pointer: the keeper's tick event cannot be copied, and the reset drops the keeper.
engine::Static<std::shared_ptr<RecordKeeper>> instance;
}  // namespace

RecordKeeper& RecordKeeper::Instance() {
  if (!instance.Value()) instance = std::make_shared<RecordKeeper>();
  return *instance.Value();
}

void RecordKeeper::StartRaceTimer() {
  isRunning = true;
  elapsedTime = 0;
}

void RecordKeeper::TickRaceTimer() {
  if (!isRunning) return;
  elapsedTime += engine::Time::DeltaTime();
  if (onTimerTick.HasSubscribers()) onTimerTick.Raise(elapsedTime);
}

void RecordKeeper::OnRaceFinished(int, bool) {
  isRunning = false;
}
