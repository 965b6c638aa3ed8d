/*
 * Runs a racer's movement, jumps and animation values. Update handles the tap, has the
 * StateManager refresh the state and then feeds the animator and skin; FixedUpdate turns state,
 * direction and speed into forces and velocities on the rigid body. The simulation methods do
 * similar work without asking whether a race is running, so a tool can step the racer by hand.
 * Both paths share the move direction, speed multiplier, jump power, player state and free-flight
 * flag, so a change made by one is seen by the other. Awake has to run before the rest, as it
 * fetches the components they use.
 */
#include "race/Controller.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "race/BasicCoroutineHandler.h"
#include "race/CharacterBase.h"
#include "race/IRaceDirector.h"
#include "race/JumpManager.h"
#include "race/PlayerStats.h"
#include "race/StateManager.h"

using engine::ForceMode;
using engine::Time;
using engine::Vector3;

engine::Event<Controller*> Controller::LapFinishedEvent;

void Controller::Awake() {
  playerState = PlayerState::OnGround;
  rigid = GetComponent<engine::Rigidbody>();
  coll = GetComponent<engine::CapsuleCollider>();
  stateManager = GetComponent<StateManager>();
  jumpManager = GetComponent<JumpManager>();
  aiBrain = GetComponent<IRacerBrain>();
  deviceControls = GetComponents<IDeviceControl>();
  // A model assigned beforehand is kept; otherwise the first child serves as the model.
  if (!model && GetTransform().ChildCount() > 0) model = GetTransform().GetChild(0);

  // The runner moves under its own gravity and speed rules only: no engine gravity, no tipping
  // over, no friction slowing it along walls and floors.
  if (rigid) {
    rigid->SetUseGravity(false);
    rigid->SetFreezeRotation(true);
  } else {
    engine::Log::Error("Controller on '" + GetGameObject().Name() + "' has no rigid body");
  }
  if (coll) coll->SetMaterial(engine::PhysicMaterial::Frictionless());
}

void Controller::Start() {
  if (moveSpeed == 0)
    engine::Log::Warning("moveSpeed of '" + GetGameObject().Name() +
                         "' is 0; its animation speed is measured against 1");
  if (BasicCoroutineHandler* waits = BasicCoroutineHandler::Instance.Get()) {
    // The waits service holds this callback and may run it after the racer is gone; the handle
    // then tests false and the setup is skipped.
    engine::Handle<Controller> self(this);
    waits->WaitForEndOfFrame([self] {
      if (self) self->InitializeCharacter();
    });
  } else {
    engine::Log::Warning("no waits service in the scene; the racer sets up its skin itself");
    struct Local {
      // The racer is passed as a parameter because a coroutine keeps its parameters in its own
      // frame. Captures of a temporary lambda would be gone when it resumes.
      static engine::Routine AtEndOfFrame(Controller* c) {
        co_await engine::wait::EndOfFrame();
        c->InitializeCharacter();
      }
    };
    StartRoutine(Local::AtEndOfFrame(this));
  }
  isAIPlayer = aiBrain != nullptr;
  // With double jump off, CanJump refuses an AI racer any jump in the air.
  doubleJump = !isAIPlayer;
  // Idempotent: a second start never doubles a handler; OnDestroy removes them.
  IRaceDirector::StartSearchingEvent.Add(this, &Controller::HandleStartSearching);
  IRaceDirector::LevelCreatedEvent.Add(this, &Controller::HandleLevelCreated);
  IRaceDirector::GameStartedEvent.Add(this, &Controller::HandleGameStarted);
  IRaceDirector::GameFinishedEvent.Add(this, &Controller::ApplyRaceResult);
}

void Controller::InitializeCharacter() {
  SetupCharacterSkin();
  UpdatePlayerPosition();
}

