// The kit's ledge climbing component: a character beside the kit's PlayerController catches a
// ledge it falls or jumps against, hangs from it, shimmies along it in bursts, turns to face the
// wall round corners, follows a ledge on a moving platform, climbs over onto the top and lets go
// with a push away from the wall. While it hangs it switches the scripts named in its lists off
// (by default "PlayerController") and drives the animator.
//
// The engine drives it at five points: Start, FixedUpdate (the physics step, a fixed order of
// phases and a dispatch), Update (mover choice, collider measurement, moving-ledge parenting),
// LateUpdate (the detector layout and debug lines) and the two contact calls. The steps of one
// frame cast with the offsets laid out after the previous frame (all zero before the first), and
// most phases read flags that later phases wrote in the previous step: the order is behaviour.
//
// Switching between ledges lives in LedgeSwitch*.cpp: the side grid and the surface sets look for
// a ledge beside the hands, the chooser picks a target and the switch jump flies there.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/physics/PhysicsTypes.h"
#include "kit/common/KitConventions.h"

namespace engine {
class Animator;
class CharacterController;
class Rigidbody;
class GameObject;
}  // namespace engine

class LedgeClimbController : public engine::Behaviour {
  ENGINE_COMPONENT(LedgeClimbController)

 public:
  using Vector3 = engine::Vector3;
  using Quaternion = engine::Quaternion;

  // ---------------------------------------------------------------- settings groups
  // Sizes in m along the probe basis (multiples of the scaled axes), speeds in m/s.

  struct ClimbingDetectors {
    float pullUpSpeed = 4;
    bool allowClimbingOverLedgesIfInAir = true;     // hanging: raw Vertical >= 0.5 climbs
    bool allowClimbingOverLedgesIfOnGround = true;  // free: a climbable top ahead is climbed
    bool automaticallyClimbOverGroundLedgeIfColliding = true;
    bool climbOverLedgesWithoutLettingGoOfJoystickFirst = false;
    bool showClimbDetectionRays = true;
    float spaceAboveHeadNeededToGrabOn = 0;
    float spaceAboveHeadNeededToClimbUp = 0;
    float rodHoldingLedgeDetectorHeight = 0;
    float rodHoldingLedgeDetectorForward = 0;
    float ledgeDetectorHeight = 0;
    float ledgeDetectorForward = 0;
    float topOfLedgeSurfaceDetectorHeight = 0;
    bool showSurfaceLevelRays = false;
    float maxSurfaceLevelHeight = 0;
    float underPlatformMaxSurfaceLevelHeight = 0;
    bool showNonLedgeSurfaceDetectionRays = false;
    float nonLedgeSurfaceDetectorsHeight = 0;
    float nonLedgeSurfaceDetectorsForward = 0;
  };

  // While hanging, the locks hold x at xValue / z at zValue and stop the shimmy.
  struct SideScrolling {
    bool lockMovementOnZAxis = false;
    float zValue = 0;
    bool lockMovementOnXAxis = false;
    float xValue = 0;
  };

  struct MovingDetectors {
    float moveSpeed = 3;
    float rotationSpeed = 8;  // the turn to a wall slerps by rotationSpeed x step time
    bool moveInBursts = true;
    float burstLength = 1;
    bool showMovingRays = true;
    float movingDetectorsHeight = 0;
    float firstFrontWallDetectorsForward = 0, firstFrontWallDetectorsWidth = 0;
    float firstBackWallDetectorsForward = 0, firstBackWallDetectorsWidth = 0;
    float secondFrontWallDetectorsForward = 0, secondFrontWallDetectorsWidth = 0;
    float secondBackWallDetectorsForward = 0, secondBackWallDetectorsWidth = 0;
    float frontTopOfLedgeSurfaceDetectorsForward = 0;
    float backTopOfLedgeSurfaceDetectorsForward = 0;
    bool showGroundRays = true;
    float minDistFromGroundHeight = 0, minDistFromGroundWidth = 0;
    SideScrolling sideScrolling;
  };

