// Collider components: box, sphere, capsule and static triangle mesh. A collider belongs to the
// nearest rigid body on its own object or a parent; without one it is static, and it follows
// its transform when that moves (picked up before each step and before each query).
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Geometry.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

namespace detail {
struct ColliderRec;

enum class ShapeKind : uint8_t { Box, Sphere, Capsule, Mesh };

// Triangles of a mesh collider in the collider's local space; three indices per triangle.
// The front face is the side that cross(b - a, c - a) points to; back faces are never hit.
struct TriangleMesh {
  std::vector<Vector3> vertices;
  std::vector<int> triangles;
};

// What the world needs to build a collider's shape, in the collider's local space (unscaled).
struct ShapeDesc {
  ShapeKind kind = ShapeKind::Box;
  Vector3 center;
  Vector3 size{1, 1, 1};  // box: full size
  float radius = 0.5f;    // sphere, capsule
  float height = 2.0f;    // capsule: total height including both caps
  int axis = 1;           // capsule: 0 X, 1 Y, 2 Z
  bool upright = false;   // character capsule: ignores the transform's rotation
  std::shared_ptr<const TriangleMesh> mesh;
};
}  // namespace detail

class Collider : public Component {
 public:
  Collider() = default;
  ~Collider() override;

  bool IsTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  const PhysicMaterial& Material() const { return material_; }
  void SetMaterial(const PhysicMaterial& m);

  // The body this collider belongs to (the nearest one on itself or a parent), or null.
  Rigidbody* AttachedRigidbody() const;
  // World-space axis-aligned bounds of the shape; empty (zero extents at the position)
  // while the collider is not in a world.
  Bounds GetBounds() const;
  // A ray against this collider alone, with the same rules as Physics::Raycast.
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  virtual detail::ShapeDesc Describe() const = 0;

 protected:
  PhysicsWorld* World() const { return world_; }
  // Shape parameters changed: the world rebuilds the shape before the next step or query.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  detail::ColliderRec* rec_ = nullptr;
  bool isTrigger_ = false;
  PhysicMaterial material_;
};

class BoxCollider : public Collider {
  ENGINE_COMPONENT(BoxCollider)

 public:
  Vector3 Size() const { return size_; }
  void SetSize(Vector3 size);
  Vector3 Center() const { return center_; }
  void SetCenter(Vector3 center);
  detail::ShapeDesc Describe() const override;

 private:
  Vector3 size_{1, 1, 1};
  Vector3 center_;
};

class SphereCollider : public Collider {
  ENGINE_COMPONENT(SphereCollider)

 public:
  float Radius() const { return radius_; }
  void SetRadius(float radius);
  Vector3 Center() const { return center_; }
  void SetCenter(Vector3 center);
  detail::ShapeDesc Describe() const override;

 private:
  float radius_ = 0.5f;
  Vector3 center_;
};

enum class CapsuleDirection : uint8_t { X = 0, Y = 1, Z = 2 };

class CapsuleCollider : public Collider {
  ENGINE_COMPONENT(CapsuleCollider)

 public:
  float Radius() const { return radius_; }
  void SetRadius(float radius);
  // Total height, caps included; below 2 * radius the capsule is a sphere.
  float Height() const { return height_; }
  void SetHeight(float height);
  Vector3 Center() const { return center_; }
  void SetCenter(Vector3 center);
  CapsuleDirection Direction() const { return direction_; }
  void SetDirection(CapsuleDirection d);
  detail::ShapeDesc Describe() const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  Vector3 center_;
  CapsuleDirection direction_ = CapsuleDirection::Y;
};

// A static, one-sided triangle mesh. On a dynamic body it takes no part in the dynamics.
class MeshCollider : public Collider {
  ENGINE_COMPONENT(MeshCollider)

 public:
  void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
  void SetMesh(std::shared_ptr<const detail::TriangleMesh> mesh);
  const std::shared_ptr<const detail::TriangleMesh>& Mesh() const { return mesh_; }
  detail::ShapeDesc Describe() const override;

 private:
  std::shared_ptr<const detail::TriangleMesh> mesh_;
};

}  // namespace engine
