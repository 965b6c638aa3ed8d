/*
 * Drives a camera around a player by following it, locking on to a tagged target, orbiting with
 * the mouse or sitting at its eyes. Each FixedUpdate runs one fixed chain of steps that share
 * goalPosition, lookPoint and followDirection: targets and directions are worked out first, then
 * the mode is settled, then the transform is moved, and a later step overrides an earlier one.
 * Modes that do not orbit keep copying the transform into the orbit fields, so a switch starts
 * from the current view. Update and LateUpdate handle keys, the bar holder and the first-person
 * placement after the frame.
 */
#include "kit/extras/CameraController.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "kit/common/KitProbes.h"
#include "kit/extras/Health.h"
#include "kit/ledge/LedgeClimbController.h"
#include "kit/movement/PlayerController.h"

using engine::Quaternion;
using engine::Vector3;

namespace {
constexpr float kMinPlayerDistance = 1e-4f;  // m: the distance formula's smallest divisor
// Ends the search when pushing does not clear an edge. At 0.2 m a push, one edge moves the camera
// by at most 1.6 m.
constexpr int kMaxNearPlanePushes = 8;       // per near-plane edge
constexpr float kNearPlanePush = 0.2f;       // m per push
float Dt() {
  return engine::Time::DeltaTime();
}
}  // namespace

// ---------------------------------------------------------------- shared

float CameraController::ClampAngle(float angle, float min, float max) {
  // Takes off one turn at most: 370 becomes 10 and -370 becomes -10, while 800 becomes 440 and is
  // then cut to `max`. Callers must keep their angles within two turns for the wrap to work.
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return engine::Clamp(angle, min, max);
}

namespace {
// The distance formula's term added to the camera distance c, by its branches of c.
float DistanceTerm(float c, float d) {
  // Camera and player at one point would divide by 0.
  d = std::max(d, kMinPlayerDistance);
  // Each branch divides by d, so the term grows as the camera nears the player. For c = 3 and d =
  // 3 this one gives (0.5 + 1) * 0.73 / 1.8577 / 3, about 0.196.
  if (c >= 0.6f) return (1.5f / c + 1) * 0.73f / 1.8577f / d;
  if (c >= 0.4f) return (c + 1) * 0.73f / 0.84f / d;
  return (c + 20) * 0.73f / 10.9338f / d;
}
}  // namespace

// The height factor is 1 at h = 1 on both sides of the switch (0.4 + 0.6 and 0.65 + 0.35), so the
// distance does not jump there. With c = 3, d = 3 and h = 2 the result is 3.196 * 1.35, about
// 4.31.
float CameraController::DesiredDistance(float c, float h, float d) {
  const float a = h > 1 ? 0.65f : 0.4f;
  const float b = h > 1 ? 0.35f : 0.6f;
  return (c + DistanceTerm(c, d)) * (a + b * h);
}

// Leaves out the height factor of DesiredDistance. Start uses it for the opening value, which the
// first FixedUpdate with a player replaces.
float CameraController::StartDistance(float c, float d) {
  // The term's branches below 0.6 keep a camera distance of 0 finite.
  return c + DistanceTerm(c, d);
}

// Keeps its state between the limits so that the view does not flicker. Pitching up from 50 to 80
// stays false until 90; coming back from 95, it stays true at 80, ends at 70 unless `vertical` is
// positive, and ends at 60 in any case. From 180 on the current state is kept.
bool CameraController::SteepPitch(bool current, float p, float vertical) {
  if (p >= 90 && p < 180) return true;
  if (p <= 60 || (p <= 75 && vertical <= 0)) return false;
  return current;
}

// Entries 0 to 3 are near-plane corners in order around the rectangle, which AvoidWalls relies on
// when it joins entry i to i + 1. Entries 4 to 7 are directions, not points: the cross product of
// two side planes' normals runs along the edge where they meet.
std::array<Vector3, 8> CameraController::CalculateViewFrustum(const engine::Camera& camera,
                                                              Vector3& size) {
  std::array<Vector3, 8> out{};
  const float n = camera.nearClipPlane;
  out[0] = camera.ViewportToWorldPoint({0, 0, n});
  out[1] = camera.ViewportToWorldPoint({0, 1, n});
  out[2] = camera.ViewportToWorldPoint({1, 1, n});
  out[3] = camera.ViewportToWorldPoint({1, 0, n});
  const engine::FrustumPlanes planes = camera.CalculateFrustumPlanes();
  const Vector3 left = planes[engine::kFrustumLeft].normal;
  const Vector3 right = planes[engine::kFrustumRight].normal;
  const Vector3 bottom = planes[engine::kFrustumBottom].normal;
  const Vector3 top = planes[engine::kFrustumTop].normal;
  out[4] = Vector3::Cross(left, bottom);
  out[5] = Vector3::Cross(top, left);
  out[6] = Vector3::Cross(right, top);
  out[7] = Vector3::Cross(bottom, right);
  const Vector3 centre = camera.ViewportToWorldPoint({0.5f, 0.5f, n});
  // Width, height and half the diagonal of the near plane.
  size = {Vector3::Distance(out[0], out[3]), Vector3::Distance(out[1], out[0]),
          Vector3::Distance(out[0], centre)};
  return out;
}

// Looked up at each call, so a component added or removed later is noticed. The result is null
// without a player or without the component, and callers have to test it.
PlayerController* CameraController::PC() const {
  return player ? player->GetComponent<PlayerController>() : nullptr;
}
LedgeClimbController* CameraController::Ledge() const {
  return player ? player->GetComponent<LedgeClimbController>() : nullptr;
}
Health* CameraController::PlayerHealth() const {
  return player ? player->GetComponent<Health>() : nullptr;
}
// True implies that PC() is not null; code under a swimming branch dereferences PC() on the
// strength of that.
bool CameraController::Swimming() const {
  const PlayerController* pc = PC();
  return pc && pc->inWater;
}

// Needs a player. A positive cameraDistance lies behind the player along its forward axis, while
// the height is added along the world's y, whatever the player's tilt.
Vector3 CameraController::EyePoint() const {
  const engine::Transform& p = player->GetTransform();
  return p.Position() - p.Forward() * firstPerson.cameraDistance + Vector3{0, firstPersonHeight, 0};
}

// Restarts the orbit state from the transform as it stands now. Call it after the camera has been
// placed; otherwise the orbit would later resume from an outdated angle. It also drops any zoom,
// as all distances return to the desired one.
void CameraController::StoreCameraAngles() {
  currentDistance = zoomDistance = correctedDistance = desiredDistance;
  const engine::Transform& t = GetTransform();
  orbitYaw = t.EulerAngles().y;
  orbitPitch = t.EulerAngles().x;
  orbitRotation = t.Rotation();
  orbitPosition = t.Position();
}

// The distance to the player is measured from orbitPosition, as last stored, and not from the
// transform.
void CameraController::UpdateDesiredDistance() {
  desiredDistance =
      DesiredDistance(cameraDistance, follow.cameraHeight,
                      Vector3::Distance(orbitPosition, player->GetTransform().Position()));
  minimumDistance = mouseOrbit.minZoomInDistance;
}

void CameraController::LookAt(Vector3 point) {
  GetTransform().LookAt(point, Vector3::Up());
}

// Moves the local rotation toward identity by a share of Dt(), 2% for a step of 0.02 s. Several
// steps of one FixedUpdate can call it, and their shares add up.
void CameraController::RelaxLocalRotation() {
  engine::Transform& t = GetTransform();
  t.SetLocalRotation(Quaternion::Lerp(t.LocalRotation(), Quaternion::Identity(), Dt()));
}

// The player's angles for the first-person yaw and pitch (the swimming ones while it swims).
void CameraController::FollowPlayerAngles() {
  const engine::Transform& p = player->GetTransform();
  if (Swimming()) {
    const PlayerController* pc = PC();
    xFpDeg = pc->xDeg;
    // With an offset of 10, a swimming pitch of 90 gives -10 here.
    yFpDeg = pc->yDeg - pc->swimming.firstPerson.cameraAngleOffset - 90;
  } else {
    xFpDeg = p.EulerAngles().y;
    yFpDeg = p.EulerAngles().x;
  }
  // Made equal so that the difference yFpDeg2 - yFpDeg, which ReEntryPlacement subtracts from the
  // swimming pitch, starts again at 0.
  yFpDeg2 = yFpDeg;
}

