// PlayerController: what the character touches (contact record, grabbing a climbable surface
// by walking into it, water triggers) and riding moving platforms.
#include <cmath>

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "kit/movement/PlatformConnector.h"
#include "kit/movement/PlayerController.h"

using namespace engine;

namespace {
// A contact normal whose y is this small belongs to a vertical wall: the engine's wall normals
// carry noise in y (a few millionths), and a wall must leave the steep-slope normal zero.
constexpr float kVerticalNormalY = 1e-4f;
}  // namespace

void PlayerController::RecordContact(Vector3 point, Vector3 normal) {
  lastContactPoint = point;
  contactSurfaceAngle = SurfaceAngle(normal);
  stepsSinceControllerHit = 0;
  contactAboveFeet = lastContactPoint.y > colliderBottom.y + 0.5f;
  const bool vertical = std::fabs(normal.y) < kVerticalNormalY;
  steepSlopeNormal = contactSurfaceAngle >= slopeLimit && !vertical ? normal : Vector3::Zero();
}

void PlayerController::GrabOnContact(GameObject& touched) {
  if (!(touched.CompareTag(climbableTag2) && wallIsClimbable && timeSinceLetGo >= 0.3f &&
        (Input::GetAxisRaw("Horizontal") != 0 || Input::GetAxisRaw("Vertical") != 0)))
    return;
  if (currentSnapToCenter && !snappingToCenter && !currentlyClimbingWall) {
    snappingToCenter = true;
    snapToCenterTimer = 0;
  }
  if (!currentlyClimbingWall && rigidBody) rigidBody->SetVelocity(Vector3::Zero());
  currentlyClimbingWall = true;
  climbVelocity = swimVelocity = moveVelocity = Vector3::Zero();
  swimSpeed = 0;
  moveSpeed = 0;
  swimStopped = true;
  inJump = false;
  inWallJump = false;
}

void PlayerController::AttachToPlatform(GameObject& touched) {
  if (!currentAllowMovingPlatforms || !touched.CompareTag(currentMovingPlatformTag)) return;
  stepsSincePlatformContact = 0;
  PlatformConnector::Attach(GetGameObject(), touched, emptyObject);
}

void PlayerController::OnControllerColliderHit(const ControllerColliderHit& hit) {
  RecordContact(hit.point, hit.normal);
  if (!hit.gameObject) return;
  GrabOnContact(*hit.gameObject);
  AttachToPlatform(*hit.gameObject);
}

void PlayerController::OnCollisionStay(const Collision& collision) {
  for (const ContactPoint& c : collision.Contacts()) RecordContact(c.point, c.normal);
  if (!collision.gameObject) return;
  GrabOnContact(*collision.gameObject);
  AttachToPlatform(*collision.gameObject);
}

void PlayerController::OnTriggerStay(Collider& other) {
  GameObject& go = other.GetGameObject();
  AttachToPlatform(go);
  if (go.Layer() == kit::kWaterLayer && swimming.allowSwimming) {
    noCollisionWithWaterTimer = 0;
    stepsSinceWaterLayerHit = 0;
  }
}

void PlayerController::ParentToMovingPlatform() {
  stepsSincePlatformContact += 1;
  PlatformConnector::Track(GetGameObject(), emptyObject, currentPlatform, oldParent);
}

void PlayerController::LeaveMovingPlatform() {
  if (!currentAllowMovingPlatforms || stepsSincePlatformContact < 5) return;
  PlatformConnector::LetGo(GetGameObject(), emptyObject, oldParent);
}
