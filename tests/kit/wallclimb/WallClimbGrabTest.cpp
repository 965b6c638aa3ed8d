// Taking hold, centring, climbing, gravity, the height hold and the ground probes of the wall
// climber.
#include <cmath>

#include "WallClimbFixture.h"

namespace kit::test {
namespace {

using engine::Input;
using engine::Vector3;

// One row of the grab table. The last field is the final outcome: a row with a recent let-go still
// expects a climb, only a delayed one.
struct GrabCase {
  const char* name;
  BodyKind body;
  bool rawInput;  // the raw axes read non-zero (the smoothed one walks the stub either way)
  const char* tag;
  bool recentLetGo;
  bool climbs;
};

class GrabTable : public WallClimbTest, public ::testing::WithParamInterface<GrabCase> {};

TEST_P(GrabTable, TakesHoldOnlyOfATaggedWallWithRawInputOutsideTheGlide) {
  const GrabCase& c = GetParam();
  Floor();
  Wall(3, 0.4f, c.tag);
  Character(c.body);
  // The stub walks on the smoothed value; the contact grab reads the raw one.
  Input::SimulateAxis("Vertical", 1, c.rawInput ? 1.0f : 0.0f);
  // A new climber's timer stands at 1, past the glide. Setting it to 0 makes the climber act as if
  // it had just let go.
  if (c.recentLetGo) climber->pushOffTimer = 0;
  // The capsule's front starts 0.1 from the face and the stub walks 0.04 a step, so contact comes
  // after about three steps. In the glide rows these 15 steps are exactly the time in which a grab
  // is refused.
  Step(15);
  if (c.recentLetGo) {
    EXPECT_FALSE(climber->currentlyClimbingWall) << "refused while the glide runs";
    EXPECT_TRUE(StepUntilClimbing(10)) << "taken once the glide is over";
  } else {
    Step(5);
  }
  ASSERT_EQ(climber->currentlyClimbingWall, c.climbs);
  // One further step lets the switching of scripts and gravity follow the grab before it is
  // checked.
  Step();
  EXPECT_EQ(walker->Enabled(), !c.climbs);
  EXPECT_EQ(ledge->Enabled(), !c.climbs);
  if (body) {
    EXPECT_EQ(body->UseGravity(), !c.climbs);
    if (c.climbs) {
      // The stick is still held up here, so this also shows that climbing moves the body without
      // leaving it a velocity.
      EXPECT_LT(body->Velocity().Magnitude(), 1e-3f);
    }
  }
}

// The rows without raw input still walk into the wall on the smoothed value, so they prove that
// contact alone takes no hold. The rows with another tag prove the same for contact with input.
INSTANTIATE_TEST_SUITE_P(
    Cases, GrabTable,
    ::testing::Values(GrabCase{"CapsuleWall", BodyKind::Capsule, true, "Wall", false, true},
                      GrabCase{"BodyWall", BodyKind::RigidBody, true, "Wall", false, true},
                      GrabCase{"CapsuleNoRaw", BodyKind::Capsule, false, "Wall", false, false},
                      GrabCase{"BodyNoRaw", BodyKind::RigidBody, false, "Wall", false, false},
                      GrabCase{"CapsuleOtherTag", BodyKind::Capsule, true, "Fence", false, false},
                      GrabCase{"BodyOtherTag", BodyKind::RigidBody, true, "Fence", false, false},
                      GrabCase{"CapsuleGlide", BodyKind::Capsule, true, "Wall", true, true},
                      GrabCase{"BodyGlide", BodyKind::RigidBody, true, "Wall", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Holds on with the stick released, then climbs with the given entry changes for a few steps.
class ClimbTest : public WallClimbTest {
 protected:
  // Returns with the stick released and the climber at rest on the wall. Each call adds a new
  // floor, wall and character to the scene, and the fixture's pointers then refer to the newest
  // character.
  void HoldOn(BodyKind kind = BodyKind::Capsule) {
    Floor();
    Wall(3);
    Character(kind);
    Stick(1);
    ASSERT_TRUE(StepUntilClimbing());
    Stick(0);
    Step(3);
  }
};

// The side-scrolling lock puts a capsule climber on its line at all times; a rigid-body climber
// only once it is off the wall again.
TEST_F(ClimbTest, TheAxisLockHoldsACapsuleAlwaysAndABodyOnlyOffTheWall) {
  for (const BodyKind kind : {BodyKind::Capsule, BodyKind::RigidBody}) {
    SCOPED_TRACE(kind == BodyKind::Capsule ? "capsule" : "rigid body");
    // Nothing is removed between the passes, so the second scene is built 20 to the side of the
    // first.
    origin = {kind == BodyKind::Capsule ? 0.0f : 20.0f, 0, 0};
    HoldOn(kind);
    climber->sideScrolling.lockMovementOnXAxis = true;
    // The lock takes a world coordinate, hence the origin: 0.5 in the first pass and 20.5 in the
    // second. Half a unit keeps the character well inside the wall's half width of 2.
    climber->sideScrolling.xValue = origin.x + 0.5f;
    Step(5);
    ASSERT_TRUE(climber->currentlyClimbingWall);
    EXPECT_NEAR(Pos().x - origin.x, kind == BodyKind::Capsule ? 0.5f : 0.0f, 1e-3f);
  }
}

TEST_F(ClimbTest, ClimbsUpAtTheEntrysSpeedSteadilyOrInBursts) {
  HoldOn();
  climber->climbing[0].moveInBursts = false;
  Stick(1);
  Step(3);
  float y = Pos().y;
  Step();
  EXPECT_NEAR(Pos().y - y, 4 * kStep, 1e-4f) << "4 m/s, steady";

  // A fresh grab in bursts: the first climbing step moves at 24 * dt.
  climber->climbing[0].moveInBursts = true;
  // Puts the climber back to the start of a burst without a new grab. The speed rises before the
  // move: 24 * 0.02 gives 0.48 m/s, and one step at that speed climbs 0.0096.
  climber->currentClimbSpeed = 0;
  climber->burstRising = true;
  y = Pos().y;
  Step();
  EXPECT_NEAR(Pos().y - y, 24 * kStep * kStep, 1e-4f);
}

TEST_F(ClimbTest, WithoutVerticalClimbingTheStickMovesNothingUp) {
  HoldOn();
  climber->climbing[0].climbVertically = false;
  const float y = Pos().y;
  Stick(1);
  // At the default 4 m/s these ten steps would climb 0.8, far outside the tolerance.
  Step(10);
  EXPECT_TRUE(climber->currentlyClimbingWall);
  EXPECT_NEAR(Pos().y, y, 1e-4f);
}

TEST_F(ClimbTest, ASecondEntryClimbsItsOwnTagAtItsOwnSpeed) {
  Floor();
  Wall(3, 0.4f, "Ladder");
  Character();
  WallClimbController_Standalone::Climbing ladder;
  ladder.climbableTag = "Ladder";
  // Half the first entry's speed, so the last check tells the entries apart: 0.04 a step with this
  // one, 0.08 with the first.
  ladder.climbMovementSpeed = 2;
  ladder.moveInBursts = false;
  climber->climbing[0].moveInBursts = false;
  // The list receives a copy, so later changes to the local entry would not reach the climber.
  climber->climbing.push_back(ladder);
  Stick(1);
  ASSERT_TRUE(StepUntilClimbing());
  EXPECT_EQ(climber->climbableTag2, "Ladder");
  Step(3);
  const float y = Pos().y;
  Step();
  EXPECT_NEAR(Pos().y - y, 2 * kStep, 1e-4f);
}

// Grabbing a wall off its centre with the entry's snap on, each of the next steps moves the
// climber 15 x dt (0.3) of its offset toward the wall object's position; with the snap off, never.
TEST_F(ClimbTest, AGrabOffCentreMovesThreeTenthsOfTheOffsetEachStep) {
  for (const bool snap : {true, false}) {
    SCOPED_TRACE(snap ? "snap" : "no snap");
    origin = {snap ? 0.0f : 20.0f, 0, 0};
    Floor();
    Box("Wall", {0, 1.5f, 0.65f}, {1, 3, 0.5f}, "Wall");  // its centre at x = 0
    // Still in front of the wall, whose half width is 0.5, but clearly off its centre.
    Character(BodyKind::Capsule, {0.4f, 0, 0});
    climber->climbing[0].snapToCenterOfObject = snap;
    Stick(1);
    ASSERT_TRUE(StepUntilClimbing());
    for (int i = 0; i < 3; ++i) {
      // The offset is read again before every step because it shrinks: from 0.4 the moves would be
      // 0.12, then 0.084, then 0.0588.
      const float x = Pos().x - origin.x;
      Step();
      EXPECT_NEAR(Pos().x - origin.x - x, snap ? -x * 15 * kStep : 0, 1e-3f) << i;
    }
  }
}

class FloorTable : public ClimbTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FloorTable, ClimbingDownOntoTheFloorDropsOffOrStopsThere) {
  const bool dropOff = GetParam();
  HoldOn();
  climber->climbing[0].dropOffAtFloor = dropOff;
  Stick(1);
  Step(10);  // up off the floor
  Stick(-1);
  // Leaves at whichever outcome comes first, letting go or stopping at the floor, and gives up
  // after 100 steps so that a failure cannot hang the test.
  for (int i = 0; i < 100 && climber->currentlyClimbingWall && !climber->noSurfaceBelow; ++i)
    Step();
  if (dropOff) {
    EXPECT_FALSE(climber->currentlyClimbingWall);
    // The glide: back from the wall (at +z), and a grab is refused for 15 steps from the let-go.
    EXPECT_LT(climber->pushOffTimer, 0.3f);
    const float z = Pos().z;
    // With the stick still held, the walker that the let-go switched on would add its own movement
    // to the glide being measured.
    Stick(0);
    Step(3);
    EXPECT_LT(Pos().z, z - 0.01f);
    Stick(1);
    // Together with the three steps above this is 13 since the let-go, still inside the 15 in
    // which pressing towards the wall must not grab.
    Step(10);
    EXPECT_FALSE(climber->currentlyClimbingWall);
  } else {
    EXPECT_TRUE(climber->currentlyClimbingWall);
    EXPECT_TRUE(climber->noSurfaceBelow);
    const float y = Pos().y;
    // The stick still points down, so staying at this height is the climber's doing and not a lack
    // of input.
    Step(5);
    EXPECT_TRUE(climber->currentlyClimbingWall);
    EXPECT_NEAR(Pos().y, y, 0.02f);
  }
}

INSTANTIATE_TEST_SUITE_P(DropOff, FloorTable, ::testing::Bool());

// The row that starts without gravity is the telling one: a climber that simply switched gravity
// on after letting go would pass the other.
struct GravityCase {
  const char* name;
  bool gravityBefore;
};
class GravityTable : public ClimbTest, public ::testing::WithParamInterface<GravityCase> {};

TEST_P(GravityTable, GravityIsOffWhileClimbingAndBackAsItWasAfter) {
  Floor();
  Wall(3);
  Character(BodyKind::RigidBody);
  // Has to be set before the grab, since the climb itself switches gravity off and the earlier
  // value is what must come back.
  body->SetUseGravity(GetParam().gravityBefore);
  Stick(1);
  ASSERT_TRUE(StepUntilClimbing());
  Step();
  EXPECT_FALSE(body->UseGravity());
  Input::SimulateButtonDown("Jump");
  Step();
  Input::SimulateButtonUp("Jump");
  Stick(0);
  EXPECT_FALSE(climber->currentlyClimbingWall);
  Step(2);
  EXPECT_EQ(body->UseGravity(), GetParam().gravityBefore);
}

INSTANTIATE_TEST_SUITE_P(Cases, GravityTable,
                         ::testing::Values(GravityCase{"On", true}, GravityCase{"Off", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClimbTest, SwitchedOffMidClimbTheBodyStopsAndStaysAsItWas) {
  HoldOn(BodyKind::RigidBody);
  Stick(1);
  Step(5);
  ASSERT_FALSE(walker->Enabled());
  // The checks that follow run without a step in between, so stopping the body and clearing the
  // climbing flags must happen within the switch-off itself.
  climber->SetEnabled(false);
  EXPECT_LT(body->Velocity().Magnitude(), 1e-4f);
  EXPECT_FALSE(climber->currentlyClimbingWall || climber->currentlyOnWall || climber->turnBack ||
               climber->back2);
  Step(3);
  EXPECT_FALSE(climber->currentlyClimbingWall) << "no hold is taken while switched off";
  // Switching the climber off does not hand the character back: gravity and both scripts stay off
  // until the first step after it is switched on again.
  EXPECT_FALSE(body->UseGravity());
  EXPECT_FALSE(walker->Enabled());
  EXPECT_FALSE(ledge->Enabled());

  // Released first, so that the step after switching on shows the hand-back and not a new grab.
  Stick(0);
  climber->SetEnabled(true);
  Step();
  EXPECT_TRUE(body->UseGravity());
  EXPECT_TRUE(walker->Enabled());
  EXPECT_TRUE(ledge->Enabled());
}

TEST_F(ClimbTest, TheHeightHoldUndoesAJumpOfTwoTenthsAndKeepsLess) {
  HoldOn();
  // From a height of exactly 1 the two jumps are exact in single precision.
  for (auto [to, undone] : {std::pair{1.2f, true}, std::pair{1.19f, false}}) {
    SCOPED_TRACE(to);
    Vector3 p = Pos();
    p.y = 1;
    player->GetTransform().SetPosition(p);
    // With 0 here the first call accepts the height of 1 as it finds it, although that is far more
    // than two tenths away. It also keeps the height of the previous pass out of this one.
    climber->lastClimbHeight = 0;
    climber->ApplyPositionCorrection();  // records the height
    p.y = to;
    // Moved by hand and without a step, so the correction sees exactly this jump: 1.2 is taken
    // back to 1, while 1.19 stays.
    player->GetTransform().SetPosition(p);
    climber->ApplyPositionCorrection();
    EXPECT_EQ(Pos().y, undone ? 1.0f : to);
  }
}

TEST_F(WallClimbTest, OneProbeOnTheMaskGroundsAndOneOffItDoesNot) {
  // There is no floor in this scene, so the pebble is the only thing a ground probe can meet.
  Character();
  // The stub would otherwise press the capsule down on every step and carry its feet away from
  // height 0.
  walker->walks = false;
  climber->climbing.clear();
  Step();  // lays out the probe geometry
  // Probe 15, front-right at three quarters of the radius 0.1925.
  const float d = 0.1925f * 0.75f;
  for (auto [layer, grounds] : {std::pair{0, true}, std::pair{5, false}}) {
    SCOPED_TRACE(layer);
    // Its top is level with the feet and it is only 0.02 wide, so a single probe of the pattern
    // finds it.
    engine::GameObject* pebble =
        Box("Pebble", {d, -0.05f, d}, {0.02f, 0.1f, 0.02f}, "Untagged", 0, layer);
    // Every layer except 5, so the second pebble lies in the same place but must be ignored.
    climber->collisionLayers = ~engine::LayerMask::Of(5);
    engine::CastRecorder::Clear();
    engine::CastRecorder::SetEnabled(true);
    climber->DetectGround();
    engine::CastRecorder::SetEnabled(false);
    EXPECT_EQ(climber->grounded.currentlyGrounded, grounds);
    // The probes stop at the first hit, so the 15th ends the search; when none counts, all 17 are
    // cast.
    EXPECT_EQ(engine::CastRecorder::Records().size(), grounds ? 15u : 17u);
    // Removed at once, or the first pebble would still ground the character in the second pass.
    scene.DestroyImmediate(pebble);
  }
}

}  // namespace
}  // namespace kit::test

namespace kit::test {
namespace {

TEST_F(WallClimbTest, ANewClimberHasOneFullEntryAndTheGroundDefaults) {
  // Built outside the scene and never stepped, so the values read are those of construction alone.
  WallClimbController_Standalone c;
  ASSERT_EQ(c.climbing.size(), 1u);
  const auto& e = c.climbing[0];
  EXPECT_EQ(e.climbableTag, "Wall");
  EXPECT_EQ(e.scriptsToDisableOnGrab,
            (std::vector<std::string>{"PlayerController", "LedgeClimbController"}));
  // The list is absent, which is a different state from a list that is present but empty.
  EXPECT_FALSE(e.scriptsToEnableOnGrab.has_value());
  EXPECT_EQ(c.collisionLayers, 0xFFFFFFFFu);
  // Already past the 0.3 s glide, so a new climber may take hold at once.
  EXPECT_EQ(c.pushOffTimer, 1);
  EXPECT_EQ(c.centeringTimer, 1);
}

TEST_F(WallClimbTest, AShortenedEntryListIsWrappedAndAnEmptyOneClimbsNothing) {
  Floor();
  Wall(3);
  Character();
  climber->climbing.resize(3);
  Step(3);
  // Both indices point at the last of three entries when the list shrinks to one, as after an edit
  // at run time. They have to return to 0 before they are used to read an entry.
  climber->climbingIndexToTest = 2;
  climber->currentClimbingIndex = 2;
  climber->climbing.resize(1);
  Stick(1);
  EXPECT_TRUE(StepUntilClimbing());
  EXPECT_EQ(climber->currentClimbingIndex, 0);
  EXPECT_EQ(climber->climbingIndexToTest, 0);
}

TEST_F(WallClimbTest, AnEmptyEntryListNeverTakesHold) {
  Floor();
  Wall(3);
  Character();
  climber->climbing.clear();
  Stick(1);
  Step(30);
  EXPECT_FALSE(climber->currentlyClimbingWall);
  EXPECT_TRUE(walker->Enabled());
  EXPECT_TRUE(climber->grounded.currentlyGrounded) << "the ground detection still runs";
  EXPECT_LE(climber->stepsWithoutContact, 1) << "and the contacts still count";
}

TEST_F(WallClimbTest, ABodyWithoutAColliderIsNeverGrounded) {
  Floor();
  player = scene.CreateGameObject("Player");
  // Without gravity the body stays at floor height instead of falling through, so the missing
  // collider is what keeps it from being grounded.
  player->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
  climber = player->AddComponent<WallClimbController_Standalone>();
  Step(3);
  EXPECT_FALSE(climber->grounded.currentlyGrounded);
}

TEST_F(WallClimbTest, ASurfaceHitFromAboveGivesNoFacingTarget) {
  // Pitched to look straight down at a climbable floor: the probes hit a normal along world up.
  Box("Deck", {0, -0.5f, 0}, {10, 1, 10}, "Wall");
  Character();
  walker->walks = false;
  player->GetTransform().SetPosition({0, 0.3f, 0});
  // A pitch of 90 degrees turns the forward direction from +z to straight down, onto the deck 0.3
  // below.
  player->GetTransform().SetRotation(engine::Quaternion::Euler(90, 0, 0));
  Step(3);
  EXPECT_TRUE(climber->climbableWallInFront);
  // The surface counts as climbable and in front, but a normal along world up has no horizontal
  // part and so gives no heading to turn to.
  EXPECT_EQ(climber->faceSurfaceRequest, 0);
}

}  // namespace
}  // namespace kit::test
