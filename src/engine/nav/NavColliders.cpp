/*
 * Turns the colliders found under a root object into navigation source geometry in world space.
 * AddColliders filters them, then hands mesh shapes to AddMesh, which transforms each vertex, and
 * reduces the other kinds to a box that NavGeometry stores as a solid. The count it returns covers
 * only colliders that passed the filter and had a shape to add.
 */
#include "engine/nav/NavColliders.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace engine {

namespace {

Vector3 Abs(Vector3 v) {
  return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

void AddMesh(NavGeometry& geometry, const Transform& t, const detail::TriangleMesh& mesh) {
  std::vector<Vector3> world;
  world.reserve(mesh.vertices.size());
  for (Vector3 v : mesh.vertices) world.push_back(t.TransformPoint(v));
  const Vector3 s = t.LossyScale();
  // The sign of the product tells whether the scale mirrors: (-1, 1, 1) gives -1 and needs the
  // swap, while (-1, -1, 1) gives 1, since two mirrorings amount to a rotation.
  if (s.x * s.y * s.z >= 0.0f) {
    geometry.AddTriangles(world, mesh.triangles);
    return;
  }
  // A mirroring scale turns the faces inside out; swap the winding back.
  std::vector<int> flipped = mesh.triangles;
  for (size_t i = 0; i + 2 < flipped.size(); i += 3) std::swap(flipped[i + 1], flipped[i + 2]);
  geometry.AddTriangles(world, flipped);
}

}  // namespace

int AddColliders(NavGeometry& geometry, const GameObject& root, NavColliderFilter filter) {
  int added = 0;
  for (Collider* c : root.GetComponentsInChildren<Collider>()) {
    const GameObject& go = c->GetGameObject();
    if (!c->IsActiveAndEnabled() || (c->IsTrigger() && !filter.includeTriggers)) continue;
    // The range test comes first because shifting a 32-bit value by a negative count or by 32 and
    // more is undefined.
    if (go.Layer() < 0 || go.Layer() > 31 || !(filter.layerMask & (1u << go.Layer()))) continue;
    const Transform& t = go.GetTransform();
    const detail::ShapeDesc d = c->Describe();
    const Vector3 scale = Abs(t.LossyScale());
    Vector3 size;
    switch (d.kind) {
      case detail::ShapeKind::Mesh:
        if (!d.mesh) continue;
        AddMesh(geometry, t, *d.mesh);
        ++added;
        // This continues the collider loop, so a mesh never reaches the AddBox call below the
        // switch.
        continue;
      case detail::ShapeKind::Box:
        size = d.size;
        break;
      case detail::ShapeKind::Sphere:
        size = Vector3::One() * (2.0f * d.radius);
        break;
      case detail::ShapeKind::Capsule: {
        size = Vector3::One() * (2.0f * d.radius);
        // A capsule is at least as long as its diameter: radius 0.5 and height 2 on axis 1 give
        // (1, 2, 1), height 0.3 gives (1, 1, 1).
        size[d.axis] = std::fmax(d.height, 2.0f * d.radius);
        break;
      }
    }
    geometry.AddBox(t.TransformPoint(d.center), Vector3::Scale(Abs(size), scale),
                    d.upright ? Quaternion::Identity() : t.Rotation());
    ++added;
  }
  return added;
}

}  // namespace engine
