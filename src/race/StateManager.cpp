/*
 * Turns probe results into the runner's state, in a strict priority: device states are left alone,
 * then ground, then wall, then air. UpdatePlayerState probes downwards first and returns as soon
 * as a case is settled, so a later case may assume the earlier ones did not apply. Sliding is not
 * a state of its own but the animator's sliding flag, which StartSliding sets along with the speed
 * multiplier and StopSliding clears. The time since the last jump keeps a fresh jump from being
 * taken for a landing on a slide or a late wall touch.
 */
#include "race/StateManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "race/Controller.h"
#include "race/FlipPlatform.h"
#include "race/ForceArea.h"
#include "race/Ramp.h"
#include "race/SlidePlatform.h"

using engine::Physics;
using engine::RaycastHit;
using engine::Vector3;

namespace {
template <class T>
T* Find(const RaycastHit& hit) {
  // Gives null both for a missed ray and for an object without the component, so callers need one
  // check.
  return hit.collider ? hit.collider->GetComponent<T>() : nullptr;
}
}  // namespace

void StateManager::Awake() {
  controller = GetComponent<Controller>();
  capsule = GetComponent<engine::CapsuleCollider>();
}

// A capsule 2 high gives 1.1, measured from the object's position; without a capsule only the
// margin of 0.1 remains.
float StateManager::GroundLength() const {
  return (capsule ? capsule->Height() : 0.0f) * 0.5f + kProbeMargin;
}

float StateManager::WallLength() const {
  return GetTransform().LocalScale().x * 0.5f + kProbeMargin;
}

float StateManager::SinceJump() const {
  return engine::Time::Now() - controller->lastJumpTime;
}

bool StateManager::CheckGround() const {
  // Without a body the speed counts as 0, which passes the landing test and leaves the answer to
  // the ray.
  const float vy = controller->GetRigidbody() ? controller->GetRigidbody()->Velocity().y : 0.0f;
  return vy < kLandingSpeed && Physics::Raycast(GetTransform().Position(), Vector3::Down(),
                                                GroundLength(), groundLayerMask);
}