  struct BlockingDetectors {
    bool showRotationBlockingRays = false;
    float preventRotatingToSideWallHeight = 0, preventRotatingToSideWallWidth = 0;
    float firstAllowRotatingIfLedgeHitWidth = 0, secondAllowRotatingIfLedgeHitWidth = 0;
    bool showMovementBlockingRays = false;
    float midSideWallDetectorsForward = 0, midSideWallDetectorsWidth = 0;
    float sideWallDetectorsWidth = 0;
    float frontSideBlockageDetectorsHeight = 0, frontSideBlockageDetectorsWidth = 0,
          frontSideBlockageDetectorsForward = 0;
    float aboveHeadPlatformDetectorsHeight = 0, aboveHeadPlatformDetectorsForward = 0;
    bool showAngleDetectionRays = false;
    float ledgeAngleDetectorsHeight = 0, ledgeAngleDetectorsWidth = 0;
  };

  struct LedgeSwitchingDetectors {
    bool allowLedgeSwitching = true;
    float switchJumpHeight = 5;
    float switchJumpSpeed = 4;
    float inputPercentageNeededToSwitch = 95;
    bool showFirstLedgeSwitchingRays = false;
    float firstSurfaceDetectorWidth = 0, firstNoSurfaceDetectorLength = 0,
          firstNoSurfaceDetectorWidth = 0;
    bool showSecondLedgeSwitchingRays = false;
    float secondSurfaceDetectorWidth = 0, secondNoSurfaceDetectorLength = 0,
          secondNoSurfaceDetectorWidth = 0;
    bool showThirdLedgeSwitchingRays = false;
    float thirdSurfaceDetectorWidth = 0, thirdNoSurfaceDetectorLength = 0,
          thirdNoSurfaceDetectorWidth = 0;
    float surfaceDetectorForward = 0, surfaceDetectorHeight = 0, surfaceDetectorLength = 0,
          surfaceDetectorWidth = 0;
    float switchPointDetectorWidth = 0;
    float noSurfaceDetectorHeight = 0, noSurfaceDetectorWidth = 0;
    float wallInFrontDetectorUpAmount = 0, wallInFrontDetectorHeight = 0;
  };

  struct WalkingOffLedgeDetectors {
    bool allowGrabbingBackOnToLedges = true;
    bool showGrabBackOnToLedgesRays = true;
    float spaceInFrontNeededToGrabBackOn = 0;
    float spaceBelowNeededToGrabBackOnHeight = 0, spaceBelowNeededToGrabBackOnForward = 0;
    float firstSideLedgeDetectorsHeight = 0, secondSideLedgeDetectorsHeight = 0,
          thirdSideLedgeDetectorsHeight = 0;
    float sideLedgeDetectorsWidth = 0, sideLedgeDetectorsLength = 0;
    float grabBackOnLocationHeight = 0, grabBackOnLocationWidth = 0, grabBackOnLocationForward = 0;
    bool allowJumpingOffLedges = false;
    bool showJumpOffLedgesRays = false;
    float spaceBelowNeededToJump = 0;
    float jumpHeight = 7;
    float jumpDistance = 2;
    float jumpDecelerationRate = 4;
    bool useGravity = false;
    float gravity = 20;
    float inputPercentageNeededToJump = 95;
    bool disableScriptsWhileJumping = false;
    engine::PrefabRef jumpLandingEffect;
  };

  struct OverallPositionOfDetectors {
    float upDistance = 0, forwardDistance = 0, sideDistance = 0;
  };
  // Length and width are further scaled by 0.77 in the probe basis.
  struct OverallScaleOfDetectors {
    float length = 1, width = 1, height = 1;
  };
  // Read-only view for inspection; `grounded` is also read back by the step.
  struct CurrentStatesOfVariables {
    bool ledgeGrabPossible = false, climbUpPossible = false, leftMovementPossible = false,
         rightMovementPossible = false, currentlyOnLedge = false, grounded = false;
  };

  // ---------------------------------------------------------------- settings

  bool showMainRaysOnly = false;  // the four main debug sets whatever their flags, no others
  bool stayUpright = true;
  bool inheritScale = false;  // stored; the detector sizes ignore it
  float onLedgeHeight = 0;
  float ledgeAngleLimit = 25;  // degrees: the steepest ledge top
  float distanceToPushOffOfLedgeAfterLettingGo = 0.5f;
  float maxGroundedDistance = 0.2f;
  ClimbingDetectors climbingDetectors;
  MovingDetectors movingDetectors;
  BlockingDetectors blockingDetectors;
  LedgeSwitchingDetectors ledgeSwitchingDetectors;
  WalkingOffLedgeDetectors walkingOffLedgeDetectors;
  OverallPositionOfDetectors overallPositionOfDetectors;
  OverallScaleOfDetectors overallScaleOfDetectors;
  std::vector<std::string> scriptsToEnableOnGrab;
  std::vector<std::string> scriptsToDisableOnGrab{"PlayerController"};
  CurrentStatesOfVariables currentStatesOfVariables;
  engine::PrefabRef dustEffect;                                  // spawned where a climb over ends
  uint32_t collisionLayers = kit::kMaskAllButCharacterAndWater;  // -21

