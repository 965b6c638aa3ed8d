// Ranking by path distance on a real navigation surface in the x-y plane: the order rules, the
// passes that stop early or run too long, and the on-screen rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/math/Random.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TextMesh.h"
#include "game/AIPlayerNew.h"
#include "game/GameManager.h"
#include "game/NavMeshManager.h"
#include "game/RankingListTemplate.h"
#include "game/RankingManager.h"
#include "race/Controller.h"

namespace {

using engine::Vector3;

constexpr float kDepth = NavMeshManager::kSurfaceDepth;
constexpr float kLength = 60.0f;
constexpr float kHeight = 12.0f;
const Vector3 kFinish{55.0f, 2.0f, kDepth};
constexpr float kOffSurfaceY = -40.0f;  // far below the floor
constexpr int kMaxFrames = 100;
const Vector3 kUnmeasured{-1, -1, -1};  // a path no pass hands out

struct RacerSpec {
  float x = 0;
  int laps = 0;
  bool alive = true;
  float y = 2.0f;
};

// A director with racers (the first the player's), the five-row list and a level whose floor
// has one wall the paths must go over.
struct RankingWorld {
  engine::Scene scene;
  GameManager* director = nullptr;
  RankingManager* list = nullptr;
  NavMeshManager* nav = nullptr;
  std::vector<Controller*> racers;

  explicit RankingWorld(int count) {
    scene.Settings().frameTime = 0.02f;
    scene.Settings().physicsStepsPerFrame = 1;
    Build(count);
  }

  void Build(int count) {
    {
      engine::Scene::BuildScope build(scene);
      director = scene.CreateGameObject("director")->AddComponent<GameManager>();
      director->levels.push_back(
          engine::MakePrefab("Level", [](engine::Scene& s) { return s.CreateGameObject(); }));
      for (int i = 0; i < count; ++i) {
        auto* go = scene.CreateGameObject(i == 0 ? "Player" : "AIPlayer");
        go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        go->AddComponent<engine::CapsuleCollider>();
        if (i > 0) go->AddComponent<AIPlayerNew>();
        auto* c = go->AddComponent<Controller>();
        c->playerName = i == 0 ? "Racer" : "Bot" + std::to_string(i);
        director->players.push_back(c);
        racers.push_back(c);
      }
      list = BuildRankingList(scene);

      auto* level = scene.CreateGameObject("level");
      auto* surface = level->AddComponent<engine::NavMeshSurface>();
      surface->frame = engine::NavFrame::XY();
      surface->geometry.AddRectXY({0, 0}, {kLength, kHeight}, kDepth);
      surface->geometry.AddBox({30, 4.5f, kDepth}, {2, 9, 4});  // a wall 9 high at x = 30
      EXPECT_EQ(surface->Build(), engine::NavBuildStatus::Ok);
      nav = level->AddComponent<NavMeshManager>();
      nav->agent = scene.CreateGameObject("agent", &level->GetTransform())
                       ->AddComponent<engine::NavMeshAgent>();
    }
    scene.Step();
    director->activePlayerCount = count;
    for (Controller* c : racers) c->SetActivePlayer();
    nav->InitNavNesh(racers, kFinish);
  }

  void Place(const std::vector<RacerSpec>& specs) {
    for (size_t i = 0; i < specs.size(); ++i) {
      racers[i]->GetTransform().SetPosition({specs[i].x, specs[i].y, 0});
      racers[i]->lapsCompleted = specs[i].laps;
      racers[i]->isGamePlaying = specs[i].alive;
    }
  }

  // One whole pass, stepped frame by frame.
  void Pass() {
    nav->UpdateRanks();
    ASSERT_TRUE(scene.StepUntil([this] { return nav->lastUpdateFinished; }, kMaxFrames));
  }

