// Whole races, headless, from the start request to the result event on a small level built in
// code (start, teleporting finish line, ground, navigation surface): racers that really run and
// cross the line, both modes' judging, and the ranking kept while they run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/RaceFlowFixture.h"
#include "game/RaceInterfaceHooks.h"
#include "game/RecordKeeper.h"

namespace {

using GameUI::PanelType;
using race_flow::Race;

constexpr int P = 0, A = 1, B = 2, C = 3;

TEST(WholeRace, WorldRecordRunRacesTheChosenMapAloneOverThreeLaps) {
  Race race(GameMode::battleRoyale, {8, 8, 8, 8}, 10);
  std::vector<PanelType> panels;
  RaceInterfaceHooks hooks;
  hooks.showPanel = [&](PanelType p) { panels.push_back(p); };
  RaceInterfaceHooks::current = hooks;
  race.director->currentMapIndex = 9;
  race.director->StartGameToWorldRecord(4);
  EXPECT_EQ(panels, std::vector<PanelType>{PanelType::Empty});
  EXPECT_EQ(race.director->currentLevel.Get(), nullptr) << "the start waits for the frame's end";
  race.scene.Step();
  EXPECT_EQ(panels, (std::vector<PanelType>{PanelType::Empty, PanelType::GamePlay}));
  ASSERT_NE(race.director->currentLevel.Get(), nullptr);
  EXPECT_EQ(race.director->currentLevel->GetGameObject().Name(), "Level4");
  EXPECT_EQ(race.director->gameMode, GameMode::fixedLap);
  EXPECT_EQ(race.director->lapCount, 3);
  EXPECT_TRUE(race.director->IsInRecordMode());
  EXPECT_TRUE(race.racers[P]->PlayerIsActive());
  EXPECT_FALSE(race.racers[A]->PlayerIsActive());

  // The player alone completes 3 laps and wins.
  ASSERT_TRUE(race.StepUntil([&] { return !race.results.empty(); }, 30.0f));
  EXPECT_EQ(race.results[0], std::make_pair(GameMode::fixedLap, 1));
  EXPECT_EQ(race.lapOrder, (std::vector<int>{P, P, P}));
}

TEST(WholeRace, FixedLapPlacesTheRacersInTheOrderTheyCompleteThreeLaps) {
  // A is fastest, then B, the player, and C far behind.
  Race race(GameMode::fixedLap, {8, 10, 9, 6});
  race.RequestStart();
  ASSERT_TRUE(race.StepUntil([&] { return race.events.size() >= 6; }, 5.0f));  // started

  // While they run, the ranking follows the leader and every racer holds its path.
  race.scene.Step(race.Frames(2.0f));
  EXPECT_EQ(race.ranking->rankItems[0]->playerName->text(), "1. Bot1");
  EXPECT_EQ(race.ranking->rankItems[3]->playerName->text(), "4. Bot3");
  for (Controller* c : race.racers) EXPECT_GE(c->path.size(), 2u);

  ASSERT_TRUE(race.StepUntil([&] { return !race.results.empty(); }, 30.0f));
  // Who crossed the line a third time first, in order.
  std::vector<int> thirdLaps;
  std::vector<int> laps(4, 0);
  for (int r : race.lapOrder)
    if (++laps[r] == 3) thirdLaps.push_back(r);
  EXPECT_EQ(thirdLaps, (std::vector<int>{A, B, P}));
  EXPECT_EQ(race.Finished(), thirdLaps);
  EXPECT_EQ(race.results[0], std::make_pair(GameMode::fixedLap, 3));
  EXPECT_TRUE(race.director->raceOver);
  EXPECT_FALSE(RecordKeeper::Instance().isRunning);
  race.scene.Step(race.Frames(1.0f));
  EXPECT_FALSE(race.Triggered(race.racers[A], "Cry"));
  EXPECT_TRUE(race.Triggered(race.racers[B], "Cry"));
}

TEST(WholeRace, BattleRoyaleDropsTheLastLiveRacerOfEachLapUntilOneIsLeft) {
  struct Case {
    const char* name;
    std::vector<float> speeds;  // P, A, B, C
    std::vector<int> outOrder;  // finishedPlayers: eliminated in turn, the survivor last
    int place;
  };
  const std::vector<Case> cases = {
      {"the player leads and survives its final lap", {10, 9, 8, 6}, {C, B, A, P}, 1},
      {"the player runs third and drops out on lap 2", {8, 10, 9, 6}, {C, P, B, A}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Race race(GameMode::battleRoyale, c.speeds);
    race.RequestStart();
    ASSERT_TRUE(race.StepUntil([&] { return race.Finished().size() == 4 && !race.results.empty(); },
                               40.0f));
    EXPECT_EQ(race.Finished(), c.outOrder);
    ASSERT_EQ(race.results.size(), 1u);
    EXPECT_EQ(race.results[0], std::make_pair(GameMode::battleRoyale, c.place));

    // Each elimination took the one racer still short of the lap the others had completed.
    std::vector<int> laps(4, 0);
    for (int r : race.lapOrder) ++laps[r];
    for (int i = 0; i + 1 < 4; ++i)
      EXPECT_EQ(laps[c.outOrder[i]], i)
          << "racer " << c.outOrder[i] << " dropped out at lap " << i + 1;
    // Eliminated computer-driven racers keep the place they dropped out with.
    for (int i = 0; i + 1 < 4; ++i) {
      if (c.outOrder[i] != P) {
        EXPECT_EQ(race.racers[c.outOrder[i]]->GetPlayerRank(), 4 - i);
      }
    }
  }
}

}  // namespace
