// The demo maps as level templates: what every map holds for the director, the ranking, the
// coins and the AI, and every kind of level object.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/maps/DemoMaps.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/Coin.h"
#include "game/Level.h"
#include "game/NavMeshManager.h"
#include "race/BreakForce.h"
#include "race/DirectionCheck.h"
#include "race/FlipPlatform.h"
#include "race/ForceArea.h"
#include "race/LadderExit.h"
#include "race/LadderPlatform.h"
#include "race/LevelFinish.h"
#include "race/Ramp.h"
#include "race/SceneEffects.h"
#include "race/SlidePlatform.h"
#include "race/SpeedArea.h"
#include "race/Teleport.h"
#include "race/Trampoline.h"
#include "race/TriggerInfo.h"

namespace {

template <class T>
int Count(engine::GameObject& root) {
  return static_cast<int>(root.GetComponentsInChildren<T>(true).size());
}

TEST(DemoMaps, EachMapIsALevelWithEverythingARaceNeeds) {
  ASSERT_EQ(static_cast<int>(content::DemoMaps().size()), content::kDemoMapCount);
  float longest = 0;
  int longestId = 0;
  for (const content::DemoMapInfo& map : content::DemoMaps()) {
    SCOPED_TRACE(map.name);
    engine::Scene scene;
    const engine::PrefabRef prefab = content::BuildDemoMap(map.id);
    ASSERT_NE(prefab, nullptr);
    engine::GameObject* root = scene.Instantiate(*prefab);
    scene.Step();
    Level* level = root->GetComponent<Level>();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(root->Name(), map.name);

    ASSERT_NE(level->startPosition, nullptr);
    ASSERT_NE(level->finishPosition, nullptr);
    EXPECT_GT(level->finishPosition->Position().x, level->GetStartPosition().x);
    EXPECT_EQ(level->startDirection, engine::Vector3(1, 0, 0));
    if (level->finishPosition->Position().x > longest) {
      longest = level->finishPosition->Position().x;
      longestId = map.id;
    }

    // One teleporting finish line back to the start, counting laps towards +x.
    auto finishes = root->GetComponentsInChildren<LevelFinish>(true);
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_TRUE(finishes[0]->IsTeleportFinish());
    EXPECT_EQ(finishes[0]->GetTeleportPosition(), level->GetStartPosition());
    EXPECT_TRUE(finishes[0]->CountsLap({1, 0, 0}));
    EXPECT_TRUE(finishes[0]->GetComponent<engine::Collider>()->IsTrigger());

    // Ranking on a built side-on surface with its own agent.
    ASSERT_NE(level->navMesh, nullptr);
    ASSERT_NE(level->navMesh->agent, nullptr);
    auto* surface = root->GetComponent<engine::NavMeshSurface>();
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(surface->IsBuilt());

    // Coin paths for ordinary races and one for the bonus level.
    ASSERT_NE(level->normalGoldPath, nullptr);
    ASSERT_NE(level->bonusGoldPath, nullptr);
    EXPECT_GE(Count<CoinPath>(*level->normalGoldPath), 3);
    EXPECT_EQ(Count<CoinPath>(*level->bonusGoldPath), 1);

    // Hint zones: trigger volumes on their own layer, several kinds.
    const auto zones = root->GetComponentsInChildren<TriggerInfo>(true);
    EXPECT_GE(zones.size(), 5u);
    bool trap = false, optionalOrBest = false, delayed = false;
    for (const TriggerInfo* z : zones) {
      EXPECT_EQ(z->GetGameObject().Layer(), TriggerInfo::kLayer);
      EXPECT_TRUE(z->GetComponent<engine::Collider>()->IsTrigger());
      trap |= z->isTrap;
      optionalOrBest |= z->isOptional || z->isBestWay;
      delayed |= z->isDelayedJump || z->isMinDelayed;
    }
    EXPECT_TRUE(trap);
    EXPECT_TRUE(optionalOrBest);
    if (map.id != 1) {
      EXPECT_TRUE(delayed);
    }

    // Every level object the racers know.
    EXPECT_GE(Count<LadderPlatform>(*root), 1);
    EXPECT_GE(Count<LadderExit>(*root), 1);
    EXPECT_GE(Count<Trampoline>(*root), 1);
    EXPECT_GE(Count<SlidePlatform>(*root), 1);
    EXPECT_GE(Count<Ramp>(*root), 1);
    EXPECT_GE(Count<FlipPlatform>(*root), 1);
    EXPECT_GE(Count<SpeedArea>(*root), 2);
    EXPECT_GE(Count<ForceArea>(*root), 1);
    EXPECT_GE(Count<BreakForce>(*root), 1);
    EXPECT_GE(Count<Teleport>(*root), 1);
    EXPECT_GE(Count<DirectionCheck>(*root), 1);
    for (const Ramp* ramp : root->GetComponentsInChildren<Ramp>(true))
      EXPECT_GT(ramp->GetRampDirection().x, 0) << "ramps rise towards the finish";
    // Speed areas come in pairs that leave a racer's speed as it was.
    float product = 1;
    for (const SpeedArea* area : root->GetComponentsInChildren<SpeedArea>(true))
      product *= area->GetSpeedMultiplier();
    EXPECT_NEAR(product, 1.0f, 1e-5f);
  }
  EXPECT_EQ(content::LargestDemoMap(), longestId);
}

// The maps bake their ranking surface on coarse cells; the paths the ranking measures must be
// the ones the engine's fine default cells give, within a millimetre, and rank in the same order.
TEST(DemoMaps, RankingPathsOnTheCoarseSurfaceMatchTheFineOnes) {
  constexpr float kTolerance = 1e-3f;  // units of path length
  constexpr float kStep = 1.5f;        // spacing of the sampled racer spots
  // Racers stay on the course, which the surface overreaches by 4 units on every side (less the
  // agent's radius); the coarse cells move the surface's own edges by up to half a cell.
  constexpr float kCourseInset = 3.5f;
  for (const content::DemoMapInfo& map : content::DemoMaps()) {
    SCOPED_TRACE(map.name);
    engine::Scene scene;
    engine::GameObject* root = scene.Instantiate(*content::BuildDemoMap(map.id));
    scene.Step();
    const auto* surface = root->GetComponent<engine::NavMeshSurface>();
    ASSERT_TRUE(surface && surface->IsBuilt());
    ASSERT_GT(surface->settings.cellSize, engine::NavBuildSettings{}.cellSize);
    engine::NavMesh fine;
    engine::NavBuildSettings fineSettings = surface->settings;
    fineSettings.cellSize = engine::NavBuildSettings{}.cellSize;
    ASSERT_EQ(fine.Build(surface->geometry, fineSettings, surface->frame),
              engine::NavBuildStatus::Ok);
    const engine::NavMesh& coarse = surface->Mesh();
    const engine::Vector3 finish = root->GetComponent<Level>()->finishPosition->Position();
    const engine::Bounds b = fine.WorldBounds();
    std::vector<engine::Vector3> corners(engine::NavPath::kMaxCorners);
    std::vector<std::pair<float, float>> lengths;  // fine, coarse
    for (float x = b.Min().x + kCourseInset; x <= b.Max().x - kCourseInset; x += kStep) {
      for (float y = b.Min().y + kCourseInset; y <= b.Max().y - kCourseInset; y += kStep) {
        const engine::Vector3 spot{x, y, NavMeshManager::kSurfaceDepth};
        const engine::NavPathResult f = fine.FindPath(spot, finish, corners);
        const engine::NavPathResult c = coarse.FindPath(spot, finish, corners);
        ASSERT_EQ(f.Found(), c.Found()) << x << ", " << y;
        if (!f.Found()) continue;
        EXPECT_NEAR(f.length, c.length, kTolerance) << x << ", " << y;
        lengths.emplace_back(f.length, c.length);
      }
    }
    EXPECT_GT(lengths.size(), 100u);
    // Ranked by the remaining path, the spots come in the same order on both.
    std::vector<size_t> byFine(lengths.size()), byCoarse(lengths.size());
    for (size_t i = 0; i < lengths.size(); ++i) byFine[i] = byCoarse[i] = i;
    std::stable_sort(byFine.begin(), byFine.end(),
                     [&](size_t a, size_t b) { return lengths[a].first < lengths[b].first; });
    std::stable_sort(byCoarse.begin(), byCoarse.end(),
                     [&](size_t a, size_t b) { return lengths[a].second < lengths[b].second; });
    EXPECT_EQ(byFine, byCoarse);
  }
}

TEST(DemoMaps, AnUnknownMapBuildsNothingAndSaysSo) {
  engine::LogCapture log;
  engine::Log::SetEchoToStderr(false);
  EXPECT_EQ(content::BuildDemoMap(0), nullptr);
  EXPECT_EQ(content::BuildDemoMap(content::kDemoMapCount + 1), nullptr);
  EXPECT_TRUE(log.Contains("no demo map 0"));
  engine::Log::SetEchoToStderr(true);
  EXPECT_EQ(content::BuildDemoMaps().size(), static_cast<size_t>(content::kDemoMapCount));
}

TEST(DemoMaps, ScenePropsComeAliveWhenShownAndNeverTouchARunner) {
  for (const content::DemoMapInfo& map : content::DemoMaps()) {
    SCOPED_TRACE(map.name);
    engine::Scene scene;
    engine::GameObject* root = scene.Instantiate(*content::BuildDemoMap(map.id));
    scene.Step();
    engine::GameObject* props = root->GetComponent<Level>()->props;
    ASSERT_NE(props, nullptr);
    EXPECT_EQ(Count<engine::Collider>(*props), 0);
    ASSERT_EQ(Count<ItemRotation>(*props), 1);
    ASSERT_EQ(Count<ScrollTexture>(*props), 1);
    ASSERT_EQ(Count<AutoDestroyParticleSystem>(*props), 1);
    ASSERT_EQ(Count<AnimTest>(*props), 1);
    auto* sails = props->GetComponentInChildren<ItemRotation>(true);
    auto* water =
        props->GetComponentInChildren<ScrollTexture>(true)->GetComponent<engine::Renderer>();
    ASSERT_NE(water, nullptr);
    engine::Handle<engine::GameObject> dust(
        &props->GetComponentInChildren<AutoDestroyParticleSystem>(true)->GetGameObject());
    auto* statue = props->GetComponentInChildren<AnimTest>(true)->GetComponent<engine::Animator>();
    ASSERT_NE(statue, nullptr);
    const engine::Quaternion before = sails->GetTransform().Rotation();

    // The debug panel's switch: props are hidden in a race unless asked for.
    props->SetActive(true);
    scene.Step(120);
    EXPECT_GT(engine::Quaternion::Angle(before, sails->GetTransform().Rotation()), 10.0f);
    const engine::Vector2 offset = water->GetMaterial()->MainTextureOffset();
    EXPECT_EQ(offset.x, 0);
    EXPECT_GT(offset.y, 0.5f);
    EXPECT_FALSE(dust);
    const auto pose = statue->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(pose.IsName("Loop"));
    EXPECT_NEAR(pose.normalizedTime, 0.25f, 1e-4f);
  }
}

}  // namespace
