// The character kit's player controller: one component that walks, runs, crouches, turns,
// jumps, slides down steep slopes, rides moving platforms and attacks, moving its object with
// a character capsule or a rigid body. Every tunable value is a public settings field, grouped
// in nested settings classes whose constructors hold the defaults.
//
// The engine drives it: Update is the per-frame routine (jump and crouch input), FixedUpdate the
// per-step sequence, LateUpdate the first-person facing after the camera rig has run. The
// routines take no arguments and talk only through the fields below, in the fixed orders of
// Update and FixedUpdate; a field read before its writer runs in a step holds the value of the
// previous step.
//
// Walls and water live in src/kit/movement (PlayerControllerWalls.cpp, PlayerControllerSwim.cpp),
// climbing in src/kit/climbing; the ledge climber is a component of its own (src/kit/ledge).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "kit/common/KitConventions.h"

class CameraController;
class LedgeClimbController;

class PlayerController : public engine::Behaviour {
  ENGINE_COMPONENT(PlayerController)

 public:
  // Every timer of the kit adds this per physics step or frame, whatever the real duration.
  static constexpr float kTimerStep = 0.02f;

  // ---------------------------------------------------------------- settings groups

  struct Grounded {
    bool showGroundDetectionRays = false;
    float maxGroundedHeight = 0.2f;    // probes start this far above groundProbeOrigin
    float maxGroundedRadius = 0.2f;    // spread of the probes (used minus 0.0075)
    float maxGroundedDistance = 0.2f;  // reach of the probes below groundProbeOrigin
    bool currentlyGrounded = false;    // result of DetectGround
  };

  struct Movement {
    struct Running {
      bool useRunningButton = false;
      std::string runInputButton = "Fire3";
      float runSpeedMultiple = 1.3f;
    };
    struct Crouching {
      bool allowCrouching = true;
      float crouchMovementSpeedMultiple = 0.4f;
      float crouchColliderHeightMultiple = 0.7f;
    };
    struct SideScrolling {
      float movementSpeedIfAxisLocked = 6;
      bool lockMovementOnZAxis = false;
      float zValue = 0;
      bool lockMovementOnXAxis = false;
      float xValue = 0;
      bool flipAxisRotation = false;
      bool rotateInwards = true;
    };
    struct FirstPerson {
      bool useCameraControllerSettingsIfPossible = true;
      bool alwaysUseFirstPerson = false;
      bool switchToFirstPersonIfInputButtonPressed = false;
      std::string firstPersonInputButton = "Fire3";
      bool startOffInFirstPersonModeForSwitching = false;
      bool walkBackwardsWhenDownKeyIsPressed = true;
      bool onlyRotateWithCamera = true;
    };

    float forwardSpeed = 6;  // units per second
    float sideSpeed = 4;
    float backSpeed = 5;
    Running running;
    Crouching crouching;
    float midAirMovementSpeedMultiple = 1.1f;
    float acceleration = 50;  // accelerationRamp gains acceleration * 0.01 per step
    float movementFriction = 0;
    float rotationSpeed = 8;
    float midAirRotationSpeedMultiple = 1;
    float slopeSlideSpeed = 1;
    float slideFriction = 4;
    bool hardStickToGround = false;
    SideScrolling sideScrolling;
    FirstPerson firstPerson;
  };

  struct Jumping {
    std::vector<float> numberAndHeightOfJumps{6, 8, 12};  // upward speeds of the sequence
    float timeLimitBetweenJumps = 1;                      // seconds on the ground
    bool allowJumpWhenSlidingFacingUphill = false;
    bool allowJumpWhenSlidingFacingDownhill = true;
    bool doNotIncreaseJumpNumberWhenSliding = true;
    engine::PrefabRef jumpLandingEffect;
    bool allowDoubleJump = true;
    bool doubleJumpPerformableOutOfWallJump = true;
    bool doubleJumpPerformableIfInMidAirInGeneral = true;
    float doubleJumpHeight = 7;  // upward speed
    engine::PrefabRef doubleJumpEffect;
    float maxFallingSpeed = 90;
  };

