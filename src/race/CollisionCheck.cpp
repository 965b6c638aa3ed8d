/*
 * Steps a racer by hand: most methods hand their call to the Controller and do nothing when there
 * is none. UpdatePlayerState holds the real logic; it applies break forces, then tries ground,
 * wall and air in that order and writes the resulting state and speed multiplier into the
 * Controller. It works from the body's position and velocity as they stand when it is called. The
 * list of touched colliders lasts from call to call until ResetColliders empties it, so a brake
 * volume pushes once between resets.
 */
#include "race/CollisionCheck.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "race/BreakForce.h"
#include "race/ColliderQueries.h"
#include "race/Controller.h"
#include "race/SlidePlatform.h"
#include "race/StateManager.h"

using engine::Physics;
using engine::RaycastHit;
using engine::Vector3;

namespace {
// A hit without a collider gives null, so callers need to test only the result.
template <class T>
T* Find(const RaycastHit& hit) {
  return hit.collider ? hit.collider->GetComponent<T>() : nullptr;
}
}  // namespace

void CollisionCheck::Awake() {
  if (!control) control = GetComponent<Controller>();
  if (!coll) coll = GetComponent<engine::CapsuleCollider>();
  if (!rigid) rigid = GetComponent<engine::Rigidbody>();
}

PlayerState CollisionCheck::GetPlayerState() const {
  return control ? control->GetState() : PlayerState::OnGround;
}
void CollisionCheck::SetPlayerState(PlayerState s) {
  if (control) control->UpdateState(s);
}
void CollisionCheck::SetDirection(Vector3 v) {
  if (control) control->SetMoveDirection(v);
}
float CollisionCheck::PlayerSpeedMultiplier() const {
  return control ? control->GetSpeedMultiplier() : 1.0f;
}
void CollisionCheck::UpdateSpeedMultiplier(float f) {
  if (control) control->UpdateSpeedMultiplier(f);
}
void CollisionCheck::SetDefultSpeed() {
  if (control) control->SetDefaultSpeed();
}
void CollisionCheck::ResetVelocity() {
  if (control) control->ResetVelocity();
}
void CollisionCheck::ResetRigid() {
  // The last step's gravity, added for a step that never comes, would otherwise act on the next
  // run's first step or the next live frame.
  if (rigid) rigid->ClearForces();
  if (!control) return;
  control->ResetVelocity();
  control->ResetDisabledForces();
  // Multiplying by 1 changes nothing by itself; the call matters because UpdateSpeedMultiplier
  // first ends an active area force.
  control->UpdateSpeedMultiplier(1);
}
void CollisionCheck::DisableMoveForce(float g) {
  // This variant starts no timed routine: SimulatePhysics lifts the free flight once the state is
  // no longer OnAir.
  if (control) control->DisableMoveForceSimulate(g);
}
void CollisionCheck::DisableMoveForce() {
  if (control) control->DisableMoveForceSimulate();
}
void CollisionCheck::NormalJump() {
  if (control) control->SimulateJump();
}
void CollisionCheck::DoubleJump() {
  if (control) control->SimulateSecondJump();
}
void CollisionCheck::TrampolineJump(Vector3 force) {
  if (control) control->TrampolineSimulate(force);
}
void CollisionCheck::SwingJump(Vector3 force) {
  if (control) control->SwingJumpSimulate(force);
}
void CollisionCheck::AddForce(Vector3 force, engine::ForceMode mode) {
  if (control) control->AddSimulationForce(force, mode);
}
void CollisionCheck::UpdatePhysics(float step) {
  if (control) control->SimulatePhysics(step);
}
void CollisionCheck::ChanceDirection() {
  if (control) control->ReverseMoveDirection();
}

bool CollisionCheck::PlayerOnWall() const {
  const PlayerState s = GetPlayerState();
  return s == PlayerState::ClimbingUp || s == PlayerState::ClimbingDown;
}

bool CollisionCheck::CheckMoveSpeed() const {
  if (!control || !rigid || control->GetMoveSpeed() == 0) return false;
  // With a move speed of 8, a velocity of -7.7 gives 0.9625 and passes, while 7.5 gives 0.9375 and
  // does not. The test above keeps a move speed of 0 out of the division.
  const float ratio = std::fabs(rigid->Velocity().x / control->GetMoveSpeed());
  return std::fabs(ratio - 1) <= kMoveSpeedTolerance;
}

float CollisionCheck::GetHalfPlayerHeight() const {
  return coll ? coll->Height() * 0.5f : 0.0f;
}

Vector3 CollisionCheck::GetPosition() const {
  return GetTransform().Position();
}

void CollisionCheck::SetPlayerPosition(Vector3 p) {
  // A teleport, picked up by the next hand-made step.
  if (rigid)
    rigid->SetPosition(p);
  else
    GetTransform().SetPosition(p);
}

