/*
 * Assembles a playable character in the given scene: one object placed and turned by the options,
 * with either a rigid body and capsule collider or a character controller. PlayerController finds
 * whichever is there through ChooseCapsuleOrRigidBody.
 */
#include "kit/movement/KitPlayer.h"

#include "engine/anim/Animator.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

PlayerController* BuildKitPlayer(Scene& scene, const KitPlayerOptions& options) {
  GameObject* go = scene.CreateGameObject("Player");
  go->SetLayer(kKitPlayerLayer);
  go->GetTransform().SetPosition(options.feet);
  go->GetTransform().SetEulerAngles({0, options.yaw, 0});
  if (options.rigidBody) {
    auto* rb = go->AddComponent<Rigidbody>();
    // Contacts can push the body but not tip it over.
    rb->SetFreezeRotation(true);
    auto* capsule = go->AddComponent<CapsuleCollider>();
    capsule->SetCenter({0, 1, 0});
    capsule->SetMaterial(PhysicMaterial::Frictionless());
  } else {
    CharacterControllerSettings s;
    // Half the capsule's height of 2, which puts its bottom at the pivot.
    s.center = {0, 1, 0};
    go->AddComponent<CharacterController>(s);
  }
  if (options.animations) go->AddComponent<Animator>(options.animations);
  auto* pc = go->AddComponent<PlayerController>();
  pc->playerCamera = options.camera;
  return pc;
}
