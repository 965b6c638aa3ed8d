// PlayerController: what is under the character (ground probes, slope measurement, wedges
// between steep faces) and sliding down slopes too steep to stand on.
#include <array>
#include <cmath>

#include "engine/core/DebugDraw.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Physics.h"
#include "kit/movement/PlayerController.h"

using namespace engine;

namespace {

// Ground probe k sits at groundProbeOrigin + a*g*forward + b*g*right (g: the probe radius).
struct ProbeOffset {
  float a, b;
};
// Entry 0 must stay the centre, because DetectGround casts it a second time by index. The other
// entries surround it at half and full radius, and the last four diagonals reach about 1.06 radii
// (0.75 times the square root of 2).
constexpr std::array<ProbeOffset, 17> kGroundProbes{{
    {0, 0},
    {-0.5f, 0},
    {0.5f, 0},
    {0, -0.5f},
    {0, 0.5f},
    {-0.5f, -0.5f},
    {0.5f, 0.5f},
    {-0.5f, 0.5f},
    {0.5f, -0.5f},
    {-1, 0},
    {1, 0},
    {0, -1},
    {0, 1},
    {-0.75f, -0.75f},
    {0.75f, 0.75f},
    {-0.75f, 0.75f},
    {0.75f, -0.75f},
}};

// Slope check rays: offsets of a tenth of forward (f) and right (r), in the order tried.
constexpr std::array<ProbeOffset, 8> kSlopeChecks{{
    {0.1f, 0},
    {-0.1f, 0},
    {0, 0.1f},
    {0, -0.1f},
    {0.1f, 0.1f},
    {0.1f, -0.1f},
    {-0.1f, 0.1f},
    {-0.1f, -0.1f},
}};

// Wedge probe pairs: a ray casts from groundProbeOrigin + offset straight down; a line runs
// from position + offset + up/4 down to position + offset - up * maxGroundedDistance.
// Offsets are fractions of forward (f) and right (r).
enum class WedgeProbe { Ray, Line };
struct WedgePair {
  WedgeProbe kind;
  float fa, ra;  // probe A
  float fb, rb;  // probe B
};
constexpr float k5 = 1.0f / 5, k25 = 1.0f / 25, k50 = 1.0f / 50, k3 = 1.0f / 3, k10 = 1.0f / 10;
// Order matters: DetectSlope stops at the first pair that hits with both probes and finds opposing
// normals, so an earlier pair overrules a later one.
constexpr std::array<WedgePair, 17> kWedgePairs{{
    {WedgeProbe::Ray, 0, -k5, 0, k5},
    {WedgeProbe::Line, 0, -k5, 0, k5},
    {WedgeProbe::Line, 0, -k25, 0, k25},
    {WedgeProbe::Ray, k25, -k5, -k25, k5},
    {WedgeProbe::Line, k50, -k5, -k50, -k5},
    {WedgeProbe::Line, k25, -k5, -k25, k5},
    {WedgeProbe::Line, k25, -k25, -k25, k25},
    {WedgeProbe::Ray, k25, k5, -k25, -k5},
    {WedgeProbe::Line, k50, k5, -k50, k5},
    {WedgeProbe::Line, k25, k5, -k25, -k5},
    {WedgeProbe::Line, k25, k25, -k25, -k25},
    {WedgeProbe::Line, k10, 0, -k10, 0},
    {WedgeProbe::Line, k25, 0, -k25, 0},
    {WedgeProbe::Line, k25, -k3, -k25, -k3},
    {WedgeProbe::Line, k50, -k3, -k50, -k3},
    {WedgeProbe::Line, k25, k3, -k25, k3},
    {WedgeProbe::Line, k50, k3, -k50, k3},
}};

// Zero has no sign here, so level ground, whose normal has z 0, can't form one side of a wedge.
bool OppositeSigns(float a, float b) {
  return (a < 0 && b > 0) || (a > 0 && b < 0);
}

}  // namespace

// One hit among the probes makes ground possible, but a character that has a rigid body and isn't
// sliding also needs the centre probe to hit. Without a rigid body, an edge under the rim of the
// radius is enough to stand on.
void PlayerController::DetectGround() {
  const Transform& t = GetTransform();
  const Vector3 f = t.Forward() * currentGroundedRadius;
  const Vector3 r = t.Right() * currentGroundedRadius;
  auto probeStart = [&](const ProbeOffset& o) {
    return groundProbeOrigin + f * o.a + r * o.b + groundCheckUpOffset;
  };
  auto probeEnd = [&](const ProbeOffset& o) {
    return groundProbeOrigin + f * o.a + r * o.b + groundCheckDownOffset;
  };
  // Drawing has its own loop because the detection loop stops at its first hit and would leave the
  // later probes undrawn.
  if (grounded.showGroundDetectionRays)
    for (const ProbeOffset& o : kGroundProbes)
      DebugDraw::Line(probeStart(o), probeEnd(o), Color::Yellow());

  bool anyHit = false;
  for (const ProbeOffset& o : kGroundProbes) {
    if (Physics::Linecast(probeStart(o), probeEnd(o), hitInfo, detectionLayers)) {
      anyHit = true;
      break;
    }
  }
  if (!anyHit || obstructedWithoutGround) {
    grounded.currentlyGrounded = false;
    return;
  }
  const bool centreHit = Physics::Linecast(probeStart(kGroundProbes[0]), probeEnd(kGroundProbes[0]),
                                           hitInfo, detectionLayers);
  if (centreHit || slidingDownSlope || !rigidBody) {
    grounded.currentlyGrounded = true;
    // UpdateSlopeDetection sets groundCloseBelow and measures the slope itself when ground is
    // near, so the probe's normal is used only when nothing was that close.
    if (!groundCloseBelow) slopeAngle = SurfaceAngle(hitInfo.normal);
  } else {
    grounded.currentlyGrounded = false;
  }
}

