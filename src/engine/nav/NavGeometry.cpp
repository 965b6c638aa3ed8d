/*
 * Collects world-space triangles and box solids for the surface builder, and implements the
 * rotation between world and nav space. Every kind of input ends in AddVertex and AddFace, which
 * keep the index list and the per-triangle floor flags in step. Solid input keeps or is given an
 * outward winding here, while polygon faces are only flagged as floor and keep the order of their
 * points.
 */
#include "engine/nav/NavGeometry.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Quaternion arithmetic leaves a quarter turn with entries such as 6e-8 where 0 is meant; those
// become exact, and other values pass through unchanged.
float Snap(float v) {
  for (float exact : {-1.0f, 0.0f, 1.0f})
    if (std::fabs(v - exact) <= NavFrame::kSnapEpsilon) return exact;
  return v;
}

}  // namespace

NavFrame::NavFrame(const Quaternion& worldToNav) {
  const Quaternion q = worldToNav.Normalized();
  // The images of the three world axes are the columns of the matrix, so m_[r][c] is the nav
  // component r of world axis c.
  const Vector3 columns[3] = {q * Vector3::Right(), q * Vector3::Up(), q * Vector3::Forward()};
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) m_[r][c] = Snap(columns[c][r]);
}

NavFrame NavFrame::FromUp(Vector3 worldUp) {
  if (worldUp.SqrMagnitude() == 0.0f) return NavFrame();
  return NavFrame(Quaternion::FromToRotation(worldUp.Normalized(), Vector3::Up()));
}

Vector3 NavFrame::ToNav(Vector3 w) const {
  return {m_[0][0] * w.x + m_[0][1] * w.y + m_[0][2] * w.z,
          m_[1][0] * w.x + m_[1][1] * w.y + m_[1][2] * w.z,
          m_[2][0] * w.x + m_[2][1] * w.y + m_[2][2] * w.z};
}

Vector3 NavFrame::ToWorld(Vector3 n) const {
  // The inverse of a rotation is its transpose.
  return {m_[0][0] * n.x + m_[1][0] * n.y + m_[2][0] * n.z,
          m_[0][1] * n.x + m_[1][1] * n.y + m_[2][1] * n.z,
          m_[0][2] * n.x + m_[1][2] * n.y + m_[2][2] * n.z};
}

int NavGeometry::AddVertex(Vector3 v) {
  vertices_.push_back(v);
  return static_cast<int>(vertices_.size()) - 1;
}

// Three indices and one flag go in together, so flag t belongs to indices 3t to 3t + 2.
void NavGeometry::AddFace(int a, int b, int c, bool floor) {
  indices_.insert(indices_.end(), {a, b, c});
  floor_.push_back(floor ? 1 : 0);
}

void NavGeometry::AddTriangle(Vector3 a, Vector3 b, Vector3 c) {
  const int ia = AddVertex(a);
  const int ib = AddVertex(b);
  const int ic = AddVertex(c);
  AddFace(ia, ib, ic, false);
}

void NavGeometry::AddTriangles(std::span<const Vector3> vertices, std::span<const int> indices) {
  // Taken before the insert, so it is the offset of the new block: with 10 vertices already
  // stored, index 2 of the mesh becomes 12.
  const int base = static_cast<int>(vertices_.size());
  const int count = static_cast<int>(vertices.size());
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  int skipped = 0;
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
      ++skipped;
      continue;
    }
    AddFace(base + a, base + b, base + c, false);
  }
  if (skipped > 0 || indices.size() % 3 != 0)
    Log::Warning("NavGeometry: skipped " + std::to_string(skipped) +
                 " triangles with indices out of range" +
                 (indices.size() % 3 != 0 ? " and a trailing partial triangle" : ""));
}

void NavGeometry::AddBox(Vector3 center, Vector3 size, const Quaternion& rotation) {
  const Vector3 h = size * 0.5f;
  int corner[8];
  std::array<Vector3, 8>& solid = solids_.emplace_back();
  for (int i = 0; i < 8; ++i) {
    // The low three bits of i choose the side on x, y and z: i = 5 (binary 101) is the corner (+x,
    // -y, +z).
    const Vector3 local{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
    solid[i] = center + rotation * local;
    corner[i] = AddVertex(solid[i]);
  }
  // Each face as four corner ids around it; the winding is fixed below so that every face's
  // normal points away from the centre, whatever the rotation's handedness conventions.
  static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                       {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
  for (const auto& f : kFaces) {
    const Vector3 a = vertices_[corner[f[0]]], b = vertices_[corner[f[1]]],
                  c = vertices_[corner[f[2]]], d = vertices_[corner[f[3]]];
    const Vector3 faceCenter = (a + b + c + d) * 0.25f;
    // Unrotated and with positive size, the first face lies at -x but its cross product points to
    // +x, so the dot product is negative and the else branch reverses it. A box of zero thickness
    // gives 0 and keeps the listed order.
    const bool outward = Vector3::Dot(Vector3::Cross(b - a, c - a), faceCenter - center) >= 0.0f;
    if (outward) {
      AddFace(corner[f[0]], corner[f[1]], corner[f[2]], false);
      AddFace(corner[f[0]], corner[f[2]], corner[f[3]], false);
    } else {
      AddFace(corner[f[0]], corner[f[2]], corner[f[1]], false);
      AddFace(corner[f[0]], corner[f[3]], corner[f[2]], false);
    }
  }
}

// Five points give the triangles (0, 1, 2), (0, 2, 3) and (0, 3, 4), which cover the shape only if
// it is convex. Fewer than three points add nothing.
void NavGeometry::AddPolygon(std::span<const Vector3> points) {
  if (points.size() < 3) return;
  const int first = AddVertex(points[0]);
  int prev = AddVertex(points[1]);
  for (size_t i = 2; i < points.size(); ++i) {
    const int next = AddVertex(points[i]);
    AddFace(first, prev, next, true);
    prev = next;
  }
}

void NavGeometry::AddRectXY(Vector2 min, Vector2 max, float z) {
  const Vector3 points[4] = {
      {min.x, min.y, z}, {max.x, min.y, z}, {max.x, max.y, z}, {min.x, max.y, z}};
  AddPolygon(points);
}

void NavGeometry::Clear() {
  vertices_.clear();
  indices_.clear();
  floor_.clear();
  solids_.clear();
}

}  // namespace engine
