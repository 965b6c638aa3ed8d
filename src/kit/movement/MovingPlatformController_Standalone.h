// Lets a player without a PlayerController ride moving platforms: touching an object tagged
// movingPlatformTag hangs the player under a connector on it; five physics steps after the
// last contact the player is taken off again and the connector removed.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class MovingPlatformController_Standalone : public engine::Behaviour {
  ENGINE_COMPONENT(MovingPlatformController_Standalone)
 public:
  bool allowMovingPlatformSupport = true;
  std::string movingPlatformTag = "Platform";
  float stepsSincePlatformContact = 0;
  engine::Handle<engine::GameObject> oldParent;
  engine::Handle<engine::GameObject> emptyObject;  // the "PlatformPlayerConnector"
  engine::Handle<engine::GameObject> currentPlatform;

  void FixedUpdate() override;  // ParentToMovingPlatform
  void Update() override;       // letting go
  void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnCollisionStay(const engine::Collision& collision) override;

 private:
  void Touch(engine::GameObject& touched);
};
