// The ledge climber's frame: lifecycle, the physics step's phase order and dispatch, the state
// table, the grab scripts, the body's gravity, the animator, contacts and moving-ledge parenting.
#include "kit/ledge/LedgeClimbController.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/DebugDraw.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "kit/common/KitProbes.h"
#include "kit/common/SwitchScripts.h"
#include "kit/ledge/LedgeClimbProbes.h"
#include "kit/movement/MovingPlatformController_Standalone.h"
#include "kit/movement/PlayerController.h"

using engine::Animator;
using engine::CharacterController;
using engine::Input;
using engine::Quaternion;
using engine::Rigidbody;
using engine::Time;
using engine::Vector3;

namespace {

constexpr float kPushOffLimit = 0.3f;  // the push after letting go acts while its timer is below
constexpr int kBaseLayer = 0;
constexpr const char* kAction = "grab";

void CrossFadeNow(Animator& a, std::string_view state) {
  a.CrossFade(state, 0, -1, 0);
}
bool InState(const Animator& a, std::string_view name) {
  return a.GetCurrentAnimatorStateInfo(kBaseLayer).IsName(name);
}

}  // namespace

// ---------------------------------------------------------------- pose, movers and casts

LedgeClimbController::Basis LedgeClimbController::Pose() const {
  const engine::Transform& t = GetTransform();
  const Quaternion q = t.Rotation();
  return {t.Position(), q * Vector3::Up(), q * Vector3::Forward(), q * Vector3::Right()};
}

Vector3 LedgeClimbController::Position() const {
  return GetTransform().Position();
}

void LedgeClimbController::SetPosition(Vector3 p) {
  GetTransform().SetPosition(p);
}

CharacterController* LedgeClimbController::EnabledCapsule() const {
  CharacterController* cc = characterCapsule.Get();
  return cc && cc->Enabled() ? cc : nullptr;
}

Rigidbody* LedgeClimbController::Body() const {
  return characterBody.Get();
}

Animator* LedgeClimbController::AnimatorOf() const {
  return GetComponent<Animator>();
}

void LedgeClimbController::MoveBy(Vector3 displacement) {
  if (CharacterController* cc = EnabledCapsule()) {
    cc->Move(displacement);
  } else if (Rigidbody* rb = Body()) {
    rb->MovePosition(Position() + displacement);
  }
}

// Line and Ray both write the shared probeHit, so a caller must read the hit before casting again,
// as the tag tests in UpdateLedgeParenting do.
bool LedgeClimbController::Line(Vector3 from, Vector3 to, uint32_t mask) {
  return kit::LineHit(from, to, mask, probeHit);
}

bool LedgeClimbController::Ray(Vector3 origin, Vector3 dir, float length, uint32_t mask) {
  return kit::RayHit(origin, dir, length, mask, probeHit);
}

void LedgeClimbController::DrawLine(Vector3 a, Vector3 b, engine::Color c) const {
  engine::DebugDraw::Line(a, b, c);
}

// ---------------------------------------------------------------- lifecycle

void LedgeClimbController::Start() {
  // The two handles are kept exclusive: an enabled capsule clears the body, and otherwise a body
  // clears the capsule. Update repeats the choice each frame, so switching the capsule on or off
  // at run time changes which mover MoveBy uses.
  if (auto* cc = GetComponent<CharacterController>(); cc && cc->Enabled()) {
    characterCapsule = cc;
    characterBody = nullptr;
  } else if (auto* rb = GetComponent<Rigidbody>()) {
    characterCapsule = nullptr;
    characterBody = rb;
  }
  // AnimatorPhase cross-fades back to this state when the ledge animation is left, so it has to be
  // noted before a ledge clip plays.
  if (Animator* a = AnimatorOf())
    initialStateHash = a->GetCurrentAnimatorStateInfo(kBaseLayer).fullPathHash;
}

