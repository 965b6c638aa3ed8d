// The switching debug rays: which sets draw, how many lines of which colour in which order, where
// the lines lie (the lines written out by hand, the left half mirroring the right) and that they
// are drawn from whatever vectors are at hand.
#include <cmath>
#include <string>
#include <vector>

#include "LedgeFixture.h"
#include "engine/math/Quaternion.h"
#include "kit/course/Run.h"

namespace ledge_test {
namespace {

using engine::Color;
using engine::DebugLine;

const Color kRed{1, 0, 0, 1};
const Color kCyan{0, 1, 1, 1};
const Color kBlue{0, 0, 1, 1};

enum Set { kFirst = 1, kSecond = 2, kThird = 4 };

class SwitchRaysTest : public LedgeTest {
 public:
  // Detector settings with no two alike, so that a term taken from the wrong vector shows.
  void Distinct() {
    auto& s = ledge->ledgeSwitchingDetectors;
    s.firstSurfaceDetectorWidth = 0.4f;
    s.firstNoSurfaceDetectorLength = 0.3f;
    s.firstNoSurfaceDetectorWidth = 0.2f;
    s.secondSurfaceDetectorWidth = 0.9f;
    s.secondNoSurfaceDetectorLength = 0.5f;
    s.secondNoSurfaceDetectorWidth = 0.6f;
    s.thirdSurfaceDetectorWidth = 1.3f;
    s.thirdNoSurfaceDetectorLength = 0.7f;
    s.thirdNoSurfaceDetectorWidth = 0.9f;
    s.surfaceDetectorForward = 0.25f;
    s.surfaceDetectorHeight = 0.15f;
    s.surfaceDetectorLength = 0.4f;
    s.surfaceDetectorWidth = 0.35f;
    s.switchPointDetectorWidth = 0.5f;
    s.noSurfaceDetectorHeight = 0.12f;
    s.noSurfaceDetectorWidth = 0.8f;
    s.wallInFrontDetectorUpAmount = 0.2f;
    s.wallInFrontDetectorHeight = 0.45f;
    ledge->climbingDetectors.underPlatformMaxSurfaceLevelHeight = 0.1f;
    ledge->overallPositionOfDetectors = {.upDistance = 0.05f, .forwardDistance = 0.1f};
    ledge->overallScaleOfDetectors = {.length = 1.1f, .width = 0.9f, .height = 1.05f};
    ledge->onLedgeHeight = 0.3f;
  }
  // On the flat floor facing yaw, with the distinct settings laid out and in the basis (the
  // derived vectors take a layout and then a physics step).
  void Standing(float yaw) {
    Area("flat");
    Character();
    player->GetTransform().SetRotation(engine::Quaternion::Euler(0, yaw, 0));
    Distinct();
    Step(3);
  }
  void Show(int sets, bool mainOnly = false) {
    auto& s = ledge->ledgeSwitchingDetectors;
    s.showFirstLedgeSwitchingRays = sets & kFirst;
    s.showSecondLedgeSwitchingRays = sets & kSecond;
    s.showThirdLedgeSwitchingRays = sets & kThird;
    ledge->showMainRaysOnly = mainOnly;
  }
  // The lines of the three drawings, in the after-frame order.
  std::vector<DebugLine> Draw(int sets, bool mainOnly = false) {
    Show(sets, mainOnly);
    engine::DebugDraw::Clear();
    ledge->DrawFirstSwitchingRays();
    ledge->DrawSecondSwitchingRays();
    ledge->DrawThirdSwitchingRays();
    return engine::DebugDraw::Lines();
  }
};

void ExpectNear(Vector3 a, Vector3 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-5f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-5f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-5f) << what;
}
void ExpectExact(Vector3 a, Vector3 b, const char* what) {
  EXPECT_EQ(a.x, b.x) << what;
  EXPECT_EQ(a.y, b.y) << what;
  EXPECT_EQ(a.z, b.z) << what;
}

TEST_F(SwitchRaysTest, FlagsChooseTheSetsAndMainRaysOnlySilencesAll) {
  Standing(0);
  ledge->ledgeSwitchingDetectors.allowLedgeSwitching = false;  // drawn all the same
  ASSERT_FALSE(ledge->grabbedOn);
  struct Row {
    int sets;
    bool mainOnly;
    size_t lines;
  };
  const Row rows[] = {
      {0, false, 0},
      {kFirst, false, 204},
      {kSecond, false, 204},
      {kThird, false, 194},
      {kFirst | kSecond, false, 408},
      {kFirst | kSecond | kThird, false, 602},
      {kFirst | kSecond | kThird, true, 0},
      {kThird, true, 0},
  };
  for (const Row& r : rows)
    EXPECT_EQ(Draw(r.sets, r.mainOnly).size(), r.lines)
        << "sets " << r.sets << " main only " << r.mainOnly;
}

// The after-frame call draws them: a frame with the other debug sets off holds only the third
// set's lines, standing and with switching off.
TEST_F(SwitchRaysTest, TheFrameDrawsTheSetsThatAreOn) {
  Standing(0);
  auto& l = *ledge;
  l.climbingDetectors.showClimbDetectionRays = l.movingDetectors.showMovingRays =
      l.movingDetectors.showGroundRays = l.walkingOffLedgeDetectors.showGrabBackOnToLedgesRays =
          false;
  l.ledgeSwitchingDetectors.allowLedgeSwitching = false;
  Show(kThird);
  Step();
  EXPECT_EQ(engine::DebugDraw::Count(), 194);
  Show(0);
  Step();
  EXPECT_EQ(engine::DebugDraw::Count(), 0) << "a closed gate leaves nothing from the last frame";
}

// Red posts, then per depth two cyan and two blue, the red grid, the blue grid; sets 1 and 2
// draw every post twice, the second direction right after the first.
TEST_F(SwitchRaysTest, ColoursComeInGroupOrder) {
  Standing(30);
  const auto expected = [](bool postsTwice) {
    std::vector<Color> c(postsTwice ? 20 : 10, kRed);
    for (int i = 0; i < 10; ++i) c.insert(c.end(), {kCyan, kCyan, kBlue, kBlue});
    c.insert(c.end(), 64, kRed);
    c.insert(c.end(), 80, kBlue);
    return c;
  };
  for (const auto& [set, twice] :
       {std::pair{kFirst, true}, std::pair{kSecond, true}, std::pair{kThird, false}}) {
    const std::vector<DebugLine> lines = Draw(set);
    std::vector<Color> colours;
    for (const DebugLine& l : lines) colours.push_back(l.color);
    EXPECT_EQ(colours, expected(twice)) << "set " << set;
    for (const DebugLine& l : lines) {
      EXPECT_EQ(l.duration, 0);
      EXPECT_TRUE(l.depthTest);
    }
    if (twice)
      for (int i = 0; i < 20; i += 2) {
        ExpectExact(lines[i + 1].start, lines[i].end, "post drawn back up");
        ExpectExact(lines[i + 1].end, lines[i].start, "post drawn back up");
      }
  }
  // Both sets: all of the first, then all of the second.
  const std::vector<DebugLine> first = Draw(kFirst), second = Draw(kSecond);
  const std::vector<DebugLine> both = Draw(kFirst | kSecond);
  ASSERT_EQ(both.size(), 408u);
  for (size_t i = 0; i < 204; ++i) {
    ExpectExact(both[i].start, first[i].start, "first set first");
    ExpectExact(both[204 + i].start, second[i].start, "second set after it");
  }
  EXPECT_GT(Vector3::Distance(first[0].start, second[0].start), 0.01f);
}

// Lines written out term by term, on a character turned 30 degrees so that every axis mixes.
TEST_F(SwitchRaysTest, LinesLieWhereTheirSumsSay) {
  Standing(30);
  const LedgeClimbController& c = *ledge;
  const Vector3 P = Pos();
  const Vector3 U = c.scaledUp, Rt = c.scaledRight, M = c.surfaceForward,
                F = c.switchSurfaceForwardOffset, Wu = c.wallInFrontRaise, Wh = c.wallInFrontUp;
  const std::vector<DebugLine> first = Draw(kFirst), third = Draw(kThird);

  // Line 1: the farthest left no-surface post, top to bottom (exactly the grid's sum).
  const Vector3 a =
      P + c.ledgeDetectorOffset + c.firstNoSurfaceForward / 0.585f - c.firstLeftSwitchSide;
  ExpectExact(first[0].start, a + U * 2.2f + c.noSurfaceUpOffset, "line 1 start");
  ExpectExact(first[0].end, a + U * 0.3f - c.noSurfaceUpOffset, "line 1 end");
  // Line 42: the farthest right cyan post, from the under-platform level up.
  const Vector3 s = P + c.firstSurfaceSideOffset + F + c.ledgeDetectorOffset;
  ExpectNear(first[41].start,
             s + U * 1.5f + M / 0.585f + Rt * 2 + c.switchSurfaceSideOffset +
                 c.underPlatformSurfaceLevelUpOffset,
             "line 42 start");
  ExpectNear(
      first[41].end,
      s + U * 2.2f + M / 0.585f + Rt * 2 + c.switchSurfaceSideOffset + c.switchSurfaceUpOffset,
      "line 42 end");
  // Line 23: the farthest left blue post, top to bottom; F is added on the left too.
  const Vector3 w =
      P + c.ledgeDetectorOffset + M / 0.585f - Rt * 2.67f - c.firstSwitchPointOffset + F;
  ExpectExact(first[22].start, w + U * 2.2f + c.switchSurfaceUpOffset, "line 23 start");
  ExpectExact(first[22].end, w + U * 0.3f - c.switchSurfaceUpOffset, "line 23 end");
  // Line 70: the left no-surface grid's second row at the second height.
  const Vector3 g = P + c.ledgeDetectorOffset + Wu;
  ExpectExact(first[69].start,
              g + c.firstNoSurfaceForward / 1.75f - c.firstLeftSwitchSide + Wh * 0.375f,
              "line 70 start");
  ExpectExact(first[69].end,
              g + c.firstNoSurfaceForward / 0.875f - c.firstLeftSwitchSide + Wh * 0.375f,
              "line 70 end");
  // Line 165: the right switch-point grid's first row at the lowest height.
  const Vector3 side = Rt * 2.67f + c.firstSwitchPointOffset + F;
  ExpectExact(first[164].start, g + M / 0.875f + side, "line 165 start");
  ExpectExact(first[164].end, g + M / 0.585f + side, "line 165 end");

  // The third set: its first line is line 1 with its own vectors, its last the right
  // switch-point grid's row from -M / 0.875 at the top height.
  const Vector3 a3 =
      P + c.ledgeDetectorOffset + c.thirdNoSurfaceForward / 0.585f - c.thirdLeftSwitchSide;
  ExpectExact(third[0].start, a3 + U * 2.2f + c.noSurfaceUpOffset, "third set's first start");
  ExpectExact(third[0].end, a3 + U * 0.3f - c.noSurfaceUpOffset, "third set's first end");
  const Vector3 last = g + F + Rt * 2.67f + c.thirdSwitchPointOffset + Wh * 2.405f;
  ExpectNear(third[193].start, last - M / 0.875f, "third set's last start");
  ExpectNear(third[193].end, last + M / 0.585f, "third set's last end");
}

// Facing +z with no side distance, each left line is the right line reflected across the
// character's forward plane: the spans and offsets go to the other side, the forward terms stay.
TEST_F(SwitchRaysTest, LeftHalfMirrorsTheRightHalf) {
  Standing(0);
  const float mid = (Pos() + ledge->ledgeDetectorOffset).x;
  const auto reflect = [mid](Vector3 v) { return Vector3{2 * mid - v.x, v.y, v.z}; };
  // [first line, count] of each group's left half; its right half follows it.
  struct Group {
    int first, count;
  };
  for (const auto& [set, groups] :
       {std::pair{kFirst, std::vector<Group>{{0, 10}, {20, 20}, {60, 32}, {124, 40}}},
        std::pair{kThird, std::vector<Group>{{0, 5}, {10, 20}, {50, 32}, {114, 40}}}}) {
    const std::vector<DebugLine> lines = Draw(set);
    for (const Group& g : groups)
      for (int i = g.first; i < g.first + g.count; ++i) {
        ExpectNear(lines[i].start, reflect(lines[i + g.count].start), "start");
        ExpectNear(lines[i].end, reflect(lines[i + g.count].end), "end");
      }
    // Not all on the plane: the halves really are apart.
    EXPECT_GT(std::fabs(lines[groups[1].first].start.x - mid), 0.5f);
  }
}

// Before the first physics step every vector is still zero: all lines of the three sets are
// drawn, each collapsed onto the character's position.
TEST_F(SwitchRaysTest, ZeroVectorsPutEveryLineAtTheOrigin) {
  Character({1, 2, 3});
  Distinct();
  ledge->LayoutSwitchingDetectors();  // from the zero basis, whatever the settings
  const std::vector<DebugLine> lines = Draw(kFirst | kSecond | kThird);
  ASSERT_EQ(lines.size(), 602u);
  for (const DebugLine& l : lines) {
    ExpectExact(l.start, {1, 2, 3}, "start");
    ExpectExact(l.end, {1, 2, 3}, "end");
  }
}

TEST(SwitchRaysScenario, LedgeSwitchRaysMeetsItsExpectation) {
  engine::Log::SetEchoToStderr(false);
  const content::KitScenario* s = content::FindKitScenario("ledge-switch-rays");
  ASSERT_NE(s, nullptr);
  std::vector<std::string> lines;
  const content::KitRunResult r =
      content::RunKitScenario(*s, {}, [&](const std::string& l) { lines.push_back(l); });
  EXPECT_TRUE(r.ran) << r.error;
  EXPECT_TRUE(r.met) << (lines.empty() ? "" : lines.back());
}

}  // namespace
}  // namespace ledge_test
