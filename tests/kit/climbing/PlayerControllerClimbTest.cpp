// Climbing a tagged surface with the player controller: the grab on walking in, bursts, the
// velocity by directions and edges, the pull-up, a ceiling over the ladder, dropping off at the
// floor, the jump off, the side edges, a second climbing entry, the height hold, climbing without
// bursts, and turning back onto a face after walking off a ledge.
#include <cmath>

#include "../movement/KitSceneFixture.h"
#include "engine/core/DebugDraw.h"
#include "engine/core/Log.h"
#include "kit/common/SwitchScripts.h"
#include "kit/course/Course.h"
#include "kit/ledge/LedgeClimbController.h"

using namespace engine;

namespace kit_test {
namespace {

class PlayerClimbTest : public KitSceneTest {
 protected:
  // The course's ladders at the origin: the plain one ahead of the spawn at x = 0, the one under
  // a ceiling at x = -8, the one beside a wall at x = +8.
  void Ladders() { content::BuildKitArea(*scene, *content::FindKitArea("ladders"), Vector3{}); }
  // The character at a spawn facing its ladder, its detectors reaching 0.5 beyond the capsule.
  void Stand(float x = 0) {
    Player({x, 0.05f, 0}, 0, true);
    ledge = player->GetGameObject().AddComponent<LedgeClimbController>();
    player->climbing[0].climbingSurfaceDetectorsLength = 0.5f;
    Frames(5);
  }
  // Walks in with the stick up until the character climbs.
  bool Grab() {
    Input::SimulateAxis("Vertical", 1);
    return FramesUntil([&] { return player->currentlyClimbingWall; }, 60);
  }
  Animator* Anim() { return player->GetComponent<Animator>(); }