// Switched off mid-hang, the component would leave the scripts it switched off (by default the
// player controller) off and the body's gravity suspended: it gives both back.
void LedgeClimbController::OnDisable() {
  // The hold is noted before the flags are cleared below, because both the scripts and the
  // animator's speed depend on it. Gravity has its own flag and is handled even when nothing is
  // held.
  const bool holding = grabbedOn || climbingOver || turnBack || back2 || pendingGrab;
  if (holding && scriptListsApplied) GiveBackGrabScripts(false);
  if (gravitySuspended) {
    if (Rigidbody* rb = Body(); rb && bodyUsedGravity) rb->SetUseGravity(true);
    gravitySuspended = false;
  }
  if (holding) {
    if (Animator* a = AnimatorOf()) a->SetSpeed(1);
    pendingGrab = climbOverRequested = climbingOver = grabbedOn = turnBack = back2 = false;
    shimmySpeed = 0;
    canGrabBackOn = true;
  }
}

void LedgeClimbController::Update() {
  if (auto* cc = GetComponent<CharacterController>(); cc && cc->Enabled()) {
    characterCapsule = cc;
    characterBody = nullptr;
  } else if (auto* rb = GetComponent<Rigidbody>()) {
    characterCapsule = nullptr;
    characterBody = rb;
  }
  UpdateLedgeParenting();
}

void LedgeClimbController::LateUpdate() {
  LayoutDetectors();
  LayoutSwitchingDetectors();
  DrawFirstSwitchingRays();
  DrawSecondSwitchingRays();
  DrawThirdSwitchingRays();
}

void LedgeClimbController::OnControllerColliderHit(const engine::ControllerColliderHit&) {
  if (!Enabled()) return;
  // A contact completes a grab only if one was armed and a ledge or climbable top is detected. The
  // snap is left to Dispatch, which still finds pendingGrab set. Other contacts just reset the
  // step counter.
  if (pendingGrab && (climbableTopCentre || ledgeDetected)) {
    grabbedOn = true;
    canGrabBackOn = false;
    grabPoint = Position() + ledgeDetectorOffset;
  }
  stepsSinceContact = 0;
}

void LedgeClimbController::OnCollisionStay(const engine::Collision&) {
  OnControllerColliderHit({});
}

// ---------------------------------------------------------------- the physics step

void LedgeClimbController::FixedUpdate() {
  BuildProbeBasis();
  UpdateGrabStateFlags();
  DetectLedgeInFront();
  ProbeSideBlocking();
  DetectClimbableTop();
  MeasureTiltAndGround();
  SampleInput();
  if (!turnBack && DetectWalkOff()) ProbeTurnBackWall();
  StepTurnBackAndLedgeJump();
  UpdateBodyGravity();

  // Hand-over: the next hanging step decides its facing afresh.
  if (turnBack || ledgeSwitchInProgress || !grabbedOn) {
    refreshFacingOnHang = true;
    if (!ledgeSwitchInProgress || !ledgeSwitchingDetectors.allowLedgeSwitching)
      snapLedgeTiltOnHang = true;
  }
  if (grabbedOn) {
    back2 = false;
    SideMovementPhase();
    ProbeCornersAndSideWalls();
    FaceWall();
    PushBackAndSteepSides();
    KeepUpright();
  } else if (climbingOver || turnBack || back2) {
    KeepUpright();
  }
  Dispatch();
}

void LedgeClimbController::KeepUpright() {
  if (stayUpright && !wallNormalUpward)
    GetTransform().SetEulerAngles({0, GetTransform().EulerAngles().y, 0});
}