  // ---------------------------------------------------------------- state
  // Public so that tests and the scenario watcher can read it; other code leaves it alone.

  // Script lookups (the components last looked up from each list).
  engine::Component* lastEnabledScript = nullptr;
  engine::Component* lastDisabledScript = nullptr;

  // Probe offsets laid out after each frame (LayoutDetectors); directions, not points.
  Vector3 grabHeadroomUpOffset, climbHeadroomUpOffset, rodLedgeUpOffset, rodLedgeForwardOffset,
      ledgeUpOffset, ledgeForwardOffset;
  float ledgeTopProbeHeight = 0;
  Vector3 surfaceLevelUpOffset, underPlatformSurfaceLevelUpOffset, nonLedgeSurfaceUpOffset,
      nonLedgeSurfaceForwardOffset;
  Vector3 movingDetectorsUpOffset, firstFrontWallForwardOffset, secondFrontWallForwardOffset,
      firstFrontWallSideOffset, secondFrontWallSideOffset, firstBackWallForwardOffset,
      secondBackWallForwardOffset, firstBackWallSideOffset, secondBackWallSideOffset,
      frontLedgeTopForwardOffset, backLedgeTopForwardOffset, groundDistanceUpOffset,
      groundDistanceSideOffset;
  Vector3 sideWallTurnUpOffset, sideWallTurnSideOffset, firstTurnLedgeSideOffset,
      secondTurnLedgeSideOffset, midSideWallForwardOffset, midSideWallSideOffset,
      sideWallSideOffset, frontSideBlockageUpOffset, frontSideBlockageSideOffset,
      frontSideBlockageForwardOffset, aboveHeadPlatformUpOffset, aboveHeadPlatformForwardOffset,
      ledgeAngleUpOffset, ledgeAngleSideOffset;
  Vector3 grabBackFrontSpaceOffset, grabBackBelowUpOffset, grabBackBelowForwardOffset,
      firstSideLedgeUpOffset, secondSideLedgeUpOffset, thirdSideLedgeUpOffset, sideLedgeSideOffset,
      sideLedgeForwardOffset, grabBackLocationUpOffset, grabBackLocationSideOffset,
      grabBackLocationForwardOffset, jumpBelowUpOffset;

  // Ledge-switching offsets laid out after each frame (LayoutSwitchingDetectors).
  Vector3 firstSurfaceSideOffset, secondSurfaceSideOffset, thirdSurfaceSideOffset,
      switchSurfaceForwardOffset, switchSurfaceUpOffset, switchSurfaceSideOffset,
      switchPointSideOffset, noSurfaceUpOffset, wallInFrontRaise, firstSwitchPointOffset,
      secondSwitchPointOffset, thirdSwitchPointOffset;
  float firstNoSurfaceLength = 0, firstNoSurfaceWidth = 0, secondNoSurfaceLength = 0,
        secondNoSurfaceWidth = 0, thirdNoSurfaceLength = 0, thirdNoSurfaceWidth = 0,
        switchSurfaceLength = 0, noSurfaceWidth = 0, wallInFrontHeight = 0;
  Vector3 leftWallInFrontOrigin, rightWallInFrontOrigin;  // world points

  // Ledge, grab and climb-over state.
  bool climbableTopCentre = false, climbableTopLeft = false, climbableTopRight = false;
  bool ledgeDetected = false, leftLedgeDetected = false, rightLedgeDetected = false;
  bool pendingGrab = false;
  bool climbOverRequested = false;
  bool grabbedOn = false;
  bool canGrabBackOn = true;  // false while a grab holds; the player controller reads it
  float freeMoveInputMagnitude = 0;
  bool grabbedLastStep = false;
  bool refreshFacingOnHang = false;
  bool snapLedgeTiltOnHang = false;
  float ledgeTiltAngle = 0;
  bool climbingOver = false;
  float climbOverTime = 0;
  bool climbAnimStarted = false;
  Vector3 climbTopPoint;
  bool climbOverParentCaptured = false;
  Vector3 climbTopPointAtCapture;
  Vector3 grabPoint;
  float hangY = 0;
  float bodyPreviousHeight = 0;
  bool bodyRising = false;
  bool bodyUsedGravity = false;
  bool gravitySuspended = false;
  float ledgeSurfaceAngle = 0;

