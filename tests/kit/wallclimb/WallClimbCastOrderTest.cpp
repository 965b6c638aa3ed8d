// How many casts each detector makes in a few plain scenes: the probe families stop at their first
// hit and skip the groups that cannot matter any more, in the order the climber casts them.
#include <functional>

#include "WallClimbFixture.h"

namespace kit::test {
namespace {

struct CastCase {
  const char* name;
  bool wall;  // W1 in front, or open floor
  std::function<void(WallClimbController_Standalone&)> prepare;
  std::function<void(WallClimbController_Standalone&)> routine;
  size_t casts;
};

class CastCount : public WallClimbTest, public ::testing::WithParamInterface<CastCase> {};

TEST_P(CastCount, EachDetectorStopsAtItsFirstAnswer) {
  const CastCase& c = GetParam();
  if (c.wall)
    Area("W1");
  else
    Floor();
  Character();
  walker->walks = false;
  Step(2);  // lays out the working copies and the ground geometry
  if (c.prepare) c.prepare(*climber);
  engine::CastRecorder::Clear();
  engine::CastRecorder::SetEnabled(true);
  c.routine(*climber);
  engine::CastRecorder::SetEnabled(false);
  EXPECT_EQ(engine::CastRecorder::Records().size(), c.casts);
}

using C = WallClimbController_Standalone;
INSTANTIATE_TEST_SUITE_P(
    Scenes, CastCount,
    ::testing::Values(
        // Ahead, centre (right and left skipped after a centre miss), far: six each.
        CastCase{"GrabCheckInTheOpen", false, nullptr, [](C& c) { c.CheckGrabClimbableSurface(); },
                 18},
        // The lowest probe of every group finds the wall.
        CastCase{"GrabCheckAtAWall", true, nullptr, [](C& c) { c.CheckGrabClimbableSurface(); }, 5},
        // On flat ground the centre probe settles it.
        CastCase{"GroundOnAFloor", false, nullptr, [](C& c) { c.DetectGround(); }, 1},
        // Not climbing, not turning: no probe, the turn and the bookkeeping only.
        CastCase{"FacingWithTheGateShut", true,
                 [](C& c) {
                   c.currentlyClimbingWall = true;
                   c.currentClimbSpeed = 0;
                   c.rotatingToSurface = false;
                 },
                 [](C& c) { c.DetectAndFaceClimbableWall(); }, 0},
        // The wall goes on to both sides: the top-row centre and the side column's top line
        // settle each block (two casts), after the bottom row's centre (any hit, then foreign)
        // and the top row's (any hit, foreign, climbable, climbable again) and the head room.
        CastCase{"EdgesOnAWideWall", true, nullptr, [](C& c) { c.CheckClimbEdgesAndLetGo(); },
                 2 + 4 + 1 + 2 + 2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kit::test