void LedgeClimbController::Dispatch() {
  // The release checks come before the held block: if they clear grabbedOn, the character is not
  // snapped, moved along the ledge or given the grab scripts in this step. The animator comes
  // after all of these, so it shows the flags as this step leaves them.
  CheckClimbUp();
  LetGoOfLedge();
  PushOffLedge();
  switchProbeHit = {};
  RunLedgeSwitchingDetectors();
  if (grabbedOn) {
    SetScriptsEnabledOnGrab();
    // The first held step moves the character to the grab point once. x and z come from grabPoint,
    // y from hangY plus a tenth of paddedOnLedgeHeight, so a height of 5 adds 0.5.
    if (pendingGrab) {
      SetPosition({grabPoint.x, hangY + paddedOnLedgeHeight / 10, grabPoint.z});
      pendingGrab = false;
    }
    MoveAlongLedgeLeft();
    MoveAlongLedgeRight();
    if (Input::GetAxis("Horizontal") == 0) shimmySpeed = 0;
    const SideScrolling& lock = movingDetectors.sideScrolling;
    if (lock.lockMovementOnXAxis) {
      shimmyVelocity.x = 0;
      shimmySpeed = 0;
      Vector3 p = Position();
      p.x = lock.xValue;
      SetPosition(p);
    }
    if (lock.lockMovementOnZAxis) {
      shimmyVelocity.z = 0;
      shimmySpeed = 0;
      Vector3 p = Position();
      p.z = lock.zValue;
      SetPosition(p);
    }
    facingYaw = GetTransform().EulerAngles().y;
    // The yaw is brought from 0..360 into -180..180, so 270 becomes -90. The sign test for the Z
    // lock below depends on it.
    if (facingYaw > 180) facingYaw -= 360;
    if (PlayerController* pc = GetComponent<PlayerController>()) {
      const auto& ss = pc->movement.sideScrolling;
      // Just one axis may be locked; with both or neither the player controller keeps its values.
      // With only Z locked, a yaw of -90 gives horizontalValue -1 and bodyRotation -90, so the
      // controller agrees with the way the character hangs.
      if (ss.lockMovementOnXAxis && !ss.lockMovementOnZAxis) {
        const bool back = facingYaw >= 90;
        pc->horizontalValue = back ? -1.0f : 1.0f;
        pc->bodyRotation = back ? 180.0f : 0.0f;
      } else if (ss.lockMovementOnZAxis && !ss.lockMovementOnXAxis) {
        const bool ahead = facingYaw >= 0;
        pc->horizontalValue = ahead ? 1.0f : -1.0f;
        pc->bodyRotation = ahead ? 90.0f : -90.0f;
      }
    }
  }
  ClimbOverLedge();
  ResolveScriptsOnGrab();
  ResolveShimmyStall();
  if (AnimatorOf()) {
    bool endStep = false;
    AnimatorPhase(endStep);
    if (endStep) {
      grabbedLastStep = true;
      StepSwitchJump();
      return;
    }
  }
  // During a climb over the flag keeps its old value, so AnimatorPhase can still tell whether the
  // climb began from a hang when it picks the pull-up speed.
  if (grabbedOn)
    grabbedLastStep = true;
  else if (!climbingOver)
    grabbedLastStep = false;
  StepSwitchJump();
}

void LedgeClimbController::SampleInput() {
  moveInput = {Input::GetAxis("Horizontal"), 0, Input::GetAxis("Vertical")};
  // The length is capped at 1 and then squared while the direction stays: (0.5, 0, 0) becomes
  // (0.25, 0, 0), and (1, 0, 1), about 1.41 long, comes out with length 1. The zero test avoids
  // dividing by a length of 0.
  if (moveInput != Vector3::Zero()) {
    const float m = moveInput.Magnitude();
    const float k = std::min(1.0f, m);
    moveInput = moveInput / m * (k * k);
  }
  if (!grabbedOn && !climbingOver && !turnBack && !back2)
    freeMoveInputMagnitude = moveInput.Magnitude();
  if (!turnBack) walkOffJumpAllowed = true;
}

void LedgeClimbController::RunLedgeSwitchingDetectors() {
  const Quaternion q = GetTransform().Rotation();
  // The counter gains 0.01 per step at an unchanged rotation, whatever the real step length: 50
  // such steps give 0.5, and a turn starts it over.
  if (Quaternion::EqualsNoFlip(q, lastRotation))
    rotationSteadyTime += 0.01f;
  else
    rotationSteadyTime = 0;
  lastRotation = q;
  CastSideGridProbes();
  CastSurfaceAngleProbes();
}

// ---------------------------------------------------------------- the state table

