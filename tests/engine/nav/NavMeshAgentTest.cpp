// Path agents in a scene: warping on and off the surface, accepted and refused requests, and
// answers that arrive on the next frame.
#include "engine/nav/NavMeshAgent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavSystem.h"

namespace engine {
namespace {

constexpr float kDepth = 1.0f;
// Both points lie at y = 2 on either side of the wall, so a path between them cannot be straight.
const Vector3 kStart{2, 2, kDepth};
const Vector3 kFinish{18, 2, kDepth};

// Each test gets a side-on strip, 20 by 10, with a wall over x 9..11 that reaches from the bottom
// up to y = 7. The only way across is the gap above it.
class NavMeshAgentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* level = scene.CreateGameObject("level");
    surface = level->AddComponent<NavMeshSurface>();
    surface->frame = NavFrame::XY();
    surface->geometry.AddRectXY({0, 0}, {20, 10}, kDepth);
    surface->geometry.AddBox(Vector3{10, 3.5f, kDepth}, Vector3{2, 7, 10});
    // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test goes on
    // with a surface that was not built.
    ASSERT_EQ(surface->Build(), NavBuildStatus::Ok);
    agent = scene.CreateGameObject("agent")->AddComponent<NavMeshAgent>();
    scene.Load();  // surfaces are offered to agents once enabled
  }

  // The length the direct query gives for the same ends.
  float DirectLength(Vector3 from, Vector3 to) {
    Vector3 corners[NavPath::kMaxCorners];
    // Passes the agent's own tolerance, so both ends snap onto the surface as they do for the
    // agent and the lengths can be compared.
    return surface->Mesh().FindPath(from, to, corners, agent->positionTolerance).length;
  }

  Scene scene;
  // These point at objects that live in the scene. Once a test destroys the agent, its pointer
  // must not be used again.
  NavMeshSurface* surface = nullptr;
  NavMeshAgent* agent = nullptr;
};

