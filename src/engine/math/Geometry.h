// Rays, planes, axis-aligned boxes and screen rectangles.
#pragma once

#include "engine/math/Vector.h"

namespace engine {

struct Ray {
  Vector3 origin;
  Vector3 direction = Vector3::Forward();  // unit length when built by the constructor

  Ray() = default;
  // Normalises direction (a zero direction stays zero).
  Ray(Vector3 origin, Vector3 direction);

  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Points p with Dot(normal, p) + distance == 0; normal is unit length.
struct Plane {
  Vector3 normal = Vector3::Up();
  float distance = 0.0f;

  Plane() = default;
  Plane(Vector3 inNormal, float d);
  Plane(Vector3 inNormal, Vector3 point);
  // Through three points, wound clockwise seen from the side the normal points to.
  Plane(Vector3 a, Vector3 b, Vector3 c);

  void SetNormalAndPosition(Vector3 inNormal, Vector3 point);
  // Signed: positive on the side the normal points to.
  float GetDistanceToPoint(Vector3 point) const { return Vector3::Dot(normal, point) + distance; }
  bool GetSide(Vector3 point) const { return GetDistanceToPoint(point) > 0.0f; }
  Vector3 ClosestPointOnPlane(Vector3 point) const;
  // Distance along the ray to the plane in enter. False when the ray is parallel (enter = 0) or
  // the plane is behind the origin (enter negative).
  bool Raycast(const Ray& ray, float& enter) const;
};

// Axis-aligned box given by its centre and half-size.
struct Bounds {
  Vector3 center;
  Vector3 extents;

  static Bounds FromMinMax(Vector3 min, Vector3 max);
  static Bounds FromCenterSize(Vector3 center, Vector3 size) { return {center, size * 0.5f}; }

  Vector3 Size() const { return extents * 2.0f; }
  Vector3 Min() const { return center - extents; }
  Vector3 Max() const { return center + extents; }
  void SetMinMax(Vector3 min, Vector3 max);

  // Inclusive of the faces.
  bool Contains(Vector3 point) const;
  // Inclusive: boxes that touch intersect.
  bool Intersects(const Bounds& other) const;
  // Grows to include the point / box.
  void Encapsulate(Vector3 point);
  void Encapsulate(const Bounds& other);
  // Grows the size (not the extents) by amount on every axis.
  void Expand(float amount) { extents += Vector3::One() * (amount * 0.5f); }
  // The point itself when inside.
  Vector3 ClosestPoint(Vector3 point) const;
  // 0 inside.
  float SqrDistance(Vector3 point) const;
  // Slab test; distance along the ray to the entry point (0 when starting inside).
  bool IntersectRay(const Ray& ray, float& distance) const;
};

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  // As Vector2's: Rect(x, y, w, h) on every compiler.
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float width_, float height_)
      : x(x_), y(y_), width(width_), height(height_) {}

  static Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
    return {xmin, ymin, xmax - xmin, ymax - ymin};
  }

  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 Position() const { return {x, y}; }
  Vector2 Size() const { return {width, height}; }
  Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }

  // Half-open: the min edges are inside, the max edges are not, so tiled rects never both claim a
  // point. A negative width or height counts from the other edge.
  bool Contains(Vector2 point) const;
  bool Overlaps(const Rect& other) const;
};

bool operator==(const Rect& a, const Rect& b);
inline bool operator!=(const Rect& a, const Rect& b) {
  return !(a == b);
}
inline bool operator==(const Bounds& a, const Bounds& b) {
  return a.center == b.center && a.extents == b.extents;
}
inline bool operator!=(const Bounds& a, const Bounds& b) {
  return !(a == b);
}

}  // namespace engine
