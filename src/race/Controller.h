// The racer: every runner, the player's and each computer-driven one, carries one. It turns the
// player's taps into jumps, runs forward under its own gravity in the vertical X-Y plane, and
// offers the operations through which its companions, devices, level objects, the camera and the
// race director steer it.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/TextMesh.h"
#include "race/GameMode.h"
#include "race/IDeviceControl.h"
#include "race/IRacerBrain.h"
#include "race/PlatformBase.h"
#include "race/PlayerState.h"

class CharacterBase;
class JumpManager;
class Level;
class LevelFinish;
class StateManager;

class Controller : public engine::Behaviour {
  ENGINE_COMPONENT(Controller)
 public:
  // Step length factor of the forward-speed blend: the runner reaches its target speed in about
  // 0.3 s of physics time.
  static constexpr float kSpeedBlendRate = 3.3f;
  // Free flight stays on at least this long after DisableMoveForce, landed or not (s).
  static constexpr float kMinFreeFlightTime = 0.1f;
  // A climb-down's gravity grows by this share of climbGravity per second of sliding.
  static constexpr float kClimbGravityGrowth = 2.0f;
  // Jumps within this time of the last one are "just jumped" (s).
  static constexpr float kJumpedTime = 0.1f;
  // Under an area force the jump clock runs this far ahead, holding the jump rules off (s).
  static constexpr float kAreaJumpClockLead = 1.0f;
  // Camera look-ahead factor on a pole.
  static constexpr float kPoleCamFactor = 1.5f;
  // The model sits this share of zOffset in front when a rope or zipline takes the runner.
  static constexpr float kDeviceAnimOffsetShare = 0.2f;
  // Margin beyond half the runner's width within which a wall stops a jump (units).
  static constexpr float kStopRayMargin = 0.1f;
  // The die effect is hidden this long after an elimination (s).
  static constexpr float kDieEffectTime = 2.0f;
  // A finished runner waits this long on the ground before it slows down (s, drawn).
  static constexpr float kFinishWaitMin = 0.1f;
  static constexpr float kFinishWaitMax = 0.3f;
  // ... then slows down for this long at most (s, drawn), keeping this share of its speed a frame.
  static constexpr float kFinishSlowMin = 0.2f;
  static constexpr float kFinishSlowMax = 0.5f;
  static constexpr float kFinishSlowFactor = 0.95f;
  // Names of the computer-driven runners' objects, each wearing skins of its own.
  static constexpr const char* kAIPlayerNames[] = {"AIPlayer", "AIPlayer (1)", "AIPlayer (2)",
                                                   "AIPlayer (3)"};

  // --- Settings (scene values; the defaults suit a mass-1 runner on a 2-unit capsule) ---
  std::vector<CharacterBase*> characters;  // skins, in the store's order
  float gravity = 40.0f;                   // N, downward force in the basic states
  float climbGravity = 8.0f;               // N, starting force of a climb-down
  float moveSpeed = 8.0f;                  // units/s, base forward speed
  float jumpPower = 14.0f;                 // N s, upward impulse of a jump (area forces scale it)
  float doubleJumpPower = 0.9f;            // factor on jumpPower for the jump in the air
  bool jumpStun = false;
  float zOffset = 0;                    // depth lane of the model (units)
  engine::GameObject* dieFx = nullptr;  // elimination effect, a child of the runner
  bool isMyAIPlayer = false;            // skin set-up: a computer-driven runner
  bool isMainPlayer = false;            // skin set-up: the player's runner
  uint32_t groundLayerMask = engine::LayerMask::kDefaultRaycastLayers;  // walls that stop a jump
  engine::Color playerColor = engine::Color::White();
  std::vector<engine::MaterialPtr> RealCharsMaterials;  // player's skin materials, as characters
  std::vector<engine::MaterialPtr> AICharsMaterials;    // AI skin materials, as characters
  engine::TextMesh* nameField = nullptr;                // name label over the runner
  // The child that carries the skins and is turned to face the direction of travel; the first
  // child of the runner when left empty.
  engine::Transform* model = nullptr;

