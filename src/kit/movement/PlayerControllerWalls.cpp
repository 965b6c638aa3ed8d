// PlayerController: catching walls, hanging on them, the wall jump and its flight, and the body
// and wall detectors that the ground handling reads.
#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "kit/common/KitProbes.h"
#include "kit/movement/PlayerController.h"
#include "kit/movement/PlayerControllerProbes.h"

using namespace engine;

namespace {

// A pull by a ratio of two alignment measures stays bounded: a measure near 0 (the body turned
// against the launch, as a side-scrolling lock does) would make it endless.
constexpr float kMinMeasure = 1e-4f;
// With this cap and its inverse a ratio is clamped to 0.1 up to 10, so a ratio of 50 pulls like
// one of 10.
constexpr float kMaxRatio = 10;

// Turns a dot product into a measure that is never negative. The velocities passed in are not unit
// length, so d can go far below -1: 3 gives 4, -0.5 gives 0.5 and -4 gives 0.25. The flag matters
// only at d = -1, where the inclusive form yields 0 and the other yields 1.
float AlignmentFactor(float d, bool inclusive) {
  const bool direct = inclusive ? d + 1 >= 0 : d + 1 > 0;
  return direct ? d + 1 : 1 / std::fabs(d);
}

float Yaw360(const Transform& t) {
  // fmod keeps the sign of its input, so -90 stays -90 here and needs the added turn to become
  // 270.
  float yaw = std::fmod(t.EulerAngles().y, 360.0f);
  if (yaw < 0) yaw += 360;
  return yaw;
}

}  // namespace

// Folds the angle around 90, so walls leaning either way are treated alike: 80 and 100 both count
// as 80 and pass a minimum of 70.
bool PlayerController::FitsWall(const RaycastHit& hit) const {
  const float a = SurfaceAngle(hit.normal);
  return wallJumping.minimumWallAngle <= 90 - std::fabs(90 - a);
}

// Casts one line per level of the column and judges them by the rule. Each cast writes the shared
// hitInfo, so after a true result it holds the hit that decided it (for AllFit, the last level),
// and callers must read it before anything else casts.
bool PlayerController::CastWallColumn(float side, WallColumnRule rule, bool backward) {
  const Transform& t = GetTransform();
  const Vector3 base = t.Position() + wallJumpSpaceUpOffset;
  const Vector3 up = t.Up() * (currentWallJumpSpaceHeight + 1);
  const Vector3 reach =
      t.Forward() * ((backward ? -1.0f : 1.0f) * (currentWallJumpSpaceLength + 1));
  // The lines start on the body's own axis and only their far ends shift by side, so columns with
  // different sides fan out rather than run parallel.
  const Vector3 sideways = t.Right() * (side * (currentWallJumpSpaceWidth + 1) / 3);
  for (float k : kit::probes::kWallColumnLevels) {
    const Vector3 start = base + up * k;
    const bool hit = kit::LineHit(start, start + reach + sideways, detectionLayers, hitInfo);
    switch (rule) {
      case WallColumnRule::FirstHit:
        if (hit) return true;
        break;
      case WallColumnRule::FirstFit:
        if (hit && FitsWall(hitInfo)) return true;
        break;
      case WallColumnRule::AllFit:
        // One miss or one surface that is too shallow fails the whole column, so a wall that ends
        // below the top level is refused.
        if (!hit || !FitsWall(hitInfo)) return false;
        break;
    }
  }
  // Reaching the end means that no level failed under AllFit, but that no level succeeded under
  // the two other rules.
  return rule == WallColumnRule::AllFit;
}

// ---------------------------------------------------------------- catching a wall

