// Runners on a code-built level: laps counted at the finish line only in its direction, the
// teleporting finish, and coins taken by the player's runner once each and never by AI runners.
#include <string>
#include <vector>

#include "engine/core/Prefs.h"
#include "game/CoinManager.h"
#include "game/GameManager.h"
#include "game/Level.h"
#include "race/LevelFinish.h"
#include "race/RaceSceneFixture.h"

namespace {

using engine::Vector3;
using race_test::kStandingY;

constexpr float kFinishX = 10.0f;

// Makes its runner a computer-driven one without steering it.
class IdleBrain : public engine::Behaviour, public IRacerBrain {
  ENGINE_COMPONENT(IdleBrain)
 public:
  void MyUpdate() override {}
  void SetAIHardnessLevel(int) override {}
};

struct LevelRun : race_test::RaceScene {
  Level* level = nullptr;
  LevelFinish* finish = nullptr;
  std::vector<Controller*> laps;  // runners in the order the lap event named them

  void SetUp() override {
    RaceScene::SetUp();
    engine::Scene::BuildScope build(scene);
    auto* root = scene.CreateGameObject("Level");
    level = root->AddComponent<Level>();
    level->startPosition = scene.CreateGameObject("start", &root->GetTransform());
    // A tall, thin trigger across the track.
    auto* line = AddBox("finish", {kFinishX, 2, 0}, {0.5f, 4, 6}, race_test::kDeviceLayer, true);
    line->GetTransform().SetParent(&root->GetTransform());
    finish = line->AddComponent<LevelFinish>();
    Controller::LapFinishedEvent.Add([this](Controller* c) { laps.push_back(c); });
  }

  Controller* AddRacer(Vector3 at, Vector3 direction, const std::string& name = "Player") {
    Controller* c = AddRunner(at, name);  // with its contact routing
    c->SetMoveDirection(direction);
    return c;
  }
};

TEST_F(LevelRun, ALapCountsOnceWhenTheLineIsCrossedInItsDirectionAndNeverAgainstIt) {
  struct Case {
    const char* name;
    Vector3 finishDirection;
    float startX;
    Vector3 moveDirection;
    int laps;
  };
  const std::vector<Case> cases = {
      {"along +x", {1, 0, 0}, 4, {1, 0, 0}, 1},
      {"against +x", {1, 0, 0}, 16, {-1, 0, 0}, 0},
      {"along -x", {-1, 0, 0}, 16, {-1, 0, 0}, 1},
      {"against -x", {-1, 0, 0}, 4, {1, 0, 0}, 0},
      {"across a line facing up", {0, 1, 0}, 4, {1, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    finish->finishDirection = c.finishDirection;
    laps.clear();
    Controller* r = AddRacer({c.startX, kStandingY, 0}, c.moveDirection);
    StartRace();
    scene.Step(100);  // 2 s: well past the line at 8 units per second
    EXPECT_GT(std::abs(Position(r).x - c.startX), 12.0f) << c.name;  // it did run through
    EXPECT_EQ(static_cast<int>(laps.size()), c.laps) << c.name;
    EXPECT_EQ(r->GetLapCount(), c.laps) << c.name;
    engine::Destroy(&r->GetGameObject());
    runners.clear();
    scene.Step();
  }
}

TEST_F(LevelRun, ATeleportingFinishSendsTheRunnerOnFromItsTargetInItsDirection) {
  auto* target = scene.CreateGameObject("teleportTarget");
  target->GetTransform().SetPosition({-30, kStandingY, 0});
  finish->isTeleportFinish = true;
  finish->teleportPosition = &target->GetTransform();
  finish->teleportDirection = {1, 0, 0};
  Controller* r = AddRacer({4, kStandingY, 0}, {1, 0, 0});
  StartRace();
  ASSERT_TRUE(scene.StepUntil([&] { return !laps.empty(); }, 100));
  EXPECT_NEAR(Position(r).x, -30.0f, 0.5f);
  EXPECT_EQ(r->GetMoveDirection(), (Vector3{1, 0, 0}));
  // Back on the way to the line: the next crossing is the second lap.
  ASSERT_TRUE(scene.StepUntil([&] { return laps.size() == 2; }, 400));
  EXPECT_EQ(r->GetLapCount(), 2);
  EXPECT_NEAR(Position(r).x, -30.0f, 0.5f);

  // A runner turned round on the teleport leaves it running the other way.
  finish->teleportDirection = {-1, 0, 0};
  scene.StepUntil([&] { return laps.size() == 3; }, 400);
  scene.Step(60);
  EXPECT_EQ(r->GetMoveDirection(), (Vector3{-1, 0, 0}));
  EXPECT_LT(Position(r).x, -31.0f);
  EXPECT_EQ(laps.size(), 3u);
}

TEST_F(LevelRun, ThePlayersRunnerTakesEachCoinOnceAndAnAiRunnerTakesNone) {
  GameManager* director = nullptr;
  CoinManager* coins = nullptr;
  {
    engine::Scene::BuildScope build(scene);
    director = scene.CreateGameObject("director")->AddComponent<GameManager>();
    coins = scene.CreateGameObject("coins")->AddComponent<CoinManager>();
    coins->coinTemplates.push_back(
        {CoinType::type1, engine::MakePrefab("Coin", [](engine::Scene& s) {
           auto* go = s.CreateGameObject("Coin");
           s.CreateGameObject("gold", &go->GetTransform());
           auto* trigger = go->AddComponent<engine::SphereCollider>();
           trigger->SetRadius(0.4f);
           trigger->SetIsTrigger(true);
           go->AddComponent<Coin>();
           return go;
         })});
    auto* path = scene.CreateGameObject("path", &level->GetTransform());
    path->AddComponent<engine::Spline>(
        std::vector<Vector3>{{-8, kStandingY, 0}, {-18, kStandingY, 0}});
    path->AddComponent<CoinPath>()->coinDisance = 2;
  }
  // The AI runner goes first, the player's runner well behind it; both run -x over the coins.
  Controller* ai = AddRacer({-6, kStandingY, 0}, {-1, 0, 0}, "AIPlayer");
  {
    engine::Scene::BuildScope build(scene);
    ai->GetGameObject().AddComponent<IdleBrain>();
  }
  Controller* player = AddRacer({8, kStandingY, 0}, {-1, 0, 0});
  scene.Step();
  const int gold = director->GoldCount();
  coins->CreateLevelCoins();
  ASSERT_EQ(coins->activeCoins.size(), 5u);
  for (Controller* c : runners) c->isGamePlaying = true;

  // The AI runner is past the last coin before the player's runner reaches the first.
  ASSERT_TRUE(scene.StepUntil([&] { return Position(ai).x < -17.5f; }, 300));
  ASSERT_GT(Position(player).x, -6.0f);
  EXPECT_EQ(coins->activeCoins.size(), 5u);
  EXPECT_EQ(ai->GetPlayerCoinCount(), 0);
  ASSERT_TRUE(scene.StepUntil([&] { return Position(player).x < -19; }, 300));
  EXPECT_TRUE(coins->activeCoins.empty());
  EXPECT_EQ(player->GetPlayerCoinCount(), 5);
  EXPECT_EQ(coins->collectedCoinCountInOneLevel, 5);
  EXPECT_EQ(director->GoldCount(), gold + 5);
  EXPECT_EQ(engine::Prefs::GetInt("PlayerGoldCount", 0), gold + 5);
}

}  // namespace
