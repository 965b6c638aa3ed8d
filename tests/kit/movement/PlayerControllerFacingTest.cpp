// Body facing: side-scrolling locks and their fixed yaws, and first-person mode with and without
// the camera rig.
#include "KitSceneFixture.h"
#include "engine/math/MathUtil.h"
#include "kit/extras/CameraController.h"

using namespace engine;

namespace kit_test {
namespace {

class FacingTest : public KitSceneTest {
 protected:
  void Stand() {
    Floor();
    Player({0, 0.1f, 0});
    Frames(10);
  }
};

TEST_F(FacingTest, SideScrollingPinsTheAxisAndFacesFixedYaws) {
  struct Case {
    bool lockX;
    float h;
    bool flip, inwards;
    float yaw;
  };
  // The yaw starts from 180 (h 1) or 0 (h -1) with x locked, and from 90 or -90 with z locked.
  // rotateInwards adds 0.001 x h, its absence subtracts it, and a flip adds 180. So z locked, h
  // -1, flipped, not inwards gives -90 + 0.001 + 180 = 90.001.
  const Case cases[] = {
      {true, 1, false, true, 180.001f},  {true, -1, false, true, -0.001f},
      {true, 1, false, false, 179.999f}, {true, -1, true, true, 179.999f},
      {false, 1, false, true, 90.001f},  {false, -1, false, false, -89.999f},
      {false, 1, true, true, 270.001f},  {false, -1, true, false, 90.001f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.lockX ? "x" : "z") << " h " << c.h << " flip " << c.flip
                                    << " inwards " << c.inwards);
    Rebuild();
    Floor();
    // Starts off both pinned values, so the locked coordinate has to be moved to its value to
    // pass.
    Player({0.7f, 0.1f, 0.4f});
    auto& side = player->movement.sideScrolling;
    (c.lockX ? side.lockMovementOnXAxis : side.lockMovementOnZAxis) = true;
    side.xValue = 2;
    side.zValue = -3;
    side.flipAxisRotation = c.flip;
    side.rotateInwards = c.inwards;
    Input::SimulateAxis("Horizontal", c.h);
    Frames(30);
    EXPECT_FLOAT_EQ(player->bodyRotation, c.yaw);
    // The lock must leave the input value itself alone; only the velocity along the locked axis is
    // zeroed.
    EXPECT_EQ(player->horizontalValue, c.h);
    if (c.lockX) {
      EXPECT_FLOAT_EQ(Position().x, 2);
      EXPECT_EQ(player->moveVelocity.x, 0);
    } else {
      EXPECT_FLOAT_EQ(Position().z, -3);
      EXPECT_EQ(player->moveVelocity.z, 0);
    }
  }
}

TEST_F(FacingTest, FirstPersonFacesTheCameraYawAfterEachFrame) {
  Stand();
  // The pitch of 20 is there to show that the body takes only the camera's yaw.
  camera->GetTransform().SetEulerAngles({20, 30, 0});
  player->movement.firstPerson.alwaysUseFirstPerson = true;
  Frames(2);
  EXPECT_TRUE(player->inFirstPersonMode);
  // The setting alone turns the mode on; the button's toggle stays untouched.
  EXPECT_FALSE(player->firstPersonStart);
  const Vector3 e = player->GetTransform().EulerAngles();
  // DeltaAngle compares round the circle, so a yaw or pitch reported just under 360 still counts
  // as near 0.
  EXPECT_NEAR(DeltaAngle(e.y, 30), 0, 1e-3f);
  EXPECT_NEAR(DeltaAngle(e.x, 0), 0, 1e-3f);  // pitch and roll stay level
}

TEST_F(FacingTest, TheFirstPersonButtonTogglesAndTheRigOverridesTheSettings) {
  Stand();
  player->movement.firstPerson.switchToFirstPersonIfInputButtonPressed = true;
  Tap("Fire3");
  EXPECT_TRUE(player->firstPersonStart);
  // The press flips firstPersonStart in its own frame; the mode is checked one frame later.
  Frames(1);
  EXPECT_TRUE(player->inFirstPersonMode);
  Tap("Fire3");
  EXPECT_FALSE(player->firstPersonStart);

  // A rig on the camera overwrites the controller's own first-person settings every step.
  auto* rig = camera->AddComponent<CameraController>();
  rig->firstPerson.alwaysUseFirstPerson = true;
  // Set opposite to the rig, so that a true value after the step can only have come from it.
  player->movement.firstPerson.alwaysUseFirstPerson = false;
  Frames(1);
  EXPECT_TRUE(player->movement.firstPerson.alwaysUseFirstPerson);
  EXPECT_FALSE(player->movement.firstPerson.switchToFirstPersonIfInputButtonPressed);
  EXPECT_TRUE(player->inFirstPersonMode);
}

}  // namespace
}  // namespace kit_test