  struct WallJumping {
    bool allowWallJumping = true;
    float minimumWallAngle = 80;
    float wallJumpDistance = 6;
    float wallJumpHeight = 10;
    float wallJumpDecelerationRate = 2;
    float overallMovementSpeed = 2;
    float forwardMovementSpeedMultiple = 0.85f;
    float sideMovementSpeedMultiple = 0.85f;
    float backMovementSpeedMultiple = 0.75f;
    float rotationSpeedMultiple = 0;
    float distanceToKeepFromWallWhenOnWall = 1;
    bool useWallJumpTimeLimit = true;
    float wallJumpTimeLimit = 2;
    bool slideDownWalls = true;
    float slideDownSpeed = 8;
    float rotationToWallSpeed = 6;
    float inputPercentageNeededToWallJump = 50;
    bool showWallJumpDetectors = false;
    float spaceOnWallNeededToWallJumpUpAmount = 0;
    float spaceOnWallNeededToWallJumpHeight = 0;
    float spaceOnWallNeededToWallJumpLength = 0;
    float spaceOnWallNeededToWallJumpWidth = 0;
    float spaceBelowNeededToWallJump = 0;
  };

  struct Attacking {
    struct WaitingBeforeAttackingAgain {
      float waitingTime = 0.2f;
      bool waitForAnimationToFinish = false;
    };
    struct Ground {
      std::vector<float> numberAndStrengthOfAttacks{1, 1, 2};
      float comboTimeLimit = 0.5f;
      bool rememberAttackButtonPresses = false;
      WaitingBeforeAttackingAgain waitingBeforeAttackingAgain;
    };
    struct Crouch {
      bool allowCrouchAttack = true;
      float crouchAttackStrength = 1;
      float timeLimitBetweenCrouchAttacks = 0.5f;
    };
    struct Air {
      std::vector<float> numberAndStrengthOfMidAirAttacks{1};
      bool onlyAllowAttackOnceInMidAir = true;
      float comboTimeLimit = 0.5f;
      bool rememberAttackButtonPresses = false;
      WaitingBeforeAttackingAgain waitingBeforeAttackingAgain;
    };

    Ground ground;
    Crouch crouch;
    Air air;
    std::string attackInputButton = "Fire1";
  };

  // Grabbing back onto a climbable surface after walking off a ledge above it.
  struct WalkingOffOfClimbableSurface {
    bool allowGrabbingOnAfterWalkingOffLedge = true;
    bool showWalkingOffLedgeRays = false;
    float spaceInFrontNeededToGrabBackOn = 0;
    float spaceBelowNeededToGrabBackOnHeight = 0;
    float spaceBelowNeededToGrabBackOnForward = 0;
    float firstSideLedgeDetectorsHeight = 0;
    float secondSideLedgeDetectorsHeight = 0;
    float thirdSideLedgeDetectorsHeight = 0;
    float sideLedgeDetectorsWidth = 0;
    float sideLedgeDetectorsLength = 0;
    float grabBackOnLocationHeight = 0;  // drawing only, as are the two below
    float grabBackOnLocationWidth = 0;
    float grabBackOnLocationForward = 0;
  };

  // One climbable kind: the tag that makes an object climbable and how it is climbed.
  struct Climbing {
    std::string climbableTag = "Ladder";
    bool climbVertically = true;
    bool climbHorizontally = false;
    float climbMovementSpeed = 4;
    float climbRotationSpeed = 10;
    bool snapToCenterOfObject = true;
    bool moveInBursts = true;
    float burstLength = 1;  // 0 or less: no bursts
    bool stayUpright = false;
    float distanceToPushOffAfterLettingGo = 0.5f;
    float rotationToClimbableObjectSpeed = 6;
    bool showClimbingDetectors = false;
    float climbingSurfaceDetectorsUpAmount = 0;
    float climbingSurfaceDetectorsHeight = 0;
    float climbingSurfaceDetectorsLength = 0;
    bool showEdgeOfObjectDetctors = false;
    float topNoSurfaceDetectorHeight = 0;
    float bottomNoSurfaceDetectorHeight = 0;
    float topAndBottomNoSurfaceDetectorsWidth = 0;
    float sideNoSurfaceDetectorsHeight = 0;
    float sideNoSurfaceDetectorsWidth = 0;
    bool stopAtSides = true;
    bool dropOffAtBottom = false;
    bool dropOffAtFloor = true;
    bool pullUpAtTop = true;
    float pullUpSpeed = 4;
    bool showPullUpDetector = false;
    float pullUpLocationForward = 0;
    WalkingOffOfClimbableSurface walkingOffOfClimbableSurface;
    std::vector<std::string> scriptsToEnableOnGrab;
    std::vector<std::string> scriptsToDisableOnGrab{"LedgeClimbController"};
    bool pushAgainstWallIfPlayerIsStuck = true;
  };