// Finds the slope underfoot with the centre ray first, then falls back to the last contact point,
// then to a one-unit ray. When nothing is found, slopeAngle keeps its last value and
// slopeGroundFound tells callers not to rely on it.
void PlayerController::UpdateSlopeDetection() {
  const Transform& t = GetTransform();
  const Vector3 o = groundProbeOrigin;
  const Vector3 f = t.Forward();
  const Vector3 r = t.Right();

  float nearAngle = 0;
  groundCloseBelow = Physics::Raycast(o, Vector3::Down(), hitInfo, 1, detectionLayers);
  if (groundCloseBelow) nearAngle = SurfaceAngle(hitInfo.normal);

  if (Physics::Raycast(o, Vector3::Down(), hitInfo, currentGroundedDistance, detectionLayers)) {
    slopeGroundFound = true;
    const float mainAngle = SurfaceAngle(hitInfo.normal);
    slopeAngle = mainAngle;
    // The first check ray steeper than the centre wins, not the steepest. With 20 degrees at the
    // centre, 35 on the first check and 50 on the third, slopeAngle becomes 35.
    for (const ProbeOffset& c : kSlopeChecks) {
      RaycastHit check;
      if (Physics::Raycast(o + f * c.a + r * c.b, Vector3::Down(), check, currentGroundedDistance,
                           detectionLayers) &&
          SurfaceAngle(check.normal) > mainAngle) {
        slopeAngle = SurfaceAngle(check.normal);
        break;
      }
    }
  } else {
    // The ray starts one unit above the last contact so that it meets the touched surface from
    // outside. It also overwrites hitInfo, so the one-unit ray has to be cast again further down.
    const bool contactRay = Physics::Raycast(lastContactPoint + Vector3::Up(), Vector3::Down(),
                                             hitInfo, 5, detectionLayers);
    // The contact angle must lie strictly between slopeLimit and 90. With a limit of 45, a 60
    // degree face passes and a vertical wall does not.
    if (contactRay && contactSurfaceAngle < 90 && contactSurfaceAngle > slopeLimit) {
      if (!groundCloseBelow) {
        slopeGroundFound = true;
      } else if (nearAngle > slopeLimit) {
        slopeGroundFound = true;
        slopeAngle = SurfaceAngle(hitInfo.normal);
      }
    } else if (Physics::Raycast(o, Vector3::Down(), hitInfo, 1, detectionLayers)) {
      slopeGroundFound = true;
      if (groundCloseBelow) slopeAngle = SurfaceAngle(hitInfo.normal);
    } else {
      slopeGroundFound = false;
    }
  }

  DetectSlope();

  const bool ahead =
      Physics::Raycast(o + f * 0.5f + t.Up(), Vector3::Down(), uphillHitAhead, 5, detectionLayers);
  const bool behind = ahead && Physics::Raycast(o - f * 0.5f + t.Up(), Vector3::Down(),
                                                uphillHitBehind, 5, detectionLayers);
  // Equal heights count as uphill, and so does a miss behind, while a miss ahead never does. Hits
  // at 1.2 ahead and 1.0 behind give true.
  facingUphill = ahead && (!behind || uphillHitAhead.point.y >= uphillHitBehind.point.y);
}

// Looks for a V between two faces: both probes of a pair must hit, with normals that lean opposite
// ways along world z. That pair settles the answer even when its faces are walkable.
void PlayerController::DetectSlope() {
  const Transform& t = GetTransform();
  const Vector3 f = t.Forward();
  const Vector3 r = t.Right();
  const Vector3 up = t.Up();
  const Vector3 p = t.Position();
  const float reach = grounded.maxGroundedDistance;
  auto cast = [&](WedgeProbe kind, float fa, float ra, RaycastHit& hit) {
    const Vector3 offset = f * fa + r * ra;
    if (kind == WedgeProbe::Ray)
      return Physics::Raycast(groundProbeOrigin + offset, Vector3::Down(), hit, reach,
                              detectionLayers);
    return Physics::Linecast(p + offset + up * 0.25f, p + offset - up * reach, hit,
                             detectionLayers);
  };
  for (const WedgePair& pair : kWedgePairs) {
    if (!cast(pair.kind, pair.fa, pair.ra, hitInfo)) continue;
    RaycastHit other;
    if (!cast(pair.kind, pair.fb, pair.rb, other)) continue;
    if (!OppositeSigns(hitInfo.normal.z, other.normal.z)) continue;
    // Both faces must be too steep. With a limit of 50, faces of 60 and 55 degrees wedge the
    // character, while 60 and 40 leave one face to stand on.
    if (SurfaceAngle(hitInfo.normal) > slopeLimit && SurfaceAngle(other.normal) > slopeLimit) {
      wedgedBetweenSteepSlopes = true;
      facingUphill = false;
    } else {
      wedgedBetweenSteepSlopes = false;
    }
    return;
  }
  // During a jump the flag keeps its last value, so rising out of a wedge does not clear it
  // halfway.
  if (!inJump) wedgedBetweenSteepSlopes = false;
}