TEST_F(NavMeshAgentTest, WarpLandsOnTheSurfaceOrReportsOffIt) {
  struct Case {
    const char* name;
    Vector3 to;
    bool onSurface;
  };
  const Case cases[] = {
      {"open floor", {2, 2, kDepth}, true},
      {"just below the strip, snapped in", {5, -0.3f, kDepth}, true},
      {"slightly in front of the plane", {5, 5, kDepth - 0.5f}, true},
      {"far below the strip", {5, -5, kDepth}, false},
      {"far in front of the plane", {5, 5, kDepth - 4}, false},
      {"inside the wall", {10, 3, kDepth}, false},
      {"beyond the end", {40, 5, kDepth}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(agent->Warp(c.to), c.onSurface);
    EXPECT_EQ(agent->IsOnNavMesh(), c.onSurface);
    const Vector3 at = agent->GetTransform().Position();
    if (c.onSurface) {
      EXPECT_EQ(agent->Surface(), surface);
      // After a successful warp the object stands at the snapped point, not at the one asked for.
      EXPECT_EQ(at, agent->NavPosition());
      // The snap may move the point, as with the start at y = -0.3, but by no more than one unit.
      EXPECT_LE(Vector3::Distance(at, c.to), 1.0f);
      EXPECT_NEAR(at.z, kDepth, 0.2f);
    } else {
      EXPECT_EQ(agent->Surface(), nullptr);
      EXPECT_EQ(at, c.to);  // still moved there
    }
  }
}

TEST_F(NavMeshAgentTest, AnAgentSwitchedOnStandsWhereItIs) {
  GameObject* go = scene.CreateGameObject("placed");
  // The position has to be set before the component is added: the agent looks for the surface as
  // it is switched on, with no Warp or Step in between.
  go->GetTransform().SetPosition({4, 6, kDepth});
  auto* placed = go->AddComponent<NavMeshAgent>();
  EXPECT_TRUE(placed->IsOnNavMesh());
  EXPECT_NEAR(placed->NavPosition().x, 4.0f, 1e-4f);
  EXPECT_TRUE(placed->SetDestination(kFinish));

  GameObject* far = scene.CreateGameObject("far");
  far->GetTransform().SetPosition({4, 60, kDepth});
  EXPECT_FALSE(far->AddComponent<NavMeshAgent>()->IsOnNavMesh());
}

TEST_F(NavMeshAgentTest, RequestsAreRefusedWhenTheyCannotBeMet) {
  // The failed warp still moves the agent, which leaves it off the surface for the next request.
  ASSERT_FALSE(agent->Warp({5, -5, kDepth}));
  EXPECT_FALSE(agent->SetDestination(kFinish));  // agent off the surface
  EXPECT_FALSE(agent->PathPending());

  ASSERT_TRUE(agent->Warp(kStart));
  // y = 30 is far above the strip, which ends at y = 10. The refusal is immediate and leaves
  // nothing in the queue.
  EXPECT_FALSE(agent->SetDestination({18, 30, kDepth}));  // destination off the surface
  EXPECT_FALSE(agent->PathPending());

  // A disabled agent counts as off the surface even though its position has not changed.
  agent->SetEnabled(false);
  EXPECT_FALSE(agent->IsOnNavMesh());
  EXPECT_FALSE(agent->SetDestination(kFinish));
  agent->SetEnabled(true);

  surface->SetEnabled(false);  // a switched-off surface holds nobody
  EXPECT_FALSE(agent->IsOnNavMesh());
  EXPECT_FALSE(agent->SetDestination(kFinish));
  EXPECT_FALSE(agent->Warp(kStart));
  surface->SetEnabled(true);

  scene.Step();
  EXPECT_FALSE(agent->HasPath());
  // Without a path the distance is infinite rather than 0, so a "close enough" test cannot mistake
  // it for arrival.
  EXPECT_EQ(agent->RemainingDistance(), std::numeric_limits<float>::infinity());
}

// Asks for a path from inside a frame, like a game routine would.
class Asker : public Behaviour {
  ENGINE_COMPONENT(Asker)
 public:
  NavMeshAgent* agent = nullptr;
  bool ask = false;
  bool accepted = false;
  bool pendingAfterAsking = false;
  void Update() override {
    if (!ask) return;
    // Cleared first, so that setting the flag once makes exactly one request.
    ask = false;
    agent->Warp(kStart);
    accepted = agent->SetDestination(kFinish);
    // Read in the same Update as the request, before the frame can go on.
    pendingAfterAsking = agent->PathPending();
  }
};

TEST_F(NavMeshAgentTest, PathIsPendingForTheRestOfTheFrameAndReadyTheNext) {
  auto* asker = scene.CreateGameObject("asker")->AddComponent<Asker>();
  asker->agent = agent;
  scene.Step();
  asker->ask = true;
  scene.Step();  // asked during this frame's update
  ASSERT_TRUE(asker->accepted);
  EXPECT_TRUE(asker->pendingAfterAsking);
  // Requests are answered before behaviours update, so one made during Update has missed its turn.
  // One made between two steps is answered by the very next step, as the later tests rely on.
  EXPECT_TRUE(agent->PathPending());  // still, at the end of the frame
  EXPECT_FALSE(agent->HasPath());
  EXPECT_EQ(scene.FindSystem<NavSystem>()->PendingCount(), 1);

  scene.Step();
  EXPECT_FALSE(agent->PathPending());
  ASSERT_TRUE(agent->HasPath());
  EXPECT_EQ(agent->PathStatus(), NavPathStatus::Complete);
  const auto corners = agent->Corners();
  // At least the start, two bends over the wall's top corners and the finish.
  ASSERT_GE(corners.size(), 4u);
  EXPECT_NEAR(corners.front().x, kStart.x, 1e-4f);
  EXPECT_NEAR(corners.back().x, kFinish.x, 1e-4f);
  // The agent has not moved along the path, so the whole length still remains.
  EXPECT_FLOAT_EQ(agent->RemainingDistance(), PathLength(corners));
  EXPECT_FLOAT_EQ(agent->RemainingDistance(), DirectLength(kStart, kFinish));
  EXPECT_NEAR(agent->Destination().x, kFinish.x, 1e-4f);
  EXPECT_EQ(scene.FindSystem<NavSystem>()->PendingCount(), 0);

  NavPath now;  // the same path at once
  // CalculatePath answers on the spot and fills the caller's path, without going through the
  // queue.
  ASSERT_TRUE(agent->CalculatePath(kFinish, now));
  EXPECT_FLOAT_EQ(now.Length(), agent->RemainingDistance());
}

// The ranking pass's shape: warp, ask, wait a frame at a time until the path is ready.
Routine MeasureEach(NavMeshAgent* agent, std::vector<Vector3> points, std::vector<float>* lengths,
                    std::vector<int>* framesWaited) {
  for (Vector3 p : points) {
    // A point off the surface ends the whole pass, while a refused destination only skips that
    // point.
    if (!agent->Warp(p)) break;
    if (!agent->SetDestination(kFinish)) continue;
    int frames = 0;
    while (!(agent->HasPath() && !agent->PathPending())) {
      // The routine sleeps until the next frame and counts after waking, so a path that is ready
      // one frame after the request counts as 1.
      co_await wait::NextFrame();
      ++frames;
    }
    lengths->push_back(PathLength(agent->Corners()));
    framesWaited->push_back(frames);
  }
}

TEST_F(NavMeshAgentTest, ARoutineMeasuresOneRacerPerFrameAndStopsAtOneOffTheSurface) {
  std::vector<float> lengths;
  std::vector<int> frames;
  // The third point is 6 units below the strip. The fourth is a good one, there to show that the
  // pass really stopped and did not just skip.
  const std::vector<Vector3> racers = {kStart, {15, 8, kDepth}, {5, -6, kDepth}, {3, 3, kDepth}};
  scene.Step();
  // The routine writes through these pointers after this call returns, so both vectors must
  // outlive it.
  StartDetachedRoutine(MeasureEach(agent, racers, &lengths, &frames));
  scene.StepUntil([&] { return lengths.size() >= 2; }, 10);
  // Extra frames, in which a pass that wrongly went on would add a third length.
  scene.Step(3);
  ASSERT_EQ(lengths.size(), 2u);  // the third is off the surface: the pass ends there
  EXPECT_EQ(frames, (std::vector<int>{1, 1}));
  EXPECT_FLOAT_EQ(lengths[0], DirectLength(kStart, kFinish));
  EXPECT_FLOAT_EQ(lengths[1], DirectLength({15, 8, kDepth}, kFinish));
  EXPECT_LT(lengths[1], lengths[0]);  // past the wall, nearer the finish
}

TEST_F(NavMeshAgentTest, WarpDisableAndDestroyDropAPendingRequest) {
  ASSERT_TRUE(agent->Warp(kStart));
  ASSERT_TRUE(agent->SetDestination(kFinish));
  ASSERT_TRUE(agent->Warp({15, 8, kDepth}));  // a warp forgets the old request
  EXPECT_FALSE(agent->PathPending());
  scene.Step();
  EXPECT_FALSE(agent->HasPath());

  ASSERT_TRUE(agent->SetDestination(kFinish));
  agent->SetEnabled(false);
  EXPECT_FALSE(agent->PathPending());
  agent->SetEnabled(true);

  // Switching the agent back on has put it on the surface again, so no new warp is needed.
  ASSERT_TRUE(agent->SetDestination(kFinish));
  // Destroyed with its request still queued; the queue has to let go of it before the next step.
  scene.DestroyImmediate(&agent->GetGameObject());
  scene.Step();  // the queue holds no dangling agent
  EXPECT_EQ(scene.FindSystem<NavSystem>()->PendingCount(), 0);
}

TEST_F(NavMeshAgentTest, FrameBudgetAnswersOldestRequestsFirst) {
  // Five requests at two per frame take three steps: 2, 2 and 1.
  scene.System<NavSystem>().maxPathsPerFrame = 2;
  std::vector<NavMeshAgent*> agents = {agent};
  for (int i = 0; i < 4; ++i)
    agents.push_back(scene.CreateGameObject("a")->AddComponent<NavMeshAgent>());
  for (size_t i = 0; i < agents.size(); ++i) {
    // The agents start at x = 2 to 6, all left of the wall, and ask in the order of the list,
    // which the checks below depend on.
    ASSERT_TRUE(agents[i]->Warp({2.0f + static_cast<float>(i), 2, kDepth}));
    ASSERT_TRUE(agents[i]->SetDestination(kFinish));
  }
  auto pending = [&] {
    std::vector<bool> out;
    for (NavMeshAgent* a : agents) out.push_back(a->PathPending());
    return out;
  };
  scene.Step();
  EXPECT_EQ(pending(), (std::vector<bool>{false, false, true, true, true}));
  scene.Step();
  EXPECT_EQ(pending(), (std::vector<bool>{false, false, false, false, true}));
  scene.Step();
  EXPECT_EQ(pending(), (std::vector<bool>(5, false)));
  for (NavMeshAgent* a : agents) EXPECT_TRUE(a->HasPath());
}

TEST_F(NavMeshAgentTest, RebuildingTheSurfaceKeepsAgentsWhereTheyStood) {
  ASSERT_TRUE(agent->Warp({15, 8, kDepth}));
  // Asked before the rebuild but answered after it, so the path must come from the new mesh.
  ASSERT_TRUE(agent->SetDestination(kFinish));
  // The wall grows to the top: the agent's side no longer reaches the finish... but it stood
  // right of the wall, so it still does. Rebuild with the wall moved past it instead.
  surface->geometry.Clear();
  surface->geometry.AddRectXY({0, 0}, {20, 10}, kDepth);
  // This wall covers x 16.5..17.5 over the full height, between the agent at 15 and the finish at
  // 18.
  surface->geometry.AddBox(Vector3{17, 5, kDepth}, Vector3{1, 10, 10});
  ASSERT_EQ(surface->Build(), NavBuildStatus::Ok);
  EXPECT_TRUE(agent->IsOnNavMesh());
  scene.Step();
  ASSERT_TRUE(agent->HasPath());
  EXPECT_EQ(agent->PathStatus(), NavPathStatus::Partial);  // cut off by the new wall
  // The path ends as near as it can get: the wall's face at 16.5 less half a unit of clearance.
  EXPECT_NEAR(agent->Corners().back().x, 16.0f, 0.2f);

  // With its mesh gone the surface can hold no agent, although the component is still enabled.
  surface->Clear();
  EXPECT_FALSE(agent->IsOnNavMesh());
}

TEST_F(NavMeshAgentTest, AgentPinnedToASurfaceIgnoresOthers) {
  GameObject* other = scene.CreateGameObject("other");
  auto* second = other->AddComponent<NavMeshSurface>();
  second->frame = NavFrame::XY();
  // The strips lie far apart, so each warp target below belongs to one surface only.
  second->geometry.AddRectXY({100, 0}, {120, 10}, kDepth);
  ASSERT_EQ(second->Build(), NavBuildStatus::Ok);
  EXPECT_TRUE(agent->Warp({110, 5, kDepth}));
  EXPECT_EQ(agent->Surface(), second);
  agent->SetSurface(surface);
  // The agent still stands at x = 110, which the pinned surface does not cover, so it drops off at
  // once.
  EXPECT_FALSE(agent->IsOnNavMesh());
  // The same point worked before pinning; now the second surface is not considered.
  EXPECT_FALSE(agent->Warp({110, 5, kDepth}));
  EXPECT_TRUE(agent->Warp(kStart));
  EXPECT_EQ(agent->Surface(), surface);
}

}  // namespace
}  // namespace engine
