// The root of a rope: builds a chain of jointed parts hanging from the child "rope_platform"
// towards its end marker when the level starts. The top part stays kinematic as the anchor.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/math/Vector.h"
#include "engine/physics/Rigidbody.h"

class Rope;

class RopeSpawn : public engine::Behaviour {
  ENGINE_COMPONENT(RopeSpawn)
 public:
  static constexpr const char* kPlatformName = "rope_platform";
  // Added once to the lowest part, times the rope's half length, so the rope starts swinging.
  static constexpr float kStartSwingForce = 12;
  static constexpr float kTaperStep = 0.1f;

  // --- Settings ---
  engine::Transform* ropeFinishPosition = nullptr;  // end marker, a direct child of the root
  engine::PrefabRef ropePartTemplate;               // one part; its local scale y sets spacing

  // --- State ---
  float ropeDistance = 0;
  std::vector<engine::Rigidbody*> ropeParts;  // top first
  engine::Vector3 spawnLocalPosition;
  Rope* templateRope = nullptr;

  void Start() override;

  Rope* GetClosestRopePart(engine::Vector3 p) const;
  engine::Vector3 GetStartPosition() const;
  engine::Vector3 GetFinishPosition() const;
  // Number of parts of a chain of this half length and part scale.
  static int PartCount(float ropeDistance, float scaleY);
  // First part index whose drag is tapered in a chain of n parts.
  static int TaperStart(int n);

 private:
  void SpawnRopeParts();
  void SetupRopeParts();
  void TaperDrag();
  engine::Vector3 PlatformLocalPosition() const;
};

// The standard rope part: a body with the given drag, frozen in depth and turning only about z,
// a ball joint above its centre and a box trigger on `layer`, scaled to `scaleY`.
engine::PrefabRef MakeRopePartTemplate(int layer, float drag, float scaleY, float mass = 1);