// ---------------------------------------------------------------- lifecycle

void CameraController::Start() {
  lockedOn = false;
  freeFollow = true;
  // The lock flags above are set even without a player; the rest reads the player's transform.
  if (!player) return;
  const engine::Transform& p = player->GetTransform();
  const engine::Transform& t = GetTransform();
  followDirection = p.Forward();
  focusPoint = p.Position() + p.Up() * follow.cameraHeight;
  orbitPosition = t.Position();
  desiredDistance = StartDistance(cameraDistance, Vector3::Distance(t.Position(), p.Position()));
  minimumDistance = mouseOrbit.minZoomInDistance;
  // All distances start equal, so the orbit has nothing to ease on its first step.
  currentDistance = zoomDistance = correctedDistance = desiredDistance;
  orbitYaw = t.EulerAngles().y;
  orbitPitch = t.EulerAngles().x;
  orbitRotation = t.Rotation();
  if (mouseOrbit.switchToMouseOrbitIfInputButtonPressed &&
      mouseOrbit.startOffMouseOrbitingForSwitching)
    mouseOrbitActive = mouseOrbitToggled = true;
  xFpDeg = t.EulerAngles().y;
  yFpDeg = t.EulerAngles().x;
  if (Swimming()) yFpDeg -= PC()->swimming.firstPerson.cameraAngleOffset + 90;
  yFpDeg2 = yFpDeg;
  // The orbit's start flag wins: if it is set, first person does not start on, even when switching
  // to the orbit is not allowed.
  if (firstPerson.switchToFirstPersonIfInputButtonPressed &&
      firstPerson.startOffInFirstPersonModeForSwitching &&
      !mouseOrbit.startOffMouseOrbitingForSwitching)
    firstPersonActive = firstPersonToggled = true;
  xFpDegAnchor = t.EulerAngles().y;
  firstPersonHeight = firstPerson.cameraHeight;
  if (!canvas) canvas = GetScene().Find("Canvas");
}

// The order matters. Targets are chosen before the bars' step sets lockedOn, the follow goal is
// written before the lock-on view may replace it, and the orbit writes the transform after the
// smoothed move. Moving a step changes which of them has the last word.
void CameraController::FixedUpdate() {
  if (!player) return;
  if (!canvas) canvas = GetScene().Find("Canvas");
  UpdateFocusPointAndDistance();
  CollectLockOnTargets();
  SelectLockOnTarget();
  AnimateLetterboxBars();
  UpdateStayBehind();
  UpdateFollowRotation();
  // Uses targetHeight from the arrow step below and targetInSight from its own end, so both values
  // are those of the previous step.
  UpdateLockedOnView();
  UpdateLockOnArrowPointer();
  CreateLetterboxBars();
  // The toggles become active modes after the lock-on step, which clears the first-person toggle;
  // a lock therefore takes effect on the mode in the same step.
  mouseOrbitActive = mouseOrbit.switchToMouseOrbitIfInputButtonPressed && mouseOrbitToggled;
  firstPersonActive = firstPerson.switchToFirstPersonIfInputButtonPressed && firstPersonToggled;
  UpdateFirstPersonState();
  PlaceFirstPersonCamera();
  ToggleFirstPersonObjects();
  UpdateFirstPersonMouseOrbit();
  MoveCameraToGoal();
  UpdateMouseOrbit();
  // Runs last because a dead player's camera overrides whatever the modes above have placed.
  EndOfStep();
}

// Creating the bar holder and attaching it to the canvas take two calls; LateUpdate calls
// UpdateBarHolder as well, so both can happen in one frame.
void CameraController::Update() {
  if (!player) return;
  CrouchKey();
  if (!canvas) canvas = GetScene().Find("Canvas");
  UpdateBarHolder();
}

void CameraController::LateUpdate() {
  if (!player) return;
  // Placed before the buttons are read, so a press in this frame changes the mode from the next
  // FixedUpdate on.
  PlaceFirstPersonAfterFrame();
  ToggleButtons();
  UpdateBarHolder();
}

// ---------------------------------------------------------------- focus and end of step

void CameraController::UpdateFocusPointAndDistance() {
  const engine::Transform& p = player->GetTransform();
  engine::Transform& t = GetTransform();
  const PlayerController* pc = PC();
  const auto& crouch = firstPerson.crouching;
  if (crouch.allowCrouching) {
    const bool crouched = pc && crouch.crouchWithPlayerIfPossible ? pc->crouching : cameraCrouching;
    const float wanted =
        firstPerson.cameraHeight * (crouched ? crouch.crouchCameraHeightMultiple : 1.0f);
    // Eases by a share of crouchSpeed * Dt() a step, so the eye sinks and rises gradually instead
    // of jumping.
    firstPersonHeight = engine::Lerp(firstPersonHeight, wanted, crouch.crouchSpeed * Dt());
  } else {
    firstPersonHeight = firstPerson.cameraHeight;
  }
  // The standing height is frozen when crouching starts, because the camera's own y sinks from
  // then on and could no longer tell CrouchKey how much room standing up needs.
  if (!cameraCrouching)
    standingCameraY = t.Position().y;
  else
    standUpTestY = standingCameraY;  // the stand-up test reaches the standing height
  UpdateDesiredDistance();
  if (auto* cam = GetComponent<engine::Camera>())
    viewFrustum = CalculateViewFrustum(*cam, viewFrustumSize);
  float vertical = engine::Input::GetAxis("Vertical");
  if (pc && pc->swimming.invertYRotation) vertical = -vertical;
  // Passes the previous result back in, which is what gives SteepPitch its memory.
  steepPitch = SteepPitch(steepPitch, t.EulerAngles().x, vertical);
  if (!Swimming()) {
    focusPoint = p.Position() + p.Up() * follow.cameraHeight;
  } else if (steepPitch || SideLock()) {
    // An enabled CharacterController goes first; other colliders are asked just for a player with
    // a Rigidbody, in the order capsule, sphere, box. If none is found, the height of an earlier
    // step stays in use.
    if (auto* cc = player->GetComponent<engine::CharacterController>(); cc && cc->Enabled()) {
      colliderCentreHeight = cc->Center().y;
    } else if (player->GetComponent<engine::Rigidbody>()) {
      if (auto* c = player->GetComponent<engine::CapsuleCollider>())
        colliderCentreHeight = c->Center().y;
      else if (auto* s = player->GetComponent<engine::SphereCollider>())
        colliderCentreHeight = s->Center().y;
      else if (auto* b = player->GetComponent<engine::BoxCollider>())
        colliderCentreHeight = b->Center().y;
    }
    const Vector3 d = SideLock() ? t.Forward() : p.Up();
    // The focus lies cameraHeight minus the collider's centre height behind the player along d:
    // with 2 and 1 that is 1 m.
    focusPoint = p.Position() - d * (follow.cameraHeight - colliderCentreHeight);
  } else {
    focusPoint = p.Position() - p.Forward() * follow.cameraHeight;
  }
  // Cleared for the step; the follow, lock-on or mode step fills it before MoveCameraToGoal reads
  // it or sets it to the camera's own position.
  goalPosition = Vector3::Zero();
  // The arrow swings to both sides of its rest height, so a bounce height of 0.5 means 0.25 up and
  // 0.25 down. The absolute value lets a negative setting work alike.
  arrowBounceAmplitude = std::fabs(lockingOn.lockingOnToTags.arrowPointerBounceHeight) * 0.5f;
}