void PlayerController::CheckWallJumpConditions() {
  // The setting is a percentage while the input magnitude is a fraction, so 50 asks for a
  // magnitude of 0.5.
  const float neededInput = wallJumping.inputPercentageNeededToWallJump / 100;
  // The order here must match the order of kWallColumns, since both are walked with the same
  // index.
  bool* results[] = {&wallSpaceCentre, &wallSpaceLeft, &wallSpaceRight};
  // The cast stands first in the condition because the tag test at its end reads the hit it leaves
  // in hitInfo. The three flags are refreshed before any early return below, so they are up to
  // date even when the catch is refused.
  for (size_t i = 0; i < kit::probes::kWallColumns.size(); ++i) {
    *results[i] = CastWallColumn(kit::probes::kWallColumns[i].side, WallColumnRule::AllFit) &&
                  stepsSinceControllerHit < 5 && !grounded.currentlyGrounded &&
                  moveInput.Magnitude() >= neededInput && !kit::HitTagIs(hitInfo, climbableTag2);
  }
  if (riseBlocked || !wallJumping.allowWallJumping || grounded.currentlyGrounded ||
      wallIsClimbable || turnBack || back2)
    return;
  if (!CanGrabBackOn()) return;
  // The centre alone is not enough: one side must hit as well, so something as narrow as a pole is
  // not caught.
  if (!wallSpaceCentre || !(wallSpaceLeft || wallSpaceRight)) return;
  Transform& t = GetTransform();
  const Vector3 p = t.Position();
  // A surface close under the body refuses the catch, so the player does not start hanging just
  // above a floor.
  if (kit::LineHit(p, p - t.Up() * 0.3f - wallJumpSpaceBelowOffset, detectionLayers, hitInfo))
    return;
  // Catching a second wall in flight ends that flight. Pitch and roll are dropped and only the yaw
  // is kept before the turn to the new wall begins.
  if (inWallJump) {
    t.SetEulerAngles({0, t.EulerAngles().y, 0});
    inWallJump = false;
  }
  wallJumpVelocity = Vector3::Zero();
  // Runs only on the step of the catch. While already hanging, the timer, the slide speed and the
  // hold point must survive, or the slide would restart each step.
  if (!currentlyOnWall) {
    timeOnWall = 0;
    wallSlideSpeed = 0;
    // The centre column is cast again because the side columns and the floor check have used
    // hitInfo since.
    if (CastWallColumn(kit::probes::kWallCentre.side, WallColumnRule::FirstFit)) {
      // The hold point lies off the surface along its normal: a keep distance of 0.375 puts it 0.1
      // away from the wall.
      wallNormal = hitInfo.normal;
      wallHoldPoint =
          hitInfo.point + hitInfo.normal * (wallJumping.distanceToKeepFromWallWhenOnWall / 3.75f);
    }
    // Records on which side the wall was met, before the body turns. The value is kept for the
    // whole hang and the flight, where 90 or more picks the other animation variant.
    wallSideAngle = Vector3::Angle(t.Right(), hitInfo.normal);
  }
  if (!slidingDownSlope) currentlyOnWall = turningToWall = true;
}

// ---------------------------------------------------------------- on the wall