  // Collider measurement (MeasurePlayerCollider) and moving-ledge parenting.
  Vector3 colliderCenterPoint, colliderBackPoint, colliderFrontPoint, colliderBottomPoint,
      colliderTopPoint;
  float colliderHalfDepth = 0;
  engine::Handle<engine::GameObject> oldParent;
  engine::Handle<engine::GameObject> emptyObject;

  // Facing the wall and turning.
  Quaternion targetFacing{0, 0, 0, 0};
  float turnMode = 2;  // case that set targetFacing; 0 none, 23 let go
  float wallNormalAngle = 0;
  bool wallNormalUpward = false;
  bool onlyHighWallAhead = false, rightWallOnlyAbove = false, leftWallOnlyAbove = false,
       sideWallCloser = false;
  bool inputDirectionChanged = false;
  float lastHorizontalInput = 0;
  Quaternion lastRotation{0, 0, 0, 0};
  Quaternion lastStepRotation{0, 0, 0, 0};
  Quaternion facingPhaseRotation{0, 0, 0, 0};
  float rotationSteadyTime = 0;
  float facingYaw = 0;

  // Shimmying and the switch jump.
  Vector3 leftMoveTarget, rightMoveTarget;
  bool leftTurnBlocked = false, rightTurnBlocked = false;
  bool leftSideUnblocked = false, rightSideUnblocked = false;
  bool leftLedgeTopOnStall = false, rightLedgeTopOnStall = false;
  bool leftSideSteep = false, rightSideSteep = false;
  bool rightGroundNear = false, leftGroundNear = false;
  bool lastPushedRight = false;
  bool canMoveLeft = false, canMoveRight = false;
  bool burstAccelerating = true, altBurstAccelerating = true;
  float shimmySpeed = 0;
  Vector3 lastStepPosition;
  bool shimmyStalled = false;
  bool stallLasting = false;
  float stallWallDistance = 0;
  Vector3 moveInput;
  Vector3 shimmyVelocity;
  bool ledgeSwitchInProgress = false;
  bool switchJumpDescending = false;
  bool switchJumpArcActive = false;
  Vector3 switchJumpApex, switchJumpTarget, switchJumpGoal;
  float switchJumpDistance = 0;

  // Results of the ledge-switching probes: [side][set][step - 1] for the grid, [side][set][slot]
  // for the surface columns (slot 0..5 = columns 1..6 = B, C, A, D, E, Short). With set 0..2 =
  // first, second, third and side = Left, Right, the named results are:
  //   possible[side][set][k - 1]     <set><Side>SwitchReady<k>      (k = 1..5)
  //   timer[side][set][k - 1]        <set><Side>SwitchReadyTime<k>  (k = 1..5)
  //   flat[side][set][k - 1]         <set><Side>LedgeFound<k>       (k = 1..6)
  //   surfaceFound[side][set][k - 1] <set><Side>SurfaceHit<k>       (k = 2..6; slot 0 unused)
  //   target[side][set][k - 1]       <set><Side>SwitchPoint<k>      (k = 1..5)
  // e.g. secondRightLedgeFound4 is flat[kRight][1][3].
  enum Side { kLeft = 0, kRight = 1 };
  static constexpr int kRaySets = 3, kGridSteps = 5, kSurfaceSlots = 6;
  template <class T, int N>
  using SwitchFamily = std::array<std::array<std::array<T, N>, kRaySets>, 2>;
  SwitchFamily<float, kGridSteps> timer{};
  SwitchFamily<bool, kGridSteps> possible{};
  SwitchFamily<bool, kSurfaceSlots> surfaceFound{};
  SwitchFamily<bool, kSurfaceSlots> flat{};
  SwitchFamily<Vector3, kGridSteps> target{};