void CameraController::EndOfStep() {
  engine::Transform& t = GetTransform();
  const engine::Transform& p = player->GetTransform();
  if (inFirstPersonMode) lastFirstPersonAngles = t.LocalEulerAngles();
  const Vector3 target = SideLock() ? p.Position() + Vector3{0, follow.playerHeight + 0.5f, 0}
                                    : lookPoint + Vector3{0, follow.playerHeight + 1, 0};
  const Vector3 look = target - goalPosition;
  // A zero vector has no direction to look along, so it yields zero angles instead of being passed
  // to LookRotation.
  goalAngles = look.SqrMagnitude() > 0 ? Quaternion::LookRotation(look).EulerAngles() : Vector3{};
  // Folds angles from 180 up, so 350 becomes 10; without it MoveCameraToGoal would see a
  // difference of 340 between 350 and 10.
  if (lastFirstPersonAngles.x >= 180) lastFirstPersonAngles.x = 360 - lastFirstPersonAngles.x;
  if (goalAngles.x >= 180) goalAngles.x = 360 - goalAngles.x;
  const Health* h = PlayerHealth();
  // What follows is for a player whose health has run out: the camera goes straight to its place
  // behind the player, or at its eyes, without smoothing. A player without a Health counts as
  // alive.
  if (!h || h->currentHealth > 0) return;
  RelaxLocalRotation();
  followDirection = p.Forward();
  if (inFirstPersonMode) {
    goalPosition = EyePoint();
    t.SetPosition(goalPosition);
    t.SetEulerAngles(p.EulerAngles());
  } else {
    goalPosition = focusPoint + p.Up() * follow.cameraHeight - followDirection * cameraDistance;
    lookPoint = p.Position();
  }
  t.SetPosition(goalPosition);
  LookAt(lookPoint + Vector3{0, follow.playerHeight + 1, 0});
  StoreCameraAngles();
}

// ---------------------------------------------------------------- lock-on

bool CameraController::LockInputHeld() const {
  // Either a button or an axis of that name is enough.
  return engine::Input::GetButton(lockingOn.lockOnInputButton) ||
         engine::Input::GetAxis(lockingOn.lockOnInputButton) != 0;
}

void CameraController::CollectLockOnTargets() {
  const auto& tags = lockingOn.lockingOnToTags.tagsToLockOnTo;
  auto tagged = [&](const engine::GameObject& go) {
    for (const std::string& tag : tags)
      if (go.CompareTag(tag)) return true;
    return false;
  };
  // Goes backward so that an erase does not shift the entries still to be visited. Handles that
  // are already empty are skipped here, as the tag test dereferences them, and removed by the last
  // loop.
  for (size_t i = lockOnCandidates.size(); i-- > 0;)
    if (lockOnCandidates[i] && !tagged(*lockOnCandidates[i]))
      lockOnCandidates.erase(lockOnCandidates.begin() + static_cast<long>(i));
  if (lockOnTarget && !tagged(*lockOnTarget)) lockOnTarget.Reset();
  for (const std::string& tag : tags)
    for (engine::GameObject* go : GetScene().FindGameObjectsWithTag(tag)) {
      // An object may be known from an earlier step, and the list must not hold it twice.
      bool known = false;
      for (const auto& c : lockOnCandidates) known = known || c.Get() == go;
      if (!known) lockOnCandidates.emplace_back(go);
    }
  for (size_t i = lockOnCandidates.size(); i-- > 0;)
    if (!lockOnCandidates[i])
      lockOnCandidates.erase(lockOnCandidates.begin() + static_cast<long>(i));
}

void CameraController::SelectLockOnTarget() {
  const Vector3 p = player->GetTransform().Position();
  const Vector3 c = GetTransform().Position();
  float best = std::numeric_limits<float>::infinity();
  for (const auto& h : lockOnCandidates) {
    engine::GameObject* go = h.Get();
    if (!go) continue;
    const Vector3 at = go->GetTransform().Position();
    // Squared, which is enough to find the nearest to the player; targetDistance below is in
    // metres, since the lock distances are compared with it.
    candidateSqrDistance = (at - p).SqrMagnitude();
    const float fromCamera = Vector3::Distance(at, c) * 4;
    // Four times the distance from the camera, written from 25 up: a candidate 5 m away gives 20
    // and leaves the factor alone, one 10 m away gives 40.
    if (fromCamera >= 25) candidateDistanceFactor = fromCamera;
    // With targetSameObjectWhileLockedOn set, a running lock keeps its target even if another
    // candidate comes nearer.
    if (candidateSqrDistance < best &&
        !(targetLocked && lockingOn.lockingOnToTags.targetSameObjectWhileLockedOn)) {
      lockOnTarget = go;
      best = candidateSqrDistance;
    }
  }
  if (lockOnTarget) targetDistance = Vector3::Distance(lockOnTarget->GetTransform().Position(), p);
  const auto& tags = lockingOn.lockingOnToTags;
  const bool held = engine::Input::GetButton(lockingOn.lockOnInputButton) &&
                    engine::Input::GetAxis(lockingOn.lockOnInputButton) != 0;
  // Two distances keep the lock from switching on and off at one limit. With 10 in and 15 out, a
  // locked target at 16 ends the lock; while `held` is true, coming back to 12 does not restore
  // it, but 10 or less does, and so does a release.
  if (targetLocked && targetDistance > tags.lockOutDistance)
    lockOnAllowed = false;
  else if (!held)
    lockOnAllowed = true;
  else if (targetDistance <= tags.lockInDistance)
    lockOnAllowed = true;
}

void CameraController::AnimateLetterboxBars() {
  if (canvas)
    if (auto* rect = canvas->GetComponent<engine::RectTransform>())
      halfScreenHeight = rect->RectSize().y * 0.5f;
  const float speed = lockingOn.lockOnSpeed * 0.25f;
  if (lockingOn.allowLockingOn && lockOnAllowed && LockInputHeld()) {
    // With half a screen of 540 and a coverage of 20 the bars aim for 108. This also runs when no
    // target is found: lockedOn records that a lock is asked for, and UpdateLockedOnView decides
    // whether it has an object.
    barOffset =
        engine::SmoothStep(barOffset, halfScreenHeight * lockingOn.barCoverage / 100, speed);
    lockedOn = true;
    freeFollow = false;
  } else {
    barOffset = engine::SmoothStep(barOffset, 0, speed);
    lockedOn = false;
    freeFollow = true;
  }
}

