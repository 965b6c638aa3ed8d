// Levels: props and the debug panel, the coin paths each gold type shows, start position, the
// race events that switch the ranking on and off, and what is left after a level is destroyed.
#include <vector>

#include "CoinTestScene.h"
#include "engine/core/Time.h"
#include "game/Level.h"
#include "game/NavMeshManager.h"
#include "game/RaceInterfaceHooks.h"

namespace {

using engine::Vector3;

// Builds a Level by hand in the coin scene and checks what it shows, what it reports and when it
// reacts to race events. BuildLevel stores the level and its ranking component in the fixture, so
// a test must call it before using either. After one scene.Step the tests call the level's methods
// or raise the race events directly, without running a race.
struct LevelScene : CoinScene {
  Level* level = nullptr;
  NavMeshManager* ranking = nullptr;

  // A level with a start point, a finish point, a ranking component, props and both coin paths.
  Level* BuildLevel(bool withBonusPath = true) {
    engine::Scene::BuildScope build(scene);
    auto* root = scene.CreateGameObject("Level");
    level = root->AddComponent<Level>();
    level->startPosition = scene.CreateGameObject("start", &root->GetTransform());
    level->startPosition->GetTransform().SetPosition({-4, 2, 0});
    level->finishPosition =
        &scene.CreateGameObject("finish", &root->GetTransform())->GetTransform();
    level->finishPosition->SetPosition({90, 0, 0});
    ranking = root->AddComponent<NavMeshManager>();
    level->navMesh = ranking;
    level->props = scene.CreateGameObject("props", &root->GetTransform());
    level->normalGoldPath = scene.CreateGameObject("normalGoldPath", &root->GetTransform());
    // The tests expect 5 coins here, 10 units of path over the argument 2, and 2 coins on the
    // 4-unit bonus path below.
    AddPath({{0, 1, 0}, {10, 1, 0}}, 2, CoinType::type1, &level->normalGoldPath->GetTransform());
    if (withBonusPath) {
      level->bonusGoldPath = scene.CreateGameObject("bonusGoldPath", &root->GetTransform());
      AddPath({{0, 4, 0}, {4, 4, 0}}, 2, CoinType::type2, &level->bonusGoldPath->GetTransform());
    }
    return level;
  }
};

TEST_F(LevelScene, PropsShowOnlyWhenTheDebugPanelAsksForThem) {
  struct Case {
    const char* name;
    bool panel;
    bool useProps;
    bool shown;
  };
  for (const Case& c :
       {Case{"no panel", false, false, false}, Case{"panel without props", true, false, false},
        Case{"panel with props", true, true, true}}) {
    // Drops the panel of the previous case, so a case without one really runs with no switches.
    RaceInterfaceHooks::current->debugSwitches = nullptr;
    if (c.panel) {
      DebugRaceSwitches s;
      s.useProps = c.useProps;
      // Captured by value because s ends with this block, before the level is built.
      RaceInterfaceHooks::current->debugSwitches = [s] { return s; };
    }
    BuildLevel();
    scene.Step();
    EXPECT_EQ(level->props->ActiveSelf(), c.shown) << c.name;
    engine::Destroy(&level->GetGameObject());
    scene.Step();
  }
}

TEST_F(LevelScene, EachGoldTypeShowsItsCoinPathsAndOnlyTheShownOnesGetCoins) {
  struct Case {
    GoldType type;
    bool normal, bonus;
    size_t coinsLaid;
  };
  BuildLevel();
  scene.Step();
  // One level passes through all three types, so the counts 5, 2 and 0 also show that
  // CreateLevelCoins does not add to the coins of the previous type.
  for (const Case& c :
       {Case{GoldType::Normal, true, false, 5}, Case{GoldType::Bonus, false, true, 2},
        Case{GoldType::None, false, false, 0}}) {
    level->SetGoldType(c.type);
    EXPECT_EQ(level->normalGoldPath->ActiveSelf(), c.normal) << static_cast<int>(c.type);
    EXPECT_EQ(level->bonusGoldPath->ActiveSelf(), c.bonus) << static_cast<int>(c.type);
    coins->CreateLevelCoins();
    EXPECT_EQ(coins->activeCoins.size(), c.coinsLaid) << static_cast<int>(c.type);
  }
  // A value outside the type changes nothing.
  level->SetGoldType(GoldType::Normal);
  // The loop ended on None with both paths hidden, so Normal is set first: only then would a value
  // that wrongly hid the paths be noticed.
  level->SetGoldType(static_cast<GoldType>(7));
  EXPECT_TRUE(level->normalGoldPath->ActiveSelf());
  EXPECT_FALSE(level->bonusGoldPath->ActiveSelf());
}

TEST_F(LevelScene, ABonusLevelOnATemplateWithoutBonusPathsLaysNoCoins) {
  BuildLevel(/*withBonusPath=*/false);
  scene.Step();
  // BuildLevel set no bonus path, yet the normal one must still be hidden, or its 5 coins would be
  // laid.
  level->SetGoldType(GoldType::Bonus);
  EXPECT_FALSE(level->normalGoldPath->ActiveSelf());
  coins->CreateLevelCoins();
  EXPECT_TRUE(coins->activeCoins.empty());
}

TEST_F(LevelScene, StartPositionIsTheStartPointInTheWorld) {
  BuildLevel();
  level->GetTransform().SetPosition({100, 0, 0});
  scene.Step();
  // The start point is a child at x -4, so a level at x 100 puts it at 96. Without a start point
  // the level's own position is returned and a message logged.
  EXPECT_EQ(level->GetStartPosition(), (Vector3{96, 2, 0}));
  level->startPosition = nullptr;
  EXPECT_EQ(level->GetStartPosition(), (Vector3{100, 0, 0}));
  EXPECT_TRUE(log.ContainsSubstring("has no start position"));
}

TEST_F(LevelScene, RankingRunsEveryFrameFromTheRaceStartToThePlayersFinishButNotInABonusLevel) {
  BuildLevel();
  scene.Step();
  EXPECT_EQ(ranking->finishPoint, (Vector3{90, 0, 0}));
  // A pass stamps its start time, so a stamp equal to the current time means that ranking ran in
  // this frame.
  const auto rankedThisFrame = [&] { return ranking->passStartTime == engine::Time::Now(); };

  scene.Step(3);
  EXPECT_FALSE(level->isGamePlaying);
  EXPECT_FALSE(rankedThisFrame());

  GameManager::GameStartedEvent.Raise(level);
  EXPECT_TRUE(level->isGamePlaying);
  for (int i = 0; i < 3; ++i) {
    scene.Step();
    EXPECT_TRUE(rankedThisFrame()) << "frame " << i;
  }

  director->bonusMode = true;
  scene.Step();
  EXPECT_FALSE(rankedThisFrame());
  // Cleared again so that the last check depends on the finish event alone.
  director->bonusMode = false;

  GameManager::GameFinishedEvent.Raise(GameMode::battleRoyale, 1);
  EXPECT_FALSE(level->isGamePlaying);
  scene.Step();
  EXPECT_FALSE(rankedThisFrame());
}

TEST_F(LevelScene, ADestroyedLevelLeavesBothRaceEvents) {
  scene.Step();  // the director and progress keepers subscribe first
  const int started = GameManager::GameStartedEvent.Count();
  const int finished = GameManager::GameFinishedEvent.Count();
  BuildLevel();
  scene.Step();
  EXPECT_EQ(GameManager::GameStartedEvent.Count(), started + 1);
  EXPECT_EQ(GameManager::GameFinishedEvent.Count(), finished + 1);
  engine::Destroy(&level->GetGameObject());
  scene.Step();
  EXPECT_EQ(GameManager::GameStartedEvent.Count(), started);
  EXPECT_EQ(GameManager::GameFinishedEvent.Count(), finished);
  // A handler left behind would run here on a destroyed level; the calls only have to return.
  GameManager::GameStartedEvent.Raise(nullptr);
  GameManager::GameFinishedEvent.Raise(GameMode::fixedLap, 2);
}

}  // namespace