  struct Swimming {
    struct FirstPerson {
      struct RotationLimitsIfMovementIsNotAllowed {
        int yMinLimit = -68;
        int yMaxLimit = 68;
        int xMinLimit = -68;
        int xMaxLimit = 68;
      };
      bool allowMovement = true;
      bool allowShiftingWithJoystick = true;
      float joystickMovementSpeed = 4;
      float joystickDecelerationSpeed = 3;
      float cameraAngleOffset = 0;
      RotationLimitsIfMovementIsNotAllowed rotationLimitsIfMovementIsNotAllowed;
    };

    bool allowSwimming = true;
    float swimMovementSpeed = 6;
    float accelerationRate = 6;
    float decelerationRate = 4;
    float swimRotationSpeed = 6;
    int ySwimmingRotationMaxLimit = 70;
    int ySwimmingRotationMinLimit = -80;
    int yIdleRotationMaxLimit = 40;
    int yIdleRotationMinLimit = -50;
    engine::Vector3 idleFloatingDirection{0, 0.2f, 0};
    bool invertXRotation = false;
    bool invertYRotation = false;
    float angleNeededToJumpOut = 39;
    float jumpInHeight = 0;
    float jumpOutHeight = 0;
    float walkOutHeight = 0;
    bool allowColliderRotationByUsingRigidbody = true;
    FirstPerson firstPerson;
    std::vector<std::string> scriptsToEnableOnEnter;
    std::vector<std::string> scriptsToDisableOnEnter{"LedgeClimbController"};
    engine::PrefabRef splashEffect;
  };

  struct MovingPlatforms {
    bool allowMovingPlatformSupport = true;
    std::string movingPlatformTag = "Platform";
  };

  // ---------------------------------------------------------------- settings

  // Its yaw steers movement; its CameraController supplies first-person settings. Unset, the
  // controller steers as if the camera had yaw 0 and no rig (and says so once in the log).
  engine::Transform* playerCamera = nullptr;
  float gravity = 20;     // units per second squared on moveVelocity.y
  float slopeLimit = 25;  // degrees: the steepest walkable ground
  Grounded grounded;
  Movement movement;
  Jumping jumping;
  WallJumping wallJumping;
  Attacking attacking;
  std::vector<Climbing> climbing = std::vector<Climbing>(1);
  Swimming swimming;
  MovingPlatforms movingPlatforms;

  // ---------------------------------------------------------------- public state
  // Read by the other kit components (camera rig, ledges, health, enemies).

  std::vector<float> attacksToPerform;
  std::string climbableTag2;
  float bodyRotation = 0;  // yaw, degrees, the body turns toward
  bool crouching = false;
  bool crouchCancelsAttack = false;
  engine::Vector3 colliderBottom, colliderTop;
  engine::Vector3 colliderBottom2, colliderTop2;
  bool canCrouchToAction = false;  // false while crouched under something that blocks standing
  bool firstPersonButtonPressed = false;
  bool firstPersonStart = false;
  bool inFirstPersonMode = false;
  int attackState = 0;  // 0 ground, 1 mid-air, 2 crouch attack
  int currentAttackNumber = 0;
  int totalAttackNumber = 0;
  float attackTimer = 0;
  bool attackFinishedLastUpdate = false;
  bool currentlyOnWall = false;
  bool turningToWall = false;
  bool currentlyClimbingWall = false;
  bool wallIsClimbable = false;
  bool climbableWallInFront = false;
  bool finishedRotatingToWall = false;
  bool fifthTest = false;
  bool turnBack = false;
  bool back2 = false;
  engine::Vector3 rotationHit;
  float horizontalValue = 1;  // facing sign along the side-scrolling axis
  bool inWater = false;
  float outOfWaterTimer = 5;
  float currentHeadPosition = 0;
  float currentFeetPosition = 0;
  float rbHeadPositionInWater2 = 0;
  float rbFeetPositionInWater2 = 0;
  float xDeg = 0;
  float yDeg = 0;
  float noCollisionWithWaterTimer = 5;
  engine::Handle<engine::GameObject> oldParent;
  engine::Handle<engine::GameObject> emptyObject;  // the "PlatformPlayerConnector"

