/*
 * One part of a rope: it finds the RopeSpawn above it, asks that for the rope's ends and its
 * nearest part, and takes pushes on its own rigidbody.
 */
#include "race/Rope.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "race/Controller.h"
#include "race/PhysicsSimulation.h"
#include "race/RopeSpawn.h"

using engine::Vector3;

void Rope::Awake() {
  partBody_ = GetComponent<engine::Rigidbody>();
  RopeManager();
}

RopeSpawn* Rope::RopeManager() {
  if (!manager_) manager_ = GetComponentInParent<RopeSpawn>(true);
  return manager_.Get();
}

Rope* Rope::GetClosestRope(const Controller& racer) {
  RopeSpawn* spawn = RopeManager();
  return spawn ? spawn->GetClosestRopePart(racer.GetTransform().Position()) : nullptr;
}

void Rope::AddForce(Vector3 f) {
  engine::Rigidbody* body = partBody_.Get();
  // Above kMaxPushSpeed a push is dropped whole, whatever its direction; at exactly that speed it
  // still applies.
  if (!body || body->Velocity().Magnitude() > kMaxPushSpeed) return;
  body->AddForce(f * kPushFactor, engine::ForceMode::Force);
}

Vector3 Rope::GetJumpStartPosition() {
  RopeSpawn* spawn = RopeManager();
  if (!spawn) return GetTransform().Position();
  const Vector3 start = spawn->GetStartPosition();
  // Measured along the whole rope, not this part: a jumpRange of 0 is the start, 0.5 the middle, 1
  // the finish.
  return start + (spawn->GetFinishPosition() - start) * jumpRange;
}

void Rope::CalculateJumpPath() {
  PhysicsSimulation* tool = PhysicsSimulation::Instance();
  if (!tool) {
    engine::Log::Warning("rope '" + GetGameObject().Name() + "': no jump-path tool in the scene");
    return;
  }
  jumpPath = tool->RopeSimulation(GetJumpStartPosition(), *this);
  tool->ResetPlayer();
}
