// The kit's wall climbing as a component of its own: a character, with or without the kit's
// player controller, takes hold of surfaces whose tag one of its `climbing` entries names, climbs
// them (evenly or in bursts), stops at their edges, drops off, pulls up over the top, lets go with
// "Jump" and, after walking off the top of a climbable surface, turns back and grabs on to its
// face. It moves the character by its capsule when one is switched on, else by its rigid body.
//
// Every physics step runs the routines in one fixed order (FixedUpdate); flags written late in a
// step are read early in the next one, so the order is part of the behaviour. The probes start
// inside the character's own capsule and rely on casts skipping a collider that holds the start.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {
class Animator;
class CharacterController;
class Rigidbody;
}  // namespace engine

namespace kit {

class WallClimbController_Standalone : public engine::Behaviour {
  ENGINE_COMPONENT(WallClimbController_Standalone)

 public:
  using Vector3 = engine::Vector3;
  using Quaternion = engine::Quaternion;
  using NameList = std::optional<std::vector<std::string>>;  // nullopt: no list at all

  // Ground detection of the component itself (17 short probes round the feet).
  struct Grounded {
    float slopeLimit = 25;  // degrees; stored, not read
    bool showGroundDetectionRays = false;
    float maxGroundedHeight = 0.2f;    // m above the probe origin, along the character's up
    float maxGroundedRadius = 0.2f;    // m; the probes reach this less 0.0075
    float maxGroundedDistance = 0.2f;  // m below the probe origin, straight down
    bool currentlyGrounded = false;    // rewritten every physics step
  };

  // Taking hold again after walking off the top of a climbable surface. Sizes in m.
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
    float grabBackOnLocationHeight = 0;  // the three grab-back-on values are drawn only
    float grabBackOnLocationWidth = 0;
    float grabBackOnLocationForward = 0;
  };

  // One kind of climbable surface: its tag and how it is climbed. Sizes in m, speeds in m/s,
  // turning rates per second.
  struct Climbing {
    std::string climbableTag = "Wall";
    bool climbVertically = true;
    bool climbHorizontally = true;
    float climbMovementSpeed = 4;
    float climbRotationSpeed = 10;
    bool snapToCenterOfObject = false;
    bool moveInBursts = true;
    float burstLength = 1;
    bool stayUpright = false;
    float distanceToPushOffAfterLettingGo = 1.75f;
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
    NameList scriptsToEnableOnGrab;
    NameList scriptsToDisableOnGrab =
        std::vector<std::string>{"PlayerController", "LedgeClimbController"};
    bool pushAgainstWallIfPlayerIsStuck = true;
  };

  // Axis locks of side-scrolling levels.
  struct SideScrolling {
    float movementSpeedIfAxisLocked = 6;  // stored, not read
    bool lockMovementOnZAxis = false;
    float zValue = 0;
    bool lockMovementOnXAxis = false;
    float xValue = 0;
    bool flipAxisRotation = false;  // stored, not read
    bool rotateInwards = true;
  };

  // --- Settings ---
  Grounded grounded;
  std::vector<Climbing> climbing{Climbing{}};  // empty: nothing is ever climbed
  SideScrolling sideScrolling;
  uint32_t collisionLayers = 0xFFFFFFFFu;  // -1, every layer: the probes start inside the capsule

  // --- Public state ---
  std::string climbableTag2;
  bool currentlyClimbingWall = false;
  bool currentlyOnWall = false;  // never set here; another component may
  bool wallIsClimbable = false;
  bool climbableWallInFront = false;
  bool finishedRotatingToWall = false;
  bool fifthTest = false;
  bool turnBack = false;
  bool back2 = false;
  Vector3 rotationHit;
  float horizontalValue = 1;
  float bodyRotation = 0;

  // --- Working state: public so that tests and the scenario watcher can read it; other
  // components should only read it. ---