  // ---------------------------------------------------------------- working state
  // Owned by the routines named beside each group. Public so that tests and the scenario
  // watcher can read them; scene code leaves them alone.

  // Body and shared records.
  engine::CharacterController* characterCapsule = nullptr;
  engine::Rigidbody* rigidBody = nullptr;
  engine::Animator* animator = nullptr;
  engine::RaycastHit hitInfo;
  engine::LayerMask detectionLayers{kit::kMaskAllButCharacterAndWater};
  engine::Vector3 moveVelocity;
  float moveSpeed = 0;
  float stepsSinceControllerHit = 0;
  float physicsStepCount = 0;
  float stepsSincePlatformContact = 0;
  bool splashChecked = false;
  bool usesCharacterCapsule = false;
  bool rigidBodyUsedGravity = false;

  // Jumps (per-frame routine, StartJump, StartDoubleJump).
  bool jumpRequested = false;
  float jumpPressTimer = 0;
  bool inJump = false;
  bool jumpTakeOff = false;
  float takeOffTimer = 0;
  float timeSinceLanding = 0;
  int currentJumpNumber = 0;
  int numberOfJumps = 0;
  bool doubleJumpAvailable = true;
  bool jumpInputReady = false;
  bool jumpAllowedOnSlope = false;
  bool onWallOrClimbing = false;
  bool riseBlocked = false;
  float lastPositionY = 0;
  float lastVerticalVelocity = 0;
  bool leftWallAfterWallJump = false;
  bool inWallJump = false;

  // Crouching (per-frame routine, UpdateCrouchCollider).
  bool crouchToggled = false;
  bool crouchToggleAllowed = false;
  bool colliderShrunk = false;
  float standingColliderCenterY = 0;
  float standingColliderHeight = 0;
  engine::Vector3 standingBoundsMin, standingBoundsMax;
  float standingRecordY = 0;
  float standingBottomY = 0;
  float standingTopY = 0;

  // Ground and slopes (DetectGround, UpdateSlopeDetection, DetectSlope, SlideDownSteepSlope).
  float slopeAngle = 0;
  bool slopeGroundFound = false;
  bool groundCloseBelow = false;
  bool facingUphill = false;
  engine::RaycastHit uphillHitAhead, uphillHitBehind;
  bool wedgedBetweenSteepSlopes = false;
  bool slidingDownSlope = false;
  float slideSpeedFactor = 6;
  engine::Vector3 slideDirection;
  engine::Vector3 steepSlopeNormal;

  // Contacts (contact handlers).
  engine::Vector3 lastContactPoint;
  float contactSurfaceAngle = 0;
  bool contactAboveFeet = false;
  engine::Handle<engine::GameObject> currentPlatform;

  // Walking (ReadMoveInput, UpdateBodyRotation, UpdateMoveSpeed, UpdateHorizontalVelocity).
  engine::Vector3 moveInput;
  float accelerationRamp = 0;
  float facingSign = 1;
  bool bodyRotationStarted = false;
  float currentRunMultiple = 1;
  float sideInputWeight = 0;
  float forwardInputWeight = 0;
  float midAirMoveSpeed = 0;
  float smoothedMoveSpeed = 0;
  float stoppingDecay = 0;
  float speedDecayStep = 1;
  float currentRotationSpeed = 0;

