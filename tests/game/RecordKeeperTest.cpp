// The race timer's tick: listeners get the new elapsed time each frame it runs, nothing while it
// is stopped, and a scene teardown drops them with the keeper.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Scene.h"
#include "game/RecordKeeper.h"

namespace {

TEST(RecordKeeperTimer, TicksReachListenersOnlyWhileRunning) {
  std::vector<float> ticks;
  {
    engine::Scene scene("timer");
    scene.Settings().frameTime = 0.25f;
    RecordKeeper& keeper = RecordKeeper::Instance();
    keeper.onTimerTick.Add([&](float t) { ticks.push_back(t); });

    scene.Step();
    keeper.TickRaceTimer();  // stopped: nothing
    keeper.StartRaceTimer();
    for (int i = 0; i < 3; ++i) {
      scene.Step();
      keeper.TickRaceTimer();
    }
    keeper.OnRaceFinished(0, true);
    scene.Step();
    keeper.TickRaceTimer();
  }
  EXPECT_EQ(ticks, (std::vector<float>{0.25f, 0.5f, 0.75f}));

  engine::Scene next("next");
  next.Settings().frameTime = 0.25f;
  RecordKeeper::Instance().StartRaceTimer();
  next.Step();
  RecordKeeper::Instance().TickRaceTimer();
  EXPECT_EQ(ticks.size(), 3u) << "the last scene's listeners are gone";
}

}  // namespace
