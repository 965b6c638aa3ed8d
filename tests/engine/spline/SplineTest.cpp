// Spline paths: arc-length travel that always ends, evaluation, tangents, world-space component.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplinePath.h"

namespace engine {
namespace {

// Steps along the path as a coin layer does; gives up (fails) after a sane number of stops.
std::vector<double> Stops(const SplinePath& path, float spacing) {
  constexpr int kRunaway = 1000;
  std::vector<double> stops;
  for (double f = 0; f < 1; f = path.Travel(f, spacing)) {
    stops.push_back(path.DistanceAt(f));
    if (static_cast<int>(stops.size()) > kRunaway) break;
  }
  return stops;
}

TEST(SplinePathTest, TravelTableStopsAtEverySpacingAndEndsExactlyAtOne) {
  LogCapture log;
  Log::SetEchoToStderr(false);
  struct Case {
    std::vector<Vector3> points;
    float spacing;
    std::vector<double> expected;  // distances of the stops from the start
  };
  const std::vector<Vector3> line10{{0, 0, 0}, {10, 0, 0}};
  const std::vector<Vector3> unevenLine{{0, 0, 0}, {1, 0, 0}, {10, 0, 0}};
  const Case cases[] = {
      {line10, 2, {0, 2, 4, 6, 8}},
      {line10, 3, {0, 3, 6, 9}},
      {line10, 2.5f, {0, 2.5, 5, 7.5}},
      {line10, 10, {0}},
      {line10, 25, {0}},
      {unevenLine, 2, {0, 2, 4, 6, 8}},  // control points need not be evenly spaced
      {{{3, 1, 0}}, 2, {0}},             // a single point: no length
      {{{3, 1, 0}, {3, 1, 0}}, 2, {0}},  // coincident points: no length
      {{}, 2, {0}},
      {line10, 0, {0}},   // zero spacing ends at once instead of never
      {line10, -1, {0}},  // and so does a negative one
  };
  for (const Case& c : cases) {
    SplinePath path(c.points);
    const std::vector<double> stops = Stops(path, c.spacing);
    ASSERT_EQ(stops.size(), c.expected.size())
        << c.points.size() << " points, spacing " << c.spacing;
    for (size_t i = 0; i < stops.size(); ++i)
      EXPECT_NEAR(stops[i], c.expected[i], 1e-4) << "stop " << i << ", spacing " << c.spacing;
  }
  EXPECT_EQ(log.Count("SplinePath.Travel: the distance must be positive; the travel ends here"), 2);
  Log::SetEchoToStderr(true);
}

TEST(SplinePathTest, TravelReportsTheEndAndClampsItsStart) {
  SplinePath path({{0, 0, 0}, {10, 0, 0}});
  bool reached = true;
  EXPECT_NEAR(path.Travel(0.25, 5, &reached), 0.75, 1e-6);
  EXPECT_FALSE(reached);
  EXPECT_EQ(path.Travel(0.75, 2.5f, &reached), 1.0);
  EXPECT_TRUE(reached);
  EXPECT_EQ(path.Travel(1.5, 1, &reached), 1.0);
  EXPECT_NEAR(path.Travel(-3, 1), 0.1, 1e-6);
  EXPECT_EQ(path.Evaluate(1.0), Vector3(10, 0, 0));
  EXPECT_EQ(path.Evaluate(0.3), Vector3(3, 0, 0));
  EXPECT_EQ(path.Tangent(0.5), Vector3(1, 0, 0));
}

TEST(SplinePathTest, CurvedPathIsMeasuredAlongTheCurve) {
  SplinePath arch({{0, 0, 0}, {5, 5, 0}, {10, 0, 0}});
  const float chords = 2 * Vector3::Distance({0, 0, 0}, {5, 5, 0});
  EXPECT_GT(arch.Length(), chords);
  EXPECT_LT(arch.Length(), chords * 1.2f);
  EXPECT_EQ(arch.Evaluate(0.5), Vector3(5, 5, 0));  // symmetric: half the length is the top
  EXPECT_NEAR(arch.Tangent(0.5).x, 1.0f, 1e-5f);
  EXPECT_NEAR(arch.Tangent(0.5).y, 0.0f, 1e-3f);
  // Equal travel steps give (nearly) equal chords along a gentle curve.
  const std::vector<double> stops = Stops(arch, 1.0f);
  EXPECT_EQ(stops.size(), static_cast<size_t>(std::ceil(arch.Length())));
  EXPECT_NEAR(arch.Project({5, 6, 0}), 0.5, 0.01);

  SplinePath ring({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, {32, true});
  EXPECT_EQ(ring.Evaluate(1.0), Vector3(0, 0, 0));
  EXPECT_GT(ring.Length(), 4 * 4 * 0.9f);
}

TEST(SplineComponentTest, PointsAreLocalAndFollowTheObject) {
  Scene scene;
  GameObject* go = scene.CreateGameObject("coins");
  auto* spline = go->AddComponent<Spline>(std::vector<Vector3>{{0, 0, 0}, {10, 0, 0}});
  go->GetTransform().SetPosition({0, 3, 0});
  EXPECT_EQ(spline->Evaluate(0.5), Vector3(5, 3, 0));
  go->GetTransform().SetRotation(Quaternion::Euler(0, -90, 0));  // +X turns to +Z
  EXPECT_EQ(spline->Evaluate(1.0), Vector3(0, 3, 10));
  go->GetTransform().SetLocalScale({2, 2, 2});
  EXPECT_FLOAT_EQ(spline->Length(), 20.0f);
  EXPECT_EQ(spline->Travel(0, 5), 0.25);
}

}  // namespace
}  // namespace engine
