/*
 * Four independent behaviours driven by the engine's frame callbacks, sharing no state. Those that
 * need another component do nothing while it is missing.
 */
#include "race/SceneEffects.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

using engine::Vector2;

void ScrollTexture::Update() {
  if (!scrollHorizontally && !scrollVertically) return;
  auto* renderer = GetComponent<engine::Renderer>();
  if (!renderer) return;
  engine::Material* material = renderer->GetMaterial();
  if (!material) return;
  // Scaled by frame time, so the default speed moves the offset by 1 in 20 seconds at any frame
  // rate.
  const float d = engine::Time::DeltaTime() * scrollSpeed;
  Vector2 offset = material->MainTextureOffset();
  if (scrollHorizontally) offset.x += d;
  if (scrollVertically) offset.y += d;
  material->SetTextureOffset(engine::kMainTextureProperty, offset);
}

void ItemRotation::LateUpdate() {
  GetTransform().Rotate(direction, engine::Space::Self);
}

void AnimTest::Start() {
  animator_ = GetComponentInChildren<engine::Animator>();
}

void AnimTest::Update() {
  // Playing the state again each frame from the same time keeps the animation from running on.
  if (animator_) animator_->Play("Loop", 0, testTime);
}

void AutoDestroyParticleSystem::Update() {
  auto* particles = GetComponent<engine::ParticleSystem>();
  if (particles && !particles->IsAlive()) GetScene().Destroy(&GetGameObject());
}
