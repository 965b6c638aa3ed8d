// The AI brain on a real runner: what it does in each kind of hint zone by its hardness, its
// climbing cadence, swing zones, zone exits, and the ranges of its reaction delays.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "game/AIPlayerNew.h"
#include "game/GameManager.h"
#include "race/RaceSceneFixture.h"
#include "race/TriggerInfo.h"

namespace {

using engine::Vector3;
using race_test::kStandingY;
using race_test::kStep;

constexpr int kRunnerHardnessUnset = -1;
constexpr float kFrameTolerance = 2 * kStep;  // jumps land on frame boundaries
constexpr float kWatchTime = 1.5f;            // long enough for a landed double jump (s)

// An integer draw from 0 to 100 scripted to come out as r.
float DrawOf(int r) {
  return (static_cast<float>(r) + 0.5f) / 101.0f;
}

struct BrainScene : race_test::RaceScene {
  GameManager* director = nullptr;
  Controller* runner = nullptr;
  AIPlayerNew* brain = nullptr;

  void SetUp() override {
    RaceScene::SetUp();
    director = scene.CreateGameObject("director")->AddComponent<GameManager>();
  }

  // A computer-driven runner standing still, so it stays inside any zone put over it.
  void AddStandingAIRunner(int hardness) {
    engine::Scene::BuildScope build(scene);
    runner = AddRunner({0, kStandingY, 0}, "AIPlayer");
    runner->moveSpeed = 0;
    brain = runner->GetGameObject().AddComponent<AIPlayerNew>();
    if (hardness != kRunnerHardnessUnset) brain->SetAIHardnessLevel(hardness);
  }

  // A hint zone over the runner, entered in the next physics step, and tall enough that no jump
  // leaves it.
  engine::GameObject* AddZoneOverRunner(const std::function<void(TriggerInfo&)>& flags,
                                        const std::string& name = "zone") {
    engine::GameObject* zone = AddBox(name, {0, 5, 0}, {4, 20, 6}, TriggerInfo::kLayer, true);
    if (flags) flags(*zone->AddComponent<TriggerInfo>());
    return zone;
  }