  // Walls (CheckWallJumpConditions, UpdateWallState, UpdateWallJumpFlight,
  // DetectWallsForWallJump, UpdateWallContact).
  bool bodyObstructed = false;
  bool wedgedBetweenWalls = false;
  bool obstructedWithoutGround = false;
  bool pressingAgainstWall = false;
  bool wallSpaceCentre = false, wallSpaceLeft = false, wallSpaceRight = false;
  bool wallInFront = false, wallInFrontLeft = false, wallInFrontRight = false;
  float alternateStepPhase = 2;
  engine::Vector3 colliderLeft, colliderRight, colliderLeftOuter, colliderRightOuter;
  engine::Vector3 colliderLeftFar, colliderRightFar, colliderBack, colliderFront;
  engine::Vector3 colliderBackOuter, colliderFrontOuter, colliderFrontFar;
  engine::Vector3 wallNormal;
  engine::Vector3 wallHoldPoint;
  float wallSideAngle = 0;
  float timeOnWall = 0;
  float wallSlideSpeed = 0;
  bool wallBehind = false;
  float distanceToWallBehind = 0;
  float heldDistanceToWallBehind = 0;
  bool wallAnimationStarted = false;
  engine::Vector3 wallJumpVelocity;
  engine::Vector3 wallJumpBaseVelocity;
  float wallJumpForwardFactor = 0, wallJumpRightFactor = 0;
  float wallJumpBaseForwardFactor = 0, wallJumpBaseRightFactor = 0;

  // Attacks (HandleAttackInput, StartAttack, ToggleAttackState).
  int queuedAttackNumber = 0;
  float groundAttackWaitTimer = 0;
  float airAttackWaitTimer = 0;
  float timeSinceAttackPress = 0;
  bool attackPressPending = false;
  bool attackButtonHeld = false;
  bool attackReady = false;
  bool airAttackUsed = false;
  bool noCrouchAttackThisStep = false;

  // Climbing and swimming values the movement routines touch.
  float timeSinceLetGo = 1;
  bool currentSnapToCenter = false;
  bool snappingToCenter = false;
  float snapToCenterTimer = 1;
  bool straightTurnBack = true;
  bool pullingUp = false;
  engine::Vector3 climbVelocity;
  bool waterDetected = false;
  bool swimStopped = true;
  engine::Vector3 swimVelocity;
  float swimSpeed = 0;
  float timeInWater = 5;
  float stepsSinceWaterLayerHit = 5;
  bool swimLastHorizontalRight = true;
  bool swimLastVerticalUp = true;

  // Swimming (UpdateSwimming and the routines it runs).
  float swimPitchLowerLimit = 0;  // bounds of yDeg in water
  float swimPitchUpperLimit = 0;
  bool waterDeepEnough = false;
  bool wasInWater = false;
  bool scriptsToggled = false;
  bool swimBodyAdded = false;
  engine::Vector3 colliderMin, colliderMax;
  engine::Vector3 crossCornerTop, crossCornerBottom;
  float headOffset = 0, feetOffset = 0;
  float uprightHeadHeight = 0, uprightFeetHeight = 0;
  bool jumpHeldOnEntry = false;
  bool jumpOutArmed = false;
  bool jumpOutRequested = false;
  bool jumpOutStarted = false;
  bool jumpOutPossible = false;
  bool atWaterSurface = false;
  bool waterSurfaceFound = false;
  float waterSurfaceHeight = 0;
  bool waterEntryAllowed = false;
  bool clearOfWater = false;
  float rawSideMix = 0, rawForwardMix = 0;
  float swimHorizontalInput = 0, swimVerticalInput = 0;
  float swimYawShift = 0, swimPitchShift = 0;
  float swimCameraPitch = 0, swimCameraFpDeg = 0, swimCameraPitchOffset = 0;
  float swimSideYaw = 0;
  bool sideTurnReady = false;
  engine::Quaternion swimTargetRotation{0, 0, 0, 0};
  float swimStateValue = 0;
  bool strokeStarted = false, glideStarted = false;
  engine::Vector3 lastFreeSwimPosition, lastFreeSwimEuler;
  engine::Vector3 colliderLeft2, colliderRight2;

