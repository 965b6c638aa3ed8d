// Navigation surfaces: paths around obstacles in the side-on x-y frame against lengths worked
// out by hand, frames, partial and refused queries, build failures.
#include "engine/nav/NavMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// A side-on strip 20 long and 10 high at depth 1, with a wall rising from the bottom edge to
// y = 7 at x 9..11. The wall is deep enough along z that its face is no walkable ledge.
constexpr float kDepth = 1.0f;
constexpr float kCell = 0.1f;
constexpr float kRadius = 0.5f;

NavGeometry StripWithWall(float wallTop = 7.0f) {
  NavGeometry g;
  g.AddRectXY({0, 0}, {20, 10}, kDepth);
  g.AddBox(Vector3{10, wallTop * 0.5f, kDepth}, Vector3{2, wallTop, 10});
  return g;
}

NavBuildSettings Settings() {
  NavBuildSettings s;
  s.cellSize = kCell;
  s.cellHeight = kCell;
  s.agentRadius = kRadius;
  return s;
}

// By hand: an agent of radius r = 0.5 keeps r from the wall, so the shortest way from (2, 2)
// to (18, 2) is a tangent from the start to the circle of radius r round the wall's corner
// (9, 7), an arc over it, the straight top from x 9 to 11, and the same down the other side.
//   d = |(9, 7) - (2, 2)| = sqrt(7^2 + 5^2)       tangent = sqrt(d^2 - r^2) = 8.588
//   the path turns by a = atan2(5, 7) + asin(r / d) = 0.678 rad over the arc: r * a = 0.339
//   length = 2 * (8.588 + 0.339) + 2 = 19.854
const float kCornerDistance = std::sqrt(7.0f * 7.0f + 5.0f * 5.0f);
const float kOverWallLength =
    2.0f * (std::sqrt(kCornerDistance * kCornerDistance - kRadius * kRadius) +
            kRadius * (std::atan2(5.0f, 7.0f) + std::asin(kRadius / kCornerDistance))) +
    2.0f;
// The voxel outline rounds the corner arcs outwards by up to a cell or so.
constexpr float kLengthTolerance = 3 * kCell;

TEST(NavMeshTest, PathAroundWallInSideOnFrameMatchesHandMeasuredLength) {
  NavMesh mesh;
  ASSERT_EQ(mesh.Build(StripWithWall(), Settings(), NavFrame::XY()), NavBuildStatus::Ok);
  Vector3 corners[NavPath::kMaxCorners];
  const Vector3 from{2, 2, kDepth}, to{18, 2, kDepth};
  const NavPathResult r = mesh.FindPath(from, to, corners);

  ASSERT_EQ(r.status, NavPathStatus::Complete);
  EXPECT_FALSE(r.truncated);
  ASSERT_GE(r.cornerCount, 4);  // start, over both wall corners, end
  EXPECT_NEAR(r.length, kOverWallLength, kLengthTolerance);
  EXPECT_FLOAT_EQ(r.length, PathLength(std::span(corners, r.cornerCount)));
  EXPECT_NEAR(corners[0].x, from.x, 1e-4f);
  EXPECT_NEAR(corners[0].y, from.y, 1e-4f);
  EXPECT_NEAR(corners[r.cornerCount - 1].x, to.x, 1e-4f);
  EXPECT_NEAR(corners[r.cornerCount - 1].y, to.y, 1e-4f);
  const Vector3 wallCorners[2] = {{9, 7, kDepth}, {11, 7, kDepth}};
  for (int i = 0; i < r.cornerCount; ++i) {
    SCOPED_TRACE(i);
    const Vector3 c = corners[i];
    EXPECT_NEAR(c.z, kDepth, 2 * kCell);  // back on the surface plane in world space
    const bool inWall = c.x > 9 - kRadius && c.x < 11 + kRadius && c.y < 7;
    EXPECT_FALSE(inWall) << c.x << ", " << c.y;
    for (Vector3 w : wallCorners) EXPECT_GE(Vector3::Distance(c, w), kRadius - kCell);
  }
  // The bends hug the wall's corners at the agent's radius.
  EXPECT_NEAR(Vector3::Distance(corners[1], wallCorners[0]), kRadius, 2 * kCell);
  EXPECT_NEAR(Vector3::Distance(corners[r.cornerCount - 2], wallCorners[1]), kRadius, 2 * kCell);

  // The way back is as long.
  const NavPathResult back = mesh.FindPath(to, from, corners);
  ASSERT_EQ(back.status, NavPathStatus::Complete);
  EXPECT_NEAR(back.length, r.length, 1e-3f);
}

TEST(NavMeshTest, StraightPathWithoutObstacleIsTheDirectLine) {
  NavGeometry g;
  g.AddRectXY({0, 0}, {20, 10}, kDepth);
  NavMesh mesh;
  ASSERT_EQ(mesh.Build(g, Settings(), NavFrame::XY()), NavBuildStatus::Ok);
  Vector3 corners[8];
  const NavPathResult r = mesh.FindPath({2, 2, kDepth}, {18, 8, kDepth}, corners);
  ASSERT_EQ(r.status, NavPathStatus::Complete);
  EXPECT_EQ(r.cornerCount, 2);
  EXPECT_NEAR(r.length, std::sqrt(16.0f * 16.0f + 6.0f * 6.0f), 1e-3f);
}

