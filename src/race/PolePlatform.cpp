#include "race/PolePlatform.h"

#include "engine/core/Transform.h"

using engine::Vector3;

engine::BoxCollider* PolePlatform::Coll() {
  if (!coll_) coll_ = GetComponent<engine::BoxCollider>();
  return coll_.Get();
}

Vector3 PolePlatform::GetBasePosition() const {
  return GetTransform().TransformPoint(GetTransform().LocalPosition());
}

Vector3 PolePlatform::GetTopPosition() {
  const float height = Coll() ? Coll()->Size().y * GetTransform().LocalScale().y : 0.0f;
  return GetBasePosition() + Vector3::Up() * height;
}

Vector3 PolePlatform::GetJumpStartPosition() {
  const Vector3 base = GetBasePosition();
  return base + (GetTopPosition() - base) * jumpRange;
}