  // Climbing: the entry under test and the current one, and the working values loaded from the
  // current entry each step (CopyClimbingSettings). The climbing routines read only these.
  int climbingIndexToCheck = 0;
  int currentClimbingIndex = 0;
  bool firstTest = false, secondTest = false, thirdTest = false, fourthTest = false;
  engine::Vector3 surfaceDetectorsUpOffset;
  float currentSurfaceDetectorsHeight = 0;
  float currentSurfaceDetectorsLength = 0;
  float currentDistanceToPushOff = 0;
  float currentRotationToSurfaceSpeed = 0;
  bool currentClimbHorizontally = false;
  bool currentClimbVertically = false;
  float currentClimbMovementSpeed = 0;
  float currentClimbRotationSpeed = 0;
  bool currentMoveInBursts = false;
  float currentBurstLength = 0;
  bool currentStayUpright = false;
  engine::Vector3 bottomNoSurfaceDetectorOffset;
  engine::Vector3 topNoSurfaceDetectorOffset;
  engine::Vector3 topAndBottomNoSurfaceDetectorsSideOffset;
  float currentSideNoSurfaceDetectorsHeight = 0;
  engine::Vector3 sideNoSurfaceDetectorsSideOffset;
  float currentSideNoSurfaceDetectorsWidth = 0;
  bool currentStopAtSides = false;
  bool currentDropOffAtBottom = false;
  bool currentDropOffAtFloor = false;
  bool currentPullUpAtTop = false;
  float currentPullUpSpeed = 0;
  engine::Vector3 pullUpLocationOffset;
  bool currentPushAgainstWallIfStuck = false;
  bool currentAllowGrabbingOnAfterWalkingOff = false;
  engine::Vector3 spaceInFrontToGrabBackOnOffset;
  engine::Vector3 spaceBelowToGrabBackOnUpOffset;
  engine::Vector3 spaceBelowToGrabBackOnForwardOffset;
  engine::Vector3 firstSideLedgeDetectorsOffset;
  engine::Vector3 secondSideLedgeDetectorsOffset;
  engine::Vector3 thirdSideLedgeDetectorsOffset;
  engine::Vector3 sideLedgeDetectorsSideOffset;
  engine::Vector3 sideLedgeDetectorsForwardOffset;
  // The current entry's own lists, not copies.
  const std::vector<std::string>* currentScriptsToEnableOnGrab = nullptr;
  const std::vector<std::string>* currentScriptsToDisableOnGrab = nullptr;

  // Climbing state (grab check, climbing input and facing, jump and push-off, corrections,
  // climbing step, edges, pull-up, animator).
  bool solidSurfaceInFront = false;
  engine::Quaternion rotationToSurface{0, 0, 0, 0};
  float surfaceFacingSource = 0;
  engine::Vector3 offsetToClimbableObjectCenter;
  bool grabScriptsSwitched = false;
  bool scriptsSwitchedThisClimb = false;
  engine::Vector3 pushOffVelocity;
  engine::Quaternion rotationFacingSurface{0, 0, 0, 0};
  float lastClimbHeight = 0, heldClimbHeight = 0;
  bool climbVelocityCleared = false;
  bool gravityOffWhileClimbing = false;
  float climbSpeedHorizontalTarget = 0, climbSpeedVerticalTarget = 0, armToClimbWithTarget = 0;
  bool pullUpAnimationStarted = false;
  float currentClimbSpeed = 0;
  bool burstSpeedingUp = true;
  bool downClimbAllowed = false;
  bool verticalClimbStarted = false;
  bool rawHorizontalInputTurned = false;
  float lastRawHorizontalInput = 0;
  bool awaitingClimbInput = false;
  bool horizontalInputTurned = false;
  float lastHorizontalInput = 0;
  engine::Quaternion rotationBeforeFacingTurn{0, 0, 0, 0};
  engine::Quaternion rotationAfterDistanceCheck{0, 0, 0, 0};
  float distanceToSurface = 0, startDistanceToSurface = 0;
  engine::Vector3 positionAfterDistanceCheck;
  bool stuckOnSurface = false, stuckWithoutContact = false;
  bool blockedAbove = false, blockedBelow = false, blockedOnRight = false, blockedOnLeft = false;
  bool noSurfaceAtTop = false;
  bool pullUpTargetPending = false, pullUpRising = false;
  float pullUpTimer = 0;
  engine::Vector3 pullUpTarget, pullUpVelocity;
  engine::Vector3 climbColliderCenter, climbColliderTop;
  float turnBackMoveTimer = 0;
  engine::Vector3 turnBackPosition;
  bool leftSideTurnBack = false, rightSideTurnBack = false;
  engine::Quaternion rotationFromSurface{0, 0, 0, 0};
  engine::Vector3 hangTarget;
  float hangHeight = 0;