void Controller::Update() {
  if (!isGamePlaying) return;
  // Taps below TapMinScreenY are ignored. The jump is tried before this frame's state update, so
  // it meets the state as it stood until now.
  if (engine::Input::GetMouseButtonDown(0) && !isAIPlayer &&
      engine::Input::MousePosition().y >= PlayerStats::TapMinScreenY)
    Jump();
  if (stateManager) stateManager->UpdatePlayerState();
  if (isAIPlayer && aiBrain) aiBrain->MyUpdate();

  const Vector3 v = rigid ? rigid->Velocity() : Vector3::Zero();
  // Playback follows the real speed: a move speed of 8 and a velocity of 4 give 0.5. At rest the
  // factor is 1, so the animation is not held at 0.
  SetAnimFloat(kAnimSpeedMultiplier, v.x == 0 ? 1.0f : std::fabs(v.x / SpeedDivisor()));
  if (activeCharacter) {
    activeCharacter->SetStepState(playerState == PlayerState::OnGround && v.x != 0);
    activeCharacter->SetSlideState(false);
    activeCharacter->SetSlideState(GetAnimBool(kAnimIsSliding));
  }
  // Most frames the facing is what it was: left unwritten then, so the physics queries of the
  // next runners see no moved transform and need no pick-up.
  if (IsBasicState(playerState) && model) {
    // The facing is worked out again only for another direction (bit for bit).
    if (!facingKnown_ || std::memcmp(&facedDirection_, &moveDirection, sizeof moveDirection) != 0) {
      facedDirection_ = moveDirection;
      facing_ = engine::Quaternion::LookRotation(moveDirection);
      facingKnown_ = true;
    }
    model->SetRotationIfChanged(facing_);
  }
  SetAnimFloat(kAnimYVelocity, v.y);
  if (activeCharacter) activeCharacter->SetIconsDirection(Vector3::Right());
}

float Controller::SpeedDivisor() const {
  return moveSpeed == 0 ? 1.0f : moveSpeed;
}

float Controller::GetCurrentGravity() const {
  // The pull grows with the time spent sliding down. If climbGravity were 10 and the growth 0.5
  // per second, two seconds would give 10 * (1 + 1) = 20.
  if (playerState == PlayerState::ClimbingDown)
    return climbGravity * (1 + kClimbGravityGrowth * (Time::Now() - climbStartTime));
  return gravity;
}

void Controller::ApplyBasicMotion(float step, float g) {
  rigid->AddForce({0, -g, 0}, ForceMode::Force);
  const Vector3 v = rigid->Velocity();
  const float target = moveDirection.x * moveSpeed * speedMultiplier;
  // Each step closes the share t of the gap to the target speed. With t = 0.2 and a target of 8, a
  // standing racer reaches 1.6, then 2.88. The cap at 1 stops a long step from overshooting.
  const float t = std::min(1.0f, step * kSpeedBlendRate);
  // Vertical speed is kept for gravity and jumps, while z is forced to 0 to hold the racer in its
  // running plane.
  rigid->SetVelocity({v.x + (target - v.x) * t, v.y, 0});
}

void Controller::FixedUpdate() {
  if (!isGamePlaying || !rigid) return;
  // In free flight only the given gravity acts; nothing steers the racer back to its run speed.
  if (moveForceDisabled) {
    rigid->AddForce({0, -disabledMoveGravity, 0}, ForceMode::Force);
    return;
  }
  if (IsBasicState(playerState)) {
    ApplyBasicMotion(Time::FixedDeltaTime(), GetCurrentGravity());
  } else if (playerState == PlayerState::OnZipline || playerState == PlayerState::OnLadder) {
    // On these devices the velocity is written outright, so there is no blending and no gravity.
    // In the remaining states this method leaves the body alone.
    rigid->SetVelocity(moveDirection * (moveSpeed * speedMultiplier));
  }
}

void Controller::SimulatePhysics(float step) {
  if (!rigid) return;
  if (moveForceDisabled) {
    rigid->AddForce({0, -disabledMoveGravity, 0}, ForceMode::Force);
    // Checked after the force is added, so the step that finds the racer landed still gets
    // free-flight gravity, and normal motion returns on the next one.
    if (playerState != PlayerState::OnAir) moveForceDisabled = false;
    return;
  }
  // Plain gravity is used even while climbing down, and zipline and ladder motion is not simulated
  // here.
  if (IsBasicState(playerState)) ApplyBasicMotion(step, gravity);
}

// --- Forces ---

void Controller::AddForce(Vector3 force, ForceMode mode) {
  // Forces outside a race are dropped, not kept for later; AddSimulationForce has no such test.
  if (!isGamePlaying || !rigid) return;
  rigid->AddForce(force, mode);
}

void Controller::AddSimulationForce(Vector3 force, ForceMode mode) {
  if (rigid) rigid->AddForce(force, mode);
}

void Controller::ResetVelocity() {
  if (rigid) rigid->SetVelocity(Vector3::Zero());
}

void Controller::ResetXVelocity() {
  if (!rigid) return;
  const Vector3 v = rigid->Velocity();
  rigid->SetVelocity({0, v.y, v.z});
}

void Controller::ResetYVelocity() {
  if (!rigid) return;
  const Vector3 v = rigid->Velocity();
  // Besides clearing the vertical speed, this puts the racer at full base speed in its move
  // direction, without the speed multiplier.
  rigid->SetVelocity({moveDirection.x * moveSpeed, 0, v.z});
}

