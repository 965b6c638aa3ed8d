// A race scene built in code for the race director: racers with every racer companion (the
// player's first), the ranking list, a race camera, and a small level template with a start, a
// teleporting finish line, ground and a navigation surface in the x-y plane. One physics step
// per frame; randomness seeded.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "game/AIPlayerNew.h"
#include "game/CountdownTemplate.h"
#include "game/GameManager.h"
#include "game/Level.h"
#include "game/NavMeshManager.h"
#include "game/RankingListTemplate.h"
#include "game/RankingManager.h"
#include "race/BasicCoroutineHandler.h"
#include "race/CameraFollower.h"
#include "race/CollisionManager.h"
#include "race/Controller.h"
#include "race/FirebaseController.h"
#include "race/JumpManager.h"
#include "race/LevelFinish.h"
#include "race/RacerTemplate.h"
#include "race/StateManager.h"

namespace race_flow {

inline constexpr int kGroundLayer = 8;
inline constexpr int kRunnerLayer = 9;
inline constexpr float kStep = 0.02f;  // one physics step per frame of this length
inline constexpr float kStandingY = kRacerCapsuleHeight * 0.5f;  // capsule centre on the ground
inline constexpr float kStartX = 2.0f;
inline constexpr float kFinishX = 30.0f;     // the finish line; crossing it teleports to the start
inline constexpr float kSurfaceTop = 10.0f;  // the navigation surface spans y 0..10

// One race scene; build it with Build(speeds). Each test (or table case) makes its own.
struct RaceWorld {
  engine::Scene scene;
  engine::LogCapture log;
  GameManager* director = nullptr;
  RankingManager* ranking = nullptr;
  CameraFollower* camera = nullptr;
  std::vector<Controller*> racers;
  std::vector<std::pair<GameMode, int>> results;  // every GameFinishedEvent

  RaceWorld() {
    engine::Log::SetEchoToStderr(false);
    engine::Prefs::UseMemoryOnly();
    engine::Random::InitState(7);
    scene.Settings().frameTime = kStep;
    scene.Settings().physicsStepsPerFrame = 1;
    engine::Time::SetFixedDeltaTime(kStep);
    engine::Physics::IgnoreLayerCollision(kRunnerLayer, kRunnerLayer);  // runners pass through
  }
  ~RaceWorld() {
    engine::Physics::IgnoreLayerCollision(kRunnerLayer, kRunnerLayer, false);
    engine::Log::SetEchoToStderr(true);
  }
  RaceWorld(const RaceWorld&) = delete;
  RaceWorld& operator=(const RaceWorld&) = delete;

  // The level template: ground, start and teleport point, finish line and surface.
  static engine::PrefabRef LevelTemplate(const std::string& name) {
    return engine::MakePrefab(name, [name](engine::Scene& s) {
      engine::GameObject* root = s.CreateGameObject(name);
      engine::Transform* at = &root->GetTransform();
      auto* level = root->AddComponent<Level>();

      auto* ground = s.CreateGameObject("ground", at);
      ground->SetLayer(kGroundLayer);
      ground->GetTransform().SetPosition({kFinishX * 0.5f, -0.5f, 0});
      ground->AddComponent<engine::BoxCollider>()->SetSize({kFinishX + 40, 1, 6});

      level->startPosition = s.CreateGameObject("start", at);
      level->startPosition->GetTransform().SetPosition({kStartX, kStandingY, 0});
      level->startDirection = {1, 0, 0};
      auto* finishPoint = s.CreateGameObject("finishPoint", at);
      finishPoint->GetTransform().SetPosition(
          {kFinishX, kStandingY, NavMeshManager::kSurfaceDepth});
      level->finishPosition = &finishPoint->GetTransform();

      auto* line = s.CreateGameObject("finishLine", at);
      line->GetTransform().SetPosition({kFinishX, 3, 0});
      auto* box = line->AddComponent<engine::BoxCollider>();
      box->SetSize({0.5f, 8, 6});
      box->SetIsTrigger(true);
      auto* finish = line->AddComponent<LevelFinish>();
      finish->isTeleportFinish = true;
      finish->teleportPosition = &level->startPosition->GetTransform();
      finish->teleportDirection = {1, 0, 0};
      finish->finishDirection = {1, 0, 0};

      level->normalGoldPath = s.CreateGameObject("normalGold", at);
      level->bonusGoldPath = s.CreateGameObject("bonusGold", at);

      auto* surface = root->AddComponent<engine::NavMeshSurface>();
      surface->frame = engine::NavFrame::XY();
      surface->geometry.AddRectXY({-2, 0}, {kFinishX + 2, kSurfaceTop},
                                  NavMeshManager::kSurfaceDepth);
      surface->Build();
      level->navMesh = root->AddComponent<NavMeshManager>();
      level->navMesh->agent = s.CreateGameObject("agent", at)->AddComponent<engine::NavMeshAgent>();
      return root;
    });
  }

