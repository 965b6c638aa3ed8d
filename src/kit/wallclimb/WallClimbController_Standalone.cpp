// The wall climber's frame: lifecycle, the physics-step order, the settings copy, input, gravity,
// height hold, ground detection, letting go, pull-up, centring and the climb animation.
#include "kit/wallclimb/WallClimbController_Standalone.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/DebugDraw.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "kit/common/KitProbes.h"
#include "kit/wallclimb/WallClimbProbes.h"

namespace kit {

using engine::Animator;
using engine::CharacterController;
using engine::Color;
using engine::Input;
using engine::Quaternion;
using engine::Rigidbody;
using engine::Time;
using engine::Vector3;
using namespace wallclimb;

namespace {

constexpr float kTimerStep = 0.02f;        // every timer of the climb adds this per step
constexpr float kPushOffGrabBlock = 0.3f;  // no contact grab until the glide has run out
constexpr float kCentringTime = 0.6f;      // the centring move runs while its timer is below
constexpr int kBaseLayer = 0;

// Immediate cross-fades: no transition, first layer that has the state, from its start.
void CrossFadeNow(Animator& a, std::string_view state) {
  a.CrossFade(state, 0, -1, 0);
}
// Takes a hash because the state to return to after a climb is remembered by its hash, not by
// name.
void CrossFadeNow(Animator& a, int hash) {
  a.CrossFade(hash, 0, -1, 0);
}
bool InState(const Animator& a, std::string_view name) {
  return a.GetCurrentAnimatorStateInfo(kBaseLayer).IsName(name);
}
// Closes a share of the remaining gap: rate 15 at a step of 0.02 s covers 30 percent per call, so
// the value nears its target without jumping.
void Ease(Animator& a, std::string_view name, float target, float rate) {
  a.SetFloat(name, engine::Lerp(a.GetFloat(name), target, rate * Time::DeltaTime()));
}

}  // namespace

// --- Pose, moves and casts ---

WallClimbController_Standalone::Pose WallClimbController_Standalone::ReadPose() const {
  // The result is a snapshot. After a move or a turn it is stale, which is why PullUpAtTop reads
  // the pose several times in one step.
  const engine::Transform& t = GetTransform();
  const Quaternion q = t.Rotation();
  return {t.Position(), q * Vector3::Up(), q * Vector3::Right(), q * Vector3::Forward()};
}

void WallClimbController_Standalone::SetPosition(Vector3 p) {
  GetTransform().SetPosition(p);
}

void WallClimbController_Standalone::SetRotation(Quaternion q) {
  GetTransform().SetRotation(q);
}

CharacterController* WallClimbController_Standalone::EnabledCapsule() const {
  // A disabled controller counts as absent, so movement then falls back to the rigid body.
  CharacterController* cc = GetComponent<CharacterController>();
  return cc && cc->Enabled() ? cc : nullptr;
}

Rigidbody* WallClimbController_Standalone::Body() const {
  return GetComponent<Rigidbody>();
}

// The controller has precedence over the rigid body, and with neither of them the call does
// nothing.
void WallClimbController_Standalone::MoveCharacter(Vector3 delta) {
  if (CharacterController* cc = EnabledCapsule()) {
    cc->Move(delta);
  } else if (Rigidbody* rb = Body()) {
    rb->MovePosition(rb->Position() + delta);
  }
}

// Writes the shared hit, so a result must be used before the next cast replaces it.
bool WallClimbController_Standalone::Cast(Vector3 from, Vector3 to) {
  return LineHit(from, to, collisionLayers, hit);
}

bool WallClimbController_Standalone::IsClimbable(const engine::RaycastHit& h) const {
  return HitTagIs(h, climbableTag2);
}

bool WallClimbController_Standalone::CastClimbable(Vector3 from, Vector3 to) {
  return Cast(from, to) && IsClimbable(hit);
}

// Not the opposite of CastClimbable: when the line meets nothing, both return false.
bool WallClimbController_Standalone::CastForeign(Vector3 from, Vector3 to) {
  return Cast(from, to) && !IsClimbable(hit);
}

bool WallClimbController_Standalone::NotTurning() const {
  return Quaternion::EqualsNoFlip(GetTransform().Rotation(), lastRotation);
}

// --- Lifecycle ---

void WallClimbController_Standalone::Start() {
  SetEnabled(false);
  SetEnabled(true);
  // The state playing at the start is the one UpdateClimbAnimator fades back to when a climb is
  // over.
  if (Animator* a = GetComponent<Animator>())
    startStateHash = a->GetCurrentAnimatorStateInfo(kBaseLayer).fullPathHash;
}

void WallClimbController_Standalone::OnDisable() {
  // The velocity is cleared only where the rigid body does the moving, that is, without an enabled
  // controller.
  if (Rigidbody* rb = Body(); rb && !EnabledCapsule()) rb->SetVelocity(Vector3::Zero());
  currentlyClimbingWall = false;
  currentlyOnWall = false;
  turnBack = false;
  back2 = false;
}

void WallClimbController_Standalone::Update() {
  // Prepares per-frame values that the physics step reads: the ground probe offsets and origin,
  // the detector positions and the wall state.
  const Pose pose = ReadPose();
  groundedHeightOffset = pose.u * grounded.maxGroundedHeight;
  groundedRadius = grounded.maxGroundedRadius + (-0.0075f);
  groundedDistanceOffset = Vector3::Down() * grounded.maxGroundedDistance;
  // Without a collider there are no feet to measure: the last origin stays.
  if (const engine::Collider* c = GetComponent<engine::Collider>()) {
    groundProbeOrigin = pose.p;
    // The probes start 0.1 above the lowest point of the collider's bounds, wherever the object's
    // own origin lies.
    groundProbeOrigin.y = c->GetBounds().Min().y + 0.1f;
  }
  ComputeClimbingDetectorPositions();
  if (Animator* a = GetComponent<Animator>()) animator = a;
  // Taken once per frame, so a physics step that changes these flags still sees the earlier state
  // here. The pull-up uses it for its time limit and its animation speed.
  inWallStateThisFrame = currentlyOnWall || currentlyClimbingWall || turnBack || back2;
}

void WallClimbController_Standalone::FixedUpdate() {
  // The settings are copied first because the steps below work on the copies, not on the list. The
  // order matters further on too: letting go comes before the climbing update, and the pull-up
  // comes after it, so a climb that has just ended cannot go on pulling.
  if (!climbing.empty()) CopyClimbingSettings();
  stepsWithoutContact += 1;
  ApplyPositionCorrection();
  ReadMoveInput();
  UpdateGravityWhileClimbing();
  if (!climbing.empty()) {
    CheckGrabClimbableSurface();
    ReadClimbingInput();
    JumpOffClimbableSurface();
    UpdateClimbing();
    PullUpAtTop();
    UpdateClimbAnimator();
  }
  // Runs after all climbing moves and has the last word on being grounded, replacing the value
  // that JumpOffClimbableSurface set earlier in the step.
  DetectGround();
  LockSideScrollingAxis();
  ApplyPositionCorrectionAfterMove();
}

void WallClimbController_Standalone::UpdateClimbing() {
  CenterOnClimbableObject();
  HandleWalkingOffLedge();
  CheckClimbEdgesAndLetGo();
  // The checks above may have ended the climb. Clearing the pull-up flags here stops PullUpAtTop,
  // which comes next, from acting on an old request.
  if (!currentlyClimbingWall) {
    climbVelocity = Vector3::Zero();
    pullUpRising = false;
    findPullUpPoint = false;
    pullingUp = false;
  }
}

// --- Current climbing settings ---

void WallClimbController_Standalone::WrapEntryIndices() {
  // The list may have been shortened since the indices were set.
  const int32_t n = static_cast<int32_t>(climbing.size());
  // The double modulo also handles negative numbers: with three entries, -1 becomes 2 and 5
  // becomes 2. n must not be 0, so the caller tests for an empty list first.
  auto wrap = [n](int32_t i) { return ((i % n) + n) % n; };
  climbingIndexToTest = wrap(climbingIndexToTest);
  currentClimbingIndex = wrap(currentClimbingIndex);
}

void WallClimbController_Standalone::CopyClimbingSettings() {
  if (climbing.empty()) return;
  WrapEntryIndices();
  // The entry under test is adopted only while the player is free of any surface and no test flag
  // is set; otherwise the entry in use stays, so settings do not change in the middle of a climb.
  if (FreeOfSurface() && !AnyTestFlag()) currentClimbingIndex = climbingIndexToTest;

  const Climbing& e = climbing[static_cast<size_t>(currentClimbingIndex)];
  const WalkingOffOfClimbableSurface& w = e.walkingOffOfClimbableSurface;
  const Pose pose = ReadPose();
  const Vector3 up = pose.u, right = pose.r, forward = pose.f;
  // The offsets are world vectors built from the current pose, so they are right only for this
  // rotation and have to be rebuilt as the body turns.
  climbingSurfaceDetectorsUpOffset = up * (e.climbingSurfaceDetectorsUpAmount + 0.2f);
  climbingSurfaceDetectorsHeight2 = e.climbingSurfaceDetectorsHeight + (-0.18f);
  climbingSurfaceDetectorsLength2 = e.climbingSurfaceDetectorsLength + (-0.5f);
  distanceToPushOffAfterLettingGo2 = e.distanceToPushOffAfterLettingGo;
  rotationToClimbableObjectSpeed2 = e.rotationToClimbableObjectSpeed;
  climbHorizontally2 = e.climbHorizontally;
  climbVertically2 = e.climbVertically;
  climbMovementSpeed2 = e.climbMovementSpeed;
  climbRotationSpeed2 = e.climbRotationSpeed;
  moveInBursts2 = e.moveInBursts;
  burstLength2 = e.burstLength;
  climbableTag2 = e.climbableTag;
  stayUpright2 = e.stayUpright;
  snapToCenterOfObject2 = e.snapToCenterOfObject;
  bottomNoSurfaceDetectorOffset = up * (e.bottomNoSurfaceDetectorHeight + 0.15f);
  topNoSurfaceDetectorOffset = up * (e.topNoSurfaceDetectorHeight + 0.15f);
  topAndBottomNoSurfaceDetectorsWidthOffset = right * e.topAndBottomNoSurfaceDetectorsWidth;
  sideNoSurfaceDetectorsHeight2 = e.sideNoSurfaceDetectorsHeight + (-0.15f);
  sideNoSurfaceDetectorsWidthOffset = right * (e.sideNoSurfaceDetectorsWidth + (-0.25f));
  sideNoSurfaceDetectorsWidth2 = e.sideNoSurfaceDetectorsWidth + (-0.25f);
  stopAtSides2 = e.stopAtSides;
  dropOffAtBottom2 = e.dropOffAtBottom;
  dropOffAtFloor2 = e.dropOffAtFloor;
  pullUpAtTop2 = e.pullUpAtTop;
  pullUpSpeed2 = e.pullUpSpeed;
  pullUpLocationOffset = forward * e.pullUpLocationForward;
  pushAgainstWallIfPlayerIsStuck2 = e.pushAgainstWallIfPlayerIsStuck;
  allowGrabbingOnAfterWalkingOffLedge2 = w.allowGrabbingOnAfterWalkingOffLedge;
  spaceInFrontNeededToGrabBackOnOffset = forward * (w.spaceInFrontNeededToGrabBackOn + 0.03f);
  firstSideLedgeDetectorsOffset = up * w.firstSideLedgeDetectorsHeight;
  secondSideLedgeDetectorsOffset = up * w.secondSideLedgeDetectorsHeight;
  thirdSideLedgeDetectorsOffset = up * w.thirdSideLedgeDetectorsHeight;
  sideLedgeDetectorsWidthOffset = right * w.sideLedgeDetectorsWidth;
  sideLedgeDetectorsLengthOffset = forward * w.sideLedgeDetectorsLength;
  spaceBelowNeededToGrabBackOnHeightOffset = up * (w.spaceBelowNeededToGrabBackOnHeight + 0.07f);
  spaceBelowNeededToGrabBackOnForwardOffset =
      forward * (w.spaceBelowNeededToGrabBackOnForward + 0.06f);
  // These point into the list entry itself, or are null if it has none. Resizing the list can
  // leave them dangling until the next copy.
  scriptsToEnableOnGrab2 = e.scriptsToEnableOnGrab ? &*e.scriptsToEnableOnGrab : nullptr;
  scriptsToDisableOnGrab2 = e.scriptsToDisableOnGrab ? &*e.scriptsToDisableOnGrab : nullptr;
}

void WallClimbController_Standalone::AdvanceEntryUnderTest() {
  const int32_t n = static_cast<int32_t>(climbing.size());
  if (n == 0) return;
  // Wraps the old index before stepping on, so with three entries 2 leads to 0 even if the list
  // has shrunk since.
  climbingIndexToTest = (((climbingIndexToTest % n) + n) % n + 1) % n;
  if (!AnyTestFlag()) CopyClimbingSettingsForCheck();
}

// --- Input, gravity and height hold ---

void WallClimbController_Standalone::ReadMoveInput() {
  const float h = Input::GetAxis("Horizontal");
  const float v = Input::GetAxis("Vertical");
  inputDirection = Vector3(h, 0, v);
  // The zero test guards the division by the magnitude. The length is capped at 1 and then
  // squared: a push of 0.6 gives 0.36, and a full diagonal of about 1.41 gives 1.
  if (inputDirection != Vector3::Zero()) {
    const float m = inputDirection.Magnitude();
    const float scale = std::fmin(1.0f, m);
    inputDirection = (inputDirection / m) * (scale * scale);
  }
}

// Two flags work together: gravityWasOn remembers that the body had gravity before the climb, and
// gravityOffForClimbing that the climb took it away. Gravity comes back only if both are set, so a
// body that never used it does not gain it.
void WallClimbController_Standalone::UpdateGravityWhileClimbing() {
  Rigidbody* rb = Body();
  if (!rb) return;
  const bool climbState = currentlyClimbingWall || turnBack || back2;
  if (currentlyOnWall) {
    gravityOffForClimbing = true;
    rb->SetUseGravity(false);
  } else {
    if (rb->UseGravity() && !climbState) gravityWasOn = true;
    if (climbState) {
      gravityOffForClimbing = true;
      rb->SetUseGravity(false);
    } else if (gravityWasOn && gravityOffForClimbing) {
      rb->SetUseGravity(true);
      gravityOffForClimbing = false;
    }
  }
  // Gravity that is off outside any climb was not taken by this code, so the memory is dropped and
  // later climbs leave it off.
  if (!rb->UseGravity() && !currentlyOnWall && !climbState) gravityWasOn = false;
}

// Undoes sudden changes of height while climbing. A change since the last call below the threshold
// is accepted and becomes the held height; a larger one puts the body back at the held height. The
// pull-up is exempt because it has to rise quickly.
void WallClimbController_Standalone::HeightHold() {
  if (!currentlyClimbingWall || pullingUp) {
    lastClimbHeight = 0;
    return;
  }
  Vector3 p = GetTransform().Position();
  // Equals a twentieth of the climbing speed: at speed 4, a change of 0.2 or more counts as a
  // jump.
  const float threshold = (climbMovementSpeed2 * 0.25f) * 0.2f;
  // A last height of 0 means that there is none yet, so the first call of a climb only records.
  if (std::fabs(p.y - lastClimbHeight) >= threshold && lastClimbHeight != 0) {
    p.y = heldClimbHeight;
    SetPosition(p);
  } else {
    heldClimbHeight = p.y;
  }
  lastClimbHeight = GetTransform().Position().y;
}

void WallClimbController_Standalone::ApplyPositionCorrection() {
  HeightHold();
  if (currentlyClimbingWall || pullingUp || turnBack || back2) {
    // The velocity is cleared only on the first step of a climb; the flag then blocks it until the
    // climb has ended.
    if (Rigidbody* rb = Body(); rb && !velocityClearedWhileClimbing)
      rb->SetVelocity(Vector3::Zero());
    velocityClearedWhileClimbing = true;
  } else {
    velocityClearedWhileClimbing = false;
  }
}

void WallClimbController_Standalone::ApplyPositionCorrectionAfterMove() {
  // The second check in the step compares with the height left by the first, so it catches a jump
  // caused by the moves in between.
  HeightHold();
}

void WallClimbController_Standalone::LockSideScrollingAxis() {
  // A body without an enabled controller is left alone while it is on a wall, climbing or pulling
  // up; with a controller the axis is held at all times.
  const bool free = EnabledCapsule() || (!currentlyOnWall && !currentlyClimbingWall && !pullingUp);
  if (sideScrolling.lockMovementOnXAxis && free) {
    Vector3 p = GetTransform().Position();
    p.x = sideScrolling.xValue;
    SetPosition(p);
  }
  if (sideScrolling.lockMovementOnZAxis && free) {
    Vector3 p = GetTransform().Position();
    p.z = sideScrolling.zValue;
    SetPosition(p);
  }
}

// --- Ground detection ---

void WallClimbController_Standalone::DetectGround() {
  // Without a collider the feet cannot be found: never grounded.
  if (!GetComponent<engine::Collider>()) {
    grounded.currentlyGrounded = false;
    return;
  }
  const Pose pose = ReadPose();
  const float r = groundedRadius;
  auto probePoint = [&](const GroundOffset& o) {
    return groundProbeOrigin + (pose.f * (r * o.f) + pose.r * (r * o.r));
  };
  if (grounded.showGroundDetectionRays) {
    // Drawn in a loop of its own, as the detection below stops at its first hit and would leave
    // the remaining rays unseen.
    for (const GroundOffset& o : kGroundProbes) {
      const Vector3 p = probePoint(o);
      engine::DebugDraw::Line(p + groundedHeightOffset, p + groundedDistanceOffset,
                              Color::Yellow());
    }
  }
  bool any = false;
  for (const GroundOffset& o : kGroundProbes) {
    const Vector3 p = probePoint(o);
    // Each line runs from above the probe point, along the body's up, to below it, along the
    // world's down. One hit is enough.
    if (Cast(p + groundedHeightOffset, p + groundedDistanceOffset)) {
      any = true;
      break;
    }
  }
  grounded.currentlyGrounded = any;
}

// --- Letting go ---

void WallClimbController_Standalone::JumpOffClimbableSurface() {
  if ((currentlyClimbingWall || turnBack || back2) && Input::GetButtonDownForStep("Jump")) {
    pushOffTimer = 0;
    // During a turn the body is not yet facing the surface, so it takes the final rotation first.
    // The push is read from that pose and goes straight back from the surface.
    if (turnBack || back2) SetRotation(grabBackOnRotation);
    pushOffVelocity = -ReadPose().f * distanceToPushOffAfterLettingGo2;
    back2 = false;
    turnBack = false;
    grounded.currentlyGrounded = true;
    currentlyClimbingWall = false;
  }
  PushOffAfterLettingGo();
}

void WallClimbController_Standalone::PushOffAfterLettingGo() {
  // The timer runs on every step and is set to 0 only by a jump. For the first 0.3 seconds after
  // one, about 15 steps, climbing is kept off while the push glides out.
  pushOffTimer += kTimerStep;
  if (pushOffTimer >= kPushOffGrabBlock) return;
  currentlyClimbingWall = false;
  const float dt = Time::DeltaTime();
  // At a step of 0.02 s the push loses 16 percent of its strength per step.
  pushOffVelocity = Vector3::Slerp(pushOffVelocity, Vector3::Zero(), engine::Clamp01(8 * dt));
  MoveCharacter(pushOffVelocity * dt);
}

// --- Pull-up ---

void WallClimbController_Standalone::PullUpAtTop() {
  if (!pullingUp) {
    // Keeps the timer at 0 between pull-ups, so each one gets its full time.
    pullUpTimer = 0;
    return;
  }
  const float dt = Time::DeltaTime();
  const float s = pullUpSpeed2;
  pullUpTimer += kTimerStep;
  if (findPullUpPoint) {
    const Pose q = ReadPose();
    const Vector3 o = pullUpLocationOffset;
    // Looks for the ledge once per pull-up, with a steep line from 2.5 units up and 0.8 ahead down
    // to 0.8 up and about 0.57 ahead, both shifted by the forward offset.
    if (Cast(q.p + q.u + q.f / 1.25f + q.u * 1.5f + o, q.p + q.u * 0.8f + q.f / 1.75f + o))
      pullUpPoint = hit.point;
    findPullUpPoint = false;
  }
  auto riseTarget = [this] {
    const Pose q = ReadPose();
    // The target shares the body's own x and z, so this phase goes straight up, to 0.1 above the
    // ledge for an upright body. It is worked out anew at each call because the body moves in
    // between.
    return Vector3(q.p.x, pullUpPoint.y + q.u.y / 10, q.p.z);
  };
  // Ends a pull-up that cannot reach its target: at a pull-up speed of 4 the limit is one second.
  const bool outOfTime = pullUpTimer > std::fabs(s * 0.25f) && inWallStateThisFrame;
  if (pullUpRising) {
    const Vector3 a = riseTarget();
    pullUpVelocity = (a - GetTransform().Position()).Normalized() * s;
    MoveCharacter(pullUpVelocity * dt);
  }
  const Vector3 a = riseTarget();
  if (Vector3::Distance(GetTransform().Position(), a) <= 0.2f || outOfTime) {
    findPullUpPoint = false;
    pullUpRising = false;
  }
  // Not an else of the rise: the step that ends the rise already begins the forward move to a
  // point 0.1 past the ledge point. The body is set upright first, keeping only its yaw.
  if (!pullUpRising) {
    SetRotation(Quaternion::Euler(0, GetTransform().EulerAngles().y, 0));
    const Pose q = ReadPose();
    const Vector3 b = pullUpPoint + q.f / 10;
    pullUpVelocity = (b - q.p).Normalized() * s;
    MoveCharacter(pullUpVelocity * dt);
  }
  const Pose q = ReadPose();
  const Vector3 b = pullUpPoint + q.f / 10;
  // Arriving within 0.2 units or running out of time ends both the pull-up and the climb, leaving
  // the player standing rather than holding on.
  if (Vector3::Distance(q.p, b) <= 0.2f || outOfTime) {
    currentlyClimbingWall = false;
    wallIsClimbable = false;
    pullUpRising = false;
    pullingUp = false;
  }
}

// --- Centring on the climbable object ---

void WallClimbController_Standalone::CenterOnClimbableObject() {
  if (snapToCenterOfObject2 && (turnBack || back2)) centeringOnObject = true;
  if (turnBack) {
    // While turning back, the time counts only once the surface is found climbable or the climb
    // has begun, so the centring window is not used up early.
    if (wallIsClimbable || currentlyClimbingWall) centeringTimer += kTimerStep;
  } else if ((currentlyClimbingWall && !pullingUp) || back2) {
    centeringTimer += kTimerStep;
  } else {
    // Resetting here gives the next catch the whole window again; a pull-up comes through here
    // too.
    centeringOnObject = false;
    centeringTimer = 0;
    return;
  }
  if (centeringOnObject && centeringTimer < kCentringTime &&
      (!turnBack || grabBackOnTimer >= 0.1f)) {
    // At a step of 0.02 s, 15 moves the body by 0.3 of the offset per step, and 13 by 0.26.
    const float k = (turnBack || back2) ? 13.0f : 15.0f;
    MoveCharacter(offsetToSurfaceObject * k * Time::DeltaTime());
  }
}

// --- Climb animation ---

float WallClimbController_Standalone::BurstAnimatorSpeed() const {
  const float m = climbMovementSpeed2;
  const float b = burstLength2;
  // No burst length means steady climbing: play at the normal speed.
  if (!(b > 0)) return 1;
  // Works out to (m + 3) / (6b): speed 3 with burst length 1 gives 1, and speed 6 gives 1.5. A
  // climbing speed of 0 would make it 0 / 0, so the caller applies the result only where m > 0.
  return ((m / 3) / b) / ((m + m) / (m + 3));
}

void WallClimbController_Standalone::UpdateClimbAnimator() {
  if (!animator) return;
  Animator& a = *animator;
  const float H = Input::GetAxis("Horizontal");
  const float V = Input::GetAxis("Vertical");
  // A pull-up takes over the animator and returns early, so none of the climbing values below are
  // touched until it is over.
  if (pullingUp) {
    if (a.GetFloat("climbState") == 0 && InState(a, "Climbing")) return;
    if (pullUpAnimationStarted) return;
    const float speed = pullUpSpeed2 * 0.25f;
    a.SetSpeed(inWallStateThisFrame ? std::fabs(speed) : speed);
    a.SetFloat("climbState", 0);
    CrossFadeNow(a, "Climbing");
    pullUpAnimationStarted = true;
    return;
  }
  const float m = climbMovementSpeed2;
  const bool locked = sideScrolling.lockMovementOnXAxis || sideScrolling.lockMovementOnZAxis;
  // No input counts as pushing too, so a player resting at a side edge is already treated as
  // blocked there.
  const bool pushingSide = (noSurfaceOnRight && H >= 0) || (noSurfaceOnLeft && H <= 0);
  const bool sideFree = !stopAtSides2 || !pushingSide;

  if (currentlyClimbingWall || turnBack || back2) {
    // climbState is 0 off the surface and in the pull-up, and 1 to 2 while climbing, so a value
    // below 1 means the climb animation has yet to begin.
    if (a.GetFloat("climbState") < 1) {
      CrossFadeNow(a, "Climbing");
      a.SetFloat("climbState", 1);
    }
  } else {
    if ((grounded.currentlyGrounded && a.GetFloat("climbState") != 0) || InState(a, "Climbing"))
      CrossFadeNow(a, startStateHash);
    a.SetFloat("climbState", 0);
  }

  if (currentlyClimbingWall) {
    if (climbHorizontally2 && !locked) {
      if (sideFree)
        a.SetFloat("climbState", 1 + std::fabs(H));
      else
        Ease(a, "climbState", 1, 8);
    }
    if (!InState(a, "Climbing")) CrossFadeNow(a, "Climbing");
  }

  const float sa = BurstAnimatorSpeed();
  if (H > 0 && currentlyClimbingWall && m > 0 && !(noSurfaceOnRight && stopAtSides2)) {
    a.SetSpeed(sa);
    // The blend restarts when the direction flips or the climber has nearly stopped, not on each
    // step of a steady move. The stored direction outlives a pause, so the speed test is what
    // catches a new start the same way.
    if (climbAnimHorizontalDirection <= 0 || currentClimbSpeed < 0.1f)
      a.CrossFade("Climbing", 0.5f, -1, 0);
    climbAnimHorizontalDirection = 1;
  } else if (H < 0 && currentlyClimbingWall && m > 0 && !(noSurfaceOnLeft && stopAtSides2)) {
    a.SetSpeed(sa);
    if (climbAnimHorizontalDirection >= 0 || currentClimbSpeed < 0.1f)
      a.CrossFade("Climbing", 0.5f, -1, 0);
    climbAnimHorizontalDirection = -1;
  } else {
    Ease(a, "climbSpeedHorizontal", 0, 15);
  }

  // The target alternates between 1 and 2 each time a vertical move starts or turns round, so the
  // arms take turns.
  auto swapArm = [this] { armToClimbWithTarget = armToClimbWithTarget == 1 ? 2.0f : 1.0f; };
  if (V > 0 && currentlyClimbingWall && m > 0 && !noSurfaceAbove) {
    a.SetSpeed(sa);
    if (climbAnimVerticalDirection <= 0 || currentClimbSpeed < 0.1f) {
      a.CrossFade("Climbing", 0.5f, -1, 0);
      swapArm();
    }
    climbAnimVerticalDirection = 1;
  } else if (V < 0 && currentlyClimbingWall && m > 0 && verticalClimbAllowed && !noSurfaceBelow) {
    a.SetSpeed(sa);
    if (climbAnimVerticalDirection >= 0 || currentClimbSpeed < 0.1f) {
      a.CrossFade("Climbing", 0.5f, -1, 0);
      swapArm();
    }
    climbAnimVerticalDirection = -1;
  } else {
    Ease(a, "climbSpeedVertical", 0, 15);
  }

  Ease(a, "armToClimbWith", armToClimbWithTarget, 15);

  if (currentlyClimbingWall && m > 0) {
    // The stored direction, 1 or -1, is the blend target. Moves blocked by an edge are left out,
    // so the climber does not seem to move while held in place.
    if (V != 0 && climbVertically2 && climbedOffFloor && !(noSurfaceAbove && V > 0) &&
        !(noSurfaceBelow && V < 0))
      Ease(a, "climbSpeedVertical", climbAnimVerticalDirection, 15);
    if (H != 0 && climbHorizontally2 && !locked && sideFree)
      Ease(a, "climbSpeedHorizontal", climbAnimHorizontalDirection, 15);
  } else {
    // Outside a climb the values drop to 0 at once, so the next climb does not begin with leftover
    // motion.
    a.SetFloat("climbSpeedVertical", 0);
    a.SetFloat("climbSpeedHorizontal", 0);
  }

  // Reached on the first step after a pull-up, since the early return skips it until then. It sets
  // the normal speed again and allows the next pull-up to start its animation.
  if (pullUpAnimationStarted) {
    a.SetSpeed(1);
    pullUpAnimationStarted = false;
  }
}

}  // namespace kit