  LedgeClimbController* ledge = nullptr;
};

TEST_F(PlayerClimbTest, WalkingInGrabsClimbsInBurstsAndPullsUpOntoTheTop) {
  Ladders();
  Stand();
  ASSERT_TRUE(Grab());
  Frames(2);
  EXPECT_FALSE(ledge->Enabled());
  EXPECT_GE(Anim()->CountCalls("CrossFade", "Climbing"), 1);
  // Bursts: the speed rises to near the climbing speed and falls back below 0.1, repeatedly.
  int rises = 0, falls = 0;
  bool up = true;
  for (int i = 0; i < 60 && !player->pullingUp; ++i) {
    Frames(1);
    const float s = player->currentClimbSpeed;
    if (up && s > 3.9f) ++rises, up = false;
    if (!up && s < 0.1f) ++falls, up = true;
  }
  EXPECT_GE(rises, 1);
  EXPECT_GE(falls, 1);
  ASSERT_TRUE(FramesUntil([&] { return player->pullingUp; }, 200));
  Input::SimulateAxis("Vertical", 0);
  ASSERT_TRUE(FramesUntil([&] { return !player->pullingUp; }, 60));
  Frames(10);
  EXPECT_NEAR(Position().y, 4, 0.15f);
  EXPECT_FALSE(player->currentlyClimbingWall);
  EXPECT_TRUE(player->grounded.currentlyGrounded);
  EXPECT_TRUE(ledge->Enabled());
}

// The climbing velocity by the entry's climbing directions and the stick, on a thin "Ladder"
// 3 wide and 5 high: up only by default, sideways and up when both are on, sideways only without
// vertical climbing; a side-scrolling lock takes the sideways part away. At a side end (or the top
// right corner, with no pull-up) stopAtSides holds the move into that side and leaves the rest;
// off, the character climbs on past the end.
TEST_F(PlayerClimbTest, ClimbingVelocityTable) {
  enum class At { Middle, RightEnd, LeftEnd, TopRight };
  struct Case {
    const char* name;
    bool horizontally, vertically, locked;
    float h, v;
    int right, up;  // the sign of the move along the character's right and up
    At at = At::Middle;
    bool stopAtSides = true;
  };
  const Case cases[] = {
      {"up only, the default", false, true, false, 1, 1, 0, 1},
      {"both ways", true, true, false, 1, 1, 1, 1},
      {"both ways, to the left", true, true, false, -1, 1, -1, 1},
      {"sideways only", true, false, false, 1, 1, 1, 0},
      {"both ways, side-scrolling lock", true, true, true, 1, 1, 0, 1},
      {"both ways into the right end", true, true, false, 1, 1, 0, 1, At::RightEnd},
      {"both ways into the right end, not stopping", true, true, false, 1, 1, 1, 1, At::RightEnd,
       false},
      {"both ways away from the right end", true, true, false, -1, 1, -1, 1, At::RightEnd},
      {"both ways into the left end", true, true, false, -1, 1, 0, 1, At::LeftEnd},
      {"sideways only into the right end", true, false, false, 1, 1, 0, 0, At::RightEnd},
      {"sideways only into the right end, not stopping", true, false, false, 1, 1, 1, 0,
       At::RightEnd, false},
      {"both ways into the top right corner", true, true, false, 1, 1, 0, 0, At::TopRight},
      {"both ways into the top right corner, not stopping", true, true, false, 1, 1, 1, 0,
       At::TopRight, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rebuild();
    Floor();
    Box("Ladder", {0, 2.5f, 0.75f}, {3, 5, 0.1f}, {}, "Ladder");  // its face 0.7 ahead
    Player({0, 0.05f, 0}, 0, true);
    ledge = player->GetGameObject().AddComponent<LedgeClimbController>();
    PlayerController::Climbing& e = player->climbing[0];
    e.climbingSurfaceDetectorsLength = 0.5f;
    e.climbHorizontally = c.horizontally;
    e.climbVertically = c.vertically;
    e.moveInBursts = false;
    e.pullUpAtTop = false;
    Frames(5);
    ASSERT_TRUE(Grab());
    Input::SimulateAxis("Vertical", 0);
    Frames(10);
    if (c.at != At::Middle) {
      // Climbed to the end with the sides stopping it.
      const bool left = c.at == At::LeftEnd, top = c.at == At::TopRight;
      Input::SimulateAxis("Horizontal", left ? -1.0f : 1.0f);
      Input::SimulateAxis("Vertical", top ? 1.0f : 0.0f);
      ASSERT_TRUE(FramesUntil(
          [&] {
            return (left ? player->blockedOnLeft : player->blockedOnRight) &&
                   (!top || player->blockedAbove);
          },
          400));
      Frames(5);
    }
    e.stopAtSides = c.stopAtSides;
    auto& lock = player->movement.sideScrolling;
    lock.lockMovementOnZAxis = c.locked;
    lock.zValue = Position().z;
    const Vector3 start = Position();
    Input::SimulateAxis("Horizontal", c.h);
    Input::SimulateAxis("Vertical", c.v);
    Frames(3);  // past an end that does not stop it, the climb soon ends
    Input::SimulateAxis("Horizontal", 0);
    Input::SimulateAxis("Vertical", 0);
    ASSERT_TRUE(player->currentlyClimbingWall);
    const Vector3 d = Position() - start;  // facing +z: right is +x
    auto sign = [](float x) { return x > 0.05f ? 1 : x < -0.05f ? -1 : 0; };
    EXPECT_EQ(sign(d.x), c.right) << d.x;
    EXPECT_EQ(sign(d.y), c.up) << d.y;
  }
}

// Every let-go pushes the character straight back from the surface, whichever way it lets go:
// at the floor, at a lower end over open ground, with a jump. Each is run without a push and
// with the default one (0.5): the push carries it about 0.05 further back.
TEST_F(PlayerClimbTest, EveryLetGoPushesBackFromTheSurface) {
  enum class Way { Floor, LowerEnd, Jump };
  auto endZ = [&](Way way, float push) {
    Rebuild();
    Ladders();
    Stand(way == Way::LowerEnd ? 4 : 0);  // the ladder 4 to the right hangs 1 above the floor
    player->climbing[0].dropOffAtBottom = true;
    player->climbing[0].distanceToPushOffAfterLettingGo = push;
    Input::SimulateAxis("Vertical", 1);
    if (way == Way::LowerEnd) Tap("Jump");  // onto the hanging ladder
    EXPECT_TRUE(FramesUntil([&] { return player->currentlyClimbingWall; }, 60));
    Frames(way == Way::LowerEnd ? 40 : 15);
    Input::SimulateAxis("Vertical", way == Way::Jump ? 0.0f : -1.0f);
    if (way == Way::Jump) Tap("Jump");
    EXPECT_TRUE(FramesUntil([&] { return !player->currentlyClimbingWall; }, 200));
    Input::SimulateAxis("Vertical", 0);
    Frames(30);
    return Position().z;
  };
  for (const Way way : {Way::Floor, Way::LowerEnd, Way::Jump}) {
    SCOPED_TRACE(static_cast<int>(way));
    const float still = endZ(way, 0);
    EXPECT_LT(endZ(way, 0.5f), still - 0.03f);
  }
}

// The pull-up rises to a tenth above the point found on the top, then goes forward, and ends as
// soon as the character is within 0.2 of its target (that point, a tenth ahead), long before its
// time limit (pullUpSpeed / 4 = 1 s).
TEST_F(PlayerClimbTest, ThePullUpRisesATenthAboveTheTopAndEndsWithinATenthAheadOfIt) {
  Ladders();
  Stand();
  ASSERT_TRUE(Grab());
  ASSERT_TRUE(FramesUntil([&] { return player->pullingUp; }, 200));
  Input::SimulateAxis("Vertical", 0);
  int steps = 0;
  Vector3 last;
  float riseEnd = 0;  // height when the rise ended, relative to the point found on the top
  while (player->pullingUp && steps < 100) {
    last = Position();
    const bool rising = player->pullUpRising;
    Frames(1);
    ++steps;
    if (rising && !player->pullUpRising) riseEnd = Position().y - player->pullUpTarget.y;
  }
  // The rise aims a tenth above the found point and ends within 0.2 of that, at most one rise
  // step (0.08 at pullUpSpeed 4) past it; the first forward move of that step lifts a little more.
  EXPECT_GE(riseEnd, 0.1f - 0.2f - 1e-3f);
  EXPECT_LT(riseEnd, 0.1f - 0.2f + 0.08f + 0.015f);
  EXPECT_LT(steps, 40);
  const Vector3 end = player->pullUpTarget + player->GetTransform().Forward() / 10.0f;
  EXPECT_LE(Vector3::Distance(Position(), end), 0.2f + 1e-3f);
  EXPECT_GT(Vector3::Distance(last, end), 0.2f);  // it ended at the first step within reach
}

// A ceiling put over the head as the pull-up starts keeps the rise from its target: the time
// limit (pullUpSpeed / 4 = 1 s, 50 steps) ends the pull-up, below the top.
TEST_F(PlayerClimbTest, AnUnreachableTargetEndsThePullUpByItsTimeLimit) {
  Ladders();
  Stand();
  ASSERT_TRUE(Grab());
  ASSERT_TRUE(FramesUntil([&] { return player->pullingUp; }, 200));
  Input::SimulateAxis("Vertical", 0);
  const Vector3 p = Position();
  Box("Ceiling", p + Vector3{0, 2.15f, 0}, {1.2f, 0.2f, 1.2f});
  int steps = 0;
  while (player->pullingUp && steps < 100) {
    Frames(1);
    ++steps;
  }
  EXPECT_GE(steps, 49);
  EXPECT_LE(steps, 52);
  EXPECT_FALSE(player->currentlyClimbingWall);
  EXPECT_LT(Position().y, p.y + 0.2f);
}

TEST_F(PlayerClimbTest, ACeilingJustAboveTheHeadBlocksClimbingAndNoPullUpStarts) {
  Ladders();
  Stand(-8);
  ASSERT_TRUE(Grab());
  bool blocked = false;
  for (int i = 0; i < 250; ++i) {
    Frames(1);
    blocked |= player->blockedAbove;
    ASSERT_FALSE(player->pullingUp) << i;
  }
  EXPECT_TRUE(blocked);
  EXPECT_TRUE(player->currentlyClimbingWall);
  EXPECT_LT(Position().y + 2 + 1.0f / 6, 3.6f + 0.1f);  // held below the ceiling
  // Held by the head room line (1/6 above the head), not by the capsule meeting the ceiling.
  EXPECT_GT(3.6f - (Position().y + 2), 0.1f);
}

TEST_F(PlayerClimbTest, PressingDownAtTheFloorLetsGoWithAFifteenStepPushOffAndNoRegrab) {
  Ladders();
  Stand();
  ASSERT_TRUE(Grab());
  Frames(3);
  Input::SimulateAxis("Vertical", -1);  // down the ladder to the floor
  ASSERT_TRUE(FramesUntil([&] { return !player->currentlyClimbingWall; }, 100));
  EXPECT_NEAR(player->timeSinceLetGo, 0.02f, 1e-4f);  // the push-off's first step ran
  const float z = Position().z;
  // The stick back up toward the ladder: no grab while the push-off runs.
  Input::SimulateAxis("Vertical", 1);
  int steps = 1;
  for (;;) {
    Frames(1);
    if (player->timeSinceLetGo >= 0.3f) break;
    ++steps;
    ASSERT_FALSE(player->currentlyClimbingWall) << steps;
  }
  EXPECT_EQ(steps, 15);
  EXPECT_LT(Position().z, z + 0.5f);
  EXPECT_TRUE(FramesUntil([&] { return player->currentlyClimbingWall; }, 60));
}

TEST_F(PlayerClimbTest, JumpLetsGoWithTheFirstJumpAndPushesBack) {
  Ladders();
  Stand();
  ASSERT_TRUE(Grab());
  Frames(20);
  Input::SimulateAxis("Vertical", 0);
  const float z = Position().z;
  Tap("Jump");
  EXPECT_FALSE(player->currentlyClimbingWall);
  EXPECT_TRUE(player->inJump);
  EXPECT_NEAR(player->moveVelocity.y, 6 - 20 * kFrame, 1e-4f);  // after this step's gravity
  Frames(5);
  EXPECT_LT(Position().z, z);
}

// A name in both grab lists is off, then on for the climb (the enable list runs second); the
// release runs the lists the same way round with the opposite effect, so it ends off. Missing
// names are logged once a climb: on the grab, not on the release, again on the next grab.
TEST_F(PlayerClimbTest, GrabScriptsSwitchBackInListOrderAndMissingNamesLogOnceAClimb) {
  Log::SetEchoToStderr(false);
  LogCapture capture;
  Ladders();
  Stand();
  player->climbing[0].scriptsToDisableOnGrab = {"LedgeClimbController", "Misspelt"};
  player->climbing[0].scriptsToEnableOnGrab = {"LedgeClimbController"};
  const std::string missing = kit::MissingScriptLine("disable", "grab", "Misspelt");
  for (int climb = 1; climb <= 2; ++climb) {
    SCOPED_TRACE(testing::Message() << "climb " << climb);
    ASSERT_TRUE(Grab());
    Frames(3);
    EXPECT_TRUE(ledge->Enabled());
    EXPECT_EQ(capture.Count(missing), climb);
    Input::SimulateAxis("Vertical", 0);
    Tap("Jump");
    ASSERT_FALSE(player->currentlyClimbingWall);
    Frames(40);  // down, and past the time before a grab
    EXPECT_FALSE(ledge->Enabled());
    EXPECT_EQ(capture.Count(missing), climb);
  }
  Log::SetEchoToStderr(true);
}

TEST_F(PlayerClimbTest, AnEmptyJumpListLetsGoWithoutAJump) {
  Ladders();
  Stand();
  ASSERT_TRUE(Grab());
  Frames(10);
  player->jumping.numberAndHeightOfJumps.clear();
  Frames(1);
  Tap("Jump");
  EXPECT_FALSE(player->currentlyClimbingWall);
  EXPECT_FALSE(player->inJump);
}

TEST_F(PlayerClimbTest, ClimbingSidewaysPastTheEndBlocksThatSide) {
  Ladders();
  Stand();
  player->climbing[0].climbHorizontally = true;
  ASSERT_TRUE(Grab());
  Frames(20);
  Input::SimulateAxis("Vertical", 0);
  Input::SimulateAxis("Horizontal", 1);
  ASSERT_TRUE(FramesUntil([&] { return player->blockedOnRight; }, 200));
  Frames(50);
  EXPECT_TRUE(player->currentlyClimbingWall);
  EXPECT_LT(Position().x, 0.8f);  // stopped near the ladder's right end (x = 0.5)
}

// An untagged surface flush with the ladder is no more ladder: climbing into it sideways (the
// course's ladder with a plain wall to its right) the climber stops at the edge; climbing down
// onto the untagged plinth a ladder stands on, it lets go there (dropOffAtBottom).
TEST_F(PlayerClimbTest, AnUntaggedSurfaceGoingOnIsAnEdge) {
  {
    SCOPED_TRACE("sideways into the wall beside the ladder");
    Ladders();
    Stand(8);
    player->climbing[0].climbHorizontally = true;
    ASSERT_TRUE(Grab());
    Frames(20);
    Input::SimulateAxis("Vertical", 0);
    Input::SimulateAxis("Horizontal", 1);
    Frames(100);
    Input::SimulateAxis("Horizontal", 0);
    EXPECT_TRUE(player->blockedOnRight);
    EXPECT_TRUE(player->currentlyClimbingWall);
    EXPECT_LT(Position().x, 8.8f);  // the ladder's right end is at 8.5
  }
  {
    SCOPED_TRACE("down onto the untagged plinth the ladder stands on");
    Rebuild();
    Floor();
    Box("Plinth", {0, 0.5f, 0.7f}, {1, 1, 0.2f});
    Box("Ladder", {0, 2.5f, 0.7f}, {1, 3, 0.2f}, {}, "Ladder");
    Stand();
    player->climbing[0].dropOffAtBottom = true;
    Input::SimulateAxis("Vertical", 1);
    Tap("Jump");
    ASSERT_TRUE(FramesUntil([&] { return player->currentlyClimbingWall; }, 60));
    Frames(40);
    Input::SimulateAxis("Vertical", -1);
    ASSERT_TRUE(FramesUntil([&] { return !player->currentlyClimbingWall; }, 200));
    Input::SimulateAxis("Vertical", 0);
    EXPECT_TRUE(player->blockedBelow);
    EXPECT_GT(Position().y, 0.4f);  // let go at the plinth's top, not down at the floor
  }
}

// At the top of a ladder (nothing climbable in the top row) the side edge is decided by the side
// column beside the character once no probe sees the ladder: all five lines missing or all five
// on untagged things make an edge; an untagged box beside the ladder that covers only the lower
// part of the column (some lines miss, some hit it) does not, also once the climber was held at
// the open end, and the climber goes on past the ladder's end, where it loses the ladder.
TEST_F(PlayerClimbTest, AtTheTopASideColumnPartlyCoveredIsNoEdge) {
  struct Case {
    const char* name;
    float cover;  // height of the untagged box beside the ladder above the feet, 0 for none
    bool edge;
    bool late = false;  // the box is put there once the climber is held at the open end
  };
  const Case cases[] = {
      {"nothing beside", 0, true},
      {"a low box beside", 0.6f, false},
      {"a box as high as the column", 1.3f, true},
      {"a low box put beside the held climber", 0.6f, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rebuild();
    Floor();
    // A thin ladder: its own side face is too narrow for the lines crossing in front to meet.
    Box("Ladder", {0, 1.5f, 0.61f}, {1, 3, 0.02f}, {}, "Ladder");
    Stand();
    PlayerController::Climbing& e = player->climbing[0];
    e.climbHorizontally = true;
    e.pullUpAtTop = false;
    e.moveInBursts = false;
    e.climbMovementSpeed = 1;
    ASSERT_TRUE(Grab());
    ASSERT_TRUE(FramesUntil([&] { return player->noSurfaceAtTop; }, 300));
    Input::SimulateAxis("Vertical", 0);
    Frames(5);
    const float feet = Position().y;
    auto beside = [&] {
      Box("Beside", {1.5f, (feet + c.cover) / 2, 0.61f}, {2, feet + c.cover, 0.02f});
    };
    if (c.cover > 0 && !c.late) beside();
    Input::SimulateAxis("Horizontal", 1);
    if (c.late) {
      ASSERT_TRUE(FramesUntil([&] { return player->blockedOnRight; }, 100));
      Frames(10);
      ASSERT_TRUE(player->currentlyClimbingWall);
      beside();
    }
    bool blocked = false;  // at the last step still climbing
    for (int i = 0; i < 100 && player->currentlyClimbingWall; ++i) {
      blocked = player->blockedOnRight;
      Frames(1);
    }
    Input::SimulateAxis("Horizontal", 0);
    EXPECT_EQ(blocked, c.edge);
    // Held at the ladder's right end (x = 0.5), or past it, where the ladder is lost.
    EXPECT_EQ(player->currentlyClimbingWall, c.edge);
    if (c.edge) {
      EXPECT_LT(Position().x, 0.6f);
    } else {
      EXPECT_GT(Position().x, 0.5f);
    }
  }
}

TEST_F(PlayerClimbTest, ASecondEntryKeepsItsTagWhileClimbing) {
  // A rope-tagged climbable with a second entry; the first stays "Ladder".
  Floor();
  Box("Rope", {0, 2, 0.7f}, {1, 4, 0.2f}, {}, "Rope");
  Stand();
  player->climbing.push_back({});
  player->climbing[1].climbableTag = "Rope";
  player->climbing[1].climbingSurfaceDetectorsLength = 0.5f;
  ASSERT_TRUE(Grab());
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    ASSERT_EQ(player->climbableTag2, "Rope") << i;
  }
  EXPECT_GT(Position().y, 0.5f);
}

// The side checks hold an entry loaded while they see its tag, and let it go once that side shows
// nothing: walking past a ladder and on to a rope of a second entry, the rope is grabbed.
TEST_F(PlayerClimbTest, WalkingPastALadderLeavesARopeOfASecondEntryGrabbable) {
  Floor();
  Box("Ladder", {0, 2, 0.7f}, {1, 4, 0.2f}, {}, "Ladder");
  Box("Rope", {4, 2, 0.7f}, {1, 4, 0.2f}, {}, "Rope");
  Stand();
  player->climbing.push_back({});
  player->climbing[1].climbableTag = "Rope";
  player->climbing[1].climbingSurfaceDetectorsLength = 0.5f;
  bool sawLadder = false;
  Input::SimulateAxis("Horizontal", 1);
  ASSERT_TRUE(FramesUntil(
      [&] {
        sawLadder |= player->thirdTest && player->climbableTag2 == "Ladder";
        return Position().x > 4;
      },
      200));
  Input::SimulateAxis("Horizontal", 0);
  EXPECT_TRUE(sawLadder);
  EXPECT_FALSE(player->currentlyClimbingWall);
  ASSERT_TRUE(Grab());
  EXPECT_EQ(player->climbableTag2, "Rope");
}

TEST_F(PlayerClimbTest, AJumpOfTheHeightWhileClimbingIsUndone) {
  Ladders();
  Stand();
  ASSERT_TRUE(Grab());
  Frames(30);
  Input::SimulateAxis("Vertical", 0);
  Frames(10);
  const Vector3 before = Position();
  player->GetTransform().SetPosition(before + Vector3{0, 1, 0});
  Frames(1);
  EXPECT_NEAR(Position().y, before.y, 0.05f);
}

TEST_F(PlayerClimbTest, BurstLengthZeroClimbsAtASteadySpeed) {
  Ladders();
  Stand();
  player->climbing[0].burstLength = 0;
  ASSERT_TRUE(Grab());
  for (int i = 0; i < 20; ++i) {
    Frames(1);
    if (!player->currentlyClimbingWall) break;
    ASSERT_FLOAT_EQ(player->currentClimbSpeed, 4) << i;
    ASSERT_TRUE(std::isfinite(Position().y));
    ASSERT_FLOAT_EQ(Anim()->Speed(), 1);
  }
}

}  // namespace
}  // namespace kit_test

namespace kit_test {
namespace {

class WalkOffTest : public KitSceneTest {
 protected:
  // Walks off the course's ledge above a ladder face built around origin; returns the positions
  // relative to the origin, one per frame, up to the grab (or 60 frames).
  // With bodiless, the capsule is switched off as the turn starts (no rigid body either).
  std::vector<Vector3> WalkOff(Vector3 origin, bool allowed = true, bool snap = true,
                               bool bodiless = false) {
    Rebuild();
    content::BuildKitArea(*scene, *content::FindKitArea("ledge-ladder"), origin);
    Player(origin + Vector3{0, 0.05f, 0}, 0, true);
    player->climbing[0].climbingSurfaceDetectorsLength = 0.5f;
    player->climbing[0].walkingOffOfClimbableSurface.allowGrabbingOnAfterWalkingOffLedge = allowed;
    player->climbing[0].snapToCenterOfObject = snap;
    Frames(5);
    Input::SimulateAxis("Vertical", 1);
    std::vector<Vector3> path;
    for (int i = 0; i < 60; ++i) {
      Frames(1);
      path.push_back(Position() - origin);
      if (player->turnBack && !turnedBack) {
        if (bodiless) player->characterCapsule->SetEnabled(false);
        turnStart = Position() - origin;
      }
      if (player->turnBack) {
        turnedBack = true;
        Input::SimulateAxis("Vertical", 0);
      }
      if (turnedBack && player->currentlyClimbingWall) break;
    }
    return path;
  }
  bool turnedBack = false;
  Vector3 turnStart;  // where the first turning step left the character
};

TEST_F(WalkOffTest, WalkingOffTurnsBackOntoTheFaceBelowAlongTheSamePathAnywhere) {
  const std::vector<Vector3> here = WalkOff({});
  ASSERT_TRUE(turnedBack);
  ASSERT_TRUE(player->currentlyClimbingWall);
  EXPECT_LT(player->GetTransform().Forward().z, -0.99f);  // facing the face
  int turning = 0;
  // Steps from the turn's start to the grab.
  for (size_t i = 0; i < here.size(); ++i) turning += here[i].y < -0.05f ? 1 : 0;
  EXPECT_LE(turning, 25);

  turnedBack = false;
  const std::vector<Vector3> moved = WalkOff({100, 0, 100});
  ASSERT_TRUE(turnedBack);
  ASSERT_EQ(moved.size(), here.size());
  for (size_t i = 0; i < here.size(); ++i) {
    EXPECT_NEAR(moved[i].x, here[i].x, 1e-3f) << i;
    EXPECT_NEAR(moved[i].y, here[i].y, 1e-3f) << i;
    EXPECT_NEAR(moved[i].z, here[i].z, 1e-3f) << i;
  }
}

// The turn back moves a capsule or a body; without the centre snap, a character with neither
// only turns. The snap moves whatever the character is.
TEST_F(WalkOffTest, WithoutABodyOnlyTheSnapMovesTheTurnBack) {
  struct Case {
    bool snap, bodiless, moves;
  };
  for (const Case c :
       {Case{false, false, true}, Case{false, true, false}, Case{true, true, true}}) {
    SCOPED_TRACE(testing::Message() << "snap " << c.snap << " bodiless " << c.bodiless);
    turnedBack = false;
    const std::vector<Vector3> path = WalkOff({}, true, c.snap, c.bodiless);
    ASSERT_TRUE(turnedBack);
    EXPECT_TRUE(player->currentlyClimbingWall);
    EXPECT_LT(player->GetTransform().Forward().z, -0.99f);  // turned to the face either way
    const float moved = Vector3::Distance(path.back(), turnStart);
    if (c.moves)
      EXPECT_GT(moved, 0.1f);
    else
      EXPECT_LT(moved, 1e-4f);
  }
}

// Walking off a ledge whose ladder face below is short (an untagged ledge front under it), the
// stick held back through the turn: the turn hands over to climbing already at the face's lower
// end. The step of the hand-over has a fresh facing and a grab check that did not yet count the
// face climbable, so the drop-off there waits for the next step: the climb lasts one step.
TEST_F(WalkOffTest, AtAShortFaceTheBottomDropOffWaitsForAClimbingStepAfterTheTurn) {
  Box("Floor", {0, -3.5f, 0}, {30, 1, 30});
  Box("Ledge", {0, -1.5f, -1.4f}, {4, 3, 4});
  Box("Ladder", {0, -0.3f, 0.65f}, {1, 0.6f, 0.1f}, {}, "Ladder");
  Player({0, 0.05f, 0}, 0, true);
  player->climbing[0].climbingSurfaceDetectorsLength = 0.5f;
  player->climbing[0].dropOffAtBottom = true;
  Frames(5);
  Input::SimulateAxis("Vertical", 1);
  int climbing = 0;
  bool letGo = false;
  for (int i = 0; i < 120 && !letGo; ++i) {
    Frames(1);
    if (player->turnBack) {
      turnedBack = true;
      Input::SimulateAxis("Vertical", -1);
    }
    if (player->currentlyClimbingWall) ++climbing;
    letGo = turnedBack && climbing > 0 && !player->currentlyClimbingWall && !player->turnBack;
  }
  ASSERT_TRUE(turnedBack);
  EXPECT_GE(climbing, 1);
  EXPECT_TRUE(letGo);
  EXPECT_TRUE(player->blockedBelow);
}

// A rigid body without wall jumping walks off a ledge above a narrow ladder face: while it turns
// back, the wall detectors meet the untagged ledge front beside the face, yet a character turning
// back onto a climbable surface does not press against a wall.
TEST_F(WalkOffTest, ABodyTurningBackDoesNotPressAgainstTheLedgeFront) {
  Box("Floor", {0, -3.5f, 0}, {30, 1, 30});
  Box("Ledge", {0, -1.5f, -1.4f}, {4, 3, 4});
  Box("Ladder", {0, -1.5f, 0.65f}, {0.4f, 3, 0.1f}, {}, "Ladder");
  Player({0, 0.05f, 0}, 0, true);
  MoveByRigidBody();
  player->wallJumping.allowWallJumping = false;
  player->wallJumping.spaceOnWallNeededToWallJumpLength = 0.5f;
  player->climbing[0].climbingSurfaceDetectorsLength = 0.5f;
  Frames(5);
  Input::SimulateAxis("Vertical", 1);
  int seen = 0;
  for (int i = 0; i < 60 && !player->currentlyClimbingWall; ++i) {
    Frames(1);
    if (!player->turnBack) continue;
    turnedBack = true;
    Input::SimulateAxis("Vertical", 0);
    seen += player->wallInFront || player->wallInFrontLeft || player->wallInFrontRight;
    EXPECT_FALSE(player->pressingAgainstWall) << i;
  }
  EXPECT_TRUE(turnedBack);
  EXPECT_TRUE(player->currentlyClimbingWall);
  EXPECT_GT(seen, 0);
}

TEST_F(WalkOffTest, WithGrabbingBackOnSwitchedOffTheCharacterFalls) {
  WalkOff({}, false);
  Frames(40);
  EXPECT_FALSE(player->currentlyClimbingWall);
  EXPECT_FALSE(player->turnBack);
  EXPECT_LT(Position().y, -2);
}

}  // namespace
}  // namespace kit_test

namespace kit_test {
namespace {

class ClimbDrawTest : public KitSceneTest {};

TEST_F(ClimbDrawTest, AllShowFlagsDrawEachEntrysDetectorsByColour) {
  Player({0, 0.1f, 0});
  player->climbing.resize(2);
  for (PlayerController::Climbing& e : player->climbing) {
    e.showClimbingDetectors = e.showEdgeOfObjectDetctors = e.showPullUpDetector = true;
    e.walkingOffOfClimbableSurface.showWalkingOffLedgeRays = true;
  }
  DebugDraw::Clear();
  player->ComputeClimbingDetectorPositions();
  int red = 0, cyan = 0, yellow = 0;
  for (const DebugLine& l : DebugDraw::Lines()) {
    if (l.color == Color::Red()) ++red;
    if (l.color == Color::Cyan()) ++cyan;
    if (l.color == Color::Yellow()) ++yellow;
  }
  // Per entry: 6 surface lines, 15 of the walking-off set and the pull-up line in red; 16 edge
  // lines in cyan; the 3 grab-back-on markers in yellow.
  EXPECT_EQ(red, 2 * (6 + 15 + 1));
  EXPECT_EQ(cyan, 2 * 16);
  EXPECT_EQ(yellow, 2 * 3);
  // Off, nothing is drawn.
  for (PlayerController::Climbing& e : player->climbing) {
    e.showClimbingDetectors = e.showEdgeOfObjectDetctors = e.showPullUpDetector = false;
    e.walkingOffOfClimbableSurface.showWalkingOffLedgeRays = false;
  }
  DebugDraw::Clear();
  player->ComputeClimbingDetectorPositions();
  EXPECT_EQ(DebugDraw::Count(), 0);
}

}  // namespace
}  // namespace kit_test
