// The race camera in a code-built scene: its smoothing-time rule, following, the start sweep,
// the win shot and how a new level's placement ends each of them.
#include <cmath>
#include <vector>

#include "RaceSceneFixture.h"
#include "engine/math/Quaternion.h"
#include "race/CameraFollower.h"
#include "race/FirebaseController.h"

namespace race_test {
namespace {

using engine::Vector3;

struct CameraScene : RaceScene {
  CameraFollower* cam = nullptr;
  Controller* runner = nullptr;
  const Vector3 startEuler{10, 0, 0};

  void SetUp() override {
    RaceScene::SetUp();
    runner = AddRunner({5, kStandingY, 0});
    engine::Scene::BuildScope build(scene);
    auto* go = scene.CreateGameObject("Main Camera");
    go->GetTransform().SetEulerAngles(startEuler);
    cam = go->AddComponent<CameraFollower>();
    cam->player = runner;
    cam->speed = 0.4f;
    cam->zDistance = 20;
    cam->height = 3;
    cam->moveDistance = 4;
  }

  Vector3 CamPos() const { return cam->GetTransform().Position(); }
  // Where the camera settles while following a runner in a basic state.
  Vector3 FollowTarget() const {
    return Position(runner) + Vector3{0, cam->height, -cam->zDistance} +
           runner->GetCamDirection() * cam->moveDistance;
  }
};

void ExpectNear(Vector3 a, Vector3 b, float tolerance) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(CameraScene, SmoothingTimeIsTheBaseTimeOverTheMultiplierHeldWithinItsBounds) {
  scene.Step();
  struct Case {
    float multiplier;
    float distance;
    float expected;
  };
  const std::vector<Case> cases = {
      {2.0f, 5, 0.2f},   // 0.4 / 2
      {0.5f, 5, 0.3f},   // 0.8, held at the upper bound
      {10.0f, 5, 0.1f},  // 0.04, held at the lower bound
      {1.0f, 5, 0.3f},   // 0.4
      {0.0f, 5, 0.1f},   // a still runner: no division, the quickest follow
      {-2.0f, 5, 0.1f},  // a reversed multiplier likewise
      {2.0f, 39.9f, 0.2f},  {2.0f, 40.0f, 0.7f},  // far away: snapSpeed, whatever the multiplier
      {0.0f, 100.0f, 0.7f},
  };
  cam->snapSpeed = 0.7f;
  for (const Case& c : cases) {
    runner->speedMultiplier = c.multiplier;
    const float t = cam->FollowSmoothTime(c.distance);
    EXPECT_TRUE(std::isfinite(t));
    EXPECT_FLOAT_EQ(t, c.expected) << "multiplier " << c.multiplier << ", distance " << c.distance;
  }
}

TEST_F(CameraScene, WithoutTheSweepTheCameraIsPlacedAtItsFollowPositionAndFollowsAtOnce) {
  FirebaseController::CameraTween = false;
  scene.Step();
  cam->GetTransform().SetEulerAngles({0, 45, 0});  // turned since start: placement undoes it
  cam->SetCamera();
  EXPECT_FALSE(cam->followPlayer);
  ExpectNear(CamPos(), FollowTarget(), 1e-4f);
  ExpectNear(cam->GetTransform().Rotation() * Vector3::Forward(),
             engine::Quaternion::Euler(startEuler) * Vector3::Forward(), 1e-4f);

  cam->AnimateCamera();
  EXPECT_TRUE(cam->followPlayer);
  // The runner races off; the camera keeps up and settles at the follow position.
  for (Controller* c : runners) c->isGamePlaying = true;
  scene.Step(100);
  const Vector3 before = CamPos();
  EXPECT_GT(before.x, 10.0f);
  runner->isGamePlaying = false;
  runner->ResetVelocity();
  scene.Step(120);
  ExpectNear(CamPos(), FollowTarget(), 0.01f);

  // A new distance is used from the next frame on.
  cam->ChangeZDistance(35);
  scene.Step(120);
  EXPECT_NEAR(CamPos().z, -35.0f, 0.01f);
}

TEST_F(CameraScene, OnAirBootsTheCameraDoesNotLookAhead) {
  FirebaseController::CameraTween = false;
  scene.Step();
  cam->SetCamera();
  cam->AnimateCamera();
  runner->UpdateState(PlayerState::OnAirBoots);
  scene.Step(120);
  ExpectNear(CamPos(), Position(runner) + Vector3{0, 3, -20}, 0.01f);
  // Placement for a new level looks ahead even on air boots.
  cam->SetCamera();
  ExpectNear(CamPos(), Position(runner) + Vector3{4, 3, -20}, 1e-4f);
}

TEST_F(CameraScene, StartSweepHoldsBackThenComesInAndOnlyThenFollows) {
  FirebaseController::CameraTween = true;
  scene.Step();
  cam->SetCamera();
  const Vector3 follow = FollowTarget();
  const Vector3 back = follow - Vector3{0, 0, CameraFollower::kSweepBack};
  ExpectNear(CamPos(), back, 1e-4f);

  cam->AnimateCamera();
  EXPECT_FALSE(cam->followPlayer);
  scene.Step(45);  // 0.9 s: still holding
  ExpectNear(CamPos(), back, 1e-4f);
  EXPECT_FALSE(cam->followPlayer);
  scene.Step(20);  // 1.3 s: on the way in
  EXPECT_GT(CamPos().z, back.z + 1);
  EXPECT_LT(CamPos().z, follow.z - 1);
  EXPECT_FALSE(cam->followPlayer);
  scene.Step(25);  // 1.8 s: arrived, following
  ExpectNear(CamPos(), follow, 1e-3f);
  EXPECT_TRUE(cam->followPlayer);
}

TEST_F(CameraScene, PlacingForANewLevelCancelsASweepStillRunning) {
  FirebaseController::CameraTween = true;
  scene.Step();
  cam->SetCamera();
  cam->AnimateCamera();
  scene.Step(30);
  cam->SetCamera();
  const Vector3 placed = CamPos();
  scene.Step(100);
  EXPECT_FALSE(cam->followPlayer);
  ExpectNear(CamPos(), placed, 1e-5f);
}

TEST_F(CameraScene, WinShotApproachesEverMoreSlowlyUntilTheNextPlacement) {
  FirebaseController::CameraTween = false;
  scene.Step();
  cam->SetCamera();
  cam->AnimateCamera();
  scene.Step(10);
  runner->UpdateState(PlayerState::ClimbingUp);  // camera direction points back on a wall
  cam->WinCam(runner);
  EXPECT_FALSE(cam->followPlayer);
  const Vector3 target = Position(runner) + Vector3{-1, 3, -12};
  runner->UpdateState(PlayerState::OnGround);  // the target was taken once, at the call

  // The first move runs inside the call; each later frame closes 2 x frame time of the gap.
  float gap = Vector3::Distance(CamPos(), target);
  for (int i = 0; i < 5; ++i) {
    scene.Step();
    const float next = Vector3::Distance(CamPos(), target);
    EXPECT_NEAR(next, gap * (1 - 2 * kStep), 1e-3f);
    gap = next;
  }
  scene.Step(300);
  ExpectNear(CamPos(), target, 0.01f);
  EXPECT_FALSE(cam->followPlayer);

  // A new level's placement ends the shot: the camera stays where it was put.
  cam->SetCamera();
  const Vector3 placed = CamPos();
  scene.Step(30);
  ExpectNear(CamPos(), placed, 1e-5f);
}

}  // namespace
}  // namespace race_test