  // Working values refreshed at the start of every frame (RefreshWorkingValues).
  engine::Vector3 groundCheckUpOffset;
  float currentGroundedRadius = 0;
  float currentGroundedDistance = 0;
  engine::Vector3 groundCheckDownOffset;
  float currentForwardSpeed = 0, currentSideSpeed = 0, currentBackSpeed = 0;
  float currentMidAirSpeedMultiple = 0;
  float currentAcceleration = 0;
  float currentSlopeSlideSpeed = 0;
  std::vector<float> currentJumpHeights;
  float currentTimeLimitBetweenJumps = 0;
  engine::PrefabRef currentJumpLandingEffect, currentDoubleJumpEffect;
  bool currentAllowDoubleJump = false;
  bool currentDoubleJumpInMidAir = false;
  float currentDoubleJumpHeight = 0;
  float currentMaxFallingSpeed = 0;
  engine::Vector3 wallJumpSpaceUpOffset;
  float currentWallJumpSpaceHeight = 0;
  float currentWallJumpSpaceLength = 0;
  float currentWallJumpSpaceWidth = 0;
  engine::Vector3 wallJumpSpaceBelowOffset;
  float currentGroundComboTimeLimit = 0, currentAirComboTimeLimit = 0;
  bool currentGroundRememberPresses = false, currentAirRememberPresses = false;
  bool currentAllowMovingPlatforms = false;
  std::string currentMovingPlatformTag;
  float halfJumpInHeight = 0;
  float jumpOutHeightOffset = 0;
  std::vector<std::string> currentScriptsToEnableOnEnter, currentScriptsToDisableOnEnter;
  engine::Vector3 groundProbeOrigin;

  // `collisionLayers` sits after the state, as in the component's declaration.
  engine::LayerMask collisionLayers{kit::kMaskAllButCharacter};  // the water detection's mask

  // ---------------------------------------------------------------- engine entry points

  // After the camera rig, so that the first-person facing follows this frame's camera.
  int ExecutionOrder() const override { return 100; }
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;       // the per-frame routine
  void FixedUpdate() override;  // the per-step sequence
  void LateUpdate() override;   // the after-frame step
  void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override;
  void OnCollisionStay(const engine::Collision& collision) override;
  void OnTriggerStay(engine::Collider& other) override;

  // ---------------------------------------------------------------- routines
  // Per frame.
  void ChooseCapsuleOrRigidBody();
  void RefreshWorkingValues();
  void TakeGroundProbeOrigin();
  void DrawWallJumpDetectors() const;
  void CheckRiseBlocked();
  void UpdateJumpBuffer();
  void TryGroundJump();
  void TryDoubleJump();
  void UpdateLanding();
  void UpdateJumpNumber();
  void HandleCrouchKeys();
  void LeaveMovingPlatform();
  void StartJump();
  void StartDoubleJump();

  // Per step, in the order of FixedUpdate.
  void UpdateCrouchCollider();
  void ParentToMovingPlatform();
  void HandleAttackInput();
  void ReadMoveInput();
  void SplashTest();
  void UpdateBodyRotation();
  void UpdateMoveSpeed();
  void DetectGround();
  void UpdateSlopeDetection();
  void DetectSlope();
  void UpdateHorizontalVelocity();
  void LockSideScrollingAxis();
  void SlideDownSteepSlope();
  void StickToGroundOnSlope();
  void ApplyGravity();
  void ApplyGroundStick();
  void ToggleAttackState();
  void UpdateFirstPersonMode();
  void StartAttack();