void PlayerController::UpdateWallState() {
  Transform& t = GetTransform();
  const float dt = Time::DeltaTime();
  const WallJumping& wj = wallJumping;
  // The target rotation looks along the wall's normal, so a hanging player ends up with the back
  // to the wall. facingAngle reads the rotation anew at each call, so its result changes after the
  // Slerp further down.
  const Quaternion faceAway = Quaternion::LookRotation(wallNormal, Vector3::Up());
  auto facingAngle = [&] { return Quaternion::Angle(t.Rotation(), faceAway); };

  // These four measures compare the body's axes with the current and the launch velocity. They are
  // taken before this step changes either velocity, and UpdateWallJumpFlight uses them for its
  // pulls.
  wallJumpForwardFactor = AlignmentFactor(Vector3::Dot(t.Forward(), wallJumpVelocity), false);
  wallJumpRightFactor = AlignmentFactor(Vector3::Dot(t.Right(), wallJumpVelocity), false);
  wallJumpBaseForwardFactor =
      AlignmentFactor(Vector3::Dot(t.Forward(), wallJumpBaseVelocity), true);
  wallJumpBaseRightFactor = AlignmentFactor(Vector3::Dot(t.Right(), wallJumpBaseVelocity), true);

  wallBehind = CastWallColumn(kit::probes::kWallCentre.side, WallColumnRule::FirstHit, true);
  if (wallBehind) {
    const Vector3 p = t.Position();
    // Both heights are set to 0, so only the horizontal gap counts and sliding down does not
    // change it. With nothing behind, the last distance stays.
    distanceToWallBehind = Vector3::Distance({hitInfo.point.x, 0, hitInfo.point.z}, {p.x, 0, p.z});
  }

  // Once the turn is finished the wall must be behind the player. If it is not, the wall has
  // ended, for instance after sliding past its lower edge, and the hang stops. The zero test skips
  // the case where no wall has been recorded.
  if (wallNormal != Vector3::Zero() && facingAngle() < 0.1f && !wallBehind) {
    if (animator && currentlyOnWall) wallAnimationStarted = false;
    currentlyOnWall = false;
  }

  if (wj.allowWallJumping && currentlyOnWall) {
    if (animator && !wallAnimationStarted && !slidingDownSlope) {
      // wallState 3 and 4 are the two hanging poses; UpdateWallJumpFlight uses 1 and 2 for the
      // flight, chosen by the same angle.
      animator->SetFloat("wallState", wallSideAngle >= 90 ? 4.0f : 3.0f);
      animator->CrossFade("WallJump", 0, -1, 0);
      wallAnimationStarted = true;
    }
    timeOnWall += kTimerStep;
    // Swimming and ordinary movement are stopped on each step of the hang, so no leftover speed
    // pulls the player off the wall.
    swimStopped = true;
    swimVelocity = Vector3::Zero();
    swimSpeed = 0;
    moveVelocity = Vector3::Zero();
    if (rigidBody) rigidBody->SetVelocity(Vector3::Zero());
    const float angle = facingAngle();
    // While contact is still recent, the hold point creeps 0.008 units per step away from the
    // wall, as forward now points outward.
    if (angle < 0.1f && wj.slideDownWalls && stepsSinceControllerHit < 5)
      wallHoldPoint += t.Forward() / 125.0f;
    const Vector3 p = t.Position();
    // Only x and z are eased toward the hold point. The height stays the body's own, which leaves
    // it to the slide below.
    t.SetPosition(Vector3::Lerp(p, {wallHoldPoint.x, p.y, wallHoldPoint.z}, dt * 10));
    // While turning, the gap to the wall is only recorded. Once aligned, a gap that has grown by
    // more than 0.01 moves the player back by 0.008 per step.
    if (angle >= 0.01f)
      heldDistanceToWallBehind = distanceToWallBehind;
    else if (distanceToWallBehind - heldDistanceToWallBehind > 0.01f)
      t.SetPosition(t.Position() - t.Forward() / 125.0f);
    if (angle < 1) turningToWall = false;
    t.SetRotation(Quaternion::Slerp(t.Rotation(), faceAway, wj.rotationToWallSpeed * 2 * dt));
    // The launch is rebuilt from the current facing on each step, so a jump during the turn leaves
    // in the direction faced at that moment. The base copy is what the flight later measures
    // against.
    wallJumpBaseVelocity = t.Forward() * wj.wallJumpDistance + t.Up() * wj.wallJumpHeight;
    wallJumpVelocity = wallJumpBaseVelocity;
    if (wj.slideDownWalls && wj.slideDownSpeed != 0) {
      // The gain per step itself grows with the time on the wall: a slideDownSpeed of 2 adds 0.02
      // after one second and 0.04 after two. A step may overshoot gravity, and the next one sets
      // the speed back to it.
      if (wallSlideSpeed < gravity)
        wallSlideSpeed += wj.slideDownSpeed / 100 * timeOnWall;
      else
        wallSlideSpeed = gravity;
      const Vector3 slide{0, -wallSlideSpeed * dt, 0};
      if (CharacterController* cc = EnabledCapsule())
        cc->Move(slide);
      else if (rigidBody)
        rigidBody->MovePosition(t.Position() + slide);
      // After the slide has moved the body, the hold point is taken from the new position, so the
      // next Lerp does not draw it back to an old spot.
      if (facingAngle() < 0.1f && stepsSinceControllerHit < 5)
        wallHoldPoint = t.Position() + t.Forward() / 125.0f;
    }
    // The jump uses the launch computed a few lines above, so it must come after that. It also
    // clears the crouch and grants a double jump.
    if (jumpRequested && canCrouchToAction) {
      crouchToggled = crouching = false;
      doubleJumpAvailable = true;
      inWallJump = inJump = true;
      currentlyOnWall = false;
      moveVelocity = wallJumpVelocity;
    }
    if (wj.useWallJumpTimeLimit && timeOnWall > wj.wallJumpTimeLimit) currentlyOnWall = false;
  } else if (animator) {
    // Rearms the hanging animation for the next catch. The step that jumps does not come through
    // here, so the flag is still set when the flight looks at it to start its own animation.
    wallAnimationStarted = false;
  }

  if (!currentlyOnWall) turningToWall = false;
  if (animator) animator->SetBool("grounded", grounded.currentlyGrounded && outOfWaterTimer > 0.2f);

  // Everything from here on is for landing: ground contact ends the hang and the flight, whatever
  // the code above decided.
  if (!grounded.currentlyGrounded) return;
  currentlyOnWall = false;
  if (inWallJump) {
    t.SetEulerAngles({0, t.EulerAngles().y, 0});
    inWallJump = false;
  }
  if (!animator) return;
  const AnimatorTransitionInfo transition = animator->GetAnimatorTransitionInfo(0);
  const bool fallingTransition =
      transition.IsName("Movement -> Falling") || transition.IsName("Falling -> Movement") ||
      transition.IsName("Jump -> Falling") || transition.IsName("DoubleJump -> Falling");
  // A wall animation whose wallState is back at 0, or a blend to or from falling, is cut short so
  // that the landed player shows ground movement at once.
  if ((AnimatorInState("WallJump") && animator->GetFloat("wallState") == 0) || fallingTransition)
    animator->CrossFade("Movement", 0, -1, 0);
  if (AnimatorInState("Crouching") || transition.IsName("Movement -> Crouching") ||
      attackState == 2)
    return;
  // A crouch that is still on at landing gets its animation back, unless it already plays or an
  // attack is under way.
  if (!AnimatorInState("Attack") && crouching) animator->CrossFade("Crouching", 0, -1, 0);
}

