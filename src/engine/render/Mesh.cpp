/*
 * Builds the six primitive shapes and serves one shared mesh per type. Flat shapes are put
 * together from separate quads, round ones by revolving a profile about the Y axis. The shape
 * functions fill only vertices, uv and triangles; Build then names the mesh and derives its
 * normals and bounds from them. The first call to PrimitiveMesh builds all six, and
 * CreatePrimitive puts the shared mesh and the default material on a new scene object.
 */
#include "engine/render/Mesh.h"

#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

constexpr int kRoundSegments = 24;  // around the Y axis
constexpr int kCapRings = 8;        // per hemisphere of spheres and capsules
constexpr int kPlaneCells = 10;     // per side of the 10 x 10 plane
constexpr float kPlaneSize = 10.0f;

// Each quad gets four vertices of its own, so RecalculateNormals keeps every face flat: the cube
// has 24 vertices, not 8.
void AddQuad(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
  // a b c d go round clockwise seen from the front.
  const int i = m.VertexCount();
  for (Vector3 v : {a, b, c, d}) m.vertices.push_back(v);
  for (Vector2 t : {Vector2{0, 0}, Vector2{0, 1}, Vector2{1, 1}, Vector2{1, 0}}) m.uv.push_back(t);
  // i was read before the pushes, so a second quad has i = 4 and gets 4 5 6 and 4 6 7.
  for (int k : {0, 1, 2, 0, 2, 3}) m.triangles.push_back(i + k);
}

Mesh Cube() {
  Mesh m;
  const float h = 0.5f;
  // One quad per face, seen from outside.
  AddQuad(m, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h});  // -Z
  AddQuad(m, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h});      // +Z
  AddQuad(m, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h});  // -X
  AddQuad(m, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h});      // +X
  AddQuad(m, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h});      // +Y
  AddQuad(m, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h});  // -Y
  return m;
}

Mesh Quad() {
  Mesh m;
  AddQuad(m, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0});
  return m;
}

Mesh Plane() {
  Mesh m;
  const float cell = kPlaneSize / kPlaneCells;
  const float o = -kPlaneSize / 2;
  for (int i = 0; i < kPlaneCells; ++i)
    for (int j = 0; j < kPlaneCells; ++j) {
      // With cell = 1 and o = -5, the lower corners run from -5 to 4, which centres the plane.
      const float x = o + i * cell, z = o + j * cell;
      AddQuad(m, {x, 0, z}, {x, 0, z + cell}, {x + cell, 0, z + cell}, {x + cell, 0, z});
    }
  return m;
}

// Revolves a profile (radius, height) from bottom to top about the Y axis.
Mesh Lathe(const std::vector<Vector2>& profile) {
  Mesh m;
  const int rows = static_cast<int>(profile.size());
  for (int r = 0; r < rows; ++r) {
    // The <= repeats the first column at the seam with u = 1 instead of 0; without it the last
    // segment would squeeze the whole texture in backwards.
    for (int s = 0; s <= kRoundSegments; ++s) {
      const float a = 2 * kPi * s / kRoundSegments;
      m.vertices.push_back({profile[r].x * std::sin(a), profile[r].y, profile[r].x * std::cos(a)});
      // Needs at least two rows, as rows - 1 is the divisor.
      m.uv.push_back({static_cast<float>(s) / kRoundSegments, static_cast<float>(r) / (rows - 1)});
    }
  }
  const int stride = kRoundSegments + 1;
  for (int r = 0; r + 1 < rows; ++r)
    for (int s = 0; s < kRoundSegments; ++s) {
      // With stride 25, r = 1 and s = 0 give a = 25, b = 50, c = 51, d = 26: a and d on the lower
      // row, b and c above them.
      const int a = r * stride + s, b = a + stride, c = b + 1, d = a + 1;
      for (int k : {a, c, b, a, d, c}) m.triangles.push_back(k);  // clockwise from outside
    }
  return m;
}

