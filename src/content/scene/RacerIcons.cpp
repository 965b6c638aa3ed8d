/*
 * Assembles small marker objects as children of a runner's skin, so they move with it. Each
 * visible piece goes through one helper that gives it a mesh and a material, while the crown mesh
 * and the materials are made on first use and then shared. The crown is a single mesh extruded
 * from flat outlines; the skull is an empty parent holding four scaled primitives.
 */
#include "content/scene/RacerIcons.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// From the runner's centre; its capsule is 2 high.
constexpr Vector3 kCrownAt{0, 1.2f, 0};
// Higher than the crown because the skull is placed by its middle and its jaw hangs below that,
// while the crown's outline starts at y 0.
constexpr Vector3 kSkullAt{0, 1.55f, 0};
constexpr float kIconDepth = 0.2f;  // units along the side camera's view

struct IconMaterials {
  engine::MaterialPtr crown = engine::MakeMaterial("crown", {1.0f, 0.86f, 0.1f, 1});
  engine::MaterialPtr skull = engine::MakeMaterial("skull", {0.96f, 0.96f, 0.92f, 1});
  engine::MaterialPtr eyes = engine::MakeMaterial("skull eyes", {0.08f, 0.08f, 0.08f, 1});
};

// Shared by every skin; nothing recolours them.
const IconMaterials& Materials() {
  static const IconMaterials materials;
  return materials;
}

// The full silhouette is concave, so it is split into a band and three triangles, each convex as
// PrismMesh needs. The points start at y 0.2, inside the band that ends at 0.25, so no gap shows
// between them.
const engine::MeshPtr& CrownMesh() {
  static const engine::MeshPtr crown =
      PrismMesh("Crown",
                {{{-0.45f, 0}, {0.45f, 0}, {0.45f, 0.25f}, {-0.45f, 0.25f}},
                 {{-0.45f, 0.2f}, {-0.12f, 0.2f}, {-0.45f, 0.62f}},
                 {{-0.2f, 0.2f}, {0.2f, 0.2f}, {0, 0.7f}},
                 {{0.12f, 0.2f}, {0.45f, 0.2f}, {0.45f, 0.62f}}},
                kIconDepth);
  return crown;
}

// `at` and `scale` are local to `parent`. The material is set as the shared one, so a change to it
// would show on every skin.
GameObject* Shape(engine::Scene& s, const std::string& name, GameObject* parent,
                  const engine::MeshPtr& mesh, const engine::MaterialPtr& material, Vector3 at,
                  Vector3 scale = Vector3::One()) {
  GameObject* go = s.CreateGameObject(name, &parent->GetTransform());
  go->GetTransform().SetLocalPosition(at);
  go->GetTransform().SetLocalScale(scale);
  go->AddComponent<engine::MeshFilter>(mesh);
  go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
  return go;
}

}  // namespace

engine::MeshPtr PrismMesh(std::string name, const std::vector<std::vector<Vector2>>& shapes,
                          float depth) {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->name = std::move(name);
  // Each face has corners of its own, so that its normal is flat.
  const auto face = [&](const std::vector<Vector3>& corners, Vector3 normal) {
    // Taken before the corners are added: the index of this face's first vertex.
    const int first = mesh->VertexCount();
    for (const Vector3& c : corners) {
      mesh->vertices.push_back(c);
      mesh->normals.push_back(normal);
    }
    // A fan from the first corner, right for convex outlines alone: four corners give (0,1,2) and
    // (0,2,3), fewer than three give no triangle.
    for (int i = 1; i + 1 < static_cast<int>(corners.size()); ++i)
      mesh->triangles.insert(mesh->triangles.end(), {first, first + i, first + i + 1});
  };
  // Half to each side, so the prism is centred on z = 0.
  const float z = depth * 0.5f;
  for (const auto& shape : shapes) {
    std::vector<Vector3> near, far;
    for (const Vector2& p : shape) near.push_back({p.x, p.y, -z});
    // The back walks the outline in reverse, so its winding is turned round to match its opposite
    // normal.
    for (auto it = shape.rbegin(); it != shape.rend(); ++it) far.push_back({it->x, it->y, z});
    face(near, {0, 0, -1});
    face(far, {0, 0, 1});
    for (size_t i = 0; i < shape.size(); ++i) {
      // The modulo joins the last corner to the first and so closes the side wall.
      const Vector2 a = shape[i], b = shape[(i + 1) % shape.size()];
      // The edge turned a quarter clockwise, which points outward for a counter-clockwise outline:
      // the bottom edge (-0.45,0) to (0.45,0) gives (0,-1).
      const Vector3 out = Vector3(b.y - a.y, a.x - b.x, 0).Normalized();
      face({{a.x, a.y, -z}, {a.x, a.y, z}, {b.x, b.y, z}, {b.x, b.y, -z}}, out);
    }
  }
  mesh->RecalculateBounds();
  return mesh;
}

GameObject* AddCrown(engine::Scene& s, GameObject* skin) {
  return Shape(s, "crown", skin, CrownMesh(), Materials().crown, kCrownAt);
}

GameObject* AddSkull(engine::Scene& s, GameObject* skin) {
  const IconMaterials& m = Materials();
  // The empty parent carries the offset, so the parts are placed round its origin and the returned
  // object stands for the whole skull.
  GameObject* skull = s.CreateGameObject("skull", &skin->GetTransform());
  skull->GetTransform().SetLocalPosition(kSkullAt);
  using engine::PrimitiveMesh, engine::PrimitiveType;
  Shape(s, "head", skull, PrimitiveMesh(PrimitiveType::Sphere), m.skull, {0, 0, 0},
        {0.7f, 0.62f, 0.5f});
  Shape(s, "jaw", skull, PrimitiveMesh(PrimitiveType::Cube), m.skull, {0, -0.3f, 0},
        {0.38f, 0.24f, 0.36f});
  // Towards the camera, which looks along +Z.
  for (float x : {-0.15f, 0.15f})
    Shape(s, x < 0 ? "eyeLeft" : "eyeRight", skull, PrimitiveMesh(PrimitiveType::Sphere), m.eyes,
          {x, 0.02f, -0.2f}, {0.2f, 0.2f, 0.14f});
  return skull;
}

}  // namespace content