// ---------------------------------------------------------------- the flight

void PlayerController::UpdateWallJumpFlight() {
  Transform& t = GetTransform();
  const float dt = Time::DeltaTime();
  const WallJumping& wj = wallJumping;
  if (inWallJump) {
    // The flag left by the hang makes this run once per jump; clearing it keeps the flight
    // animation from restarting each step.
    if (animator && wallAnimationStarted) {
      animator->SetFloat("wallState", wallSideAngle >= 90 ? 2.0f : 1.0f);
      animator->CrossFade("WallJump", 0, -1, 0);
      wallAnimationStarted = false;
    }
    if (leftWallAfterWallJump) {
      // Both velocities lose the same share of their horizontal part per step and keep y: a rate
      // of 2 at a step of 0.02 s takes 4 percent.
      const float decay = wj.wallJumpDecelerationRate * dt;
      wallJumpBaseVelocity =
          Vector3::Lerp(wallJumpBaseVelocity, {0, wallJumpBaseVelocity.y, 0}, decay);
      wallJumpVelocity = Vector3::Lerp(wallJumpVelocity, {0, wallJumpVelocity.y, 0}, decay);
      // Input steers only after five steps without contact, which keeps the player from pushing
      // straight back into the wall just left.
      if (stepsSinceControllerHit >= 5 && !currentlyOnWall) {
        // The gain is added per step without the step time: an overallMovementSpeed of 4 at full
        // input adds 0.5 each step.
        const float k = wj.overallMovementSpeed * 0.125f;
        const float h = Input::GetAxis("Horizontal");
        const float v = Input::GetAxis("Vertical");
        const Movement::SideScrolling& ss = movement.sideScrolling;
        const float yaw = Yaw360(t);
        if (!ss.lockMovementOnXAxis && !ss.lockMovementOnZAxis) {
          const Vector3 camRight = playerCamera ? playerCamera->Right() : Vector3::Right();
          const Vector3 camForward = playerCamera ? playerCamera->Forward() : Vector3::Forward();
          wallJumpVelocity += camRight * (h * k);
          wallJumpVelocity += camForward * (v * k);
        } else {
          // With a locked axis, left and right input runs along the body's forward, so its sign
          // must follow the yaw. Under the X lock, a yaw of 350 with h = 1 gives -k, a yaw of 180
          // gives k, and flipAxisRotation swaps the two.
          if (ss.lockMovementOnXAxis) {
            const bool inRange = yaw >= 270 || yaw <= 90;
            const bool negate = ss.flipAxisRotation ? !inRange : inRange;
            wallJumpVelocity += t.Forward() * (negate ? -h * k : h * k);
          }
          if (ss.lockMovementOnZAxis) {
            const bool inRange = yaw <= 180;
            const bool negate = ss.flipAxisRotation ? inRange : !inRange;
            wallJumpVelocity += t.Forward() * (negate ? -h * k : h * k);
          }
        }
        // The pulls back toward the launch; the ratios of the measures stay within
        // [1 / kMaxRatio, kMaxRatio] and a launch measure near 0 pulls nothing.
        auto bounded = [](float ratio) { return std::clamp(ratio, 1 / kMaxRatio, kMaxRatio); };
        const float fwd = wallJumpForwardFactor, baseFwd = wallJumpBaseForwardFactor;
        if (baseFwd >= kMinMeasure) {
          // With fwd 3, baseFwd 2 and a forward multiple of 0.5, the ratio is 1.5 and the factor
          // 0.05, so 0.075 is taken off along forward. A multiple of 1 makes the factor 0 and
          // turns the pull off.
          const float ratio = bounded(fwd / baseFwd);
          if (fwd > baseFwd)
            wallJumpVelocity -=
                t.Forward() * (ratio * (1 - (0.1f * wj.forwardMovementSpeedMultiple + 0.9f)));
          else if (fwd < baseFwd)
            wallJumpVelocity +=
                t.Forward() / ratio * (1 - (0.1f * wj.backMovementSpeedMultiple + 0.9f));
        }
        const float side = wallJumpRightFactor, baseSide = wallJumpBaseRightFactor;
        // This side needs no ratio: with baseSide 1, side 3 and a multiple of 0.5 the pull is 1 *
        // 2 * 0.25 = 0.5, and a baseSide of 0 gives none.
        if (baseSide < side) {
          wallJumpVelocity -= t.Right() * (baseSide * (side - baseSide) *
                                           (1 - (0.5f * wj.sideMovementSpeedMultiple + 0.5f)));
        } else if (baseSide > side) {
          // baseSide is larger than a measure that cannot be negative, so the division never meets
          // 0.
          wallJumpVelocity += t.Right() / bounded(2 * side / baseSide) *
                              (1 - (0.075f * wj.sideMovementSpeedMultiple + 0.925f));
        }
      }
    }
    // Only the horizontal part is moved here, which also drops any height that steering along a
    // tilted camera put in. The upward part went into moveVelocity at take-off.
    const Vector3 flat{wallJumpVelocity.x * dt, 0, wallJumpVelocity.z * dt};
    if (CharacterController* cc = EnabledCapsule())
      cc->Move(flat);
    else if (rigidBody)
      rigidBody->MovePosition(t.Position() + flat);
  }
  if (animator) {
    const float state = animator->GetFloat("wallState");
    // Off the wall only the hanging poses 3 and 4 are cleared; the flight poses 1 and 2 last until
    // the player lands.
    if ((!currentlyOnWall && (state == 3 || state == 4)) || grounded.currentlyGrounded)
      animator->SetFloat("wallState", 0);
  }
}

