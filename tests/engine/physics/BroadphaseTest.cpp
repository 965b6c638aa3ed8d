// The world's broad phase offers a moved leaf's overlaps by its own walk, and only counts the
// offers in the dynamic set when all of them would be turned down. Its pairs, their order and
// the cleanup's place must stay those of the library's own broad phase fed the same moves.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/physics/WorldImpl.h"

namespace engine::detail {
namespace {

constexpr int kRunner = 1 << 8;
constexpr int kGround = 1 << 9;
constexpr int kTrigger = 1 << 10;
constexpr int kAll = -1;

struct Body {
  int group, mask;
  btVector3 centre, half;
  bool moves;
};

struct Phase {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btBroadphaseInterface* broadphase;
  std::vector<btBroadphaseProxy*> proxies;

  explicit Phase(btBroadphaseInterface* bp) : broadphase(bp) {}
  void Add(const Body& b, int index) {
    proxies.push_back(broadphase->createProxy(b.centre - b.half, b.centre + b.half, 0,
                                              reinterpret_cast<void*>(index + 1), b.group, b.mask,
                                              &dispatcher));
  }
  void Move(int i, const Body& b) {
    broadphase->setAabb(proxies[i], b.centre - b.half, b.centre + b.half, &dispatcher);
  }
  std::vector<std::pair<void*, void*>> Pairs() {
    std::vector<std::pair<void*, void*>> out;
    btBroadphasePairArray& a = broadphase->getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < a.size(); ++i)
      out.emplace_back(a[i].m_pProxy0->m_clientObject, a[i].m_pProxy1->m_clientObject);
    return out;
  }
};

struct Scene {
  const char* what;
  int restingRunners;  // on the ground, never moved: their pairs stay while the pack moves
  int packRunners;
  float packHeight;  // above the ground's reach, the pack meets only itself
  bool triggersMove;
};

// Runners pass through each other (their layer ignores itself). A pack runs back and forth,
// some of it teleported now and then, over ground blocks, a lift and triggers that rest now and
// then or come later; or, high above a resting field, meets only itself, and then how many
// offers were counted sizes the cleanup.
class BroadphaseTest : public testing::TestWithParam<Scene> {};

TEST_P(BroadphaseTest, GivesTheLibrarysPairsInItsOrder) {
  const Scene& scene = GetParam();
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> u(-1, 1);
  std::vector<Body> bodies;
  for (int i = 0; i < 12; ++i)
    bodies.push_back({kGround, kAll, btVector3(i * 4.0f - 24, -1, 0), btVector3(2, 1, 6), false});
  for (int i = 0; i < 3; ++i)
    bodies.push_back(
        {kTrigger, kAll, btVector3(i * 10.0f - 10, 1, 0), btVector3(1, 2, 4), scene.triggersMove});
  for (int i = 0; i < scene.restingRunners; ++i)
    bodies.push_back({kRunner, kAll & ~kRunner, btVector3(u(rng) * 20, 0.5f, u(rng) * 5),
                      btVector3(0.4f, 1, 0.4f), false});
  for (int i = 0; i < scene.packRunners; ++i)
    bodies.push_back({kRunner, kAll & ~kRunner, btVector3(u(rng) * 4, scene.packHeight, u(rng) * 3),
                      btVector3(0.4f, 1, 0.4f), true});

  PairCache cache;
  QueryBroadphase ours(&cache);
  btDbvtBroadphase library;
  Phase a(&ours), b(&library);
  for (size_t i = 0; i < bodies.size(); ++i) {
    a.Add(bodies[i], static_cast<int>(i));
    b.Add(bodies[i], static_cast<int>(i));
  }
  size_t most = 0;
  for (int step = 0; step < 400; ++step) {
    if (step == 100) {  // a trigger that comes later, after the ground went to the fixed set
      bodies.push_back({kTrigger, kAll, btVector3(0, 1, 0), btVector3(1, 2, 4), true});
      a.Add(bodies.back(), static_cast<int>(bodies.size() - 1));
      b.Add(bodies.back(), static_cast<int>(bodies.size() - 1));
    }
    for (size_t i = 0; i < bodies.size(); ++i) {
      Body& body = bodies[i];
      // A ground block that starts to move (a lift) joins the library's dynamic set, and
      // triggers rest now and then: they go to its fixed set and come back.
      const bool lift = i == 5 && step >= 150 && step < 250;
      if (lift) {
        body.centre += btVector3(0, step < 200 ? 0.05f : -0.05f, 0);
        a.Move(static_cast<int>(i), body);
        b.Move(static_cast<int>(i), body);
        continue;
      }
      if (!body.moves) continue;
      if (body.group == kTrigger && (step / 40) % 2 == 1) continue;
      const float lane = body.group == kTrigger ? 0.05f : 0.3f;
      body.centre += btVector3(std::sin(step * 0.03f + i) * lane, 0, u(rng) * 0.1f);
      if (body.group == kRunner && rng() % 97 == 0) body.centre.setX(u(rng) * 6);
      a.Move(static_cast<int>(i), body);
      b.Move(static_cast<int>(i), body);
    }
    ours.calculateOverlappingPairs(&a.dispatcher);
    library.calculateOverlappingPairs(&b.dispatcher);
    const auto pairs = a.Pairs();
    ASSERT_EQ(pairs, b.Pairs()) << "step " << step;
    ASSERT_EQ(ours.m_cid, library.m_cid) << "step " << step;
    most = std::max(most, pairs.size());
  }
  EXPECT_GT(most, 40u);  // runners stood on the ground
  for (size_t i = 0; i < bodies.size(); ++i) {
    ours.destroyProxy(a.proxies[i], &a.dispatcher);
    library.destroyProxy(b.proxies[i], &b.dispatcher);
  }
}

INSTANTIATE_TEST_SUITE_P(Packs, BroadphaseTest,
                         testing::Values(Scene{"OverGroundAndTriggers", 0, 60, 1, true},
                                         Scene{"HighAboveARestingField", 80, 40, 10, false}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace engine::detail
