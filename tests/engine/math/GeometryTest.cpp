/*
 * Checks planes, rays, boxes and rectangles with hand-computed distances and edge cases. Rays
 * normalise their direction, so the distances that plane and box hits write to an output argument
 * are in world units. Boxes count their faces as inside, while rectangles leave out their far
 * edges.
 */
#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "engine/math/Geometry.h"

namespace engine {
namespace {

constexpr float kTol = 1e-5f;

TEST(PlaneTest, DistanceAndRaycast) {
  const Plane ground(Vector3{0, 3, 0}, Vector3{0, 2, 0});  // y = 2, normal normalised
  EXPECT_EQ(ground.normal, Vector3::Up());
  // The stored distance is -dot(normal, point), so a signed distance is dot(normal, p) + distance:
  // for y = 5 that is 5 - 2 = 3.
  EXPECT_FLOAT_EQ(ground.distance, -2.0f);
  EXPECT_FLOAT_EQ(ground.GetDistanceToPoint(Vector3{4, 5, 1}), 3.0f);
  EXPECT_FLOAT_EQ(ground.GetDistanceToPoint(Vector3{0, 0, 0}), -2.0f);
  EXPECT_TRUE(ground.GetSide(Vector3{0, 3, 0}));
  EXPECT_EQ(ground.ClosestPointOnPlane(Vector3{1, 9, 1}), (Vector3{1, 2, 1}));

  float enter = -1;
  // The direction has length 2 but is normalised first, so the hit from y = 7 to y = 2 is 5, not
  // 2.5.
  EXPECT_TRUE(ground.Raycast(Ray(Vector3{1, 7, 0}, Vector3{0, -2, 0}), enter));
  EXPECT_FLOAT_EQ(enter, 5.0f);
  // A miss still writes enter, so callers must test the return value before using it.
  EXPECT_FALSE(ground.Raycast(Ray(Vector3{1, 7, 0}, Vector3::Up()), enter));
  EXPECT_FLOAT_EQ(enter, -5.0f);  // behind the origin
  EXPECT_FALSE(ground.Raycast(Ray(Vector3{1, 7, 0}, Vector3::Right()), enter));
  EXPECT_EQ(enter, 0.0f);  // parallel

  Plane p;
  p.SetNormalAndPosition(Vector3::Right(), Vector3{3, 0, 0});
  EXPECT_FLOAT_EQ(p.GetDistanceToPoint(Vector3{5, 1, 1}), 2.0f);
  // Winding picks the side: cross(forward, right) is up, and swapping the last two points would
  // flip the normal.
  const Plane tri(Vector3::Zero(), Vector3::Forward(), Vector3::Right());
  EXPECT_EQ(tri.normal, Vector3::Up());
}

TEST(RayTest, NormalisesDirection) {
  const Ray r(Vector3{1, 0, 0}, Vector3{0, 0, 10});
  EXPECT_EQ(r.direction, Vector3::Forward());
  EXPECT_EQ(r.GetPoint(2.5f), (Vector3{1, 0, 2.5f}));
}

TEST(BoundsTest, ContainmentAndGrowth) {
  // The second member is the half size, so One gives a box 2 wide.
  Bounds b{Vector3::Zero(), Vector3::One()};
  EXPECT_EQ(b.Size(), (Vector3{2, 2, 2}));
  EXPECT_TRUE(b.Contains(Vector3{1, 1, 1}));  // faces are inside
  EXPECT_FALSE(b.Contains(Vector3{1.01f, 0, 0}));
  EXPECT_TRUE(b.Intersects(Bounds{Vector3{2, 0, 0}, Vector3::One()}));  // touching
  EXPECT_FALSE(b.Intersects(Bounds{Vector3{2.5f, 0, 0}, Vector3::One()}));
  EXPECT_EQ(b.ClosestPoint(Vector3{5, 0.5f, -3}), (Vector3{1, 0.5f, -1}));
  // The nearest point is (1, 0.5, -1), leaving offsets 4, 0 and -2: 16 + 4 = 20.
  EXPECT_FLOAT_EQ(b.SqrDistance(Vector3{5, 0.5f, -3}), 20.0f);
  EXPECT_EQ(b.SqrDistance(Vector3{0.5f, 0, 0}), 0.0f);

  b.Encapsulate(Vector3{3, 0, 0});
  EXPECT_EQ(b.Min(), (Vector3{-1, -1, -1}));
  EXPECT_EQ(b.Max(), (Vector3{3, 1, 1}));
  EXPECT_EQ(b.center, (Vector3{1, 0, 0}));
  b.Encapsulate(Bounds::FromMinMax(Vector3{0, 0, 0}, Vector3{0, 5, 0}));
  EXPECT_EQ(b.Max(), (Vector3{3, 5, 1}));
  // Expand adds to the full size, not to each side: (4, 6, 2) becomes (6, 8, 4).
  b.Expand(2);
  EXPECT_EQ(b.Size(), (Vector3{6, 8, 4}));

  float d = -1;
  const Bounds unit{Vector3::Zero(), Vector3::One()};
  EXPECT_TRUE(unit.IntersectRay(Ray(Vector3{-5, 0, 0}, Vector3::Right()), d));
  EXPECT_NEAR(d, 4.0f, kTol);
  // An origin inside the box counts as a hit at distance 0.
  EXPECT_TRUE(unit.IntersectRay(Ray(Vector3::Zero(), Vector3::Up()), d));
  EXPECT_EQ(d, 0.0f);
  EXPECT_FALSE(unit.IntersectRay(Ray(Vector3{-5, 2, 0}, Vector3::Right()), d));
  EXPECT_FALSE(unit.IntersectRay(Ray(Vector3{5, 0, 0}, Vector3::Right()), d));
}

TEST(RectTest, HalfOpenContainment) {
  const Rect r{0, 0, 10, 5};
  EXPECT_TRUE(r.Contains(Vector2{0, 0}));
  EXPECT_TRUE(r.Contains(Vector2{9.99f, 4.99f}));
  EXPECT_FALSE(r.Contains(Vector2{10, 0}));
  EXPECT_FALSE(r.Contains(Vector2{0, 5}));
  // Width -10 from x = 10 covers 0 to 10, so 5 is inside.
  EXPECT_TRUE((Rect{10, 0, -10, 5}).Contains(Vector2{5, 1}));  // negative width
  EXPECT_TRUE(r.Overlaps(Rect{9, 4, 5, 5}));
  EXPECT_FALSE(r.Overlaps(Rect{10, 0, 5, 5}));  // edge-adjacent tiles do not overlap
  EXPECT_EQ(r.Center(), (Vector2{5, 2.5f}));
  EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 6), (Rect{1, 2, 3, 4}));
}

}  // namespace
}  // namespace engine
