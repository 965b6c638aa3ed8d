// Navigation geometry taken from a level's colliders, so a surface can be built from the same
// shapes the racers collide with.
#pragma once

#include <cstdint>

#include "engine/nav/NavGeometry.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class GameObject;

struct NavColliderFilter {
  uint32_t layerMask = LayerMask::kAllLayers;  // objects on other layers are left out
  bool includeTriggers = false;                // trigger volumes are not walls or floors
};

// Adds the active, enabled colliders of root and its children in world space: boxes as solid
// boxes, meshes as their triangles, spheres and capsules as the boxes around them. Returns how
// many colliders were added.
int AddColliders(NavGeometry& geometry, const GameObject& root, NavColliderFilter filter = {});

}  // namespace engine