  // Working copies of the entry in use.
  Vector3 climbingSurfaceDetectorsUpOffset, topNoSurfaceDetectorOffset,
      bottomNoSurfaceDetectorOffset, topAndBottomNoSurfaceDetectorsWidthOffset,
      sideNoSurfaceDetectorsWidthOffset, pullUpLocationOffset, spaceInFrontNeededToGrabBackOnOffset,
      spaceBelowNeededToGrabBackOnHeightOffset, spaceBelowNeededToGrabBackOnForwardOffset,
      firstSideLedgeDetectorsOffset, secondSideLedgeDetectorsOffset, thirdSideLedgeDetectorsOffset,
      sideLedgeDetectorsWidthOffset, sideLedgeDetectorsLengthOffset;
  float climbingSurfaceDetectorsHeight2 = 0, climbingSurfaceDetectorsLength2 = 0,
        sideNoSurfaceDetectorsHeight2 = 0, sideNoSurfaceDetectorsWidth2 = 0,
        distanceToPushOffAfterLettingGo2 = 0, rotationToClimbableObjectSpeed2 = 0,
        climbMovementSpeed2 = 0, climbRotationSpeed2 = 0, burstLength2 = 0, pullUpSpeed2 = 0;
  bool climbHorizontally2 = false, climbVertically2 = false, moveInBursts2 = false,
       stayUpright2 = false, snapToCenterOfObject2 = false, stopAtSides2 = false,
       dropOffAtBottom2 = false, dropOffAtFloor2 = false, pullUpAtTop2 = false,
       pushAgainstWallIfPlayerIsStuck2 = false, allowGrabbingOnAfterWalkingOffLedge2 = false;
  // The entry's own lists, re-pointed by every copy (null: the entry has no such list).
  const std::vector<std::string>* scriptsToEnableOnGrab2 = nullptr;
  const std::vector<std::string>* scriptsToDisableOnGrab2 = nullptr;

  // Entry selection.
  int32_t climbingIndexToTest = 0;
  int32_t currentClimbingIndex = 0;
  bool firstTest = false, secondTest = false, thirdTest = false, fourthTest = false;

  // Ground probe geometry, laid out every frame.
  Vector3 groundedHeightOffset;
  float groundedRadius = 0;
  Vector3 groundedDistanceOffset;
  Vector3 groundProbeOrigin;

  // Input and movement.
  Vector3 inputDirection;
  Vector3 climbVelocity;
  float currentClimbSpeed = 0;
  bool burstRising = false;
  bool horizontalInputReversed = false;
  float lastHorizontalInput = 0;
  bool climbedOffFloor = false;
  bool verticalClimbAllowed = false;

  // Gravity and height hold.
  bool gravityWasOn = false;
  bool gravityOffForClimbing = false;
  float lastClimbHeight = 0;  // 0: no height recorded
  float heldClimbHeight = 0;
  bool velocityClearedWhileClimbing = false;

  // Contact: physics steps since the last reported contact.
  float stepsWithoutContact = 0;

  // Taking hold and facing the surface.
  bool surfaceAcrossFront = false;
  Vector3 offsetToSurfaceObject;
  float faceSurfaceRequest = 0;  // 0: no target yet; else the code of the probe family
  Quaternion targetRotation{0, 0, 0, 0};
  bool rotatingToSurface = false;
  Quaternion rotationBeforeFacingTurn{0, 0, 0, 0};
  bool horizontalAxisReversed = false;
  float lastHorizontalAxis = 0;
  Quaternion lastRotation{0, 0, 0, 0};
  Vector3 lastPosition;
  float surfaceDistance = 0;
  float referenceSurfaceDistance = 0;
  bool stuckAgainstSurface = false;
  bool stuckWithoutContact = false;

  // Edge flags.
  bool noSurfaceBelow = false, noSurfaceAbove = false, noSurfaceOnRight = false,
       noSurfaceOnLeft = false, topEdgeReached = false;
  Vector3 colliderCentre, colliderTop;

  // Letting go.
  float pushOffTimer = 1;
  Vector3 pushOffVelocity;

  // Pull-up.
  bool pullingUp = false, findPullUpPoint = false, pullUpRising = false;
  float pullUpTimer = 0;
  Vector3 pullUpPoint, pullUpVelocity;

  // Turning back after walking off a ledge, and centring.
  float centeringTimer = 1;
  bool centeringOnObject = false;
  float grabBackOnTimer = 0;
  Quaternion grabBackOnRotation{0, 0, 0, 0};
  Quaternion wallNormalRotation{0, 0, 0, 0};
  Vector3 grabBackOnPoint;
  float grabBackOnHeight = 0;
  Vector3 grabBackOnLastPosition;
  bool ledgeWallBehind = true, ledgeWallOnRight = false, ledgeWallOnLeft = false;

  // Animation. A handle: an animator removed at run time reads as none, not as a dangling one.
  engine::Handle<engine::Animator> animator;
  bool inWallStateThisFrame = false;
  int32_t startStateHash = 0;
  float climbAnimHorizontalDirection = 0, climbAnimVerticalDirection = 0, armToClimbWithTarget = 0;
  bool pullUpAnimationStarted = false;