void CameraController::UpdateLockedOnView() {
  const engine::Transform& p = player->GetTransform();
  engine::Transform& t = GetTransform();
  const auto& tags = lockingOn.lockingOnToTags;
  if (lockedOn && lockingOn.allowLockingOn) {
    // Taking a target needs lockInDistance, keeping one just lockOutDistance. A target without a
    // Renderer passes the visibility test.
    bool valid = false;
    if (engine::GameObject* target = lockOnTarget.Get()) {
      auto* r = target->GetComponentInChildren<engine::Renderer>();
      valid = (targetDistance <= tags.lockInDistance ||
               (targetLocked && targetDistance <= tags.lockOutDistance)) &&
              target->ActiveInHierarchy() && (!r || r->Enabled()) && targetInSight;
    }
    if (valid) {
      const Vector3 T = lockOnTarget->GetTransform().Position();
      // On the first locked step in first person, the look point starts 1 m ahead of the camera,
      // so the turn begins at the present view. The height is subtracted because LookAt adds it
      // back below.
      if (!targetLocked && inFirstPersonMode)
        lookPoint = t.Position() + t.Forward() - Vector3{0, follow.playerHeight + 1, 0};
      targetLocked = true;
      // The target is brought to the player's height to make the direction horizontal. Straight
      // above or below, nothing is left to normalize, so the world's forward axis stands in.
      Vector3 flat = Vector3{T.x, p.Position().y, T.z} - p.Position();
      followDirection = flat.SqrMagnitude() > 0 ? flat.Normalized() : Vector3::Forward();
      const Vector3 U = t.Up();
      // Until a candidate is 6.25 from the camera the factor is unset: read it as 25, its
      // smallest written value.
      const float ratio = candidateDistanceFactor > 0 ? 25 / candidateDistanceFactor : 1;
      const float step = 8 * Dt();
      if (inFirstPersonMode) {
        lookPoint = Vector3::Slerp(lookPoint, T + U * targetHeight - Vector3{0, 2.5f, 0}, step);
        goalPosition = EyePoint();
        t.SetPosition(goalPosition);
        LookAt(lookPoint + Vector3{0, follow.playerHeight + 1, 0});
      } else {
        const Vector3 A = T + U * ratio - Vector3{0, 2.5f, 0};
        if (Vector3::Distance(lookPoint, A) > 0.1f)
          lookPoint =
              Vector3::Slerp(lookPoint, T + U * ratio * targetHeight - Vector3{0, 2.5f, 0}, step);
        else
          lookPoint = A;
        // A candidate 10 m from the camera gives a ratio of 25 / 40 = 0.625 and g = 1.025; at
        // ratio 1 it is 1.04. The camera thus sits slightly lower for a distant target.
        const float g = ratio / 25 + 1;
        const Vector3 V = Swimming() ? -p.Forward() : p.Up();
        goalPosition = p.Position() - followDirection * 0.4f + V * 1.85f * g * follow.cameraHeight -
                       followDirection * cameraDistance;
      }
    } else {
      // The lock is asked for but has no valid target: the camera goes behind the player instead.
      targetLocked = false;
      RelaxLocalRotation();
      followDirection = p.Forward();
      if (inFirstPersonMode) {
        ReEntryPlacement();
      } else {
        if (!Swimming()) {
          goalPosition =
              focusPoint + p.Up() * follow.cameraHeight - followDirection * cameraDistance;
        } else {
          goalPosition = focusPoint - p.Forward() * follow.cameraHeight - p.Up() * cameraDistance;
          SwimmingTurn(p.Forward());
        }
        lookPoint = p.Position();
      }
    }
    // Done with and without a target, so that the orbit and the first-person angles continue from
    // here when the lock ends.
    StoreCameraAngles();
    FollowPlayerAngles();
    firstPersonRotation = p.Rotation();
  } else {
    targetLocked = false;
  }
  // Runs unlocked as well, because the arrow step and the next step's validity test read its
  // result.
  IsTargetInSight();
  // A lock ends first person for good: with the toggle cleared, releasing the lock does not bring
  // that view back.
  if (lockedOn && lockingOn.allowLockingOn) {
    inFirstPersonMode = firstPersonActive = firstPersonToggled = false;
    if (PlayerController* pc = PC())
      pc->inFirstPersonMode = pc->firstPersonButtonPressed = pc->firstPersonStart = false;
  }
}

void CameraController::IsTargetInSight() {
  engine::GameObject* target = lockOnTarget.Get();
  if (!target) {
    targetInSight = false;
    return;
  }
  const float h = targetHeight;
  const Vector3 T = target->GetTransform().Position();
  const Vector3 P = player->GetTransform().Position();
  const Vector3 C = GetTransform().Position();
  const Vector3 aim = T + Vector3{0, h, 0};
  engine::RaycastHit hit;
  // Both of these lines must be free: the one from the camera, and the one from above the player,
  // 0.5 below the camera's height. A hit on either ends the test.
  if (kit::LineHit(C, aim, collisionLayers, hit) ||
      kit::LineHit(Vector3{P.x, C.y, P.z} - Vector3{0, 0.5f, 0}, aim, collisionLayers, hit)) {
    targetInSight = false;
    return;
  }
  // After that, one free line of two is enough: from over the player at the target's height, or,
  // in the return below, from low on the player to the target's column at half its measured
  // height.
  if (!kit::LineHit(Vector3{P.x, T.y, P.z} + Vector3{0, 1, 0}, aim, collisionLayers, hit)) {
    targetInSight = true;
    return;
  }
  targetInSight =
      !kit::LineHit(P + Vector3{0, 0.5f, 0}, Vector3{T.x, P.y, T.z} + Vector3{0, h * 0.5f, 0},
                    collisionLayers, hit);
}

void CameraController::UpdateLockOnArrowPointer() {
  engine::GameObject* target = lockOnTarget.Get();
  auto drop = [this] {
    if (arrowPointerInstance) GetScene().Destroy(arrowPointerInstance.Get());
    arrowPointerInstance.Reset();
  };
  if (!target) {
    drop();
    return;
  }
  // The height is measured before deciding whether an arrow is shown, because the lock-on view and
  // the sight test aim with targetHeight even without an arrow.
  const float s = target->GetTransform().LocalScale().y;
  engine::Collider* measured = nullptr;
  float small = s;
  if (auto* cc = target->GetComponent<engine::CharacterController>()) {
    measured = cc;
    small = s * cc->Height() * 1.4f;
  } else if (auto* c = target->GetComponent<engine::CapsuleCollider>()) {
    measured = c;
    small = s * c->Height() * 1.4f;
  } else if (auto* sp = target->GetComponent<engine::SphereCollider>()) {
    measured = sp;
    small = s / 1.83f * sp->Radius() * 4.2f + 0.7f;
  } else if (auto* b = target->GetComponent<engine::BoxCollider>()) {
    measured = b;
    small = s * b->Size().y;
  }
  if (measured) {
    const engine::Bounds bounds = measured->GetBounds();
    targetBottom = bounds.Min().y;
    targetTop = bounds.Max().y;
    // From scale 1 up the world bounds decide, so bounds 2 m high give 2.8. Smaller targets use
    // the value worked out from their collider's own size, and a target without one of these
    // colliders uses its scale.
    targetHeight = s >= 1 ? (targetTop - targetBottom) * 1.4f : small;
  } else {
    targetHeight = s;
  }
  const auto& tags = lockingOn.lockingOnToTags;
  auto* collider = target->GetComponent<engine::Collider>();
  auto* renderer = target->GetComponent<engine::Renderer>();
  const bool shown = tags.arrowPointer &&
                     ((targetDistance <= tags.lockInDistance && targetInSight) || targetLocked) &&
                     ((collider && collider->Enabled()) || (renderer && renderer->Enabled()));
  if (!shown) {
    drop();
    return;
  }
  // The new arrow is created here and placed from the next step on. Its own rotation is saved
  // first, since the turn toward the camera is later applied on top of it.
  if (!arrowPointerInstance) {
    arrowBounceTarget = arrowBounceAmplitude;
    engine::GameObject* go = GetScene().Instantiate(*tags.arrowPointer);
    go->SetName(tags.arrowPointer->name);
    arrowTemplateRotation = go->GetTransform().Rotation();
    arrowPointerInstance = go;
    return;
  }
  // A zero amplitude has no bounce to flip: the arrow stays still.
  if (arrowBounceAmplitude > 0) {
    const float d = arrowBounceTarget - arrowBounceOffset;
    // The easing would take ever smaller steps toward its end point, so the direction flips once
    // the rest is below two thirds of the amplitude. With 0.25 that is about 0.167, so a rising
    // arrow turns round once it is above 0.083.
    const float w = arrowBounceAmplitude / 0.15f * 0.1f;
    if ((d >= 0 && d < w) || (d > -w && d <= 0))
      arrowBounceTarget = arrowBounceTarget >= 0 ? -arrowBounceAmplitude : arrowBounceAmplitude;
    arrowBounceOffset =
        engine::Lerp(arrowBounceOffset, arrowBounceTarget, tags.arrowPointerBounceSpeed * Dt());
  }
  engine::Transform& arrow = arrowPointerInstance->GetTransform();
  arrow.SetPosition(target->GetTransform().Position() +
                    Vector3{0, targetHeight + tags.arrowPointerHeight + arrowBounceOffset, 0});
  const Vector3 c = GetTransform().Position();
  // Compared at the arrow's own height, so the arrow turns about the vertical and does not tilt
  // toward the camera.
  const Vector3 look = Vector3{c.x, arrow.Position().y, c.z} - arrow.Position();
  const Quaternion face =
      look.SqrMagnitude() > 0 ? Quaternion::LookRotation(look) : Quaternion::Identity();
  arrow.SetRotation(face * arrowTemplateRotation);
}