  std::vector<int> Order() const {
    std::vector<int> out;
    for (const RankData& r : nav->ranks)
      for (size_t i = 0; i < racers.size(); ++i)
        if (racers[i] == r.playerMotor) out.push_back(static_cast<int>(i));
    return out;
  }
  const RankData& DataOf(int racer) const {
    for (const RankData& r : nav->ranks)
      if (r.playerMotor == racers[racer]) return r;
    return nav->ranks.front();
  }
};

struct RankingFixture : ::testing::Test {
  engine::LogCapture log;
  void SetUp() override {
    engine::Log::SetEchoToStderr(false);
    engine::Prefs::UseMemoryOnly();
    engine::Random::InitState(99);
  }
  void TearDown() override { engine::Log::SetEchoToStderr(true); }
};

// Each case runs a pass on `first` (when given), then one on `second`, and checks the sorted
// order and which racers the second pass measured.
struct OrderCase {
  const char* name;
  std::vector<RacerSpec> first;
  std::vector<RacerSpec> second;
  std::vector<int> order;           // racer indices, first place first
  std::vector<bool> measuredAgain;  // per racer: the second pass measured it
};

TEST_F(RankingFixture, OrderRules) {
  const std::vector<OrderCase> cases = {
      {"shorter path ranks higher on the same lap",
       {},
       {{10}, {40}, {20}},
       {1, 2, 0},
       {true, true, true}},
      {"more laps rank higher whatever the distance",
       {},
       {{10, 2}, {50, 1}, {45, 1}},
       {0, 1, 2},
       {true, true, true}},
      {"a path around the wall is longer than the straight line past it",
       {},
       {{28, 0, true, 2.0f}, {24, 0, true, 11.0f}},
       {1, 0},
       {true, true}},
      {"ties keep the previous order (B ahead before)",
       {{10}, {40}, {5}},
       {{20}, {20}, {5}},
       {1, 0, 2},
       {true, true, true}},
      {"ties keep the previous order (A ahead before)",
       {{40}, {10}, {5}},
       {{20}, {20}, {5}},
       {0, 1, 2},
       {true, true, true}},
      {"an off-surface racer ends the pass; later racers keep their data",
       {{10}, {20}, {35}},
       {{50}, {20, 0, true, kOffSurfaceY}, {5}},
       {0, 2, 1},
       {true, false, false}},
      {"a racer out of the race keeps its last data and its place in the sort",
       {{10}, {45}, {35}},
       {{50}, {5, 0, false}, {40}},
       {0, 1, 2},
       {true, false, true}},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.name);
    RankingWorld w(static_cast<int>(c.second.size()));  // each case on a level of its own
    auto& racers = w.racers;

    if (!c.first.empty()) {
      w.Place(c.first);
      w.Pass();
    }
    std::vector<float> before;
    for (size_t i = 0; i < racers.size(); ++i) {
      before.push_back(w.DataOf(static_cast<int>(i)).distance);
      racers[i]->path = {kUnmeasured};
    }
    w.Place(c.second);
    w.Pass();
    EXPECT_EQ(w.Order(), c.order);
    for (size_t i = 0; i < racers.size(); ++i) {
      const bool measured = racers[i]->path != std::vector<Vector3>{kUnmeasured};
      EXPECT_EQ(measured, c.measuredAgain[i]) << "racer " << i;
      if (!measured) {
        EXPECT_EQ(w.DataOf(static_cast<int>(i)).distance, before[i]) << "racer " << i;
      } else {
        // The racer gets the corners of its own path, from where it stands to the finish.
        ASSERT_GE(racers[i]->path.size(), 2u);
        EXPECT_NEAR(racers[i]->path.front().x, c.second[i].x, 0.2f);
        EXPECT_NEAR(racers[i]->path.back().x, kFinish.x, 0.2f);
        EXPECT_NEAR(w.DataOf(static_cast<int>(i)).distance,
                    NavMeshManager::PathLength(racers[i]->path), 1e-4f);
        EXPECT_EQ(w.DataOf(static_cast<int>(i)).lapCount, c.second[i].laps);
      }
    }
    // Live racers are told their place in the sorted list.
    for (size_t p = 0; p < c.order.size(); ++p) {
      if (c.second[c.order[p]].alive) {
        EXPECT_EQ(racers[c.order[p]]->GetPlayerRank(), static_cast<int>(p) + 1);
      }
    }
  }
}

TEST(RankingPathLength, SumsTheLegsAndIsZeroBelowTwoCorners) {
  EXPECT_EQ(NavMeshManager::PathLength({}), 0.0f);
  const std::vector<Vector3> one{{3, 4, 1}};
  EXPECT_EQ(NavMeshManager::PathLength(one), 0.0f);
  const std::vector<Vector3> legs{{0, 0, 1}, {3, 4, 1}, {3, 10, 1}};
  EXPECT_FLOAT_EQ(NavMeshManager::PathLength(legs), 11.0f);
}

TEST_F(RankingFixture, PassSpendsAFramePerRacerAndRunsOneAtATime) {
  RankingWorld w(3);
  w.Place({{10}, {20}, {35}});
  w.nav->UpdateRanks();
  EXPECT_FALSE(w.nav->lastUpdateFinished);
  // Calls while the pass runs within its time-out neither restart it nor start another.
  int frames = 0;
  while (!w.nav->lastUpdateFinished && frames < kMaxFrames) {
    w.scene.Step();
    ++frames;
    if (!w.nav->lastUpdateFinished) w.nav->UpdateRanks();
  }
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(w.Order(), (std::vector<int>{2, 1, 0}));
}