  // Walking off, turning back, jumping off and letting go.
  bool turnBack = false;
  float turnBackTimer = 0;
  bool grabBackStraight = true, grabBackRight = false, grabBackLeft = false;
  bool back2 = false;
  Vector3 grabBackPoint, turnBackHangPoint;
  bool turnBackParentCaptured = false;
  Vector3 parentPositionAtCapture, turnBackHangPointAtCapture;
  float hangHeightAtCapture = 0;
  Quaternion parentRotationAtCapture{0, 0, 0, 0}, turnBackRotationAtCapture{0, 0, 0, 0};
  bool wasRiding = false;
  Vector3 backHit;
  Quaternion turnBackRotation{0, 0, 0, 0};
  float turnBackWallAngle = 0;
  float pushOffTime = 1;  // past the push's 0.3 until the first release
  bool walkOffJumpAllowed = false;
  Vector3 pushOffVelocity, ledgeJumpVelocity, bodyVelocity;
  float verticalStep = 0, previousHeight = 0;
  bool ledgeJumpAirborne = false, ledgeJumpFreeFlight = false;
  bool jumpOffSpaceBelow = false;
  bool ledgeJumpAnimArmed = false;
  bool grabBackAnimStarted = false;
  bool grabBackClear = false;
  bool landingEffectPending = false;
  engine::PrefabRef landingEffect;
  bool scriptListsApplied = false;
  bool grabScriptNotFound = false;

  // Probe basis, rebuilt at the start of every physics step.
  float paddedOnLedgeHeight = 0, scaledHeight = 0, scaledLength = 0, scaledWidth = 0;
  Vector3 detectorOffset, ledgeDetectorOffset, scaledMovingDetectorsUp, scaledUp, scaledForward,
      scaledRight, wallInFrontUp, surfaceForward, firstNoSurfaceForward, secondNoSurfaceForward,
      thirdNoSurfaceForward, firstLeftSwitchSide, firstRightSwitchSide, secondRightSwitchSide,
      secondLeftSwitchSide, thirdRightSwitchSide, thirdLeftSwitchSide;
  float stepsSinceContact = 0;

  // Hit records, animator and movers.
  bool ledgeLost = false;
  bool climbInputHeld = false;
  engine::RaycastHit probeHit;
  engine::RaycastHit switchProbeHit;
  engine::Handle<engine::Animator> ledgeAnimator;
  int32_t initialStateHash = 0;
  engine::Handle<engine::CharacterController> characterCapsule;
  engine::Handle<engine::Rigidbody> characterBody;

  // ---------------------------------------------------------------- engine calls
  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override;
  void OnCollisionStay(const engine::Collision& collision) override;

  // ---------------------------------------------------------------- operations
  void MeasurePlayerCollider();
  void LayoutDetectors();
  void LayoutSwitchingDetectors();
  void UpdateLedgeParenting();
  void RunLedgeSwitchingDetectors();
  void CheckClimbUp();
  void LetGoOfLedge();
  void PushOffLedge();
  void SetScriptsEnabledOnGrab();
  void MoveAlongLedgeLeft() { MoveAlongLedge(kLeft); }
  void MoveAlongLedgeRight() { MoveAlongLedge(kRight); }
  void ClimbOverLedge();
  void ResolveScriptsOnGrab();
  void ResolveShimmyStall();

  // ---------------------------------------------------------------- side switching grid
  // (LedgeSwitchGrid.cpp) Grid step k of a side asks, per ray set, whether the space a switch
  // jump to a ledge end between surface slots k - 1 and k would cross is free: up to 27 line
  // probes, stopping at the first hit, then the previous step's surface flags of the two slots.
  // A free set counts its timer up by 0.01 a step and is possible once the timer passes 0.1, or
  // at once while the rotation holds steady; anything else resets it.
  struct GridSegment {
    Vector3 from, to;
  };
  static constexpr int kGridProbes = 27;
  // Probe `probe` (1..27) of ray set `set` (0..2) at grid step `step` (1..5) on `side`, built
  // from the current fields exactly as the grid step casts it.
  GridSegment GridProbe(Side side, int set, int step, int probe) const;
  // One grid step of one side; it checks its own guard.
  void CastGridStep(Side side, int step);
  // Left steps 1..5, then right steps 1..5; no guard of its own.
  void CastSideGridProbes();
  void CastLeftGridStep1() { CastGridStep(kLeft, 1); }
  void CastLeftGridStep2() { CastGridStep(kLeft, 2); }
  void CastLeftGridStep3() { CastGridStep(kLeft, 3); }
  void CastLeftGridStep4() { CastGridStep(kLeft, 4); }
  void CastLeftGridStep5() { CastGridStep(kLeft, 5); }
  void CastRightGridStep1() { CastGridStep(kRight, 1); }
  void CastRightGridStep2() { CastGridStep(kRight, 2); }
  void CastRightGridStep3() { CastGridStep(kRight, 3); }
  void CastRightGridStep4() { CastGridStep(kRight, 4); }
  void CastRightGridStep5() { CastGridStep(kRight, 5); }