const std::array<LedgeClimbController::Transition, 15>& LedgeClimbController::Transitions() {
  using S = LedgeState;
  static const std::array<Transition, 15> table = {{
      {S::Free, "climb checks choose a grab point", S::GrabArmed},
      {S::GrabArmed, "contact with a ledge ahead", S::Hanging},
      {S::Hanging, "first dispatch snaps to the grab point", S::Hanging},
      {S::Hanging, "horizontal input", S::Moving},
      {S::Hanging, "a ledge-switch target is chosen", S::SwitchJump},
      {S::SwitchJump, "the switch jump reaches its target", S::Hanging},
      {S::Hanging, "climb over requested", S::ClimbingOver},
      {S::ClimbingOver, "the climb over ends", S::Free},
      {S::Hanging, "Jump, a lost ledge or a blocked hang", S::PushedOff},
      {S::Hanging, "the moving ledge is left", S::PushedOff},
      {S::Free, "walking off an edge", S::TurningBack},
      {S::TurningBack, "the turn reaches the grab-back point", S::GrabbingBack},
      {S::GrabbingBack, "snap to the grab-back point", S::Hanging},
      {S::Free, "jump input while walking off", S::JumpingOff},
      {S::JumpingOff, "landing", S::Free},
  }};
  return table;
}

LedgeClimbController::LedgeState LedgeClimbController::State(float horizontal) const {
  using S = LedgeState;
  // Several flags can be set at once, so the order of the tests decides. A climb over reports
  // ClimbingOver even with grabbedOn still set, and an armed grab hides a push that is still
  // running. Moving needs both input and a shimmySpeed above 0.
  if (climbingOver) return S::ClimbingOver;
  if (grabbedOn && ledgeSwitchInProgress) return S::SwitchJump;
  if (grabbedOn) return horizontal != 0 && shimmySpeed > 0 ? S::Moving : S::Hanging;
  if (back2) return S::GrabbingBack;
  if (turnBack) return S::TurningBack;
  if (ledgeJumpAirborne) return S::JumpingOff;
  if (ledgeSwitchInProgress) return S::SwitchJump;
  if (pendingGrab) return S::GrabArmed;
  if (pushOffTime < kPushOffLimit) return S::PushedOff;
  return S::Free;
}

std::string_view LedgeClimbController::StateName(LedgeState s) {
  switch (s) {
    case LedgeState::Free:
      return "free";
    case LedgeState::GrabArmed:
      return "grab armed";
    case LedgeState::Hanging:
      return "hanging";
    case LedgeState::Moving:
      return "moving along the ledge";
    case LedgeState::SwitchJump:
      return "switch jump";
    case LedgeState::ClimbingOver:
      return "climbing over";
    case LedgeState::TurningBack:
      return "turning back";
    case LedgeState::GrabbingBack:
      return "grabbing back on";
    case LedgeState::JumpingOff:
      return "jumping off a ledge";
    case LedgeState::PushedOff:
      return "pushed off";
  }
  return "?";
}

// ---------------------------------------------------------------- grab scripts

bool LedgeClimbController::ScriptMissing(const std::vector<std::string>& names,
                                         engine::Component*& last) const {
  // The out parameter ends as the lookup result of the final name, null if that one is not found,
  // while the return value covers the whole list. An empty list leaves it alone and returns false.
  bool missing = false;
  for (const std::string& name : names) {
    last = GetGameObject().GetBehaviourByName(name);
    if (!last) missing = true;
  }
  return missing;
}

void LedgeClimbController::ApplyGrabScripts() {
  // Both lists are looked through: each notes its own last missing name.
  const bool disableMissing = ScriptMissing(scriptsToDisableOnGrab, lastDisabledScript);
  const bool enableMissing = ScriptMissing(scriptsToEnableOnGrab, lastEnabledScript);
  const bool missing = disableMissing || enableMissing;
  // This runs on every held step, so the switch is told not to log. A missing name raises the flag
  // only while scriptListsApplied is still false, and ResolveScriptsOnGrab logs it later in the
  // same dispatch.
  kit::SwitchScriptsByName(GetGameObject(), scriptsToDisableOnGrab, scriptsToEnableOnGrab, kAction,
                           kit::LogMissing::No);
  if (missing && !scriptListsApplied) grabScriptNotFound = true;
  scriptListsApplied = true;
}