// Adds the slide to moveVelocity on top of the walking velocity. While the steep slope is touched
// the direction builds up; afterwards the decay part eases it out, so leaving the slope does not
// stop the character dead.
void PlayerController::SlideDownSteepSlope() {
  const float dt = Time::DeltaTime();
  CharacterController* cc = EnabledCapsule();
  Rigidbody* rb = BodyInUse();
  const bool onSteepSlope = slopeLimit < slopeAngle && contactSurfaceAngle < 89 && !jumpTakeOff &&
                            !inJump && slopeGroundFound && !wedgedBetweenSteepSlopes;
  if (onSteepSlope) {
    jumpAllowedOnSlope = facingUphill ? jumping.allowJumpWhenSlidingFacingUphill
                                      : jumping.allowJumpWhenSlidingFacingDownhill;
    if (stepsSinceControllerHit < 5 || grounded.currentlyGrounded) {
      // The speed factor restarts at 1 only when a slide begins, so an ongoing slide keeps the
      // speed it has gained.
      if (!slidingDownSlope) slideSpeedFactor = 1;
      slidingDownSlope = true;
      if (jumping.doNotIncreaseJumpNumberWhenSliding) currentJumpNumber = 0;
      const Vector3 n = steepSlopeNormal;
      // Flipping y turns the surface normal into a direction out from the slope and down: (0.6,
      // 0.8, 0) becomes (0.6, -0.8, 0). At a dt of 0.02 the direction eases 12 percent towards it
      // per call.
      slideDirection = Vector3::Slerp(slideDirection, {n.x, -n.y, n.z}, 6 * dt);
      const Vector3 s = slideDirection * (slideSpeedFactor * currentSlopeSlideSpeed);
      moveVelocity.x += s.x;
      moveVelocity.z += s.z;
      // A jump that is allowed on this slope is spared the downward push once the contact is two
      // or more steps old.
      if (stepsSinceControllerHit < 2 || !jumpAllowedOnSlope) {
        if (cc) {
          moveVelocity.y += s.y - 8;
        } else if (rb && lastVerticalVelocity < -0.01f * gravity) {
          if (Physics::Raycast(groundProbeOrigin, Vector3::Down(), hitInfo, 1, detectionLayers) &&
              SurfaceAngle(hitInfo.normal) > slopeLimit) {
            const Vector3 p = GetTransform().Position();
            if (p.y - hitInfo.point.y < 0.2f)
              rb->MovePosition({p.x, hitInfo.point.y, p.z});
            else
              moveVelocity.y += s.y - 8;
          }
        }
      }
      // The steeper the slide direction, the faster it gains speed: y of -0.8, gravity 20 and a dt
      // of 0.02 add 0.32 to the factor.
      slideSpeedFactor += -slideDirection.y * dt * gravity;
      if (((stepsSinceControllerHit > 2 && !grounded.currentlyGrounded) ||
           moveVelocity.y <= -gravity) &&
          !inJump && cc)
        moveVelocity.y = -gravity;
      return;
    }
    if (!inJump && cc && slidingDownSlope) moveVelocity.y = -gravity;
    slidingDownSlope = false;
  } else {
    jumpAllowedOnSlope = true;
    slidingDownSlope = false;
  }

  // Decay: the slide keeps carrying the character until its direction has eased to zero.
  if (!(movement.slideFriction > 0)) {
    slideSpeedFactor = 1;
    return;
  }
  // Higher friction makes the slide fade more slowly, and a jump slows it further. With friction 2
  // and a dt of 0.02 the rate is 0.24 on the ground and 0.16 in a jump.
  const float rate =
      inJump ? dt * 24 / (movement.slideFriction * 1.5f) : dt * 24 / movement.slideFriction;
  slideDirection = Vector3::Slerp(slideDirection, Vector3::Zero(), rate);
  if (slideDirection == Vector3::Zero()) return;
  if (rb && !jumpTakeOff && !inJump && grounded.currentlyGrounded && stepsSinceControllerHit < 5 &&
      Physics::Raycast(groundProbeOrigin, Vector3::Down(), hitInfo, 1, detectionLayers)) {
    const Vector3 p = GetTransform().Position();
    rb->MovePosition({p.x, hitInfo.point.y, p.z});
  }
  const Vector3 s = slideDirection * (slideSpeedFactor * currentSlopeSlideSpeed);
  moveVelocity.x += s.x;
  moveVelocity.z += s.z;
  slideSpeedFactor += -slideDirection.y * dt * gravity;
}
