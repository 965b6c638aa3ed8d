// The kit character as scenes and tests place it: a capsule of height 2 and radius 0.5 with
// its pivot at the feet, on layer 2 so that its own probes pass through it, carrying a
// PlayerController (and an animator when a controller is given).
#pragma once

#include "engine/anim/AnimatorController.h"
#include "engine/core/Scene.h"
#include "engine/math/Vector.h"
#include "kit/movement/PlayerController.h"

struct KitPlayerOptions {
  engine::Vector3 feet;                      // world position of the pivot
  float yaw = 0;                             // degrees
  engine::Transform* camera = nullptr;       // becomes playerCamera
  engine::AnimatorControllerRef animations;  // none: no animator
  bool rigidBody = false;                    // a rigid body and capsule collider instead
};

inline constexpr int kKitPlayerLayer = 2;

PlayerController* BuildKitPlayer(engine::Scene& scene, const KitPlayerOptions& options);