void LedgeClimbController::GiveBackGrabScripts(bool extraReport) {
  // Both lists are looked through: each notes its own last missing name.
  const bool disableMissing = ScriptMissing(scriptsToDisableOnGrab, lastDisabledScript);
  const bool enableMissing = ScriptMissing(scriptsToEnableOnGrab, lastEnabledScript);
  const bool missing = disableMissing || enableMissing;
  // The disable list is switched back on first, then the enable list off.
  kit::SwitchScriptsByName(GetGameObject(), {}, scriptsToDisableOnGrab, kAction,
                           kit::LogMissing::No);
  kit::SwitchScriptsByName(GetGameObject(), scriptsToEnableOnGrab, {}, kAction,
                           kit::LogMissing::No);
  if (missing && (!scriptListsApplied || extraReport)) grabScriptNotFound = true;
  scriptListsApplied = true;
}

void LedgeClimbController::SetScriptsEnabledOnGrab() {
  ApplyGrabScripts();
}

void LedgeClimbController::ResolveScriptsOnGrab() {
  // The latch opens only when the character is off the ledge in every way and no ledge jump is
  // left. The next grab then counts as a first one and may report missing scripts again.
  if (!climbingOver && !turnBack && !back2 && !grabbedOn && !ledgeJumpAirborne &&
      ledgeJumpVelocity == Vector3::Zero())
    scriptListsApplied = false;
  if (!grabScriptNotFound) return;
  for (const std::string& name : scriptsToDisableOnGrab) {
    lastDisabledScript = GetGameObject().GetBehaviourByName(name);
    if (!lastDisabledScript) engine::Log::Info(kit::MissingScriptLine("disable", kAction, name));
  }
  for (const std::string& name : scriptsToEnableOnGrab) {
    lastEnabledScript = GetGameObject().GetBehaviourByName(name);
    if (!lastEnabledScript) engine::Log::Info(kit::MissingScriptLine("enable", kAction, name));
  }
  grabScriptNotFound = false;
}

// ---------------------------------------------------------------- the body's gravity

void LedgeClimbController::UpdateBodyGravity() {
  Rigidbody* rb = Body();
  if (!rb) return;
  const float y = Position().y;
  // Outside a climb over, a height that has not grown since the last step means not rising. If it
  // has grown, an upward velocity is needed as well.
  if (bodyPreviousHeight >= y && !climbingOver)
    bodyRising = false;
  else
    bodyRising = rb->Velocity().y > 0 ? true : climbingOver;
  bodyPreviousHeight = y;

  const auto suspend = [&] {
    gravitySuspended = true;
    rb->SetUseGravity(false);
  };
  // bodyUsedGravity is set here only while the character is free, so that a release can tell
  // gravity that the hang switched off from a body that runs without it.
  if (rb->UseGravity()) {
    if (grabbedOn || climbingOver || turnBack)
      suspend();
    else if (!back2)
      bodyUsedGravity = true;
  } else if (grabbedOn) {
    suspend();
  }
  // Given back only once the character is free: a hanging body keeps it off too.
  if (!grabbedOn && !climbingOver && !turnBack && !back2) {
    if (bodyUsedGravity && gravitySuspended) {
      rb->SetUseGravity(true);
      gravitySuspended = false;
    }
  } else {
    suspend();
  }
  // Gravity still off on a free character, after the give-back above, means the body itself runs
  // without it, so the next release must not switch it on.
  if (!rb->UseGravity() && !grabbedOn && !climbingOver && !turnBack && !back2)
    bodyUsedGravity = false;
}

// ---------------------------------------------------------------- letting go and the push

void LedgeClimbController::ReleaseLedge(bool startPush) {
  GiveBackGrabScripts(grabbedOn || climbingOver);
  if (startPush) {
    pushOffTime = 0;
    pushOffVelocity = -GetTransform().Forward() * distanceToPushOffOfLedgeAfterLettingGo;
  }
  if (Animator* a = AnimatorOf()) a->SetSpeed(1);
  pendingGrab = climbOverRequested = climbingOver = grabbedOn = turnBack = false;
}

void LedgeClimbController::PushOffLedge() {
  // The timer runs on after the push, so setting it to 0 is what starts one; at 0.02 per step it
  // then acts for about 14 steps. With a 0.02 s delta, each pass takes 16 % off the velocity
  // before moving: 1 becomes 0.84, then about 0.71.
  pushOffTime += 0.02f;
  if (!(pushOffTime < kPushOffLimit)) return;
  const float dt = Time::DeltaTime();
  pushOffVelocity = Vector3::Slerp(pushOffVelocity, Vector3::Zero(), dt * 8);
  MoveBy(pushOffVelocity * dt);
}

