// Source geometry of a navigation surface, and the frame in which the surface is built.
//
// The surface builder works on a ground plane with a fixed up axis. A NavFrame rotates world
// space into that "nav space", so a surface may lie in any plane: a side-on race track in the
// world x-y plane is built and queried as if it were a floor.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Geometry.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

// A rotation from world space to nav space, where the surface's walkable side faces +y.
// Kept as a 3x3 matrix; entries within kSnapEpsilon of 0 or +-1 are made exact, so axis-aligned
// frames map coordinates without rounding noise.
class NavFrame {
 public:
  static constexpr float kSnapEpsilon = 1e-6f;

  NavFrame() = default;  // identity: the world is already a ground plane with +y up
  explicit NavFrame(const Quaternion& worldToNav);
  // The frame whose walkable side faces worldUp (need not be unit length; zero means +y).
  static NavFrame FromUp(Vector3 worldUp);
  // A surface in the world x-y plane whose walkable side faces -z, towards a camera that looks
  // down +z. World (x, y, z) is nav (x, -z, y).
  static NavFrame XY() { return FromUp(Vector3::Back()); }

  Vector3 ToNav(Vector3 world) const;
  Vector3 ToWorld(Vector3 nav) const;
  // World direction of nav +y: the side the surface is walked on.
  Vector3 WorldUp() const { return ToWorld(Vector3::Up()); }

 private:
  float m_[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // rows: nav = m_ * world
};

// Triangles in world space, with two kinds of faces:
//  - solid faces (boxes, meshes) keep their winding: the side Cross(b - a, c - a) points to is
//    the outside, and only faces whose outside is near the frame's up can be walked on;
//  - floor faces (AddPolygon) are turned at build time to face the frame's up, whatever order
//    their points were given in.
// Boxes are also solid volumes: any floor inside one (a level floor an obstacle stands on) is
// cut away, so nobody can be placed inside a wall. Their tops stay walkable.
class NavGeometry {
 public:
  // One solid triangle; walkable side is where Cross(b - a, c - a) points.
  void AddTriangle(Vector3 a, Vector3 b, Vector3 c);
  // An indexed solid mesh; indices out of range are skipped with a logged warning.
  void AddTriangles(std::span<const Vector3> vertices, std::span<const int> indices);
  // A solid box (an obstacle, or a platform whose top can be walked on).
  void AddBox(Vector3 center, Vector3 size, const Quaternion& rotation = Quaternion::Identity());
  void AddBox(const Bounds& box) { AddBox(box.center, box.Size()); }
  // A flat convex polygon to walk on (fan from the first point), e.g. a level's floor area.
  void AddPolygon(std::span<const Vector3> points);
  // The rectangle min..max of the world x-y plane at depth z, as a floor.
  void AddRectXY(Vector2 min, Vector2 max, float z);

  void Clear();
  bool Empty() const { return indices_.empty(); }
  int TriangleCount() const { return static_cast<int>(indices_.size() / 3); }
  const std::vector<Vector3>& Vertices() const { return vertices_; }
  const std::vector<int>& Indices() const { return indices_; }
  // Per triangle: true when it is a floor face that faces the frame's up at build time.
  const std::vector<uint8_t>& FloorFlags() const { return floor_; }
  // The eight world-space corners of each box.
  const std::vector<std::array<Vector3, 8>>& Solids() const { return solids_; }

 private:
  int AddVertex(Vector3 v);
  void AddFace(int a, int b, int c, bool floor);

  std::vector<Vector3> vertices_;
  std::vector<int> indices_;
  std::vector<uint8_t> floor_;
  std::vector<std::array<Vector3, 8>> solids_;
};

}  // namespace engine