// ---------------------------------------------------------------- detectors

void PlayerController::DetectWallsForWallJump() {
  using kit::probes::BodyPoint;
  Transform& t = GetTransform();
  const Vector3 scale = t.LocalScale();
  // The axes carry the object's scale because radii and sizes are read unscaled: a radius of 0.5
  // at scale 2 reaches 1 unit.
  const Vector3 R = t.Right() * scale.x, F = t.Forward() * scale.z, U = t.Up() * scale.y;
  Vector3 centre;
  bool refreshed = false;
  if (CharacterController* cc = EnabledCapsule()) {
    centre = cc->GetBounds().center;
    const float w = cc->Radius();
    colliderLeft = centre - R * w;
    colliderRight = centre + R * w;
    colliderBack = centre - F * w;
    colliderFront = centre + F * w;
    refreshed = true;
  } else if (rigidBody) {
    float w = 0, d = 0, h = 0;
    if (auto* capsule = GetComponent<CapsuleCollider>()) {
      centre = capsule->GetBounds().center;
      w = d = capsule->Radius();
      h = capsule->Height() * 0.5f;
      refreshed = true;
    } else if (auto* sphere = GetComponent<SphereCollider>()) {
      centre = sphere->GetBounds().center;
      w = d = h = sphere->Radius();
      refreshed = true;
    } else if (auto* box = GetComponent<BoxCollider>()) {
      centre = box->GetBounds().center;
      w = box->Size().x * 0.5f;
      d = box->Size().z * 0.5f;
      h = box->Size().y * 0.5f;
      refreshed = true;
    }
    if (refreshed) {
      colliderLeft = centre - R * w;
      colliderRight = centre + R * w;
      // The outer points sit at 1.5 and the far points at 2 half-widths: for a half-width of 0.5
      // they are 0.75 and 1 unit from the centre.
      colliderLeftOuter = centre - R * (1.5f * w);
      colliderRightOuter = centre + R * (1.5f * w);
      colliderLeftFar = centre - R * (2 * w);
      colliderRightFar = centre + R * (2 * w);
      colliderBack = centre - F * d;
      colliderFront = centre + F * d;
      colliderBackOuter = centre - F * (1.5f * d);
      colliderFrontOuter = centre + F * (1.5f * d);
      colliderFrontFar = centre + F * (2 * d);
      colliderBottom = centre - U * h;
      colliderTop = centre + U * h;
    }
  }
  // With no collider to measure, the centre comes from the side points kept from an earlier step.
  if (!refreshed) centre = (colliderLeft + colliderRight) * 0.5f;

  auto point = [&](BodyPoint p) -> Vector3 {
    switch (p) {
      case BodyPoint::Centre:
        return centre;
      case BodyPoint::Left:
        return colliderLeft;
      case BodyPoint::Right:
        return colliderRight;
      case BodyPoint::LeftOuter:
        return colliderLeftOuter;
      case BodyPoint::RightOuter:
        return colliderRightOuter;
      case BodyPoint::LeftFar:
        return colliderLeftFar;
      case BodyPoint::RightFar:
        return colliderRightFar;
      case BodyPoint::Back:
        return colliderBack;
      case BodyPoint::Front:
        return colliderFront;
      case BodyPoint::BackOuter:
        return colliderBackOuter;
      case BodyPoint::FrontOuter:
        return colliderFrontOuter;
      case BodyPoint::FrontFar:
        return colliderFrontFar;
      case BodyPoint::Count:
        break;
    }
    return centre;
  };
  // Each end of a probe line is a weighted sum of two body points: weights of 0.5 and 0.5 give the
  // midpoint. The weights must add up to 1, or the result scales with the distance from the world
  // origin.
  auto blend = [&](const kit::probes::Blend& b) { return point(b.a) * b.wa + point(b.b) * b.wb; };
  auto cast = [&](const kit::probes::BodyLine& l) {
    return kit::LineHit(blend(l.from), blend(l.to), detectionLayers, hitInfo);
  };

  const bool hasBody = GetComponent<Rigidbody>() != nullptr;
  bodyObstructed = wedgedBetweenWalls = false;
  if (hasBody) {
    for (const kit::probes::Decision& d : kit::probes::kBodyObstructed) {
      // The table is read in order and the first line whose hit or miss equals its "on" value
      // decides, so the order of the entries is their priority. If none matches, the flag stays
      // false.
      if (cast(d.line) == d.on) {
        bodyObstructed = d.result;
        break;
      }
    }
    for (const kit::probes::LinePair& pair : kit::probes::kWedgedPairs) {
      // Both lines of one pair must hit; a wall on a single side does not count as wedged.
      if (cast(pair.first) && cast(pair.second)) {
        wedgedBetweenWalls = true;
        break;
      }
    }
  }

  // Touching something at centre height with no ground under the feet; only a rigid body is held
  // up by such a touch, so only a body looks.
  obstructedWithoutGround = false;
  if (hasBody) {
    const bool touching = std::any_of(kit::probes::kCentreHeightLines.begin(),
                                      kit::probes::kCentreHeightLines.end(), cast);
    if (touching)
      obstructedWithoutGround =
          !kit::LineHit(groundProbeOrigin + groundCheckUpOffset,
                        groundProbeOrigin + groundCheckDownOffset, detectionLayers, hitInfo);
  }

  // Unlike the flags in CheckWallJumpConditions, one fitting level is enough here, and neither
  // input nor being in the air is asked for.
  bool* results[] = {&wallInFront, &wallInFrontLeft, &wallInFrontRight};
  for (size_t i = 0; i < kit::probes::kWallColumns.size(); ++i) {
    *results[i] = CastWallColumn(kit::probes::kWallColumns[i].side, WallColumnRule::FirstFit) &&
                  stepsSinceControllerHit < 5 && !kit::HitTagIs(hitInfo, climbableTag2);
  }
}

// Reads the three wallInFront flags, so DetectWallsForWallJump has to run first for them to be
// current. It applies only while wall jumping is off, which keeps it from replacing the wallNormal
// that a hang relies on.
void PlayerController::UpdateWallContact() {
  const bool applies = GetComponent<Rigidbody>() && !wallJumping.allowWallJumping && !riseBlocked &&
                       !wallIsClimbable && !turnBack && !back2 &&
                       (wallInFront || wallInFrontLeft || wallInFrontRight);
  pressingAgainstWall = false;
  if (!applies) return;
  // If only a side column touches, the centre cast can miss; the player still counts as pressing
  // and wallNormal keeps its previous value.
  if (CastWallColumn(kit::probes::kWallCentre.side, WallColumnRule::FirstFit))
    wallNormal = hitInfo.normal;
  pressingAgainstWall = true;
}
