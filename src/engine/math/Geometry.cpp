/*
 * Implements queries on rays, planes, boxes and rectangles. Planes are kept as a unit normal plus
 * an offset, which lets a dot product serve as a distance. Boxes are stored as centre and
 * half-size, so most box methods first derive the min and max corners, and growing a box goes back
 * through SetMinMax.
 */
#include "engine/math/Geometry.h"

#include <utility>

namespace engine {

Ray::Ray(Vector3 o, Vector3 d) : origin(o), direction(d.Normalized()) {}

// Only the normal is rescaled; d is stored as given, so it must already be measured along the unit
// normal.
Plane::Plane(Vector3 inNormal, float d) : normal(inNormal.Normalized()), distance(d) {}

Plane::Plane(Vector3 inNormal, Vector3 point) {
  SetNormalAndPosition(inNormal, point);
}

// The order of the points sets the normal's sign: swapping b and c flips the plane. Collinear
// points give a zero cross product and so no usable normal.
Plane::Plane(Vector3 a, Vector3 b, Vector3 c) {
  normal = Vector3::Cross(b - a, c - a).Normalized();
  distance = -Vector3::Dot(normal, a);
}

void Plane::SetNormalAndPosition(Vector3 inNormal, Vector3 point) {
  normal = inNormal.Normalized();
  distance = -Vector3::Dot(normal, point);
}

Vector3 Plane::ClosestPointOnPlane(Vector3 point) const {
  return point - normal * GetDistanceToPoint(point);
}

// Solves Dot(origin + direction * t, normal) + distance = 0 for t. From (0, 5, 0) straight down
// onto the plane y = 0, along is -1 and toPlane is -5, so enter is 5. An origin lying on the plane
// gives 0 and returns false.
bool Plane::Raycast(const Ray& ray, float& enter) const {
  const float along = Vector3::Dot(ray.direction, normal);
  const float toPlane = -Vector3::Dot(ray.origin, normal) - distance;
  if (Approximately(along, 0.0f)) {
    enter = 0.0f;
    return false;
  }
  enter = toPlane / along;
  return enter > 0.0f;
}

Bounds Bounds::FromMinMax(Vector3 min, Vector3 max) {
  Bounds b;
  b.SetMinMax(min, max);
  return b;
}

// Min 2 and max 6 give extents 2 and centre 4. The corners are not reordered, so a min above max
// yields negative extents.
void Bounds::SetMinMax(Vector3 min, Vector3 max) {
  extents = (max - min) * 0.5f;
  center = min + extents;
}

bool Bounds::Contains(Vector3 p) const {
  const Vector3 lo = Min(), hi = Max();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& o) const {
  const Vector3 lo = Min(), hi = Max(), olo = o.Min(), ohi = o.Max();
  return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z &&
         hi.z >= olo.z;
}

// Grows from the current box, so whatever it already covers stays in. To fit a set of points,
// start from the first point.
void Bounds::Encapsulate(Vector3 point) {
  SetMinMax(Vector3::Min(Min(), point), Vector3::Max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
  SetMinMax(Vector3::Min(Min(), other.Min()), Vector3::Max(Max(), other.Max()));
}

Vector3 Bounds::ClosestPoint(Vector3 p) const {
  const Vector3 lo = Min(), hi = Max();
  return {Clamp(p.x, lo.x, hi.x), Clamp(p.y, lo.y, hi.y), Clamp(p.z, lo.z, hi.z)};
}

float Bounds::SqrDistance(Vector3 point) const {
  return (ClosestPoint(point) - point).SqrMagnitude();
}

// Narrows [tMin, tMax] to the part of the ray inside all slabs seen so far. Starting tMin at 0
// rejects boxes behind the origin. On a miss, distance is not written.
bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
  const Vector3 lo = Min(), hi = Max();
  float tMin = 0.0f;
  float tMax = kInfinity;
  for (int axis = 0; axis < 3; ++axis) {
    const float o = ray.origin[axis];
    const float d = ray.direction[axis];
    // Dividing by zero could give NaN for an origin on a face, so a ray parallel to the slab is
    // decided by its origin alone.
    if (d == 0.0f) {
      if (o < lo[axis] || o > hi[axis]) return false;
      continue;
    }
    float t0 = (lo[axis] - o) / d;
    float t1 = (hi[axis] - o) / d;
    // A negative direction meets the hi face first.
    if (t0 > t1) std::swap(t0, t1);
    // The qualifier is needed because the members Min() and Max() hide the free functions here.
    tMin = engine::Max(tMin, t0);
    tMax = engine::Min(tMax, t1);
    if (tMin > tMax) return false;
  }
  distance = tMin;
  return true;
}

// Sorting the edges handles negative sizes: x 10 with width -4 covers [6, 10). A zero width or
// height contains no point.
bool Rect::Contains(Vector2 p) const {
  const float x0 = engine::Min(x, x + width), x1 = engine::Max(x, x + width);
  const float y0 = engine::Min(y, y + height), y1 = engine::Max(y, y + height);
  return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1;
}

// Strict comparisons, so rects that only share an edge do not overlap.
bool Rect::Overlaps(const Rect& o) const {
  const float ax0 = engine::Min(x, x + width), ax1 = engine::Max(x, x + width);
  const float ay0 = engine::Min(y, y + height), ay1 = engine::Max(y, y + height);
  const float bx0 = engine::Min(o.x, o.x + o.width), bx1 = engine::Max(o.x, o.x + o.width);
  const float by0 = engine::Min(o.y, o.y + o.height), by1 = engine::Max(o.y, o.y + o.height);
  return bx1 > ax0 && bx0 < ax1 && by1 > ay0 && by0 < ay1;
}

bool operator==(const Rect& a, const Rect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace engine