// The factor f is a share of the base speed: 0.5 at a move speed of 8 leaves 4 along the move
// direction.
void Controller::SetAfterMotionSpeed(float f) {
  if (!rigid) return;
  const Vector3 v = rigid->Velocity();
  rigid->SetVelocity({moveDirection.x * moveSpeed * f, 0, v.z});
}

// A sign of -1 mirrors the horizontal speed, and 0 stops it.
void Controller::SetVelocityDirection(int sign) {
  if (!rigid) return;
  const Vector3 v = rigid->Velocity();
  rigid->SetVelocity({v.x * static_cast<float>(sign), v.y, v.z});
}

void Controller::DisableMoveForce(float g) {
  disabledMoveGravity = g;
  moveForceDisabled = true;
  moveForceDisabledTime = Time::Now();
  // One re-enabling routine at a time, counting from the latest call.
  if (moveForceRoutine) StopRoutine(moveForceRoutine);
  moveForceRoutine = StartRoutine(EnableMoveForceRoutine());
}

// No clock or routine is started, so SimulatePhysics has to keep running for the flag to be
// cleared.
void Controller::DisableMoveForceSimulate(float g) {
  disabledMoveGravity = g;
  moveForceDisabled = true;
}

// The minimum time matters when free flight begins before the state has become OnAir; without it
// the routine could end the flight at once.
bool Controller::CanEnableMoveForce() const {
  return playerState != PlayerState::OnAir &&
         Time::Now() - moveForceDisabledTime > kMinFreeFlightTime;
}

engine::Routine Controller::EnableMoveForceRoutine() {
  co_await engine::wait::Until([this] { return CanEnableMoveForce(); });
  moveForceDisabled = false;
}

void Controller::SetSpeedMultiplier(float x) {
  // The boost has to end before the write. Otherwise a multiplier set to 1 under a boost of 2
  // would become 0.5 when ResetAreaForce later divided it.
  if (areaForceApplyed) {
    engine::Log::Error("Errorrr");
    ResetAreaForce();
  }
  speedMultiplier = x;
}

void Controller::UpdateSpeedMultiplier(float x) {
  // The boost is taken out before the new factor goes in: 2 under a boost of 2 returns to 1, and a
  // factor of 1.5 then gives 1.5.
  if (areaForceApplyed) {
    engine::Log::Error("Errorrr");
    ResetAreaForce();
  }
  speedMultiplier *= x;
}

void Controller::ApplyAreaForce(float speedFactor, float jumpFactor, bool reverseAtWalls) {
  if (areaForceApplyed) return;  // factors never compound
  // Both factors are divided out again when the boost ends.
  if (speedFactor == 0 || jumpFactor == 0) {
    engine::Log::Warning("area force factor of 0 treated as 1 on '" + GetGameObject().Name() + "'");
    if (speedFactor == 0) speedFactor = 1;
    if (jumpFactor == 0) jumpFactor = 1;
  }
  SetAnimFloat("JumpType", 1);
  // Marks the second jump as spent, so CanJump refuses a jump in the air until the flag is
  // cleared.
  doubleJumped = true;
  areaSpeedMultiplier = speedFactor;
  areaJumpMultiplier = jumpFactor;
  areaForceApplyed = true;
  wallDirectionUpdate = reverseAtWalls;
  // The factors go straight into the live values, so code that overwrites speedMultiplier or
  // jumpPower has to end the boost first. A multiplier of 1.5 with a factor of 2 becomes 3, and
  // the reset restores 1.5.
  speedMultiplier *= speedFactor;
  jumpPower *= jumpFactor;
}

void Controller::ResetAreaForce() {
  // Needed so that a second reset does not divide the factors out twice.
  if (!areaForceApplyed) return;
  SetAnimFloat("JumpType", 0);
  areaForceApplyed = false;
  wallDirectionUpdate = false;
  speedMultiplier /= areaSpeedMultiplier;
  jumpPower /= areaJumpMultiplier;
}

void Controller::UpdateClimbTime() {
  climbStartTime = Time::Now();
}

// --- Direction and model ---

void Controller::SetStartDirection(Vector3 d) {
  UpdateRotation(d);
  moveDirection = d;
}

void Controller::UpdateRotation(Vector3 d) {
  // A zero direction has no facing, so the model keeps the one it has.
  if (model && d.SqrMagnitude() > 0) model->SetForward(d);
}

void Controller::SetAnimRotation(Vector3 eulerDegrees) {
  if (model) model->SetLocalRotation(engine::Quaternion::Euler(eulerDegrees));
}

Vector3 Controller::GetCamDirection() const {
  switch (playerState) {
    case PlayerState::ClimbingUp:
    case PlayerState::ClimbingDown:
      // While climbing, the move direction points into the wall, so the camera gets the opposite
      // one.
      return -moveDirection;
    case PlayerState::OnPole:
      return moveDirection * kPoleCamFactor;
    default:
      return moveDirection;
  }
}