  // Components switched by name.
  engine::Component* scriptToEnable = nullptr;
  engine::Component* scriptToDisable = nullptr;
  bool scriptsSwitched = false, scriptMissing = false, scriptsSwitchedForClimbing = false;

  // The shared probe hit record; rules read it after misses too.
  engine::RaycastHit hit;

  // Detector drawing: the last entry's detector offsets.
  bool debugShowClimbingDetectors = false;
  Vector3 debugClimbingSurfaceDetectorsUpOffset;
  float debugClimbingSurfaceDetectorsHeight = 0;
  float debugClimbingSurfaceDetectorsLength = 0;
  bool debugShowEdgeOfObjectDetctors = false;
  Vector3 debugBottomNoSurfaceDetectorOffset, debugTopNoSurfaceDetectorOffset,
      debugTopAndBottomNoSurfaceDetectorsWidthOffset;
  float debugSideNoSurfaceDetectorsHeight = 0;
  Vector3 debugSideNoSurfaceDetectorsWidthOffset;
  bool debugShowPullUpDetector = false;
  Vector3 debugPullUpLocationOffset;
  bool debugShowWalkingOffLedgeRays = false;
  Vector3 debugSpaceInFrontNeededToGrabBackOnOffset, debugFirstSideLedgeDetectorsOffset,
      debugSecondSideLedgeDetectorsOffset, debugThirdSideLedgeDetectorsOffset,
      debugSideLedgeDetectorsWidthOffset, debugSideLedgeDetectorsLengthOffset,
      debugSpaceBelowNeededToGrabBackOnHeightOffset, debugSpaceBelowNeededToGrabBackOnForwardOffset,
      debugGrabBackOnLocationHeightOffset, debugGrabBackOnLocationWidthOffset,
      debugGrabBackOnLocationForwardOffset;

  // --- Engine calls ---
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDisable() override;
  void OnControllerColliderHit(const engine::ControllerColliderHit& h) override;
  void OnCollisionStay(const engine::Collision& c) override;

  // --- Step routines, in the order FixedUpdate runs them ---
  void CopyClimbingSettings();
  void CopyClimbingSettingsForCheck() { CopyClimbingSettings(); }
  void ApplyPositionCorrection();
  void ReadMoveInput();
  void UpdateGravityWhileClimbing();
  void CheckGrabClimbableSurface();
  void SwitchScriptsOnGrab();
  void ReadClimbingInput();
  void DetectAndFaceClimbableWall();
  void AdjustPositionOnClimbableSurface();
  void JumpOffClimbableSurface();
  void PushOffAfterLettingGo();
  void UpdateClimbing();
  void CenterOnClimbableObject();
  void HandleWalkingOffLedge();
  void CheckClimbEdgesAndLetGo();
  void PullUpAtTop();
  void UpdateClimbAnimator();
  void DetectGround();
  void LockSideScrollingAxis();
  void ApplyPositionCorrectionAfterMove();
  void ComputeClimbingDetectorPositions();

 private:
  // The character's pose as each probe is built.
  struct Pose {
    Vector3 p, u, r, f;
  };
  Pose ReadPose() const;
  void SetPosition(Vector3 p);
  void SetRotation(Quaternion q);
  // The character move: the capsule's move when it is switched on, else the body's move.
  void MoveCharacter(Vector3 delta);
  engine::CharacterController* EnabledCapsule() const;
  engine::Rigidbody* Body() const;

  // Line casts against collisionLayers into `hit`.
  bool Cast(Vector3 from, Vector3 to);
  bool CastClimbable(Vector3 from, Vector3 to);
  bool CastForeign(Vector3 from, Vector3 to);
  bool IsClimbable(const engine::RaycastHit& h) const;

  bool AnyTestFlag() const {
    return firstTest || secondTest || thirdTest || fourthTest || fifthTest;
  }
  bool FreeOfSurface() const {
    return !wallIsClimbable && !currentlyClimbingWall && !turnBack && !back2 && !pullingUp;
  }
  // Moves the entry under test on and loads it while no test holds its entry.
  void AdvanceEntryUnderTest();
  void WrapEntryIndices();
  bool NotTurning() const;
  void HeightHold();
  // The contact rule shared by both contact calls.
  void TryContactGrab(const engine::GameObject* touched, bool fromCapsule);
  // A new facing target from the hit; none for a normal along world up.
  bool SetFacingTarget(Vector3 normal);
  // Parts of the ledge handling.
  bool LedgeFaceBelowFeet();
  void WalkOffLedgeCheck();
  bool SideLedgeGroup(float side);
  void SideEdgeBlock(float side);
  float BurstAnimatorSpeed() const;
};

}  // namespace kit