// ---------------------------------------------------------------- moving ledges

bool LedgeClimbController::IsRiding() const {
  // Riding means being a child of the anchor in emptyObject, a handle that UpdateLedgeParenting
  // copies from the player or standalone component before it asks. A destroyed anchor does not
  // count.
  const bool component =
      GetComponent<PlayerController>() || GetComponent<MovingPlatformController_Standalone>();
  const engine::GameObject* anchor = emptyObject.Get();
  return component && anchor && !anchor->IsDestroyed() &&
         GetTransform().Parent() == &anchor->GetTransform();
}

void LedgeClimbController::LetGoForParenting() {
  shimmySpeed = 0;
  // turnBack is passed before the last line clears it; the order matters, since it decides whether
  // missing scripts are reported again.
  GiveBackGrabScripts(turnBack);
  pushOffTime = 0;
  scriptListsApplied = true;
  pushOffVelocity = -GetTransform().Forward() * distanceToPushOffOfLedgeAfterLettingGo;
  if (Animator* a = AnimatorOf()) a->SetSpeed(1);
  pendingGrab = climbOverRequested = climbingOver = grabbedOn = turnBack = false;
}

void LedgeClimbController::Detach() {
  // The character leaves the anchor before the anchor is destroyed, so it is not the child of an
  // object on its way out. It then returns to its former parent, or to none if that is gone.
  GetTransform().SetParent(nullptr, true);
  if (engine::GameObject* anchor = emptyObject.Get(); anchor && !anchor->IsDestroyed())
    GetScene().Destroy(anchor);
  engine::GameObject* back = oldParent.Get();
  GetTransform().SetParent(back && !back->IsDestroyed() ? &back->GetTransform() : nullptr, true);
}

void LedgeClimbController::UpdateLedgeParenting() {
  MeasurePlayerCollider();
  const PlayerController* pc = GetComponent<PlayerController>();
  const MovingPlatformController_Standalone* standalone =
      GetComponent<MovingPlatformController_Standalone>();
  if (pc) {
    emptyObject = pc->emptyObject;
    oldParent = pc->oldParent;
  } else if (standalone) {
    emptyObject = standalone->emptyObject;
    oldParent = standalone->oldParent;
  }
  if (!IsRiding()) {
    // Covers the first frame after a ride ended: a character still hanging with no ledge flag left
    // is dropped. Clearing wasRiding keeps the test from running again until the next ride.
    if (wasRiding && !ledgeSwitchInProgress && grabbedOn && !AnyLedgeFlag()) LetGoForParenting();
    wasRiding = false;
    return;
  }
  if (grabbedOn || turnBack || back2 || climbingOver) {
    // The character alone on a platform has only that component's tag; with neither, no test.
    const std::string* tag = pc           ? &pc->movingPlatforms.movingPlatformTag
                             : standalone ? &standalone->movingPlatformTag
                                          : nullptr;
    // The fallback line, then A5 from A1's end, as the front test casts them.
    const FrontLines f = FrontProbeLines();
    // A line that hits nothing does not count as foreign; only a hit on something without the
    // platform's tag does. The character then leaves the platform, but its hold is not ended here.
    bool foreign = false;
    if (tag) {
      if (Line(f.fallFrom, f.fallTo) && !kit::HitTagIs(probeHit, *tag)) foreign = true;
      if (!foreign && Line(f.a1To, f.a5To) && !kit::HitTagIs(probeHit, *tag)) foreign = true;
    }
    if (foreign) {
      Detach();
    } else if (ledgeSwitchInProgress) {
      Detach();
    }
  }
  wasRiding = true;
  if (ledgeSwitchInProgress || !grabbedOn) return;
  if (!AnyLedgeFlag()) {
    LetGoForParenting();
    Detach();
    return;
  }
  const Vector3 back = GetTransform().Forward() / 3;
  const float b = colliderBottomPoint.y, t = colliderTopPoint.y;
  // Each level's height is a weighted mean of the collider's bottom, centre and top: weights 1, 1
  // and 0 over 2 would lie halfway between bottom and centre. The line runs from the middle to a
  // third of a unit behind the back point, and a single hit ends both the hold and the ride.
  for (const ledge::BodyLevel& lv : ledge::kBodyLevels) {
    const auto at = [&](float c) { return (lv.b * b + lv.c * c + lv.t * t) / lv.d; };
    const Vector3 from{colliderCenterPoint.x, at(colliderCenterPoint.y), colliderCenterPoint.z};
    const Vector3 to =
        Vector3{colliderBackPoint.x, at(colliderBackPoint.y), colliderBackPoint.z} - back;
    if (Line(from, to)) {
      LetGoForParenting();
      Detach();
      return;
    }
  }
}