Vector3 CollisionCheck::GroundPosition() const {
  RaycastHit hit;
  if (!Physics::Raycast(GetPosition(), Vector3::Down(), hit, engine::kInfinity, groundLayerMask,
                        engine::QueryTriggerInteraction::Ignore))
    return Vector3::Zero();
  return hit.point + Vector3::Up() * GetHalfPlayerHeight();
}

void CollisionCheck::CheckBreakForces() {
  if (!coll) return;
  for (const engine::Collider* c : ColliderQueries::OverlapWorldCapsule(*coll, kBreakForceLayers)) {
    // Colliders met earlier (the ground, the racer's own capsule) are passed over, not an end to
    // the search: a volume listed after them still counts.
    bool met = false;
    for (const engine::Collider* t : touchedColliders) met |= t == c;
    if (met) continue;
    // Recorded before the brake lookup, so a collider without a brake is not looked up again
    // either.
    touchedColliders.push_back(c);
    if (const BreakForce* brake = c->GetComponent<BreakForce>()) {
      engine::Log::Info("break force");
      AddForce(brake->GetBreakDirection(), engine::ForceMode::VelocityChange);
      // One brake acts per call. A second overlapping volume is not recorded yet, so it gets its
      // turn on the next call.
      return;
    }
  }
}

void CollisionCheck::KeepSlideSpeed(const RaycastHit& hit) {
  if (!Find<SlidePlatform>(hit) && control) control->SetSpeedMultiplier(1);
}

void CollisionCheck::UpdatePlayerState() {
  if (!control || !rigid) return;
  Controller& c = *control;
  CheckBreakForces();

  const Vector3 p = GetPosition();
  const float height = coll ? coll->Height() : 0.0f;
  const float groundLength = height * 0.5f + StateManager::kProbeMargin;
  const float wallLength = GetTransform().LocalScale().x * 0.5f + StateManager::kProbeMargin;
  const float vy = rigid->Velocity().y;
  const float sinceJump = engine::Time::Now() - c.lastJumpTime;

  RaycastHit groundHit;
  // A racer rising at kLandingSpeed or faster is not landed, even while the ray from its centre
  // still reaches the floor it just left.
  if (vy < StateManager::kLandingSpeed &&
      Physics::Raycast(p, Vector3::Down(), groundHit, groundLength, groundLayerMask)) {
    // This has to run before the state becomes OnGround, because PlayerOnWall reads the state.
    if (PlayerOnWall() && (!c.IsAreaForceApplyed() || c.GetWallDirectionState()))
      c.ReverseMoveDirection();
    c.SetDoubleJumpState(false);
    c.ResetLastPlatform();
    c.UpdateState(PlayerState::OnGround);
    KeepSlideSpeed(groundHit);
    return;
  }

  RaycastHit wallHit;
  // The box has height only, so a vertical line is swept along the move direction and meets walls
  // above or below the racer's centre too.
  const Vector3 halfExtents{0, height * StateManager::kWallBoxHalfHeightShare, 0};
  if (Physics::BoxCast(p, halfExtents, c.GetMoveDirection(), wallHit, GetTransform().Rotation(),
                       wallLength, groundLayerMask)) {
    // A slide platform ahead is not a wall to climb: state and speed stay as they are.
    if (Find<SlidePlatform>(wallHit)) return;
    c.SetDoubleJumpState(true);
    // Damping applies only while the state is still OnAir; once a climbing state is set, later
    // steps skip it. The sign tests below use vy, read before the damping.
    if (c.GetState() == PlayerState::OnAir && sinceJump > StateManager::kJustJumpedTime) {
      Vector3 v = rigid->Velocity();
      v.y *= StateManager::kFirstTouchDamping;
      rigid->SetVelocity(v);
    }
    c.ResetLastPlatform();
    if (sinceJump < StateManager::kJustJumpedTime && c.IsAreaForceApplyed() &&
        c.GetWallDirectionState())
      c.ResetAreaForce();
    // This also ends an area force that is still active, since SetSpeedMultiplier does so before
    // writing.
    c.SetSpeedMultiplier(1);
    if (vy > 0) {
      c.UpdateState(PlayerState::ClimbingUp);
      return;
    }
    if (vy < 0) {
      // The climb clock restarts only on entering ClimbingDown; a restart on each step would hold
      // the elapsed time near zero.
      if (c.GetState() != PlayerState::ClimbingDown) c.UpdateClimbTime();
      c.UpdateState(PlayerState::ClimbingDown);
      return;
    }
  }

  // Reached with no wall ahead, or with a wall ahead and a vertical speed of exactly 0.
  if (c.GetState() != PlayerState::OnAir) c.UpdateState(PlayerState::OnAir);
  RaycastHit below;
  // The longer ray lets a jump above a slide platform keep the slide's speed while the platform is
  // still within reach.
  if (!Physics::Raycast(p, Vector3::Down(), below, groundLength + kAirProbeExtra,
                        groundLayerMask)) {
    c.SetSpeedMultiplier(1);
    return;
  }
  KeepSlideSpeed(below);
}