// Heights rise in both halves, as Lathe needs. For radius 0.5 and centerY -0.5 the bottom half
// runs from about (0, -1) to (0.5, -0.5).
std::vector<Vector2> HemisphereRows(float radius, float centerY, bool top) {
  std::vector<Vector2> rows;
  for (int i = 0; i <= kCapRings; ++i) {
    // From the pole to the equator (bottom) or from the equator to the pole (top).
    const float k = static_cast<float>(i) / kCapRings;
    const float angle = top ? k * kPi / 2 : (1 - k) * kPi / 2;
    const float r = radius * std::cos(angle);
    const float y = centerY + (top ? 1.0f : -1.0f) * radius * std::sin(angle);
    rows.push_back({r, y});
  }
  return rows;
}

Mesh Sphere() {
  std::vector<Vector2> rows = HemisphereRows(0.5f, 0, false);
  std::vector<Vector2> upper = HemisphereRows(0.5f, 0, true);
  // Both halves contain the equator at y = 0, so the upper one's copy is skipped: 9 + 8 = 17 rows.
  rows.insert(rows.end(), upper.begin() + 1, upper.end());
  return Lathe(rows);
}

Mesh Capsule() {
  std::vector<Vector2> rows = HemisphereRows(0.5f, -0.5f, false);
  std::vector<Vector2> upper = HemisphereRows(0.5f, 0.5f, true);
  // Here the equators lie at -0.5 and 0.5, so both stay and the band between them forms the
  // straight body.
  rows.insert(rows.end(), upper.begin(), upper.end());
  return Lathe(rows);
}

Mesh Cylinder() {
  // The rim points are doubled so that caps and side share no vertices and keep a hard edge. The
  // zero-area band between the twins adds nothing to the normals.
  return Lathe({{0, -1}, {0.5f, -1}, {0.5f, -1}, {0.5f, 1}, {0.5f, 1}, {0, 1}});
}

MeshPtr Build(PrimitiveType type, const char* name) {
  Mesh m;
  switch (type) {
    case PrimitiveType::Cube:
      m = Cube();
      break;
    case PrimitiveType::Quad:
      m = Quad();
      break;
    case PrimitiveType::Plane:
      m = Plane();
      break;
    case PrimitiveType::Sphere:
      m = Sphere();
      break;
    case PrimitiveType::Capsule:
      m = Capsule();
      break;
    case PrimitiveType::Cylinder:
      m = Cylinder();
      break;
  }
  m.name = name;
  m.RecalculateNormals();
  m.RecalculateBounds();
  return std::make_shared<Mesh>(std::move(m));
}

const char* PrimitiveName(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Cube:
      return "Cube";
    case PrimitiveType::Quad:
      return "Quad";
    case PrimitiveType::Plane:
      return "Plane";
    case PrimitiveType::Sphere:
      return "Sphere";
    case PrimitiveType::Capsule:
      return "Capsule";
    case PrimitiveType::Cylinder:
      return "Cylinder";
  }
  return "Mesh";
}

}  // namespace

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds = {};
    return;
  }
  // Starts from a real vertex, not zero, so that a mesh away from the origin does not get the
  // origin in its bounds.
  Vector3 lo = vertices[0], hi = vertices[0];
  for (const Vector3& v : vertices) {
    lo = Vector3::Min(lo, v);
    hi = Vector3::Max(hi, v);
  }
  bounds = Bounds::FromMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vector3::Zero());
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    // Clockwise from the front in a left-handed frame: (b - a) x (c - a) faces the viewer.
    const Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    for (int k : {a, b, c}) normals[k] += n;
  }
  for (Vector3& n : normals) n = n.Normalized();
}

const MeshPtr& PrimitiveMesh(PrimitiveType type) {
  // Built once, on first use. The casts rely on the enumerators being numbered 0 to 5; a new type
  // needs a larger array and loop, and a case in Build and PrimitiveName.
  static const std::array<MeshPtr, 6> kMeshes = [] {
    std::array<MeshPtr, 6> out;
    for (int i = 0; i < 6; ++i) {
      const auto t = static_cast<PrimitiveType>(i);
      out[i] = Build(t, PrimitiveName(t));
    }
    return out;
  }();
  return kMeshes[static_cast<int>(type)];
}

GameObject* CreatePrimitive(Scene& scene, PrimitiveType type, std::string name) {
  GameObject* go = scene.CreateGameObject(name.empty() ? PrimitiveName(type) : std::move(name));
  go->AddComponent<MeshFilter>(PrimitiveMesh(type));
  go->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Default());
  return go;
}

}  // namespace engine