void StateManager::UpdatePlayerState() {
  if (!controller || !controller->GetRigidbody()) return;
  Controller& c = *controller;
  if (IsDeviceState(c.GetState())) return;

  const Vector3 p = GetTransform().Position();
  const float groundLength = GroundLength();
  const float wallLength = WallLength();
  // Read once, before the wall branch may damp the velocity, so the choices below use the speed at
  // the start of the update.
  const float vy = c.GetRigidbody()->Velocity().y;

  // One ray for the slide and the ground probes: same point, direction and mask, so the nearest
  // hit within the shorter ground length is the slide probe's nearest hit, when that is close.
  RaycastHit groundHit;
  const bool below = Physics::Raycast(p, Vector3::Down(), groundHit,
                                      groundLength + kSlideProbeExtra, groundLayerMask);
  // Looked up once: nothing below changes the ground object's components.
  SlidePlatform* const slide = below ? Find<SlidePlatform>(groundHit) : nullptr;
  if (slide) {
    // Repeated in each update with a slide close below, so the runner follows it; the slide is
    // started only while the flag is off.
    c.SetMoveDirection(slide->GetExitDirection());
    if (!c.GetAnimBool(Controller::kAnimIsSliding)) StartSliding(groundHit, p);
  }
  // With a capsule 2 high the ray reaches 1.6 but ground ends at 1.1: a slide hit at 1.3 steers
  // the runner without landing it.
  const bool grounded = below && groundHit.distance <= groundLength;

  // The speed test keeps a runner that is just taking off, still within reach of the ground, from
  // landing again.
  if (vy < kLandingSpeed && grounded) {
    // Must be read before UpdateState below replaces it, as only a runner coming off a wall is
    // turned round.
    const PlayerState s = c.GetState();
    if ((s == PlayerState::ClimbingUp || s == PlayerState::ClimbingDown) &&
        (!c.IsAreaForceApplyed() || c.GetWallDirectionState()))
      c.ReverseMoveDirection();
    c.SetAnimBool(Controller::kAnimIsFlipPlatform, Find<FlipPlatform>(groundHit) != nullptr);
    c.UpdateState(PlayerState::OnGround);
    c.SetAnimBool(Controller::kAnimOnGround, true);
    c.SetAnimBool(Controller::kAnimOnWall, false);
    c.SetDoubleJumpState(false);
    c.ResetLastPlatform();
    if (!Find<ForceArea>(groundHit)) c.ResetAreaForce();
    // On a slide the sliding flag and its multiplier stay; on other ground they are ended below.
    if (slide) return;
    if (c.GetAnimBool(Controller::kAnimIsSliding)) StopSliding();
    return;
  }

  RaycastHit wallHit;
  const Vector3 halfExtents{0, (capsule ? capsule->Height() : 0.0f) * kWallBoxHalfHeightShare, 0};
  if (Physics::BoxCast(p, halfExtents, c.GetMoveDirection(), wallHit, GetTransform().Rotation(),
                       wallLength, groundLayerMask)) {
    // Ramps and slides are not walls to climb: the state and flags stay as they are for this
    // frame.
    if (Find<Ramp>(wallHit) || Find<SlidePlatform>(wallHit)) return;
    // The first touch of a runner well into its flight takes most of its vertical speed.
    if (c.GetState() == PlayerState::OnAir && SinceJump() > kJustJumpedTime) {
      Vector3 v = c.GetRigidbody()->Velocity();
      // A speed of 5 becomes 2. The sign is kept, so this agrees with the climbing direction
      // chosen from vy.
      v.y *= kFirstTouchDamping;
      c.GetRigidbody()->SetVelocity(v);
    }
    c.ResetLastPlatform();
    if (SinceJump() < kJustJumpedTime && c.IsAreaForceApplyed() && c.GetWallDirectionState())
      c.ResetAreaForce();
    if (c.GetAnimBool(Controller::kAnimIsSliding)) StopSliding();
    c.SetDoubleJumpState(true);
    if (vy > 0) {
      c.UpdateState(PlayerState::ClimbingUp);
      c.SetAnimBool(Controller::kAnimOnGround, false);
      c.SetAnimBool(Controller::kAnimOnWall, false);
      return;
    }
    if (vy < 0) {
      // Must come before UpdateState, so that the climb time is updated only on entering this
      // state and not in each frame of sinking.
      if (c.GetState() != PlayerState::ClimbingDown) c.UpdateClimbTime();
      c.UpdateState(PlayerState::ClimbingDown);
      c.SetAnimBool(Controller::kAnimOnGround, false);
      // Sinking at 0.2 leaves the flag off, sinking at 1 turns it on.
      c.SetAnimBool(Controller::kAnimOnWall, vy < kOnWallSinkSpeed);
      return;
    }
    // Exactly at the top of a jump against the wall: in the air.
  }

  // Runs only on the change into the air, so the jumped flag records whether a jump, rather than a
  // drop off an edge, caused it.
  if (c.GetState() != PlayerState::OnAir) {
    c.UpdateState(PlayerState::OnAir);
    c.SetAnimBool(Controller::kAnimOnGround, false);
    c.SetAnimBool(Controller::kAnimOnWall, false);
    c.SetAnimBool(Controller::kAnimIsFlipPlatform, false);
    const bool jumped = SinceJump() < kJustJumpedTime;
    c.SetAnimBool(Controller::kAnimIsJumped, jumped);
    if (jumped && c.GetAnimBool(Controller::kAnimIsSliding)) StopSliding();
  }

  // Keeps a slide going over short hops: with a capsule 2 high, a slide up to 6.1 below still
  // counts. The hit declared here hides the outer bool of the same name.
  if (c.GetState() == PlayerState::OnAir && c.GetAnimBool(Controller::kAnimIsSliding)) {
    RaycastHit below;
    const bool slideBelow = Physics::Raycast(p, Vector3::Down(), below,
                                             groundLength + kAirSlideProbeExtra, groundLayerMask) &&
                            Find<SlidePlatform>(below);
    if (!slideBelow) StopSliding();
  }
}

void StateManager::StartSliding(const RaycastHit& slideHit, Vector3 p) {
  // Refusing leaves the sliding flag off, so the caller tries again on later frames while the
  // slide is still close.
  if (SinceJump() < kJustJumpedTime) return;
  auto* slide = Find<SlidePlatform>(slideHit);
  if (!slide) return;
  // Measured once at the point of entry; the power is not updated as the runner moves down the
  // slide.
  const float power = slide->GetSlidePower(p);
  controller->SetAnimBool(Controller::kAnimIsSliding, true);
  controller->PlayAnim("Slide Start", 0, 0);
  controller->UpdateSpeedMultiplier(power);
}

void StateManager::StopSliding() {
  controller->SetAnimBool(Controller::kAnimIsSliding, false);
  // Passes a plain 1 instead of dividing the slide's power out, which would fail for a power of 0.
  controller->SetSpeedMultiplier(1);
}