  // The player's racer first, then computer-driven ones; speeds in units per second. The level
  // templates are named "Level0", "Level1" ...
  void Build(const std::vector<float>& speeds, int levelCount = 1) {
    {
      engine::Scene::BuildScope build(scene);
      scene.CreateGameObject("waits")->AddComponent<BasicCoroutineHandler>();
      director = scene.CreateGameObject("director")->AddComponent<GameManager>();
      for (int i = 0; i < levelCount; ++i)
        director->levels.push_back(LevelTemplate("Level" + std::to_string(i)));
      for (size_t i = 0; i < speeds.size(); ++i)
        director->players.push_back(AddRacer(i, speeds[i]));

      ranking = BuildRankingList(scene);

      auto* cam = scene.CreateGameObject("camera");
      cam->SetTag("MainCamera");
      cam->AddComponent<engine::Camera>();
      camera = cam->AddComponent<CameraFollower>();
      camera->player = racers.front();

      AddCountdown(scene, *director);
    }
    GameManager::GameFinishedEvent.Add(
        [this](GameMode mode, int place) { results.emplace_back(mode, place); });
    scene.Step();
  }

  Controller* AddRacer(size_t index, float speed) {
    const bool player = index == 0;
    const std::string name = RacerObjectName(static_cast<int>(index));
    auto* go = scene.CreateGameObject(name);
    go->SetLayer(kRunnerLayer);
    go->GetTransform().SetPosition({kStartX, kStandingY, 0});
    AddRacerBody(*go, kGroundLayer);
    if (!player) go->AddComponent<AIPlayerNew>();
    auto* c = go->AddComponent<Controller>();
    c->groundLayerMask = engine::LayerMask::Of(kGroundLayer);
    c->moveSpeed = speed;
    c->isMainPlayer = player;
    c->isMyAIPlayer = !player;
    c->playerName = player ? "Racer" : "Bot" + std::to_string(index);
    scene.CreateGameObject("model", &go->GetTransform())
        ->AddComponent<engine::Animator>(RacerAnimatorController());
    racers.push_back(c);
    return c;
  }

  bool Triggered(const Controller* c, std::string_view trigger) const {
    const engine::Animator* a = c->GetCurrentAnim();
    if (!a) return false;
    for (const engine::AnimatorCall& call : a->Calls())
      if (call.op == "SetTrigger" && call.name == trigger) return true;
    return false;
  }

  int Index(const Controller* c) const {
    for (size_t i = 0; i < racers.size(); ++i)
      if (racers[i] == c) return static_cast<int>(i);
    return -1;
  }
  std::vector<int> Finished() const {
    std::vector<int> out;
    for (const Controller* c : director->GetFinishedPlayers()) out.push_back(Index(c));
    return out;
  }
  int Frames(float seconds) const { return static_cast<int>(seconds / kStep + 0.5f); }
};

// A race world that goes through the start request as the interface would: the set-up after the
// loading screen, the start request, and the race start at the end of the opponent search.
struct Race : RaceWorld {
  std::vector<std::string> events;  // the director's events and countdown pictures, in order
  std::vector<int> lapOrder;        // racers as they complete laps
  int searches = 0;

  explicit Race(GameMode mode, const std::vector<float>& speeds, int levelCount = 1) {
    FirebaseController::ClassicModeOn = mode == GameMode::fixedLap;
    FirebaseController::BattleRoyalePlayerCount = static_cast<int>(speeds.size());
    Build(speeds, levelCount);
    GameManager::StartSearchingEvent.Add([this] { ++searches; });
    GameManager::LevelCreatedEvent.Add([this](Level*) { events.push_back("level"); });
    GameManager::GameStartedEvent.Add([this](Level*) { events.push_back("started"); });
    Controller::LapFinishedEvent.Add([this](Controller* c) { lapOrder.push_back(Index(c)); });
    director->LoadingFinished();
  }

  void RequestStart() {
    director->StartSearching();
    ASSERT_EQ(searches, 1) << "the opponent search opens";
    director->StartGame(0, false);
  }

  // Steps until done or the limit; notes each change of the countdown picture.
  bool StepUntil(const std::function<bool()>& done, float seconds) {
    std::string shown;
    for (int f = 0; f < Frames(seconds); ++f) {
      if (done()) return true;
      scene.Step();
      const auto* image = director->countDownImage;
      const std::string now = image->GetGameObject().ActiveSelf() && image->sprite
                                  ? image->sprite->name
                                  : std::string();
      if (now != shown && !now.empty()) events.push_back(now);
      shown = now;
    }
    return done();
  }
};

}  // namespace race_flow
