// Meshes as plain vertex data, and the primitive shapes level pieces are made of.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Geometry.h"
#include "engine/math/Vector.h"

namespace engine {

class GameObject;
class Scene;

struct Mesh {
  std::string name;
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector2> uv;
  std::vector<int> triangles;  // three vertex indices each, clockwise seen from the front
  Bounds bounds;

  int VertexCount() const { return static_cast<int>(vertices.size()); }
  void RecalculateBounds();
  // Averages the face normals around each vertex.
  void RecalculateNormals();
};
using MeshPtr = std::shared_ptr<Mesh>;

// Sizes: Cube 1 x 1 x 1; Quad 1 x 1 in the XY plane facing -Z; Plane 10 x 10 in the XZ plane
// facing up; Sphere 1 across; Capsule and Cylinder 2 high and 1 across along Y. All centred.
enum class PrimitiveType { Cube, Quad, Plane, Sphere, Capsule, Cylinder };

// One shared mesh per type; treat it as read-only (copy it to edit).
const MeshPtr& PrimitiveMesh(PrimitiveType type);

// An object with a MeshFilter and a MeshRenderer (default material) for the shape. Colliders
// belong to the physics facility and are not added here.
GameObject* CreatePrimitive(Scene& scene, PrimitiveType type, std::string name = {});

}  // namespace engine