  // --- State ---
  CharacterBase* activeCharacter = nullptr;
  PlayerState playerState = PlayerState::OnGround;
  bool doubleJump = false;
  std::string playerName;
  int activeCharacterTypeId = 0;
  float disabledMoveGravity = 0;
  float climbStartTime = 0;
  float lastJumpTime = 0;
  float areaSpeedMultiplier = 1;
  float areaJumpMultiplier = 1;
  bool areaForceApplyed = false;
  bool wallDirectionUpdate = false;
  bool canInteraction = true;
  float speedMultiplier = 1;
  int lapsCompleted = 0;
  int coinCount = 0;
  int characterIndex = 0;
  std::vector<IDeviceControl*> deviceControls;
  bool moveForceDisabled = false;
  bool doubleJumped = false;
  bool isGamePlaying = false;
  bool isPlayerActive = false;
  engine::CapsuleCollider* coll = nullptr;
  engine::Vector3 moveDirection{1, 0, 0};
  engine::Rigidbody* rigid = nullptr;
  engine::Animator* animator = nullptr;
  StateManager* stateManager = nullptr;
  JumpManager* jumpManager = nullptr;
  engine::Handle<PlatformBase> lastPlatform;
  engine::RoutineHandle moveForceRoutine;
  float moveForceDisabledTime = 0;
  bool isAIPlayer = false;
  IRacerBrain* aiBrain = nullptr;
  int playerID = 0;
  int playerRank = 1;
  std::vector<engine::Vector3> path;

  static engine::Event<Controller*> LapFinishedEvent;

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  // --- Motion and forces ---
  void AddForce(engine::Vector3 force, engine::ForceMode mode);
  void AddSimulationForce(engine::Vector3 force, engine::ForceMode mode);
  void ResetVelocity();
  void ResetXVelocity();
  void ResetYVelocity();
  void SetDefaultSpeed() { ResetYVelocity(); }
  void SetAfterMotionSpeed(float f);
  void SetVelocityDirection(int sign);
  void DisableMoveForce() { DisableMoveForce(gravity); }
  void DisableMoveForce(float g);
  void ResetDisabledForces() { moveForceDisabled = false; }
  void DisableMoveForceSimulate() { DisableMoveForceSimulate(gravity); }
  void DisableMoveForceSimulate(float g);
  void SimulatePhysics(float step);
  void SetSpeedMultiplier(float x);
  void UpdateSpeedMultiplier(float x);
  float GetSpeedMultiplier() const { return speedMultiplier; }
  void ApplyAreaForce(float speedFactor, float jumpFactor, bool reverseAtWalls);
  void ResetAreaForce();
  bool IsAreaForceApplyed() const { return areaForceApplyed; }
  bool GetWallDirectionState() const { return wallDirectionUpdate; }
  float GetCurrentGravity() const;

  // --- Direction, facing and model placement ---
  engine::Vector3 GetMoveDirection() const { return moveDirection; }
  void SetMoveDirection(engine::Vector3 d) { moveDirection = d; }
  void ReverseMoveDirection() { moveDirection = -moveDirection; }
  void SetStartDirection(engine::Vector3 d);
  void UpdateRotation() { UpdateRotation(moveDirection); }
  void UpdateRotation(engine::Vector3 d);
  void SetAnimRotation(engine::Vector3 eulerDegrees);
  engine::Vector3 GetCamDirection() const;
  void UpdatePlayerPosition();
  void ResetAnimOffset();
  float GetPlayerOffset() const { return zOffset; }

  // --- State, flags and values ---
  PlayerState GetState() const { return playerState; }
  void UpdateState(PlayerState s) { playerState = s; }
  bool GetDoubleJump() const { return doubleJump; }
  void SetDoubleJump(bool b) { doubleJump = b; }
  bool IsDoubleJumped() const { return doubleJumped; }
  void SetDoubleJumpState(bool b) { doubleJumped = b; }
  bool GetInteractionState() const { return canInteraction; }
  void SetInteractionState(bool b) { canInteraction = b; }
  PlatformBase* GetLastPlatform() const { return lastPlatform.Get(); }
  void SetLastPlatform(PlatformBase* p) { lastPlatform = p; }
  void ResetLastPlatform() { lastPlatform.Reset(); }
  void UpdateClimbTime();
  float GetMoveSpeed() const { return moveSpeed; }
  float GetJumpPower() const { return jumpPower; }
  float GetDoubleJumpPower() const { return doubleJumpPower; }
  engine::Rigidbody* GetRigidbody() const { return rigid; }
  bool IsJumpedStunActive() const { return jumpStun; }