void CameraController::CreateLetterboxBars() {
  if (!lockingOn.barSprite) return;
  const float H = halfScreenHeight;
  const float C = lockingOn.barCoverage / 100;
  const float width = canvas && canvas->GetComponent<engine::RectTransform>()
                          ? canvas->GetComponent<engine::RectTransform>()->RectSize().x
                          : 0;
  auto bar = [&](engine::Handle<engine::GameObject>& h, const char* name, float y) {
    // The first call creates the bar; it is laid out from the next call on.
    if (!h) {
      engine::GameObject* go = GetScene().CreateGameObject(name);
      go->SetLayer(engine::kUILayer);
      go->AddComponent<engine::Image>();
      h = go;
      return;
    }
    if (barHolder && h->GetTransform().Parent() != &barHolder->GetTransform())
      h->GetTransform().SetParent(&barHolder->GetTransform(), true);
    auto& rect = engine::EnsureRectTransform(*h);
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetAnchoredPosition({0, y});
    rect.SetSizeDelta({width, H * C});
    h->GetTransform().SetLocalScale(Vector3::One());
    if (auto* image = h->GetComponent<engine::Image>()) image->sprite = lockingOn.barSprite;
  };
  // With H = 540 and a coverage of 20 a bar is 108 high. At offset 0 this one sits at 594, just
  // beyond 540, and at the full offset of 108 it sits at 486; the bottom bar mirrors both values.
  bar(topBar, "TopBar", H + H * C * 0.5f - barOffset);
  bar(bottomBar, "BottomBar", barOffset - H - H * C * 0.5f);
}

void CameraController::UpdateBarHolder() {
  if (!barHolder) {
    engine::GameObject* go = GetScene().CreateGameObject("BarHolder");
    go->SetLayer(engine::kUILayer);
    engine::EnsureRectTransform(*go);
    barHolder = go;
    return;
  }
  if (!canvas) return;
  engine::Transform& h = barHolder->GetTransform();
  if (h.Parent() != &canvas->GetTransform()) h.SetParent(&canvas->GetTransform(), true);
  auto& rect = engine::EnsureRectTransform(*barHolder);
  rect.SetAnchors({0, 0}, {0, 0});
  rect.SetAnchoredPosition({0, 0});
  h.SetLocalScale(Vector3::One());
  // Repeated at each call, so children added to the canvas later do not stay ahead of the bars in
  // sibling order.
  h.SetAsFirstSibling();
}

// ---------------------------------------------------------------- follow

void CameraController::UpdateStayBehind() {
  const engine::Transform& p = player->GetTransform();
  const PlayerController* pc = PC();
  const LedgeClimbController* ledge = Ledge();
  if (!follow.stayBehindPlayerWhileClimbingLedgeOrWall || SideLock()) {
    stayingBehind = false;
  } else {
    bool hold = false;  // item 3: ease toward the player's forward when it keeps still
    // Takes over the hit's horizontal direction but keeps the height of followDirection, so
    // turning to the wall does not raise or lower the camera. A zero hit gives no direction and
    // asks for `hold`.
    auto turnTarget = [&](Vector3 hit) {
      if (hit.SqrMagnitude() > 0)
        behindDirection = {hit.x, followDirection.y, hit.z};
      else
        hold = true;
    };
    if (pc && (pc->turnBack || pc->back2))
      turnTarget(pc->rotationHit);
    else if (ledge && (ledge->turnBack || ledge->back2))
      turnTarget(ledge->backHit);
    else
      behindDirection = p.Forward();
    // Eases only while the player has turned by 3 degrees or less since the last step; in a faster
    // turn the old direction stays.
    if (hold && Quaternion::Angle(p.Rotation(), lastPlayerRotation) <= 3)
      behindDirection = Vector3::Lerp(behindDirection, p.Forward(), 5 * Dt());
    lastPlayerRotation = p.Rotation();
    stayingBehind =
        (pc && ((pc->currentlyClimbingWall && pc->finishedRotatingToWall) || pc->turnBack ||
                pc->back2 || (pc->turningToWall && inFirstPersonMode))) ||
        (ledge && (ledge->grabbedOn || ledge->turnBack || ledge->back2));
    if (!stayingBehind) behindDirection = -p.Forward();
  }
  // Not updated outside first person; the places that read it test inFirstPersonMode first.
  if (inFirstPersonMode)
    turningInFirstPerson = (pc && (pc->turnBack || pc->back2 || pc->turningToWall)) ||
                           (ledge && (ledge->turnBack || ledge->back2));
}

void CameraController::SwimmingTurn(Vector3 aheadAxis) {
  const engine::Transform& p = player->GetTransform();
  const engine::Transform& t = GetTransform();
  const Vector3 side =
      Vector3{0, p.Right().y, 0} * (engine::Input::GetAxis("Horizontal") >= 0 ? -1.0f : 1.0f);
  const Vector3 ahead = aheadAxis * (engine::Input::GetAxis("Vertical") >= 0 ? 1.0f : -1.0f);
  // Looking along the axis gives a dot of 1 or -1 and the direction ahead, looking across it gives
  // 0 and the side direction, and views between them blend the two.
  wantedDirection = Vector3::Lerp(side, ahead, std::fabs(Vector3::Dot(t.Forward(), aheadAxis)));
  Vector3 toFocus = (focusPoint - t.Position()).Normalized();
  toFocus.y = 0;
  // The velocity is shared with UpdateFollowRotation, so the turn carries on smoothly when control
  // passes from one to the other.
  followDirection = Vector3::SmoothDamp(toFocus, wantedDirection, followDirectionVelocity,
                                        follow.rotationDampening, Dt());
}

void CameraController::UpdateFollowRotation() {
  const engine::Transform& p = player->GetTransform();
  const engine::Transform& t = GetTransform();
  if (stayingBehind) {
    // Another mode owns the goal here, so nothing is written.
    if (!follow.stayBehindPlayerWhileClimbingLedgeOrWall ||
        (lockedOn && lockingOn.allowLockingOn) || SideLock())
      return;
    RelaxLocalRotation();
    followDirection = Vector3::Slerp(followDirection, behindDirection, 6 * Dt());
    goalPosition = focusPoint + p.Up() * follow.cameraHeight - followDirection * cameraDistance;
    lookPoint = p.Position();
    return;
  }
  if (!freeFollow) return;
  lookPoint = p.Position();
  RelaxLocalRotation();
  const float horizontal = engine::Input::GetAxis("Horizontal");
  const float vertical = engine::Input::GetAxis("Vertical");
  Vector3 input{horizontal, 0, vertical};
  if (input.SqrMagnitude() > 0) {
    // Squaring the stick's length softens small movements: 0.4 gives 0.16 and stays below the 0.2
    // needed to swing the camera, 0.5 gives 0.25 and passes.
    const float len = std::min(1.0f, input.Magnitude());
    input = input.Normalized() * (len * len);
  }
  const bool swimming = Swimming();
  // Some sideways input is needed as well, so walking straight ahead does not swing the camera; in
  // water, Jump does it too.
  if ((input.Magnitude() > 0.2f && std::fabs(horizontal) >= 0.01f) ||
      (swimming && engine::Input::GetButton("Jump"))) {
    const Vector3 right = swimming ? Vector3{0, p.Right().y, 0} : p.Right();
    const Vector3 side = right * (horizontal >= 0 ? -1.0f : 1.0f);
    const Vector3 ahead = p.Forward() * (vertical >= 0 ? 1.0f : -1.0f);
    wantedDirection = Vector3::Lerp(side, ahead, std::fabs(Vector3::Dot(t.Forward(), p.Forward())));
    followDirection = (focusPoint - t.Position()).Normalized();
    followDirection.y = 0;
    followDirection = Vector3::SmoothDamp(followDirection, wantedDirection, followDirectionVelocity,
                                          follow.rotationDampening, Dt());
  }
  const auto& side = follow.sideScrolling;
  const float s = side.flipAxis ? -1.0f : 1.0f;
  const bool zOnly = side.lockZAxis && !side.lockXAxis;
  const bool xOnly = side.lockXAxis && !side.lockZAxis;
  // Locking both axes counts like locking none.
  if (!zOnly && !xOnly) {
    if (!swimming) {
      goalPosition =
          focusPoint + p.Up() * follow.cameraHeight - followDirection.Normalized() * cameraDistance;
    } else {
      swimPitch = PC()->yDeg;
      swimPitchOver90 = swimPitch >= 90 ? swimPitch - 90 : 0;
      swimHeading = swimPitch <= 90 ? p.EulerAngles().y : std::fabs(p.EulerAngles().y + 180);
      cameraHeading = t.EulerAngles().y;
      // At a pitch of 90 with equal headings f is 0.5 and u is 1.3125. At 180, again with equal
      // headings, f drops to -1.5 and u rises to 1.875, which carries the camera back and up as
      // the swimmer tips over.
      const float f = swimPitchOver90 * -2 / 90 + 0.5f -
                      std::fabs(engine::DeltaAngle(cameraHeading, swimHeading)) / 90;
      const float u = ((swimPitch + swimPitch / 180 * 90) / 180 + 1) * 0.75f;
      goalPosition = focusPoint + (t.Forward() * f + t.Up() * u) * follow.cameraHeight -
                     followDirection.Normalized() * cameraDistance;
      if (Vector3::Distance(t.Position(), goalPosition) < 0.5f) lookAtFocus = true;
    }
  } else if (zOnly) {
    const Vector3 base = swimming ? Vector3{focusPoint.x, focusPoint.y, p.Position().z} +
                                        Vector3{t.Up().x, t.Up().y, 0} * follow.cameraHeight
                                  : focusPoint + p.Up() * follow.cameraHeight;
    // The camera stays cameraDistance from the base on the -z side, or on the +z side with
    // flipAxis. In water the base takes the player's own z, so the view's tilt does not change
    // that distance.
    goalPosition = base - Vector3{0, 0, s} * cameraDistance;
  } else {
    const Vector3 base = swimming ? Vector3{p.Position().x, focusPoint.y, focusPoint.z} +
                                        Vector3{0, t.Up().y, t.Up().z} * follow.cameraHeight
                                  : focusPoint + p.Up() * follow.cameraHeight;
    goalPosition = base - Vector3{s, 0, 0} * cameraDistance;
  }
}

