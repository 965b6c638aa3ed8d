/*
 * Keeps a count of physics steps since the last platform contact and leaves the parenting to
 * PlatformConnector. Contacts attach the player and clear the count, FixedUpdate raises it and
 * refreshes the connector, and Update lets go once it is high enough.
 */
#include "kit/movement/MovingPlatformController_Standalone.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "kit/movement/PlatformConnector.h"

using namespace engine;

void MovingPlatformController_Standalone::Touch(GameObject& touched) {
  if (!allowMovingPlatformSupport || !touched.CompareTag(movingPlatformTag)) return;
  // Cleared on every contact, so a gap of a few steps between contacts does not drop the player.
  stepsSincePlatformContact = 0;
  PlatformConnector::Attach(GetGameObject(), touched, emptyObject);
}

void MovingPlatformController_Standalone::OnControllerColliderHit(
    const ControllerColliderHit& hit) {
  if (hit.gameObject) Touch(*hit.gameObject);
}

void MovingPlatformController_Standalone::OnTriggerStay(Collider& other) {
  Touch(other.GetGameObject());
}

void MovingPlatformController_Standalone::OnCollisionStay(const Collision& collision) {
  if (collision.gameObject) Touch(*collision.gameObject);
}

void MovingPlatformController_Standalone::FixedUpdate() {
  stepsSincePlatformContact += 1;
  PlatformConnector::Track(GetGameObject(), emptyObject, currentPlatform, oldParent);
}

void MovingPlatformController_Standalone::Update() {
  if (!allowMovingPlatformSupport || stepsSincePlatformContact < 5) return;
  // Called on every later frame too; LetGo returns at once when no connector is alive.
  PlatformConnector::LetGo(GetGameObject(), emptyObject, oldParent);
}