  // --- Race bookkeeping (ControllerRace.cpp) ---
  void SetActivePlayer();
  void DeActivePlayer();
  bool PlayerIsActive() const { return isPlayerActive; }
  bool IsPlayerAlive() const { return isGamePlaying; }
  void SetAIHardness(int level);
  void SetPlayer(std::string_view name);
  const std::string& GetPlayerName() const { return playerName; }
  int GetActiveCharacterId() const { return characterIndex; }
  void OnLapFinished(LevelFinish& finish);
  int GetLapCount() const { return lapsCompleted; }
  void UpdateCointCount() { ++coinCount; }
  int GetPlayerCoinCount() const { return coinCount; }
  void SetPlayerRank(int rank) { playerRank = rank; }
  int GetPlayerRank() const { return playerRank; }
  void UpdateRank(int rank);
  void UpdatePlayerPath(std::vector<engine::Vector3> corners) { path = std::move(corners); }
  void Die();
  void FinishGame(bool won);
  void FinishRace(bool won);
  void ResetRacer();
  void ResetAnimatorParameters();
  bool IsOnGround() const { return playerState == PlayerState::OnGround; }
  void ShowCrown();
  void ShowSkull();
  void HideIndicators();
  bool IndicatorsEnabled() const;
  bool EliminateNoticeEnabled() const;
  void OnDestroy() override;

  // --- Handlers of the race director's events ---
  void HandleStartSearching();
  void HandleLevelCreated(Level* level);
  void HandleGameStarted(Level* level);
  void ApplyRaceResult(GameMode mode, int place);

  // --- Jumps ---
  bool Jump();
  bool CanJump() const;
  bool IsJumped() const;
  float GetLastJumpTime() const { return lastJumpTime; }
  void UpdateLastJumpTime();
  void CheckStopped();
  void TrampolineJump(engine::Vector3 force);
  void SimulateJump();
  void SimulateSecondJump();
  void SwingJumpSimulate(engine::Vector3 force);
  void TrampolineSimulate(engine::Vector3 force);

  // --- Animator access (every call is skipped while no skin is set up) ---
  // The parameters set or read every frame, hashed once.
  static constexpr engine::AnimatorParameterId kAnimSpeedMultiplier{"SpeedMultiplier"};
  static constexpr engine::AnimatorParameterId kAnimYVelocity{"YVelocity"};
  static constexpr engine::AnimatorParameterId kAnimOnGround{"OnGround"};
  static constexpr engine::AnimatorParameterId kAnimOnWall{"OnWall"};
  static constexpr engine::AnimatorParameterId kAnimIsSliding{"isSliding"};
  static constexpr engine::AnimatorParameterId kAnimIsJumped{"isJumped"};
  static constexpr engine::AnimatorParameterId kAnimIsFlipPlatform{"isFlipPlatform"};
  void SetAnimBool(std::string_view name, bool value) {
    SetAnimBool(engine::AnimatorParameterId(name), value);
  }
  bool GetAnimBool(std::string_view name) const {
    return GetAnimBool(engine::AnimatorParameterId(name));
  }
  void SetAnimFloat(std::string_view name, float value) {
    SetAnimFloat(engine::AnimatorParameterId(name), value);
  }
  void SetAnimBool(const engine::AnimatorParameterId& id, bool value) {
    if (animator) animator->SetBool(id, value);
  }
  bool GetAnimBool(const engine::AnimatorParameterId& id) const {
    return animator ? animator->GetBool(id) : false;
  }
  void SetAnimFloat(const engine::AnimatorParameterId& id, float value) {
    if (animator) animator->SetFloat(id, value);
  }
  void SetAnimInt(std::string_view name, int value);
  void SetAnimTrigger(std::string_view name);
  void PlayAnim(std::string_view stateName, int layer, float normalizedTime);
  void SetAnimPlay(std::string_view stateName, int layer, float normalizedTime) {
    PlayAnim(stateName, layer, normalizedTime);
  }
  engine::Animator* GetCurrentAnim() const { return animator; }

  // --- Skin ---
  void InitializeCharacter();
  void SetupCharacterSkin();
  void ChooseCharacterId();

 private:
  bool CanEnableMoveForce() const;
  engine::Routine EnableMoveForceRoutine();
  void ApplyBasicMotion(float step, float g);
  float SpeedDivisor() const;
  // Shows the skin at characterIndex (clamped) wearing the material of that index, if any.
  void WearSkin(const std::vector<engine::MaterialPtr>& materials);
  void ShowModel(bool on);
  engine::Routine FinishRunRoutine(bool won);
  engine::Routine HideDieEffectRoutine();

  // Update's last facing direction and the rotation it gives the model.
  engine::Vector3 facedDirection_;
  engine::Quaternion facing_;
  bool facingKnown_ = false;
};