TEST_F(RankingFixture, PassOverTheTimeOutIsReplacedFromTheFirstRacer) {
  RankingWorld w(3);
  w.Place({{10}, {20}, {35}});
  w.nav->passTimeout = 0.03f;  // shorter than the two frames the third racer would need
  for (int frame = 0; frame < 20; ++frame) {
    w.nav->UpdateRanks();
    w.scene.Step();
  }
  // Every pass was cut off before it reached the last racer, so none sorted the list.
  EXPECT_TRUE(w.racers[2]->path.empty());
  EXPECT_FALSE(w.racers[0]->path.empty());
  EXPECT_EQ(w.Order(), (std::vector<int>{0, 1, 2}));
}

TEST_F(RankingFixture, WithoutAnAgentThePassStillSortsAndEnds) {
  RankingWorld w(2);
  w.nav->agent = nullptr;
  w.Place({{10, 0}, {20, 1}});
  w.Pass();
  EXPECT_EQ(w.Order(), (std::vector<int>{0, 1}));  // nothing measured: laps read at start, 0
}

// --- The on-screen rows ---

TEST_F(RankingFixture, RowsShownPerRacerCount) {
  RankingWorld w(5);
  const std::vector<std::pair<int, int>> visibleRows = {{1, 0}, {2, 2}, {3, 3}, {5, 5}};
  for (auto [count, visible] : visibleRows) {
    w.director->activePlayerCount = count;
    w.list->ResetRanking();
    for (int i = 0; i < RankingManager::kRowCount; ++i)
      EXPECT_EQ(w.list->rankItems[i]->GetGameObject().ActiveSelf(), i < visible)
          << count << " racers, row " << i;
  }
}

TEST_F(RankingFixture, RowsShowPlaceAndNameAndMarkTheLastLiveRacer) {
  RankingWorld w(3);
  w.director->gameMode = GameMode::battleRoyale;
  w.list->ResetRanking();
  w.Place({{40}, {10}, {20}});  // the player's racer ("Racer") is first, then Bot2, Bot1 last
  w.Pass();
  RankItem* first = w.list->rankItems[0];
  RankItem* second = w.list->rankItems[1];
  RankItem* last = w.list->rankItems[2];
  EXPECT_EQ(first->playerName->text(), "1. Racer");
  EXPECT_EQ(second->playerName->text(), "2. Bot2");
  EXPECT_EQ(last->playerName->text(), "3. Bot1");
  EXPECT_TRUE(first->outlineGo->ActiveSelf());
  EXPECT_EQ(first->playerName->color, RankItem::kPlayerTextColor);
  EXPECT_FALSE(second->outlineGo->ActiveSelf());
  EXPECT_EQ(second->playerName->color, RankItem::kAiTextColor);
  EXPECT_FALSE(second->lastPlayerImage->ActiveSelf());
  EXPECT_TRUE(last->lastPlayerImage->ActiveSelf());

  // The player overtakes: place 2 now reads "2. Racer".
  w.Place({{15}, {10}, {20}});
  w.Pass();
  EXPECT_EQ(second->playerName->text(), "2. Racer");
  EXPECT_EQ(first->playerName->text(), "1. Bot2");

  // Bot1 is eliminated in last place: its row is marked and frozen from then on.
  w.racers[1]->Die();
  w.list->EliminatePlayer();
  w.list->PlayerFinished(w.racers[1], 3);
  EXPECT_TRUE(last->eliminatedRed->ActiveSelf());
  EXPECT_FALSE(last->lastPlayerImage->ActiveSelf());
  EXPECT_EQ(last->playerName->text(), "3. Bot1");
  w.racers[0]->SetPlayerRank(3);
  w.list->SetRanking();
  EXPECT_EQ(last->playerName->text(), "3. Bot1");
}

TEST_F(RankingFixture, FixedLapRowsNeverShowTheLastPlaceMarker) {
  RankingWorld w(2);
  w.director->gameMode = GameMode::fixedLap;
  w.list->ResetRanking();
  w.Place({{40}, {10}});
  w.Pass();
  EXPECT_EQ(w.list->rankItems[1]->playerName->text(), "2. Bot1");
  EXPECT_FALSE(w.list->rankItems[1]->lastPlayerImage->ActiveSelf());
}

}  // namespace