  // Walls, climbing and swimming.
  void ComputeClimbingDetectorPositions();
  void CopyClimbingSettings();
  void ApplyPositionCorrection();
  void UpdateGravityWhileClimbing();
  void CheckWallJumpConditions();
  void UpdateWallState();
  void UpdateWallJumpFlight();
  void DetectWallsForWallJump();
  void UpdateWallContact();
  void CheckGrabClimbableSurface();
  void ReadClimbingInput();
  void JumpOffClimbableSurface();
  void UpdateClimbing();
  void PullUpAtTop();
  void UpdateClimbAnimator();
  void ApplyPositionCorrectionAfterMove();
  void UpdateSwimming();
  void DetectWaterAndEnterOrLeave();
  void ToggleScriptsOnEnterWater();
  void SwapColliderForSwimming();
  void EnterWater();
  void LeaveWater();
  void MixSwimmingInput();
  void SteerWhileSwimming();
  void RotateWhileSwimming();
  void MoveWhileSwimming();
  void FloatInWater();
  void UpdateSwimAnimator();
  void ResetSwimmingOutOfWater();
  void CheckLeavingWater();
  void GrabOnContact(engine::GameObject& touched);
  void CopyClimbingSettingsForCheck() { CopyClimbingSettings(); }
  void ToggleScriptsOnGrab();
  void DetectAndFaceClimbableWall();
  void KeepDistanceFromClimbableSurface();
  void PushOffAfterLettingGo();
  void SnapToClimbableObjectCenter();
  void GrabBackOnAfterWalkingOff();
  void TurnBackTowardSurface();
  // The side and straight ledge probes below the front edge (walkOff: the walking-off layout);
  // returns 0 none, 1 left, 2 right, 3 straight.
  int FindLedgeBelow(bool walkOff);
  void CheckClimbEdgesAndLetGo();
  void CheckClimbSide(float side);
  // Casts a climbing column at the levels given until a probe counts (a hit tagged
  // climbableTag2, or any hit with anyHit); true when one did, hitInfo holding it.
  template <size_t N>
  bool CastClimbColumn(const std::array<float, N>& levels, float fromSide, float toSide,
                       float reach, bool anyHit);
  bool HitIsClimbable() const;
  bool ClimbingOrPullingUp() const { return ClimbingLike() || pullingUp; }
  void AdvanceClimbingIndexToCheck();
  bool AnyClimbTestFlag() const {
    return firstTest || secondTest || thirdTest || fourthTest || fifthTest;
  }

  // Shared pieces of the routines.
  // How a wall column is read: the first line on a steep surface, every line on one (a wall as
  // tall as the column), or the first line that hits anything.
  enum class WallColumnRule { FirstFit, AllFit, FirstHit };
  // Casts the seven lines of a wall column (side: -1 left, 0 straight, +1 right; backward: the
  // column behind) from the bottom up, stopping when the rule is decided. True when it holds;
  // hitInfo then holds the deciding line's hit.
  bool CastWallColumn(float side, WallColumnRule rule, bool backward = false);
  // Whether a hit surface is steep enough to hold on to: minimumWallAngle <= 90 - |90 - a|.
  bool FitsWall(const engine::RaycastHit& hit) const;
  static float ClampAngle(float angle, float min, float max);
  // Angle in degrees between world up and a normal; 90 for the empty record's zero normal.
  static float SurfaceAngle(engine::Vector3 normal);

  // The capsule when present and enabled.
  engine::CharacterController* EnabledCapsule() const;
  // The rigid body when it moves the character (no enabled capsule).
  engine::Rigidbody* BodyInUse() const;
  bool HasAnimatorController() const { return animator && animator->HasController(); }
  bool AnimatorInState(std::string_view state) const;
  LedgeClimbController* LedgeClimber() const;
  bool CanGrabBackOn() const;
  // Camera reads; an unset playerCamera reads as yaw 0 with no parent and no rig.
  float CameraYaw() const;
  bool CameraHangsUnderPlayer() const;
  CameraController* CameraRig() const;
  void WarnMissingCameraOnce() const;
  bool ClimbingLike() const { return currentlyClimbingWall || turnBack || back2; }
  bool CrouchKeyHeld() const;
  bool CrouchKeyWentDown() const;
  // Standing room: the line through the standing collider at the current height is free.
  bool RoomToStand();
  // Places a copy of an effect template, keeping the template's own rotation.
  void PlaceEffect(const engine::PrefabRef& effect, engine::Vector3 position) const;
  // Moves the character: by the capsule's move, else a rigid body's velocity.
  void MoveCapsule(engine::Vector3 displacement);
  // The platform attach shared by the contact handlers.
  void AttachToPlatform(engine::GameObject& touched);
  void RecordContact(engine::Vector3 point, engine::Vector3 normal);

  // A line against collisionLayers (the water probes' mask) into hitInfo; whether hitInfo is water.
  bool WaterLine(engine::Vector3 from, engine::Vector3 to);
  bool HitIsWater() const;
  // Moves the character: by the capsule's move, else a rigid body's position move.
  void MoveBody(engine::Vector3 displacement);

 private:
  mutable bool cameraWarned_ = false;
  // The body and capsule added for swimming, taken away again on leaving the water.
  engine::Rigidbody* swimBody_ = nullptr;
  engine::CapsuleCollider* swimCapsule_ = nullptr;
};
