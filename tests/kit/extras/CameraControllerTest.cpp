// The camera rig: the distance formula, angle clamps and the pitch latch; the follow view with
// walls and the death view; lock-on targets, bars and arrow; the orbit and first person.
#include <cmath>

#include "ExtrasFixture.h"
#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "kit/course/Course.h"
#include "kit/extras/CameraController.h"

using namespace engine;

namespace kit_test {
namespace {

TEST(CameraMathTest, DesiredDistanceTable) {
  struct Case {
    float c, h, d, expected;
  };
  const Case cases[] = {
      {2.95f, 1, 3, 3.14759f},                          // the defaults
      {2.95f, 2, 3, 4.24925f},                          // height weights 0.65 / 0.35
      {0.6f, 1, 3, 1.05845f},                           // 0.6 takes the first branch
      {0.5f, 1, 3, 0.93452f},  {0.4f, 1, 3, 0.80556f},  // 0.4 the second
      {0.3f, 1, 3, 0.75178f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.c);
    EXPECT_NEAR(CameraController::DesiredDistance(c.c, c.h, c.d), c.expected, 1e-4f);
  }
  EXPECT_TRUE(std::isfinite(CameraController::DesiredDistance(2.95f, 1, 0)));
}

// The start takes c plus the term alone: the height weights come with the first step.
TEST(CameraMathTest, StartDistanceIsTheCameraDistancePlusTheTerm) {
  EXPECT_NEAR(CameraController::StartDistance(2.95f, 3), 3.14759f, 1e-4f);  // as the defaults
  EXPECT_NEAR(CameraController::StartDistance(2.95f, 3) * 1.35f,
              CameraController::DesiredDistance(2.95f, 2, 3), 1e-4f);
  for (const float d : {0.0f, 3.0f})
    EXPECT_TRUE(std::isfinite(CameraController::StartDistance(0, d)));
}

TEST(CameraMathTest, ClampAngleWrapsOnceThenClamps) {
  EXPECT_FLOAT_EQ(CameraController::ClampAngle(370, -68, 68), 10);
  EXPECT_FLOAT_EQ(CameraController::ClampAngle(-400, -68, 68), -40);
  EXPECT_FLOAT_EQ(CameraController::ClampAngle(725, 0, 1000), 365);
}

TEST(CameraMathTest, SteepPitchHysteresis) {
  struct Case {
    bool before;
    float pitch, vertical;
    bool after;
  };
  const Case cases[] = {
      {false, 85, 0, false},    {true, 85, 0, true},  {true, 61, 0.5f, true},
      {true, 61, -0.5f, false}, {false, 95, 0, true}, {true, 60, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pitch << " " << c.vertical);
    EXPECT_EQ(CameraController::SteepPitch(c.before, c.pitch, c.vertical), c.after);
  }
}

class CameraTest : public ExtrasTest {
 protected:
  CameraController* Rig(Vector3 cameraAt = {0, 2, -3}) {
    Screen::SetResolution(1920, 1080);
    Floor();
    Player({0, 0, 0});
    camera->GetTransform().SetPosition(cameraAt);
    camera->GetTransform().LookAt({0, 1, 0});
    camera->AddComponent<Camera>()->nearClipPlane = 0.1f;
    auto* rig = camera->AddComponent<CameraController>();
    rig->player = &player->GetGameObject();
    return rig;
  }
  GameObject* Target(Vector3 at) { return content::BuildKitEnemy(*scene, at, 180); }
  void HoldLockOn(bool held) {
    if (held) {
      Input::SimulateButtonDown("Fire2");
      Input::SimulateAxis("Fire2", 1);
    } else {
      Input::SimulateButtonUp("Fire2");
      Input::SimulateAxis("Fire2", 0);
    }
  }
  Vector3 CameraAt() const { return camera->GetTransform().Position(); }
};

TEST_F(CameraTest, FollowSettlesBehindAndAboveAndAWallPullsItIn) {
  Rig();
  Frames(150);
  EXPECT_NEAR(CameraAt().z, -2.95f, 0.1f);
  EXPECT_NEAR(CameraAt().y, 2.0f, 0.1f);
  EXPECT_NEAR(CameraAt().x, 0.0f, 0.05f);
  Box("Wall", {0, 1.5f, -1.6f}, {4, 3, 0.2f});  // front face at z = -1.5
  Frames(150);
  EXPECT_NEAR(CameraAt().z, -1.4f, 0.05f);
}

TEST_F(CameraTest, DeathViewSnapsBehindThePlayer) {
  CameraController* rig = Rig({5, 5, 5});
  auto* h = player->GetGameObject().AddComponent<Health>();
  Frames(2);
  h->currentHealth = 0;
  h->health.numberOfHearts = 0;  // stays at 0
  Frames(1);
  EXPECT_NEAR(Vector3::Distance(CameraAt(), {0, 2, -2.95f}), 0, 1e-3f);
  EXPECT_NEAR(Vector3::Distance(rig->followDirection, Vector3::Forward()), 0, 1e-4f);
}

// The follow view's side-scrolling locks, each alone: the camera holds the player's x (z lock)
// or z (x lock) and stands the camera distance off along the other axis, on the far side with
// flipAxis. Both set is the same as neither: the ordinary follow behind the player.
TEST_F(CameraTest, SideScrollingLocksTakenApart) {
  struct Case {
    bool lockZ, lockX, flip;
    float yaw;       // the player's facing
    Vector3 offset;  // camera minus player, in x and z (d: the camera distance)
  };
  const float d = 2.95f;
  const Case cases[] = {
      {true, false, false, 90, {0, 0, -d}}, {true, false, true, 90, {0, 0, d}},
      {false, true, false, 0, {-d, 0, 0}},  {false, true, true, 0, {d, 0, 0}},
      {true, true, false, 90, {-d, 0, 0}},  // the ordinary follow: behind the player (+x)
      {true, true, false, 0, {0, 0, -d}},   // and behind it facing +z
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "z " << c.lockZ << " x " << c.lockX << " flip " << c.flip);
    RebuildWithCanvas();
    CameraController* rig = Rig();
    auto& side = rig->follow.sideScrolling;
    side.lockZAxis = c.lockZ;
    side.lockXAxis = c.lockX;
    side.flipAxis = c.flip;
    player->GetTransform().SetRotation(Quaternion::Euler(0, c.yaw, 0));
    Frames(150);
    const Vector3 off = CameraAt() - player->GetTransform().Position();
    EXPECT_NEAR(off.x, c.offset.x, 0.4f);
    EXPECT_NEAR(off.z, c.offset.z, 0.4f);
  }
}

// While locked, a nearer candidate takes the lock unless targetSameObjectWhileLockedOn is set.
TEST_F(CameraTest, ANearerCandidateTakesTheLockUnlessTheSameTargetIsKept) {
  for (const bool same : {false, true}) {
    SCOPED_TRACE(same);
    RebuildWithCanvas();
    CameraController* rig = Rig();
    rig->lockingOn.lockingOnToTags.targetSameObjectWhileLockedOn = same;
    GameObject* first = Target({-1, 0, 4});
    GameObject* second = Target({1, 0, 5.5f});
    Frames(2);
    HoldLockOn(true);
    Frames(5);
    ASSERT_TRUE(rig->targetLocked);
    ASSERT_EQ(rig->lockOnTarget.Get(), first);
    second->GetTransform().SetPosition({1, 0, 2.5f});
    Frames(3);
    EXPECT_EQ(rig->lockOnTarget.Get(), same ? first : second);
    HoldLockOn(false);
  }
}

TEST_F(CameraTest, LockOnTakesWithinSixHoldsToTenAndKeepsTheEarlierOfEquals) {
  CameraController* rig = Rig();
  GameObject* far = Target({0, 0, 7});
  Frames(2);
  HoldLockOn(true);
  Frames(5);
  EXPECT_TRUE(rig->lockedOn);  // the bars come in without a target
  EXPECT_FALSE(rig->targetLocked);
  far->GetTransform().SetPosition({0, 0, 5.9f});
  Frames(3);
  EXPECT_TRUE(rig->targetLocked);
  far->GetTransform().SetPosition({0, 0, 9.5f});
  Frames(3);
  EXPECT_TRUE(rig->targetLocked);
  far->GetTransform().SetPosition({0, 0, 10.5f});
  Frames(3);
  EXPECT_FALSE(rig->targetLocked);
  // Locked out with the button still held: back within ten is not enough, within six locks in.
  far->GetTransform().SetPosition({0, 0, 8});
  Frames(3);
  EXPECT_FALSE(rig->lockedOn);
  EXPECT_FALSE(rig->targetLocked);
  far->GetTransform().SetPosition({0, 0, 5.5f});
  Frames(3);
  EXPECT_TRUE(rig->lockedOn);
  EXPECT_TRUE(rig->targetLocked);
  HoldLockOn(false);

  RebuildWithCanvas();
  rig = Rig();
  GameObject* first = Target({-1, 0, 5});
  Target({1, 0, 5});
  Frames(2);
  EXPECT_EQ(rig->lockOnTarget.Get(), first);
}

TEST_F(CameraTest, BarsMoveHalfWayEachStepAndTheArrowBouncesWithinItsHeight) {
  CameraController* rig = Rig();
  rig->lockingOn.barSprite = MakeSprite("bar");
  rig->lockingOn.lockingOnToTags.arrowPointer =
      MakePrefab("Arrow", [](Scene& s) { return s.CreateGameObject("Arrow"); });
  Target({0, 0, 5});
  Frames(3);
  ASSERT_FLOAT_EQ(canvas->GetComponent<RectTransform>()->RectSize().y, 1080);
  HoldLockOn(true);
  Frames(1);
  EXPECT_NEAR(rig->barOffset, 75.6f, 1e-3f);
  Frames(1);
  EXPECT_NEAR(rig->barOffset, 113.4f, 1e-3f);
  ASSERT_TRUE(rig->topBar);
  EXPECT_NEAR(rig->topBar->GetComponent<RectTransform>()->SizeDelta().y, 151.2f, 1e-3f);
  EXPECT_EQ(rig->topBar->GetTransform().Parent(), &rig->barHolder->GetTransform());
  EXPECT_EQ(rig->barHolder->GetTransform().Parent(), &canvas->GetTransform());
  float low = 0, high = 0;
  for (int i = 0; i < 200; ++i) {
    Frames(1);
    low = std::min(low, rig->arrowBounceOffset);
    high = std::max(high, rig->arrowBounceOffset);
  }
  ASSERT_TRUE(rig->arrowPointerInstance);
  EXPECT_EQ(rig->arrowPointerInstance->Name(), "Arrow");
  EXPECT_GE(low, -0.15f - 1e-4f);
  EXPECT_LE(high, 0.15f + 1e-4f);
  EXPECT_LT(low, -0.05f);
  EXPECT_GT(high, 0.05f);
  HoldLockOn(false);
}

TEST_F(CameraTest, OrbitMouseRatesZoomAndWall) {
  CameraController* rig = Rig({0, 1, -3});
  camera->GetTransform().SetRotation(Quaternion::Identity());
  rig->mouseOrbit.startOffMouseOrbitingForSwitching = true;
  rig->mouseOrbit.allowZoomingWithScrollWheel = true;
  Frames(2);
  const float yaw = rig->orbitYaw;
  const float pitch = rig->orbitPitch;
  Input::SimulateAxis("Mouse X", 1);
  Input::SimulateAxis("Mouse Y", 1);
  Frames(1);
  Input::SimulateAxis("Mouse X", 0);
  Input::SimulateAxis("Mouse Y", 0);
  EXPECT_NEAR(rig->orbitYaw - yaw, 4, 1e-3f);
  EXPECT_NEAR(rig->orbitPitch - pitch, -2.4f, 1e-3f);
  rig->orbitYaw = 0;
  rig->orbitPitch = 0;
  rig->zoomDistance = 3;
  Input::SimulateAxis("Mouse ScrollWheel", 0.1f);
  Frames(1);
  Input::SimulateAxis("Mouse ScrollWheel", 0);
  EXPECT_NEAR(rig->zoomDistance, 2.76f, 1e-3f);
  Box("Wall", {0, 1, -1.6f}, {4, 3, 0.2f});  // 1.5 behind the pivot
  Frames(1);
  EXPECT_NEAR(rig->correctedDistance, 1.4f, 1e-3f);
  EXPECT_NEAR(rig->currentDistance, 1.4f, 1e-3f);  // in at once
}

TEST_F(CameraTest, FirstPersonWithAnUnsetEntryLogsOncePerEntering) {
  CameraController* rig = Rig();
  rig->firstPerson.switchToFirstPersonIfInputButtonPressed = true;
  rig->firstPerson.objectsToDisableInFirstPerson = {nullptr};
  Frames(2);
  LogCapture log;
  const std::string line =
      "<color=red>The gameObject: </color>\"\"<color=red> does not exist</color>";
  rig->firstPersonToggled = true;
  Frames(5);
  EXPECT_TRUE(rig->inFirstPersonMode);
  EXPECT_EQ(log.Count(line), 1);
  rig->firstPersonToggled = false;
  Frames(5);
  EXPECT_EQ(log.Count(line), 1);
  rig->firstPersonToggled = true;
  Frames(5);
  EXPECT_EQ(log.Count(line), 2);
}

}  // namespace
}  // namespace kit_test