void CameraController::MoveCameraToGoal() {
  const engine::Transform& p = player->GetTransform();
  engine::Transform& t = GetTransform();
  const PlayerController* pc = PC();
  // Without a follow or lock-on the camera is not moved here; the shared fields are set to its
  // present place so that following can resume from it.
  if (!((follow.alwaysFollow && !mouseOrbitActive && !firstPersonActive) || lockedOn)) {
    followDirection = p.Forward();
    goalPosition = t.Position();
    lookPoint = p.Position();
    return;
  }
  if (!SideLock()) AvoidWalls(focusPoint, goalPosition);
  const float dt = Dt();
  // After a mode switch the timer runs 0, 0.2, 0.4 and so on, so this faster smoothing covers the
  // steps at 0.4, 0.6 and 0.8. A higher lockOnSpeed shortens the smoothing time.
  if (lockedOn || (modeSwitchTimer > 0.25f && modeSwitchTimer < 1)) {
    t.SetPosition(Vector3::SmoothDamp(t.Position(), goalPosition, moveVelocity,
                                      follow.movementDampening / (lockingOn.lockOnSpeed * 0.5f),
                                      dt));
    lookAtFocus = true;
  } else if (!SideLock()) {
    t.SetPosition(Vector3::SmoothDamp(t.Position(), goalPosition, moveVelocity,
                                      follow.movementDampening, dt));
  } else {
    // With a locked side axis just the height is smoothed; x and z go straight to the goal so that
    // the camera does not lag along the track.
    const float y = engine::SmoothDamp(t.Position().y, goalPosition.y, moveVelocity.y,
                                       follow.movementDampening, dt);
    const Vector3 target{goalPosition.x, y, goalPosition.z};
    if (pc && pc->outOfWaterTimer < 8)
      t.SetPosition(Vector3::Slerp(t.Position(), target, lookSpeed * dt));
    else
      t.SetPosition(target);
  }
  // A second smoothing in the same step, on the same velocity, closes the gap sooner while the
  // mode changes.
  if (modeSwitchTimer < 1) {
    t.SetPosition(Vector3::SmoothDamp(t.Position(), goalPosition, moveVelocity,
                                      follow.movementDampening * 2, dt));
    lookAtFocus = true;
  }
  // The rotation in first person is set by the first-person steps.
  if (inFirstPersonMode) return;
  const Vector3 L = lookPoint + Vector3{0, follow.playerHeight + 1, 0};
  const bool swimming = Swimming();
  if (lookAtFocus || (SideLock() && touchedWater)) {
    if (pc && pc->outOfWaterTimer < 8) {
      // The speed grows by 0.5 a step from the 15 set below, so the look catches up faster the
      // longer the phase after the water lasts.
      lookSpeed += 0.5f;
      lookTarget = Vector3::Slerp(lookTarget, L, lookSpeed * dt);
      LookAt(lookTarget);
    } else {
      LookAt(SideLock() && swimming ? p.Position() + Vector3{0, follow.playerHeight + 0.5f, 0} : L);
      lookSpeed = 15;
      lookTarget = L;
    }
  } else if ((!pc || pc->yDeg < 30) && !(SideLock() && swimming)) {
    LookAt(L);
  } else {
    const Vector3 F = lastFirstPersonAngles;
    // An axis within 45 degrees of the goal turns toward it, while one further off keeps the last
    // first-person angle, which avoids a sudden swing.
    const float dx = std::fabs(F.x - goalAngles.x);
    const float dy = std::fabs(F.y - goalAngles.y);
    const float x = engine::Lerp(t.EulerAngles().x, goalAngles.x, 12 * dt);
    Vector3 e;
    if (dx < 45)
      e = dy < 45 ? Vector3{x, goalAngles.y, goalAngles.z} : Vector3{x, F.y, F.z};
    else
      e = dy < 45 ? Vector3{F.x, goalAngles.y, goalAngles.z} : F;
    t.SetEulerAngles(e);
  }
  if (pc && pc->noCollisionWithWaterTimer < 5) touchedWater = true;
}

void CameraController::AvoidWalls(Vector3 from, Vector3& goal) {
  engine::Transform& t = GetTransform();
  engine::RaycastHit hit;
  bool pulled = false;
  Vector3 pullNormal;
  // Stops the goal offsetFromWall in front of the first thing between focus and goal. Without a
  // Camera component this is the whole test.
  if (kit::LineHit(from, goal, collisionLayers, hit)) {
    goal = hit.point + hit.normal * offsetFromWall;
    pulled = true;
    pullNormal = hit.normal;
  }
  auto* cam = GetComponent<engine::Camera>();
  if (!cam) return;
  // The camera is put at the goal just to measure its near plane there, and put back at the end,
  // because the caller still has to move it smoothly from where it was.
  const Vector3 remembered = t.Position();
  t.SetPosition(goal);
  viewFrustum = CalculateViewFrustum(*cam, viewFrustumSize);
  // The edges have no mask of their own: every layer but the character's.
  const uint32_t edgeMask = kit::kMaskAllButCharacter;
  for (int i = 0; i < 4; ++i) {
    for (int push = 0; push < kMaxNearPlanePushes; ++push) {
      const Vector3 a = viewFrustum[i];
      const Vector3 b = viewFrustum[(i + 1) % 4];
      engine::RaycastHit edge;
      if (!kit::LineHit(a, b, edgeMask, edge) && !kit::LineHit(b, a, edgeMask, edge)) break;
      // Pushes along the wall that pulled the goal in, if there was one, so that all edges move
      // the same way. Each later edge starts from the goal as already pushed: three pushes shift
      // it by 0.6 m.
      const Vector3 n = pulled ? pullNormal : edge.normal;
      if (n.SqrMagnitude() == 0) break;  // nothing to push along
      goal = goal + n * kNearPlanePush;
      t.SetPosition(goal);
      viewFrustum = CalculateViewFrustum(*cam, viewFrustumSize);
    }
  }
  t.SetPosition(remembered);
  viewFrustum = CalculateViewFrustum(*cam, viewFrustumSize);
}