  // Surface probe sets (LedgeSwitchSurface.cpp): the six slots on the left, then on the right.
  // Each set runs only while grabbedOn, switching is allowed and no switch jump runs; otherwise
  // its flags and targets keep their last values. A target is written only with its flat flag.
  void CastSurfaceAngleProbes();
  void ProbeSurfaceSlot(Side side, int slot);
  void ProbeLeftSurfaceB() { ProbeSurfaceSlot(kLeft, 0); }
  void ProbeLeftSurfaceC() { ProbeSurfaceSlot(kLeft, 1); }
  void ProbeLeftSurfaceA() { ProbeSurfaceSlot(kLeft, 2); }
  void ProbeLeftSurfaceD() { ProbeSurfaceSlot(kLeft, 3); }
  void ProbeLeftSurfaceE() { ProbeSurfaceSlot(kLeft, 4); }
  void ProbeLeftSurfaceShort() { ProbeSurfaceSlot(kLeft, 5); }
  void ProbeRightSurfaceB() { ProbeSurfaceSlot(kRight, 0); }
  void ProbeRightSurfaceC() { ProbeSurfaceSlot(kRight, 1); }
  void ProbeRightSurfaceA() { ProbeSurfaceSlot(kRight, 2); }
  void ProbeRightSurfaceD() { ProbeSurfaceSlot(kRight, 3); }
  void ProbeRightSurfaceE() { ProbeSurfaceSlot(kRight, 4); }
  void ProbeRightSurfaceShort() { ProbeSurfaceSlot(kRight, 5); }
  // Switch target and switch jump (LedgeSwitchJump.cpp). The chooser starts no jump with a
  // negative switchJumpSpeed, nor over a distance below kMinSwitchJumpDistance: the jump's rate,
  // apex and animator speed divide by the distance. A speed of 0 starts a jump that holds the
  // character where it is until it lets go.
  static constexpr float kMinSwitchJumpDistance = 1e-4f;
  static constexpr float kSwitchNear = 0.3f;  // m: apex reached, jump landed
  void ChooseLeftSwitchTarget() { ChooseSwitchTarget(kLeft); }
  void ChooseRightSwitchTarget() { ChooseSwitchTarget(kRight); }
  void ChooseSwitchTarget(Side side);
  // The row (ray set 0..2, column 1..5) is complete and nothing is seen beyond it.
  bool SwitchRowHolds(Side side, int set, int column) const;
  void StepSwitchJump();
  // Walking off an edge (false: the raw stick is at rest, so the turn-back wall probes are
  // skipped too), the turn back, grabbing back on, the jump off and its flight.
  bool DetectWalkOff();
  void ProbeTurnBackWall();
  void StepTurnBackAndLedgeJump();

  // ---------------------------------------------------------------- the state table
  // The combinations of flags the step tells apart, and the transitions between them.
  enum class LedgeState {
    Free,          // no hang, turn back, grab back, climb over, switch or ledge jump
    GrabArmed,     // free with pendingGrab: the next contact completes the grab
    Hanging,       // grabbedOn, no switch jump
    Moving,        // hanging with horizontal input and shimmySpeed > 0
    SwitchJump,    // grabbedOn and ledgeSwitchInProgress
    ClimbingOver,  // climbingOver
    TurningBack,   // turnBack
    GrabbingBack,  // back2
    JumpingOff,    // ledgeJumpAirborne
    PushedOff,     // free with pushOffTime below 0.3
  };
  struct Transition {
    LedgeState from;
    std::string_view event;
    LedgeState to;
  };
  static const std::array<Transition, 15>& Transitions();
  // The state the current flags hold (the most specific one; horizontal is the input's value).
  LedgeState State(float horizontal = 0) const;
  static std::string_view StateName(LedgeState s);