// ---------------------------------------------------------------- the animator

void LedgeClimbController::AnimatorPhase(bool& endStep) {
  Animator* a = AnimatorOf();
  ledgeAnimator = a;
  const float h = Input::GetAxis("Horizontal");
  const SideScrolling& lock = movingDetectors.sideScrolling;
  const bool locked = lock.lockMovementOnXAxis || lock.lockMovementOnZAxis;
  const float moveSpeed = movingDetectors.moveSpeed;
  // A burst length of zero or less would make the factor infinite: it counts as 1 here.
  const float burst = movingDetectors.burstLength > 0 ? movingDetectors.burstLength : 1.0f;
  // Playback factor for moving along the ledge: with a burst of 1, a moveSpeed of 3 gives 1 / 1 =
  // 1, and 6 gives 2 / 1.33 = 1.5. At 0 it would be 0 / 0, so it is read only in branches that
  // require moveSpeed above 0.
  const float s = (moveSpeed / 3 / burst) / (moveSpeed * 2 / (moveSpeed + 3));
  // A longer jump plays slower: a speed of 4 over a distance of 3 gives 1, over 6 it gives 0.5.
  const float switchSpeed =
      ledgeSwitchingDetectors.switchJumpSpeed / switchJumpDistance * 3 * 0.25f;

  // 2. Grab back on.
  if (turnBack) {
    // The flag starts the clip once per turn. It stays set through the grab that follows, which
    // keeps onLedge false below, until there is horizontal input or the character is off the
    // ledge.
    if (!grabBackAnimStarted && walkingOffLedgeDetectors.allowGrabbingBackOnToLedges &&
        grabBackClear) {
      a->SetFloat("ledgeState", turnBackWallAngle < 90 ? 1.0f : 2.0f);
      CrossFadeNow(*a, "LedgeMovement");
      grabBackAnimStarted = true;
    }
  } else if (!back2 && grabBackAnimStarted && h != 0) {
    grabBackAnimStarted = false;
  }
  // 3. Not once the ledge is let go in this step: the release gave the animator its speed of 1
  // back, and nothing else would (a jump at speed 0 would leave it frozen).
  if (ledgeSwitchInProgress && grabbedOn) a->SetSpeed(switchSpeed);

  bool toStep8 = false;
  if (!grabbedOn || grabBackAnimStarted) {
    a->SetBool("onLedge", false);
  } else {
    if (!a->GetBool("onLedge") && !locked) a->SetBool("onLedge", true);
    if (!switchJumpArcActive) {
      a->SetFloat("ledgeAngle", ledgeTiltAngle);
      const bool right = h > 0 && moveSpeed > 0 && !locked;
      const bool left = !right && h < 0 && moveSpeed > 0 && !locked;
      const float speed = a->GetFloat("ledgeSpeed");
      if (right || left) {
        const float sign = right ? 1.0f : -1.0f;
        const bool canMove = right ? canMoveRight : canMoveLeft;
        const bool stalled = right ? rightLedgeTopOnStall : leftLedgeTopOnStall;
        if (ledgeSwitchInProgress) {
          a->SetSpeed(s);
          // ledgeSpeed doubles as a marker: 1 or -1 for moving right or left, 2 or -2 for a switch
          // jump. Finding it already at 2 * sign means the clip was started, so it is not
          // restarted on each step.
          if (!(speed == 2 * sign || switchJumpArcActive)) {
            a->SetSpeed(switchSpeed);
            CrossFadeNow(*a, "LedgeMovement");
            a->SetFloat("ledgeSpeed", 2 * sign);
          }
        } else if (!canMove || stalled) {
          a->SetSpeed(1);
          // The value was read before the fade, so shimmySpeed is zeroed on the first blocked
          // step, while it still equals sign. After that the parameter eases down: with a factor s
          // of 1 and a 0.02 s delta, each step takes off 24 %, giving 1, 0.76, 0.58.
          if (speed == sign) shimmySpeed = 0;
          a->SetFloat("ledgeSpeed",
                      engine::Lerp(a->GetFloat("ledgeSpeed"), 0, Time::DeltaTime() * s * 12));
        } else {
          a->SetSpeed(s);
          // After a block the faded value no longer equals sign, so the clip restarts once the way
          // is clear.
          if (!(speed == sign && shimmySpeed >= 0.1f)) {
            CrossFadeNow(*a, "LedgeMovement");
            a->SetFloat("ledgeSpeed", sign);
          }
        }
      } else {
        a->SetSpeed(1);
        if (!ledgeSwitchInProgress) a->SetFloat("ledgeSpeed", 0);
      }
    }
    // 6. Keep the hanging state running; the cross-fade lands at the animator update, so the
    // speed stays 0 until the state really is "LedgeMovement".
    if (!climbingOver) {
      if (turnBack) {
        toStep8 = true;
      } else if (!InState(*a, "LedgeMovement")) {
        a->SetFloat("ledgeSpeed", 0);
        CrossFadeNow(*a, "LedgeMovement");
      }
    }
  }
  // 7. Climb over.
  if (!toStep8) {
    if (!climbingOver) {
      if (!turnBack && !grabbedOn) grabBackAnimStarted = false;
      toStep8 = true;
    } else {
      // Two guards keep the climb clip from restarting: the animator's own state, and
      // climbAnimStarted, which covers the steps before the cross-fade lands.
      const bool running = a->GetFloat("ledgeState") == 3 && InState(*a, "LedgeMovement");
      if (!running && !climbAnimStarted) {
        const float pull = climbingDetectors.pullUpSpeed;
        // From a hang the speed grows with the height: a pullUpSpeed of 4 and a
        // paddedOnLedgeHeight of 19 give 4 * 0.25 * 2 = 2, against 1 for a climb not begun from a
        // hang.
        a->SetSpeed(grabbedLastStep ? std::fabs(pull * 0.25f * (paddedOnLedgeHeight / 19 + 1))
                                    : pull * 0.25f);
        a->SetFloat("ledgeState", 3);
        CrossFadeNow(*a, "LedgeMovement");
        climbAnimStarted = true;
      }
    }
  }
  // 8. Climb-over reset.
  if (toStep8 && climbAnimStarted) {
    a->SetSpeed(1);
    climbAnimStarted = false;
  }
  // 9. End of climb over while still grabbed.
  if (grabbedOn && !climbingOver && a->GetFloat("ledgeState") == 3) {
    a->SetFloat("ledgeState", 0);
    a->SetFloat("ledgeSpeed", 0);
    CrossFadeNow(*a, "LedgeMovement");
  }
  // 10. Ledge jump.
  if (!InState(*a, "LedgeJump")) {
    // Being on no ledge jump arms the clip and starting it disarms it, so it plays once per jump
    // even if the animator leaves the state in mid-air.
    if (!ledgeJumpAirborne) {
      ledgeJumpAnimArmed = true;
    } else if (ledgeJumpAnimArmed) {
      CrossFadeNow(*a, "LedgeJump");
      ledgeJumpAnimArmed = false;
    }
  }
  if (!ledgeJumpAirborne || currentStatesOfVariables.grounded) ledgeJumpAnimArmed = true;
  // 11. Leaving the ledge animation.
  if (climbingOver || turnBack || back2) return;
  if (a->GetBool("onLedge")) a->SetFloat("ledgeState", 0);
  // A character off the ledge but still in the ledge clip goes back to the state noted in Start;
  // one still holding on just ends the step. A ledgeState of 3, the climb over, is left alone.
  if (InState(*a, "LedgeMovement") && a->GetFloat("ledgeState") != 3) {
    if (grabbedOn) {
      endStep = true;
    } else {
      a->SetBool("onLedge", false);
      a->CrossFade(initialStateHash, 0, -1, 0);
    }
  }
}