// ---------------------------------------------------------------- orbit and first person

void CameraController::ToggleButtons() {
  if (engine::Input::GetButtonDown(mouseOrbit.mouseOrbitInputButton) &&
      mouseOrbit.switchToMouseOrbitIfInputButtonPressed)
    mouseOrbitToggled = !mouseOrbitToggled;
  else if (!mouseOrbit.switchToMouseOrbitIfInputButtonPressed)
    mouseOrbitToggled = false;
  if (engine::Input::GetButtonDown(firstPerson.firstPersonInputButton) &&
      firstPerson.switchToFirstPersonIfInputButtonPressed)
    firstPersonToggled = !firstPersonToggled;
  else if (!firstPerson.switchToFirstPersonIfInputButtonPressed)
    firstPersonToggled = false;
}

void CameraController::ReEntryPlacement() {
  const engine::Transform& p = player->GetTransform();
  engine::Transform& t = GetTransform();
  // Between 41 and 44 degrees the position is left as it is, and a swimmer's camera keeps the
  // angles stored last.
  if (yFpDeg < 41 || yFpDeg > 44) {
    goalPosition = EyePoint();
    t.SetPosition(goalPosition);
  }
  if (Swimming()) {
    if (yFpDeg < 41) {
      swimFirstPersonAngles = p.EulerAngles() - Vector3{yFpDeg2 - yFpDeg, 0, 0};
      t.SetEulerAngles(swimFirstPersonAngles);
    } else if (yFpDeg > 44) {
      swimFirstPersonAngles = p.EulerAngles() - Vector3{yFpDeg2 - yFpDeg + 357.43744f, 0, 0};
      t.SetEulerAngles(swimFirstPersonAngles);
    } else {
      t.SetEulerAngles(swimFirstPersonAngles);
    }
  } else {
    t.SetEulerAngles(p.EulerAngles());
  }
}

void CameraController::UpdateFirstPersonState() {
  const engine::Transform& p = player->GetTransform();
  engine::Transform& t = GetTransform();
  // Permanent first person needs both other permanent modes off, and a lock-on beats either way
  // in.
  inFirstPersonMode =
      ((firstPerson.alwaysUseFirstPerson && !follow.alwaysFollow && !mouseOrbit.alwaysMouseOrbit) ||
       (firstPerson.switchToFirstPersonIfInputButtonPressed && firstPersonActive)) &&
      !(lockedOn && lockingOn.allowLockingOn);
  // Counts steps, not seconds: five FixedUpdates take it from 0 to 1, whatever their length.
  modeSwitchTimer += 0.2f;
  const bool swimming = Swimming();
  // Leaving first person in water restarts the timer, and for the steps until it reaches 1 the
  // code below sets up the camera's state anew.
  if (!inFirstPersonMode && wasInFirstPerson && swimming) {
    modeSwitchTimer = 0;
    RelaxLocalRotation();
    followDirection = p.Up();
    lookPoint = p.Position();
    goalPosition =
        p.Position() - p.Up() * firstPerson.cameraDistance + Vector3{0, firstPersonHeight, 0};
    t.SetPosition(goalPosition);
    t.SetEulerAngles(p.EulerAngles());
    LookAt(lookPoint + Vector3{0, follow.playerHeight + 1, 0});
    StoreCameraAngles();
  }
  wasInFirstPerson = inFirstPersonMode;
  if (modeSwitchTimer >= 1) return;
  RelaxLocalRotation();
  followDirection = p.Forward();
  if (inFirstPersonMode) {
    ReEntryPlacement();
  } else if (!swimming) {
    goalPosition = focusPoint + p.Up() * follow.cameraHeight - followDirection * cameraDistance;
  } else {
    goalPosition = focusPoint - p.Forward() * follow.cameraHeight - p.Up() * cameraDistance;
    SwimmingTurn(p.Forward());
  }
  if (!inFirstPersonMode) lookPoint = p.Position();
  StoreCameraAngles();
  FollowPlayerAngles();
  firstPersonRotation = p.Rotation();
}

void CameraController::PlaceFirstPersonCamera() {
  if (!inFirstPersonMode) return;
  const engine::Transform& p = player->GetTransform();
  firstPersonPosition = EyePoint();
  GetTransform().SetPosition(firstPersonPosition);
  lookAtFocus = false;
  // Without its own mouse orbit the view takes the player's angles; with it,
  // UpdateFirstPersonMouseOrbit sets the rotation later in the step.
  if (!firstPerson.mouseOrbiting.mouseOrbitInFirstPersonMode) {
    firstPersonAngles = p.EulerAngles() + (Swimming() ? Vector3{-45, 0, 0} : Vector3{});
    GetTransform().SetEulerAngles(firstPersonAngles);
  }
}

void CameraController::ToggleFirstPersonObjects() {
  auto& toDisable = firstPerson.objectsToDisableInFirstPerson;
  auto& toEnable = firstPerson.objectsToEnableInFirstPerson;
  auto apply = [&](bool entering) {
    for (engine::GameObject* go : toDisable) {
      if (go)
        go->SetActive(!entering);
      else if (!objectsSwitched)
        missingObjectPending = true;
    }
    for (engine::GameObject* go : toEnable) {
      if (go)
        go->SetActive(entering);
      else if (!objectsSwitched)
        missingObjectPending = true;
    }
    objectsSwitched = true;
  };
  // Acts on a change of mode only, so other code may switch these objects in between without being
  // overruled at each step.
  if (inFirstPersonMode && !objectsInFirstPersonState)
    apply(true);
  else if (!inFirstPersonMode && objectsInFirstPersonState)
    apply(false);
  // Inside first person objectsSwitched stays set, so a leave reports nothing.
  objectsInFirstPersonState = inFirstPersonMode;
  if (!inFirstPersonMode) objectsSwitched = false;
  if (missingObjectPending) {
    for (const auto* list : {&toDisable, &toEnable})
      for (engine::GameObject* go : *list)
        if (!go)
          engine::Log::Info(std::string("<color=red>The gameObject: </color>") + "\"" + "\"" +
                            "<color=red> does not exist</color>");
    missingObjectPending = false;
  }
}