// The same level laid in other planes: the frame must give the same path, turned.
TEST(NavMeshTest, FramesTurnTheSameLevelIntoTheSamePath) {
  struct Case {
    const char* name;
    Vector3 up;  // walkable side of the level's plane
  };
  const Case cases[] = {{"floor x-z", Vector3::Up()},
                        {"side-on x-y", Vector3::Back()},
                        {"tilted", Vector3{1, 1, 0}},
                        {"odd", Vector3{0.3f, -0.5f, 0.8f}}};
  std::vector<Vector3> reference;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const NavFrame frame = NavFrame::FromUp(c.up);
    // Lay the strip-with-wall out in the level plane: the x-y layout is given in nav space
    // (x, height, y) and taken to the world.
    auto toWorld = [&](float x, float y, float h) { return frame.ToWorld({x, h, y}); };
    NavGeometry g;
    const Vector3 floor[4] = {toWorld(0, 0, 0), toWorld(20, 0, 0), toWorld(20, 10, 0),
                              toWorld(0, 10, 0)};
    g.AddPolygon(floor);
    // A nav-space box taken to the world is a rotated box: give its corners' triangles.
    NavGeometry navBox;
    navBox.AddBox({10, 0, 3.5f}, {2, 10, 7});
    std::vector<Vector3> boxVerts;
    for (Vector3 v : navBox.Vertices()) boxVerts.push_back(frame.ToWorld(v));
    g.AddTriangles(boxVerts, navBox.Indices());

    NavMesh mesh;
    ASSERT_EQ(mesh.Build(g, Settings(), frame), NavBuildStatus::Ok);
    EXPECT_NEAR(Vector3::Dot(frame.WorldUp(), c.up.Normalized()), 1.0f, 1e-5f);
    Vector3 corners[NavPath::kMaxCorners];
    const NavPathResult r = mesh.FindPath(toWorld(2, 2, 0), toWorld(18, 2, 0), corners);
    ASSERT_EQ(r.status, NavPathStatus::Complete);
    EXPECT_NEAR(r.length, kOverWallLength, kLengthTolerance);
    std::vector<Vector3> inNav;
    for (int i = 0; i < r.cornerCount; ++i) inNav.push_back(frame.ToNav(corners[i]));
    if (reference.empty()) {
      reference = inNav;
      continue;
    }
    ASSERT_EQ(inNav.size(), reference.size());
    for (size_t i = 0; i < inNav.size(); ++i) {
      // Turned geometry falls on the voxel grid a little differently.
      EXPECT_NEAR(inNav[i].x, reference[i].x, 2 * kCell);
      EXPECT_NEAR(inNav[i].z, reference[i].z, 2 * kCell);
    }
  }
}

TEST(NavMeshTest, SideOnFrameIsAnExactAxisSwap) {
  const NavFrame f = NavFrame::XY();
  const Vector3 w{3.25f, -7.5f, 1.0f};
  const Vector3 n = f.ToNav(w);
  EXPECT_EQ(n.x, 3.25f);
  EXPECT_EQ(n.y, -1.0f);  // depth becomes height, walkable side towards -z
  EXPECT_EQ(n.z, -7.5f);
  const Vector3 back = f.ToWorld(n);
  EXPECT_EQ(back.x, w.x);
  EXPECT_EQ(back.y, w.y);
  EXPECT_EQ(back.z, w.z);
}

TEST(NavMeshTest, BuildIsDeterministic) {
  NavMesh a, b;
  ASSERT_EQ(a.Build(StripWithWall(), Settings(), NavFrame::XY()), NavBuildStatus::Ok);
  ASSERT_EQ(b.Build(StripWithWall(), Settings(), NavFrame::XY()), NavBuildStatus::Ok);
  EXPECT_EQ(a.PolygonCount(), b.PolygonCount());
  Vector3 ca[NavPath::kMaxCorners], cb[NavPath::kMaxCorners];
  for (int run = 0; run < 2; ++run) {  // also the same on a reused search state
    const NavPathResult ra = a.FindPath({2, 2, kDepth}, {18, 3, kDepth}, ca);
    const NavPathResult rb = b.FindPath({2, 2, kDepth}, {18, 3, kDepth}, cb);
    ASSERT_EQ(ra.cornerCount, rb.cornerCount);
    for (int i = 0; i < ra.cornerCount; ++i) {
      EXPECT_EQ(ca[i].x, cb[i].x);
      EXPECT_EQ(ca[i].y, cb[i].y);
      EXPECT_EQ(ca[i].z, cb[i].z);
    }
  }
}

