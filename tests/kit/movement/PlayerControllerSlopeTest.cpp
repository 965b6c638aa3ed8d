// Steep slopes: sliding, jumping by facing, wedges between two steep faces, hard stick.
#include <cmath>

#include "KitSceneFixture.h"
#include "engine/math/MathUtil.h"
#include "kit/course/Course.h"

using namespace engine;

namespace kit_test {
namespace {

class SlopeTest : public KitSceneTest {
 protected:
  // A face rising from the line through `foot` (perpendicular to `rise`) toward the horizontal
  // direction `rise` at `angle` degrees, `length` long along the face.
  void Face(const std::string& name, Vector3 foot, Vector3 rise, float angle, float length) {
    const float a = angle * kDeg2Rad;
    const Vector3 along = rise * std::cos(a) + Vector3::Up() * std::sin(a);
    const Vector3 normal = Vector3::Up() * std::cos(a) - rise * std::sin(a);
    GameObject* go = Box(name, foot + along * (length / 2) - normal * 0.5f, {12, 1, length});
    go->GetTransform().SetRotation(Quaternion::LookRotation(along, normal));
  }
  // A 40-degree ramp rising toward +z from z = 0, and the player standing on it 6 along.
  void Slope40(float yaw) {
    Face("Slope40", {0, 0, 0}, {0, 0, 1}, 40, 20);
    const float a = 40 * kDeg2Rad;
    Player(Vector3{0, std::sin(a), std::cos(a)} * 6 + Vector3{0, 0.3f, 0}, yaw);
  }
  // Two 40-degree faces meeting in a notch along the line through the origin perpendicular to
  // `across`, with the player standing in it.
  void Notch(Vector3 across) {
    Face("NotchA", {0, 0, 0}, across, 40, 6);
    Face("NotchB", {0, 0, 0}, across * -1.0f, 40, 6);
    Player({0, 0.5f, 0});
  }
};

TEST_F(SlopeTest, SlidesDownASteepSlopeGatheringSpeed) {
  Slope40(180);
  Frames(10);
  EXPECT_TRUE(player->slidingDownSlope);
  const float early = player->characterCapsule->Velocity().Magnitude();
  Frames(15);
  EXPECT_TRUE(player->slidingDownSlope);
  const Vector3 v = player->characterCapsule->Velocity();
  EXPECT_GT(v.Magnitude(), early + 1);
  EXPECT_LT(v.z, 0);  // downhill
  EXPECT_LT(v.y, 0);
}

// Falling along a face it presses into: a vertical wall, turned any way, leaves the steep-slope
// normal zero (its contact normals carry noise in y); a steep face that leans back does not.
TEST_F(SlopeTest, AVerticalWallLeavesTheSteepSlopeNormalZero) {
  struct Case {
    float wallYaw;  // degrees, the wall's turn about y
    float lean;     // degrees off vertical, the face leaning back from the player
    bool steep;     // a steep-slope normal is recorded
  };
  const Case cases[] = {{0, 0, false}, {23, 0, false}, {61, 0, false}, {0, 20, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "yaw " << c.wallYaw << " lean " << c.lean);
    Rebuild();
    Floor();
    GameObject* wall = Box("Wall", {0, 4, 1.2f}, {6, 10, 1});
    wall->GetTransform().SetRotation(Quaternion::Euler(c.lean, c.wallYaw, 0));
    Player({0, 4, -0.2f});
    Input::SimulateAxis("Vertical", 1);
    int touching = 0;
    bool recorded = false;
    for (int f = 0; f < 100 && !player->grounded.currentlyGrounded; ++f) {
      Frames(1);
      touching += player->stepsSinceControllerHit == 0 && player->contactSurfaceAngle > 45;
      recorded |= player->steepSlopeNormal != Vector3::Zero();
    }
    Input::SimulateAxis("Vertical", 0);
    EXPECT_GT(touching, 5);
    EXPECT_EQ(recorded, c.steep);
  }
}

TEST_F(SlopeTest, JumpingWhileSlidingDependsOnTheFacing) {
  struct Case {
    const char* name;
    float yaw;
    bool jumps;
  };
  for (const Case& c : {Case{"facing uphill", 0, false}, Case{"facing downhill", 180, true}}) {
    SCOPED_TRACE(c.name);
    Rebuild();
    Slope40(c.yaw);
    Frames(8);
    ASSERT_TRUE(player->slidingDownSlope);
    EXPECT_EQ(player->facingUphill, c.yaw == 0);
    Tap("Jump");
    EXPECT_EQ(player->inJump, c.jumps);
    if (c.jumps) {
      EXPECT_FLOAT_EQ(player->moveVelocity.y, 6);  // sliding restarts the sequence
    }
  }
}

TEST_F(SlopeTest, AWedgeIsFoundOnlyBetweenFacesLeaningAlongZ) {
  Notch({0, 0, 1});
  Frames(30);
  EXPECT_TRUE(player->wedgedBetweenSteepSlopes);
  EXPECT_FALSE(player->slidingDownSlope);
  EXPECT_GT(player->slopeAngle, player->slopeLimit);

  Rebuild();
  Notch({1, 0, 0});  // the same notch turned by 90 degrees
  Frames(30);
  EXPECT_FALSE(player->wedgedBetweenSteepSlopes);
}

TEST_F(SlopeTest, HardStickPullsTheFeetOntoGroundWithinATenth) {
  for (const float height : {0.05f, 0.15f}) {
    SCOPED_TRACE(height);
    Rebuild();
    Floor();
    Player({0, height, 0});
    player->movement.hardStickToGround = true;
    Frames(1);
    if (height < 0.1f) {
      EXPECT_NEAR(Position().y, 0, 1e-5f);  // the floor's top
    } else {
      EXPECT_GT(Position().y, 0.1f);
    }
  }
}

TEST_F(SlopeTest, TheCourseWedgeAreaHoldsAWedgeAndATurnedNotch) {
  const content::KitArea* area = content::FindKitArea("wedge");
  ASSERT_NE(area, nullptr);
  for (const char* spawn : {"notch", "turned"}) {
    SCOPED_TRACE(spawn);
    Rebuild();
    const Vector3 origin = content::BuildKitArea(*scene, *area);
    Player(origin + area->FindSpawn(spawn)->position);
    Frames(30);
    EXPECT_EQ(player->wedgedBetweenSteepSlopes, std::string(spawn) == "notch");
  }
}

TEST_F(SlopeTest, FacingUphillAtALedgeEdge) {
  struct Case {
    const char* name;
    float yaw;
    bool uphill;
  };
  // A high block whose edge is 0.3 ahead of the feet along +z, nothing below it.
  for (const Case& c : {Case{"facing the drop", 0, false}, Case{"back to the drop", 180, true}}) {
    SCOPED_TRACE(c.name);
    Rebuild();
    Box("Block", {0, -0.5f, -2.35f}, {4, 1, 5.3f});
    Player({0, 0.1f, 0}, c.yaw);
    Frames(10);
    ASSERT_TRUE(player->grounded.currentlyGrounded);
    EXPECT_EQ(player->facingUphill, c.uphill);
  }
}

}  // namespace
}  // namespace kit_test
