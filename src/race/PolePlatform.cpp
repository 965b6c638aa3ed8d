#include "race/PolePlatform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "race/PhysicsSimulation.h"

using engine::Vector3;

engine::BoxCollider* PolePlatform::Coll() {
  if (!coll_) coll_ = GetComponent<engine::BoxCollider>();
  return coll_.Get();
}

Vector3 PolePlatform::GetBasePosition() const {
  // The pole's own place in the world. Mapping its local position through its own transform
  // counts the offset from the parent twice and lands far from the pole.
  return GetTransform().Position();
}

Vector3 PolePlatform::GetTopPosition() {
  const float height = Coll() ? Coll()->Size().y * GetTransform().LocalScale().y : 0.0f;
  return GetBasePosition() + Vector3::Up() * height;
}

Vector3 PolePlatform::GetJumpStartPosition() {
  const Vector3 base = GetBasePosition();
  return base + (GetTopPosition() - base) * jumpRange;
}

void PolePlatform::CalculateJumpPath() {
  PhysicsSimulation* tool = PhysicsSimulation::Instance();
  if (!tool) {
    engine::Log::Warning("pole '" + GetGameObject().Name() + "': no jump-path tool in the scene");
    return;
  }
  jumpPath = tool->PoleSimulation(GetJumpStartPosition(), *this);
  tool->ResetPlayer();
}