  // Times (since now) of every jump the runner makes within `seconds`; whether one of them was
  // a jump in the air.
  std::vector<float> WatchJumps(float seconds, bool* jumpedInTheAir = nullptr) {
    std::vector<float> times;
    const float start = engine::Time::Now();
    float last = runner->GetLastJumpTime();
    const int frames = static_cast<int>(seconds / kStep);
    for (int i = 0; i < frames; ++i) {
      scene.Step();
      if (runner->GetLastJumpTime() != last) {
        last = runner->GetLastJumpTime();
        times.push_back(last - start);
      }
      if (jumpedInTheAir && runner->IsDoubleJumped()) *jumpedInTheAir = true;
    }
    return times;
  }
};

struct ZoneCase {
  std::string name;
  int hardness;
  std::function<void(TriggerInfo&)> flags;  // empty: a zone without hints
  std::vector<float> draws;                 // scripted draws at the zone entry
  int lap = 0;
  int mapIndex = 0;
  size_t jumps;                        // within kWatchTime
  float firstMin = 0, firstMax = 0;    // delay of the first jump (s)
  float secondMin = 0, secondMax = 0;  // pause before the second jump of a double jump (s)
};

using Flags = std::function<void(TriggerInfo&)>;
const Flags kOptional = [](TriggerInfo& z) { z.isOptional = true; };
const Flags kDelayed = [](TriggerInfo& z) { z.isDelayedJump = true; };
const Flags kBestWay = [](TriggerInfo& z) { z.isBestWay = true; };
const Flags kTrap = [](TriggerInfo& z) { z.isTrap = true; };
const Flags kDoubleJump = [](TriggerInfo& z) { z.isDoubleJump = true; };

const ZoneCase kZoneCases[] = {
    {"NoHintsAtOnce", 0, nullptr, {}, 0, 0, 1},
    {"PlainZoneAtOnce", 50, [](TriggerInfo&) {}, {}, 0, 0, 1},
    {"DelayedWeakest", 0, kDelayed, {}, 0, 0, 1, 0.28f, 0.40f},
    {"DelayedStrongest", 100, kDelayed, {}, 0, 0, 1, 0, 0},
    {"DelayedOnTheQuickMap", 0, kDelayed, {}, 0, 24, 1, 0.112f, 0.16f},
    {"ShortDelayWeakest",
     0,
     [](TriggerInfo& z) { z.isMinDelayed = true; },
     {},
     0,
     0,
     1,
     0.1f,
     0.1f},
    {"OptionalStrongestSkips", 100, kOptional, {DrawOf(100)}, 0, 0, 0},
    {"OptionalWeakestDraw0Skips", 0, kOptional, {DrawOf(0)}, 0, 0, 0},
    {"OptionalWeakestDraw1Acts", 0, kOptional, {DrawOf(1)}, 0, 0, 1},
    {"BestWayAt70TakenOnTheTopDraw", 70, kBestWay, {DrawOf(100)}, 0, 0, 1},
    {"BestWayAt0TakenOnDraw30", 0, kBestWay, {DrawOf(30)}, 0, 0, 1},
    {"BestWayAt0LeftOnDraw31", 0, kBestWay, {DrawOf(31)}, 0, 0, 0},
    {"TrapWeakestFirstLap", 0, kTrap, {DrawOf(50)}, 0, 0, 1},
    {"TrapStrongestFirstLap", 100, kTrap, {DrawOf(99)}, 0, 0, 0},
    {"TrapWeakestSecondLap", 0, kTrap, {}, 1, 0, 0},
    {"DoubleJumpStrongest", 100, kDoubleJump, {DrawOf(100)}, 0, 0, 2, 0, 0, 0.6f, 0.6f},
    {"DoubleJumpPastMap14Weakest", 0, kDoubleJump, {}, 0, 15, 2, 0.07f, 0.1f, 0.3f, 0.39f},
    {"DoubleJumpWeakestDraw1IsSingle", 0, kDoubleJump, {DrawOf(1)}, 0, 0, 1},
    {"OptionalDoubleJumpNotTakenIsSingle",
     0,
     [](TriggerInfo& z) { z.isDoubleJump = z.isOptional = true; },
     {DrawOf(50), DrawOf(50)},
     0,
     15,
     1},
    {"SuddenFirstJump",
     0,
     [](TriggerInfo& z) { z.isDoubleJump = z.suddenFirstJumpWhenDoubleJump = true; },
     {},
     0,
     15,
     2,
     0,
     0.05f,
     0.3f,
     0.39f},
};

struct ZoneReaction : BrainScene, ::testing::WithParamInterface<ZoneCase> {};

TEST_P(ZoneReaction, TheRunnerJumpsByItsHardness) {
  const ZoneCase& c = GetParam();
  director->currentMapIndex = c.mapIndex;
  AddStandingAIRunner(c.hardness);
  StartRace();
  scene.Step(10);  // settled on the ground
  runner->lapsCompleted = c.lap;
  if (!c.draws.empty()) engine::Random::Script(c.draws);
  AddZoneOverRunner(c.flags);
  bool jumpedInTheAir = false;
  const std::vector<float> jumps = WatchJumps(kWatchTime, &jumpedInTheAir);
  EXPECT_FALSE(engine::Random::Source().Scripted()) << "scripted draws left unused";
  ASSERT_EQ(jumps.size(), c.jumps);
  EXPECT_EQ(jumpedInTheAir, c.jumps == 2);
  if (jumps.empty()) return;
  EXPECT_GE(jumps[0], c.firstMin - kFrameTolerance);
  EXPECT_LE(jumps[0], c.firstMax + kFrameTolerance);
  if (jumps.size() > 1) {
    EXPECT_GE(jumps[1] - jumps[0], c.secondMin - kFrameTolerance);
    EXPECT_LE(jumps[1] - jumps[0], c.secondMax + kFrameTolerance);
  }
  EXPECT_FALSE(runner->GetDoubleJump());  // the jump in the air is taken back afterwards
}

INSTANTIATE_TEST_SUITE_P(HardnessByZoneKind, ZoneReaction, ::testing::ValuesIn(kZoneCases),
                         [](const auto& info) { return info.param.name; });

struct ClimbCase {
  std::string name;
  int hardness;
  bool perfect;
  int mapIndex;
  float pauseMin, pauseMax;  // s on the ground before each climbing jump
};

const ClimbCase kClimbCases[] = {
    {"Weakest", 0, false, 0, 0.35f, 0.5f},
    {"WeakestOnTheQuickClimbMap", 0, false, 21, 0.175f, 0.25f},
    {"WeakestPerfectClimb", 0, true, 0, 0, 0},
    {"Strongest", 100, false, 0, 0, 0},
};

struct Climb : BrainScene, ::testing::WithParamInterface<ClimbCase> {};

// A runner held in a climbing zone keeps jumping; the climbing delay runs only while it can
// jump, so each pause on the ground before a jump is one climbing delay.
TEST_P(Climb, TheRunnerKeepsJumpingWithPausesByItsHardness) {
  const ClimbCase& c = GetParam();
  director->currentMapIndex = c.mapIndex;
  AddStandingAIRunner(c.hardness);
  StartRace();
  scene.Step(10);
  AddZoneOverRunner([&](TriggerInfo& z) {
    z.isClimbingUp = true;
    z.isPerfectClimbingUp = c.perfect;
  });

  std::vector<float> pauses;
  float landed = engine::Time::Now();
  float lastJump = runner->GetLastJumpTime();
  bool airborne = false, flying = false;
  for (int frame = 0; frame < 300 && pauses.size() < 3; ++frame) {
    scene.Step();
    // A landing first: a perfect climb jumps again in the very frame it lands.
    if (airborne) {
      if (runner->GetState() == PlayerState::OnAir) flying = true;
      if (flying && runner->GetState() == PlayerState::OnGround) {
        airborne = false;
        landed = engine::Time::Now();
      }
    }
    if (runner->GetLastJumpTime() != lastJump) {
      lastJump = runner->GetLastJumpTime();
      pauses.push_back(lastJump - landed);
      airborne = true;
      flying = false;
    }
  }
  ASSERT_EQ(pauses.size(), 3u) << "the runner stopped climbing";
  for (float p : pauses) {
    EXPECT_GE(p, c.pauseMin - kFrameTolerance);
    EXPECT_LE(p, c.pauseMax + kFrameTolerance);
  }
}

INSTANTIATE_TEST_SUITE_P(HardnessAndMap, Climb, ::testing::ValuesIn(kClimbCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(BrainScene, LeavingAZoneCutsItsDelayAndEndsAClimb) {
  AddStandingAIRunner(0);
  StartRace();
  scene.Step(10);
  engine::GameObject* zone = AddZoneOverRunner([](TriggerInfo& z) { z.isDelayedJump = true; });
  scene.Step();
  ASSERT_TRUE(brain->onUpdate);
  ASSERT_GT(brain->reactionFreezeTime, 0.2f);
  auto* volume = zone->GetComponent<engine::BoxCollider>();

  // Another zone's exit, or a volume on another layer, changes nothing.
  engine::GameObject* other = AddBox("other", {30, 1, 0}, {1, 1, 1}, TriggerInfo::kLayer, true);
  brain->OnTriggerExit(*other->GetComponent<engine::BoxCollider>());
  EXPECT_GT(brain->reactionFreezeTime, 0.2f);
  engine::GameObject* device =
      AddBox("device", {30, 1, 0}, {1, 1, 1}, race_test::kDeviceLayer, true);
  brain->OnTriggerEnter(*device->GetComponent<engine::BoxCollider>());
  EXPECT_EQ(brain->currentZone.Get(), zone);

  brain->OnTriggerExit(*volume);
  EXPECT_EQ(brain->reactionFreezeTime, 0.0f);
  const std::vector<float> jumps = WatchJumps(0.1f);
  ASSERT_EQ(jumps.size(), 1u);
  EXPECT_LE(jumps[0], kFrameTolerance);

  // Leaving a climbing zone drops its pending climb.
  scene.Step(60);
  brain->OnTriggerEnter(*zone->GetComponent<engine::BoxCollider>());
  zone->GetComponent<TriggerInfo>()->isClimbingUp = true;
  brain->OnTriggerEnter(*volume);
  ASSERT_TRUE(brain->isClimbingUp);
  brain->OnTriggerExit(*volume);
  EXPECT_FALSE(brain->onUpdate);
  EXPECT_FALSE(brain->isClimbingUp);
}

TEST_F(BrainScene, ASwingZoneIsActedOnAgainOnlyTenSecondsAfterItsLastEntry) {
  AddStandingAIRunner(100);
  scene.Step();  // not racing: the brain decides but never jumps
  brain->isDebug = true;
  engine::GameObject* swing = AddBox("swing", {30, 1, 0}, {1, 1, 1}, TriggerInfo::kLayer, true);
  swing->AddComponent<TriggerInfo>()->isSwing = true;
  auto enter = [&](engine::GameObject* zone) {
    brain->onUpdate = false;
    brain->OnTriggerEnter(*zone->GetComponent<engine::BoxCollider>());
    return brain->onUpdate;
  };
  EXPECT_TRUE(enter(swing));
  EXPECT_TRUE(log.Contains("on trigger enter: swing"));
  scene.Step(static_cast<int>(6.0f / kStep));
  EXPECT_FALSE(enter(swing));
  scene.Step(static_cast<int>(6.0f / kStep));  // 12 s after the first entry, 6 after the last
  EXPECT_FALSE(enter(swing));
  scene.Step(static_cast<int>(10.5f / kStep));
  EXPECT_TRUE(enter(swing));

  // A new level's swing zone, even one built where a destroyed one stood, is a zone of its own.
  engine::Destroy(swing);
  scene.Step();
  engine::GameObject* next = AddBox("swing", {30, 1, 0}, {1, 1, 1}, TriggerInfo::kLayer, true);
  next->AddComponent<TriggerInfo>()->isSwing = true;
  EXPECT_TRUE(enter(next));
  EXPECT_EQ(brain->swingZoneTimes.size(), 1u);  // the destroyed zone's entry is dropped
}

TEST_F(BrainScene, HardnessIsLimitedAndARaceStartClearsPendingActions) {
  AddStandingAIRunner(kRunnerHardnessUnset);
  scene.Step();
  brain->SetAIHardnessLevel(120);
  EXPECT_EQ(brain->GetHardnessLevel(), 100.0f);
  EXPECT_TRUE(log.Contains("limit exceeded: 120"));
  brain->SetAIHardnessLevel(-3);
  EXPECT_EQ(brain->GetHardnessLevel(), 0.0f);
  EXPECT_TRUE(log.Contains("limit exceeded: -3"));
  runner->SetAIHardness(40);  // the racer hands its race-start hardness on
  EXPECT_EQ(brain->GetHardnessLevel(), 40.0f);

  brain->onUpdate = brain->isClimbingUp = brain->isDoubleJumpActive = true;
  GameManager::GameStartedEvent.Raise(nullptr);
  EXPECT_FALSE(brain->onUpdate);
  EXPECT_FALSE(brain->isClimbingUp);
  EXPECT_FALSE(brain->isDoubleJumpActive);
}

// Every delay sampled often: each draw inside its range, and the draws reach both ends.
TEST_F(BrainScene, DelayRangesNarrowWithHardnessAndChangeOnSomeMaps) {
  AddStandingAIRunner(0);
  scene.Step();
  struct Case {
    std::string name;
    float (AIPlayerNew::*delay)() const;
    int hardness;
    int mapIndex;
    float low, high;
  };
  const std::vector<Case> cases = {
      {"swing 0", &AIPlayerNew::SwingReactionDelay, 0, 0, 0.28f, 0.4f},
      {"swing 50", &AIPlayerNew::SwingReactionDelay, 50, 0, 0.08f, 0.2f},
      {"swing 100", &AIPlayerNew::SwingReactionDelay, 100, 0, 0, 0},
      {"delayed 0", &AIPlayerNew::DelayedJumpDelay, 0, 0, 0.28f, 0.4f},
      {"delayed 0 map 24", &AIPlayerNew::DelayedJumpDelay, 0, 24, 0.112f, 0.16f},
      {"first jump 0", &AIPlayerNew::FirstJumpDelay, 0, 0, 0.07f, 0.1f},
      {"first jump 100", &AIPlayerNew::FirstJumpDelay, 100, 0, 0, 0},
      {"climb 0", &AIPlayerNew::ClimbReactionDelay, 0, 0, 0.35f, 0.5f},
      {"climb 0 map 21", &AIPlayerNew::ClimbReactionDelay, 0, 21, 0.175f, 0.25f},
      {"climb 0 map 22", &AIPlayerNew::ClimbReactionDelay, 0, 22, 0.175f, 0.25f},
      {"climb 0 map 19", &AIPlayerNew::ClimbReactionDelay, 0, 19, 0.28f, 0.4f},
      {"second jump 0", &AIPlayerNew::SecondJumpDelay, 0, 0, 0.3f, 0.39f},
      {"second jump 50", &AIPlayerNew::SecondJumpDelay, 50, 0, 0.45f, 0.54f},
      {"second jump 100", &AIPlayerNew::SecondJumpDelay, 100, 0, 0.6f, 0.6f},
      {"second jump 0 map 18", &AIPlayerNew::SecondJumpDelay, 0, 18, 0.8f, 0.89f},
      {"second jump 0 map 26", &AIPlayerNew::SecondJumpDelay, 0, 26, 0.8f, 0.89f},
      {"second jump 0 map 29", &AIPlayerNew::SecondJumpDelay, 0, 29, 0.3f, 0.48f},
      {"second jump 100 map 29", &AIPlayerNew::SecondJumpDelay, 100, 29, 0.9f, 0.9f},
      {"minimum 0", &AIPlayerNew::MinReactionDelay, 0, 0, 0.1f, 0.1f},
      {"minimum 100", &AIPlayerNew::MinReactionDelay, 100, 0, 0, 0},
  };
  constexpr int kSamples = 2000;
  constexpr float kEps = 1e-5f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    brain->SetAIHardnessLevel(c.hardness);
    director->currentMapIndex = c.mapIndex;
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < kSamples; ++i) {
      const float d = (brain->*c.delay)();
      lowest = std::min(lowest, d);
      highest = std::max(highest, d);
    }
    EXPECT_GE(lowest, c.low - kEps);
    EXPECT_LE(highest, c.high + kEps);
    const float reach = (c.high - c.low) * 0.02f + kEps;
    EXPECT_LE(lowest, c.low + reach);
    EXPECT_GE(highest, c.high - reach);
  }
}

}  // namespace