void CameraController::UpdateFirstPersonMouseOrbit() {
  const engine::Transform& p = player->GetTransform();
  const auto& mo = firstPerson.mouseOrbiting;
  if (!inFirstPersonMode || !mo.mouseOrbitInFirstPersonMode ||
      (lockedOn && lockingOn.allowLockingOn) || turningInFirstPerson) {
    FollowPlayerAngles();
    goneThroughFirstPersonUpdate = false;
    return;
  }
  const float mouseY = engine::Input::GetAxis("Mouse Y");
  // An axis value of 1 at a speed of 100 turns the view by 2 degrees a step.
  xFpDeg += engine::Input::GetAxis("Mouse X") * mo.xSpeed * 0.02f;
  yFpDeg += mouseY * mo.ySpeed * -0.02f;
  if (yFpDeg >= 180) yFpDeg = 360 - yFpDeg;
  const PlayerController* pc = PC();
  const bool swimming = Swimming();
  if (!swimming || pc->swimming.firstPerson.allowMovement) {
    yFpDeg = ClampAngle(yFpDeg, static_cast<float>(mo.yMinLimit), static_cast<float>(mo.yMaxLimit));
    const LedgeClimbController* ledge = Ledge();
    // On a ledge the view may turn 90 degrees to either side of the player. Facing 270 the limits
    // are 180 and 360, which are shifted to -180 and 0.
    if (ledge && ledge->grabbedOn) {
      float a = p.EulerAngles().y - 90;
      float b = p.EulerAngles().y + 90;
      if (a >= 180 && b >= 180) {
        a -= 360;
        b -= 360;
      }
      xFpDeg = ClampAngle(xFpDeg, a, b);
    }
    // Follows the yaw while movement is allowed, so the limits in the other branch are centred on
    // the last free view.
    xFpDegAnchor = xFpDeg;
  } else {
    const auto& lim = pc->swimming.firstPerson.rotationLimitsIfMovementIsNotAllowed;
    if (xFpDeg >= 180) xFpDeg = 360 - xFpDeg;
    xFpDeg = ClampAngle(xFpDeg, xFpDegAnchor + static_cast<float>(lim.xMinLimit),
                        xFpDegAnchor + static_cast<float>(lim.xMaxLimit));
    yFpDeg =
        ClampAngle(yFpDeg, static_cast<float>(lim.yMinLimit), static_cast<float>(lim.yMaxLimit));
  }
  firstPersonRotation = Quaternion::Euler(yFpDeg, xFpDeg, 0);
  GetTransform().SetRotation(firstPersonRotation);
  // The fields of the follow camera are kept ready although it is not shown, so that leaving first
  // person starts from a current state.
  followDirection = p.Forward();
  swimPitch = pc ? pc->yDeg : 0;
  const Vector3 F = swimPitch >= 90 ? -p.Forward() : p.Forward();
  focusPoint = p.Position() + F * follow.cameraHeight;
  goalPosition = focusPoint - p.Forward() * follow.cameraHeight - p.Up() * cameraDistance;
  SwimmingTurn(p.Up());
  lookPoint = p.Position();
  StoreCameraAngles();
  // Takes the same mouse movement but the ordinary limits, so it can part from yFpDeg when the
  // swimming limits hold that one back.
  yFpDeg2 += mouseY * mo.ySpeed * -0.02f;
  if (yFpDeg2 >= 180) yFpDeg2 = 360 - yFpDeg2;
  yFpDeg2 = ClampAngle(yFpDeg2, static_cast<float>(mo.yMinLimit), static_cast<float>(mo.yMaxLimit));
  goneThroughFirstPersonUpdate = true;
}

void CameraController::UpdateMouseOrbit() {
  const engine::Transform& p = player->GetTransform();
  engine::Transform& t = GetTransform();
  UpdateDesiredDistance();
  // When the orbit is not in use its state is copied from the transform, so that switching it on
  // does not make the camera jump.
  if (((follow.alwaysFollow || !mouseOrbit.alwaysMouseOrbit) && !mouseOrbitActive) || lockedOn ||
      inFirstPersonMode) {
    StoreCameraAngles();
    return;
  }
  followDirection = p.Forward();
  goalPosition = t.Position();
  lookPoint = p.Position();
  orbitYaw += engine::Input::GetAxis("Mouse X") * mouseOrbit.xSpeed * 0.02f;
  orbitPitch += engine::Input::GetAxis("Mouse Y") * mouseOrbit.ySpeed * -0.02f;
  if (orbitPitch >= 180) orbitPitch = 360 - orbitPitch;
  orbitPitch = ClampAngle(orbitPitch, static_cast<float>(mouseOrbit.yMinLimit),
                          static_cast<float>(mouseOrbit.yMaxLimit));
  orbitRotation = Quaternion::Euler(orbitPitch, orbitYaw, 0);
  const float dt = Dt();
  if (mouseOrbit.allowZoomingWithScrollWheel) {
    // The step is proportional to the distance, so zooming is fine close up and coarse far out.
    zoomDistance -= engine::Input::GetAxis("Mouse ScrollWheel") * dt *
                    static_cast<float>(mouseOrbit.zoomSpeed) * std::fabs(zoomDistance);
    zoomDistance = engine::Clamp(zoomDistance, minimumDistance, desiredDistance);
  } else {
    zoomDistance = desiredDistance;
  }
  correctedDistance = zoomDistance;
  const Vector3 P = p.Position() + Vector3{0, mouseOrbit.cameraHeight, 0};
  const Vector3 back = orbitRotation * Vector3::Forward();
  orbitPosition = P - back * zoomDistance;
  engine::RaycastHit hit;
  float next;
  const float ease = dt * mouseOrbit.zoomDampening;
  if (kit::LineHit(P, orbitPosition, collisionLayers, hit)) {
    correctedDistance = Vector3::Distance(P, hit.point) - offsetFromWall;
    // Moves in at once so that the camera does not stay behind an obstacle, but eases back out:
    // from 2 toward 4 with an ease of 0.1 it goes to 2.2.
    next = correctedDistance > currentDistance
               ? engine::Lerp(currentDistance, correctedDistance, ease)
               : correctedDistance;
  } else {
    next = engine::Lerp(currentDistance, correctedDistance, ease);
  }
  currentDistance = engine::Clamp(next, mouseOrbit.nearClippingPlane, desiredDistance);
  orbitPosition = P - back * currentDistance;
  t.SetRotation(orbitRotation);
  const PlayerController* pc = PC();
  // For a while after leaving the water the camera glides to the orbit instead of jumping there.
  if (!pc || pc->outOfWaterTimer >= 8)
    t.SetPosition(orbitPosition);
  else
    t.SetPosition(Vector3::Slerp(t.Position(), orbitPosition, lookSpeed * dt));
  if (Swimming()) SwimmingTurn(p.Forward());
}

void CameraController::CrouchKey() {
  const auto& crouch = firstPerson.crouching;
  // When the player's own crouching is used, the camera's toggle is held off, and
  // UpdateFocusPointAndDistance reads the player's state.
  if (!crouch.allowCrouching || (PC() && crouch.crouchWithPlayerIfPossible)) {
    crouchToggled = cameraCrouching = false;
  } else {
    const bool pressed = engine::Input::GetKeyDown(engine::KeyCode::LeftControl) ||
                         engine::Input::GetKeyDown(engine::KeyCode::Joystick1Button8);
    if (!crouchToggled) {
      if (pressed && crouchKeyReady) crouchToggled = cameraCrouching = true;
    } else if (pressed) {
      // Standing up is refused while something lies between the camera and its standing height;
      // the key must then be pressed again.
      const Vector3 c = GetTransform().Position();
      engine::RaycastHit hit;
      if (!kit::LineHit(c, {c.x, standUpTestY, c.z}, collisionLayers, hit))
        crouchToggled = cameraCrouching = false;
    }
    if (crouchToggled) cameraCrouching = true;
  }
  crouchKeyReady = true;
}

void CameraController::PlaceFirstPersonAfterFrame() {
  if (!inFirstPersonMode) return;
  const engine::Transform& p = player->GetTransform();
  engine::Transform& t = GetTransform();
  const PlayerController* pc = PC();
  const bool swimming = Swimming();
  // The player may have moved since the last FixedUpdate, so the eye is placed again. In water it
  // is measured from the collider's bottom along the player's up axis.
  firstPersonPosition = swimming ? pc->colliderBottom + p.Up() * firstPersonHeight +
                                       Vector3{0, firstPerson.cameraDistance, 0}
                                 : EyePoint();
  t.SetPosition(firstPersonPosition);
  if (firstPerson.mouseOrbiting.mouseOrbitInFirstPersonMode && !turningInFirstPerson) return;
  const Vector3 e = p.EulerAngles();
  if (!swimming) {
    xFpDeg = e.y;
    // Uses the same shift as the ledge limits: a player facing 300 gives -60, which lies within
    // their -150 to 30.
    if (e.y - 90 >= 180 && e.y + 90 >= 180) xFpDeg -= 360;
    yFpDeg = e.x;
    firstPersonAngles = e;
  } else {
    xFpDeg = pc->xDeg;
    yFpDeg = pc->yDeg - pc->swimming.firstPerson.cameraAngleOffset - 90;
    // A swimPitch of 80 gives 20 in the first case, and 120 gives 120 in the second.
    firstPersonAngles = pc->yDeg < 90 || e.x == 90 ? Vector3{swimPitch - 60, e.y, e.z}
                                                   : Vector3{185 - swimPitch + 55, e.y, e.z};
  }
  yFpDeg2 = yFpDeg;
  firstPersonRotation = p.Rotation();
  t.SetEulerAngles(firstPersonAngles);
}