void Controller::UpdatePlayerPosition() {
  const float z = (GetTransform().Position() + Vector3{0, 0, 1} * zOffset).z;
  for (engine::Transform* t : {model, dieFx ? &dieFx->GetTransform() : nullptr}) {
    if (!t) continue;
    const Vector3 p = t->LocalPosition();
    t->SetLocalPosition({p.x, p.y, z});
  }
}

void Controller::ResetAnimOffset() {
  if (!model) return;
  const Vector3 p = model->LocalPosition();
  model->SetLocalPosition({p.x, p.y, zOffset * kDeviceAnimOffsetShare});
}

// --- Jumps ---

bool Controller::Jump() {
  return jumpManager ? jumpManager->Jump() : false;
}

bool Controller::CanJump() const {
  if (playerState == PlayerState::OnZipline) return false;
  // In the air a jump needs a double jump that is enabled and not yet used. Every state other than
  // OnAir and OnZipline allows a jump.
  if (playerState == PlayerState::OnAir && (!doubleJump || doubleJumped)) return false;
  return true;
}

bool Controller::IsJumped() const {
  // True once the jump is more than kJumpedTime old, not right after it.
  return Time::Now() - lastJumpTime > kJumpedTime;
}

void Controller::UpdateLastJumpTime() {
  // During an area boost the clock is set ahead of now, so checks on the time since the jump take
  // that much longer to pass.
  lastJumpTime = Time::Now() + (areaForceApplyed ? kAreaJumpClockLead : 0.0f);
}

void Controller::CheckStopped() {
  if (!coll || !rigid) return;
  // The ray starts at the top of the capsule, so an obstacle lower than the racer's head does not
  // stop it.
  const Vector3 top = GetTransform().Position() + Vector3{0, coll->Height() * 0.5f, 0};
  const float length = GetTransform().LocalScale().x * 0.5f + kStopRayMargin;
  if (engine::Physics::Raycast(top, moveDirection, length, groundLayerMask) &&
      playerState == PlayerState::OnGround) {
    engine::Log::Info("stopeed");
    rigid->SetVelocity(Vector3::Zero());
  }
}

void Controller::TrampolineJump(Vector3 force) {
  if (!isGamePlaying || !rigid) return;
  PlayAnim("Jump Start", 0, 0);
  const Vector3 v = rigid->Velocity();
  // Clearing the vertical speed first makes the throw the same however fast the racer was falling;
  // the horizontal speed is kept.
  rigid->SetVelocity({v.x, 0, v.z});
  rigid->AddForce(force, ForceMode::Impulse);
  lastJumpTime = Time::Now();
}

void Controller::SimulateJump() {
  if (!rigid) return;
  ResetYVelocity();
  // Has to follow ResetYVelocity, which writes the run speed back; a racer standing against a wall
  // then loses it again and jumps straight up.
  CheckStopped();
  rigid->AddForce({0, jumpPower, 0}, ForceMode::Impulse);
  UpdateLastJumpTime();
}

void Controller::SimulateSecondJump() {
  if (!rigid) return;
  ResetYVelocity();
  CheckStopped();
  // With a jumpPower of 10 and a doubleJumpPower of 0.8 the impulse is 8. An area boost counts
  // here too, since it is already in jumpPower.
  rigid->AddForce({0, jumpPower * doubleJumpPower, 0}, ForceMode::Impulse);
  UpdateLastJumpTime();
}

void Controller::SwingJumpSimulate(Vector3 force) {
  // Unlike the trampoline throw, this drops the horizontal speed as well, so the racer leaves the
  // swing with the given force alone.
  ResetVelocity();
  AddSimulationForce(force, ForceMode::Impulse);
  UpdateLastJumpTime();
}

void Controller::TrampolineSimulate(Vector3 force) {
  if (!rigid) return;
  const Vector3 v = rigid->Velocity();
  rigid->SetVelocity({v.x, 0, v.z});
  rigid->AddForce(force, ForceMode::Impulse);
  // Set to the plain time, without the lead that UpdateLastJumpTime adds during an area boost.
  lastJumpTime = Time::Now();
}

// --- Animator ---

void Controller::SetAnimInt(std::string_view name, int value) {
  // Without an animator the value is dropped, not stored for one assigned later.
  if (animator) animator->SetInteger(name, value);
}
void Controller::SetAnimTrigger(std::string_view name) {
  if (animator) animator->SetTrigger(name);
}
void Controller::PlayAnim(std::string_view stateName, int layer, float normalizedTime) {
  if (animator) animator->Play(stateName, layer, normalizedTime);
}