 private:
  struct Basis {
    Vector3 p, u, f, r;  // position and unit axes, read afresh
  };
  Basis Pose() const;
  Vector3 Position() const;
  void SetPosition(Vector3 p);
  engine::CharacterController* EnabledCapsule() const;
  engine::Rigidbody* Body() const;
  engine::Animator* AnimatorOf() const;
  // The step's move through the chosen mover.
  void MoveBy(Vector3 displacement);

  bool Line(Vector3 from, Vector3 to, uint32_t mask);
  bool Line(Vector3 from, Vector3 to) { return Line(from, to, collisionLayers); }
  bool Ray(Vector3 origin, Vector3 dir, float length, uint32_t mask);
  bool Ray(Vector3 origin, Vector3 dir, float length) {
    return Ray(origin, dir, length, collisionLayers);
  }
  uint32_t MaskPlusWater() const {
    return collisionLayers | engine::LayerMask::Of(kit::kWaterLayer);
  }

  // Phases of the physics step.
  void BuildProbeBasis();
  void UpdateGrabStateFlags();
  void DetectLedgeInFront();
  // The lines of the front test, from the hand level L = P + ledgeDetectorOffset + shift: chain
  // A (A5 runs from A1's end to a5To), B3, and the fallback line. The climbable-top line, the
  // stall's top probe and the riding test cast the same shapes through this one builder.
  struct FrontLines {
    Vector3 a1From, a1To, a2From, a3From, a3To, a4From, a4To, a5To, b3From, b3To;
    Vector3 fallFrom, fallTo;
  };
  FrontLines FrontProbeLines(Vector3 shift = {}) const;
  bool FrontChain(Vector3 shift, bool side, bool& flag);
  void ProbeSideBlocking();
  void DetectClimbableTop();
  void MeasureTiltAndGround();
  void SampleInput();
  void UpdateBodyGravity();
  void SideMovementPhase();
  void ProbeCornersAndSideWalls();
  void FaceWall();
  bool TryFacingCase(int index, Vector3& normal);
  void PushBackAndSteepSides();
  void KeepUpright();
  void Dispatch();
  void AnimatorPhase(bool& endStep);
  void MoveAlongLedge(Side side);
  enum class WalkOffCase { Left, Right, Straight };
  bool WalkOffHitCounts() const;
  void ResolveWalkOff(WalkOffCase which, Vector3 h, Vector3 n);
  void TurnBack();
  void GrabBackOn();
  void FlyLedgeJump();

  // Grab script rules: A applies the lists, B gives them back (extraReport: report a missing
  // name even after the lists were applied).
  void ApplyGrabScripts();
  void GiveBackGrabScripts(bool extraReport);
  bool ScriptMissing(const std::vector<std::string>& names, engine::Component*& last) const;
  void LetGoForParenting();
  void Detach();
  void ReleaseLedge(bool startPush);
  bool IsRiding() const;
  bool AnyLedgeFlag() const {
    return climbableTopCentre || climbableTopLeft || climbableTopRight || ledgeDetected ||
           leftLedgeDetected || rightLedgeDetected;
  }
  bool Switching() const {
    return ledgeSwitchInProgress && ledgeSwitchingDetectors.allowLedgeSwitching;
  }
  void DrawLine(Vector3 a, Vector3 b, engine::Color c) const;

  // ---------------------------------------------------------------- switching debug rays
  // (LedgeSwitchRays.cpp) What tells the three ray sets apart.
  struct SwitchingSetVectors {
    Vector3 noSurfaceForward;  // forward reach of the no-surface posts and grid
    Vector3 leftSide;          // the left no-surface span, subtracted
    Vector3 rightSide;         // the right no-surface span, added
    Vector3 surfaceSide;       // the set's surface offset
    Vector3 switchPoint;       // the set's switch point offset
  };
  // postsTwice: each no-surface post drawn down and again up, as the grid steps cast it.
  void DrawSwitchingSet(const SwitchingSetVectors& v, bool postsTwice) const;

 public:
  // One frame of lines per set whose show flag is on (and showMainRaysOnly off), whether or not
  // the character hangs: 204, 204 and 194 lines.
  void DrawFirstSwitchingRays();
  void DrawSecondSwitchingRays();
  void DrawThirdSwitchingRays();
};