TEST(NavMeshTest, UnreachableDestinationGivesPartialPathToNearestPoint) {
  NavMesh mesh;  // the wall now cuts the strip in two
  ASSERT_EQ(mesh.Build(StripWithWall(10.0f), Settings(), NavFrame::XY()), NavBuildStatus::Ok);
  Vector3 corners[NavPath::kMaxCorners];
  const NavPathResult r = mesh.FindPath({2, 5, kDepth}, {18, 5, kDepth}, corners);
  ASSERT_EQ(r.status, NavPathStatus::Partial);
  ASSERT_GE(r.cornerCount, 2);
  // Ends against the left side of the grown wall, level with the goal.
  EXPECT_NEAR(corners[r.cornerCount - 1].x, 8.5f, 2 * kCell);
  EXPECT_NEAR(corners[r.cornerCount - 1].y, 5.0f, 2 * kCell);
}

TEST(NavMeshTest, OffSurfaceEndsAndSmallBuffers) {
  NavMesh mesh;
  ASSERT_EQ(mesh.Build(StripWithWall(), Settings(), NavFrame::XY()), NavBuildStatus::Ok);
  Vector3 corners[NavPath::kMaxCorners];
  const NavSearchExtents tight{0.5f, 0.5f};
  struct Case {
    const char* name;
    Vector3 from, to;
  };
  const Case offSurface[] = {{"start below the strip", {2, -3, kDepth}, {18, 2, kDepth}},
                             {"goal in front of the plane", {2, 2, kDepth}, {18, 2, -3}},
                             {"goal inside the wall", {2, 2, kDepth}, {10, 3, kDepth}}};
  for (const Case& c : offSurface) {
    SCOPED_TRACE(c.name);
    const NavPathResult r = mesh.FindPath(c.from, c.to, corners, tight);
    EXPECT_EQ(r.status, NavPathStatus::Invalid);
    EXPECT_EQ(r.cornerCount, 0);
  }
  NavLocation top;  // the wall's face towards the camera is a (separate) place to stand
  EXPECT_TRUE(mesh.SamplePosition({10, 3, kDepth - 5}, tight, top));
  Vector3 two[2];
  const NavPathResult cut = mesh.FindPath({2, 2, kDepth}, {18, 2, kDepth}, two);
  EXPECT_TRUE(cut.Found());
  EXPECT_TRUE(cut.truncated);
  EXPECT_EQ(cut.cornerCount, 2);
  EXPECT_EQ(NavMesh().FindPath({0, 0, 0}, {1, 0, 0}, corners).status, NavPathStatus::Invalid);
}

TEST(NavMeshTest, BuildFailuresLeaveAnEmptyMeshAndSayWhy) {
  NavGeometry wallOnly;  // faces the side: nothing to walk on
  wallOnly.AddTriangle({0, 0, 0}, {0, 5, 0}, {0, 0, 5});
  NavGeometry tiny;  // smaller than the agent
  tiny.AddRectXY({0, 0}, {0.5f, 0.5f}, 0);
  NavBuildSettings zeroCell = Settings();
  zeroCell.cellSize = 0;
  NavBuildSettings smallCap = Settings();
  smallCap.maxGridCells = 1000;
  struct Case {
    const char* name;
    NavGeometry geometry;
    NavBuildSettings settings;
    NavBuildStatus expected;
  };
  const Case cases[] = {
      {"empty", NavGeometry{}, Settings(), NavBuildStatus::NoGeometry},
      {"zero cell", StripWithWall(), zeroCell, NavBuildStatus::InvalidSettings},
      {"grid over cap", StripWithWall(), smallCap, NavBuildStatus::TooLarge},
      {"no floor", wallOnly, Settings(), NavBuildStatus::NoWalkableArea},
      {"too small for the agent", tiny, Settings(), NavBuildStatus::NoWalkableArea},
  };
  Log::SetEchoToStderr(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavMesh mesh;
    ASSERT_EQ(mesh.Build(StripWithWall(), Settings(), NavFrame::XY()), NavBuildStatus::Ok);
    LogCapture log;
    EXPECT_EQ(mesh.Build(c.geometry, c.settings, NavFrame::XY()), c.expected);
    EXPECT_FALSE(mesh.IsBuilt());
    EXPECT_TRUE(log.ContainsSubstring("NavMesh: build failed"));
    NavLocation at;
    EXPECT_FALSE(mesh.SamplePosition({2, 2, kDepth}, {}, at));
  }
  Log::SetEchoToStderr(true);
}

TEST(NavGeometryTest, BadIndicesAreSkipped) {
  NavGeometry g;
  const Vector3 v[3] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  const int idx[] = {0, 2, 1, 0, 1, 7, 2};
  Log::SetEchoToStderr(false);
  LogCapture log;
  g.AddTriangles(v, idx);
  Log::SetEchoToStderr(true);
  EXPECT_EQ(g.TriangleCount(), 1);
  EXPECT_TRUE(log.ContainsSubstring("skipped 1"));
}

}  // namespace
}  // namespace engine
