// The kit's camera rig on the camera object: follows the object `player` names in a follow view
// (the default), a mouse-orbit view with zoom, a first-person view, or a lock-on view that frames
// the nearest tagged target between letterbox bars; switches to a fixed death view when the
// player's Health is gone. The player controller reads inFirstPersonMode, yFpDeg2 and the
// firstPerson settings.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/render/Texture.h"
#include "kit/common/KitConventions.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine
class PlayerController;
class LedgeClimbController;
class Health;

class CameraController : public engine::Behaviour {
  ENGINE_COMPONENT(CameraController)
 public:
  struct SideScrolling {
    bool lockZAxis = false, lockXAxis = false, flipAxis = false;
  };
  struct Follow {
    bool alwaysFollow = true;
    float playerHeight = 0;
    float cameraHeight = 1;
    float movementDampening = 0.1f;
    float rotationDampening = 0.5f;
    bool stayBehindPlayerWhileClimbingLedgeOrWall = true;
    SideScrolling sideScrolling;
  };
  struct MouseOrbit {
    bool alwaysMouseOrbit = false;
    bool switchToMouseOrbitIfInputButtonPressed = true;
    std::string mouseOrbitInputButton = "Fire3";
    bool startOffMouseOrbitingForSwitching = false;
    float cameraHeight = 1;
    float nearClippingPlane = 0.1f;
    bool allowZoomingWithScrollWheel = false;
    int zoomSpeed = 40;
    float minZoomInDistance = 0.5f;
    float xSpeed = 200, ySpeed = 120;
    int yMinLimit = -68, yMaxLimit = 68;
    float rotationDampening = 3;
    float zoomDampening = 5;
  };
  struct FirstPerson {
    struct Crouching {
      bool allowCrouching = true;
      bool crouchWithPlayerIfPossible = true;
      float crouchCameraHeightMultiple = 0.7f;
      float crouchSpeed = 8;
    };
    struct MouseOrbiting {
      bool mouseOrbitInFirstPersonMode = true;
      float xSpeed = 200, ySpeed = 120;
      int yMinLimit = -68, yMaxLimit = 68;
    };
    bool alwaysUseFirstPerson = false;
    bool switchToFirstPersonIfInputButtonPressed = false;
    std::string firstPersonInputButton = "Fire3";
    bool startOffInFirstPersonModeForSwitching = false;
    float cameraDistance = 0;
    float cameraHeight = 1.15f;
    Crouching crouching;
    MouseOrbiting mouseOrbiting;
    std::vector<engine::GameObject*> objectsToEnableInFirstPerson;
    std::vector<engine::GameObject*> objectsToDisableInFirstPerson;
  };
  struct LockingOnToTags {
    std::vector<std::string> tagsToLockOnTo{"Enemy"};
    float lockInDistance = 6;
    float lockOutDistance = 10;
    engine::PrefabRef arrowPointer;
    float arrowPointerHeight = 0;
    float arrowPointerBounceHeight = 0.3f;
    float arrowPointerBounceSpeed = 4;
    bool targetSameObjectWhileLockedOn = false;
  };
  struct LockingOn {
    bool allowLockingOn = true;
    std::string lockOnInputButton = "Fire2";
    engine::SpritePtr barSprite;
    float barCoverage = 28;
    float lockOnSpeed = 2;
    LockingOnToTags lockingOnToTags;
  };

  // ---------------------------------------------------------------- settings
  engine::GameObject* player = nullptr;
  float cameraDistance = 2.95f;
  float offsetFromWall = 0.1f;
  Follow follow;
  MouseOrbit mouseOrbit;
  FirstPerson firstPerson;
  LockingOn lockingOn;
  uint32_t collisionLayers = kit::kMaskAllButCharacterAndWater;

  // ---------------------------------------------------------------- state (public for tests)
  engine::Vector3 focusPoint, goalPosition, followDirection, followDirectionVelocity,
      wantedDirection, lookPoint, lookTarget;
  bool lookAtFocus = false;
  float lookSpeed = 20;
  engine::Vector3 moveVelocity, goalAngles, lastFirstPersonAngles;
  float desiredDistance = 0, minimumDistance = 0;
  float currentDistance = 0, zoomDistance = 0, correctedDistance = 0;
  float orbitYaw = 0, orbitPitch = 0;
  engine::Quaternion orbitRotation = engine::Quaternion::Identity();
  engine::Vector3 orbitPosition;
  bool steepPitch = false;
  float colliderCentreHeight = 0;
  bool stayingBehind = false;
  engine::Vector3 behindDirection;
  engine::Quaternion lastPlayerRotation = engine::Quaternion::Identity();
  float swimPitch = 0, swimPitchOver90 = 0, swimHeading = 0, cameraHeading = 0;
  bool touchedWater = false;
  std::array<engine::Vector3, 8> viewFrustum{};
  engine::Vector3 viewFrustumSize;
  bool inFirstPersonMode = false;
  float yFpDeg2 = 0;  // first-person pitch, degrees
  // Set while the rig has run its first-person mouse look in the last step.
  bool goneThroughFirstPersonUpdate = false;
  float xFpDeg = 0, yFpDeg = 0, xFpDegAnchor = 0;
  engine::Quaternion firstPersonRotation = engine::Quaternion::Identity();
  engine::Vector3 firstPersonPosition, firstPersonAngles, swimFirstPersonAngles;
  float firstPersonHeight = 0;
  bool mouseOrbitActive = false, mouseOrbitToggled = false, firstPersonActive = false,
       firstPersonToggled = false;
  bool wasInFirstPerson = false, turningInFirstPerson = false;
  float modeSwitchTimer = 5;
  bool crouchToggled = false, cameraCrouching = false, crouchKeyReady = false;
  float standingCameraY = 0, standUpTestY = 0;
  bool objectsInFirstPersonState = false, objectsSwitched = false, missingObjectPending = false;
  bool lockedOn = false, freeFollow = true;
  engine::Handle<engine::GameObject> canvas, barHolder, topBar, bottomBar;
  float barOffset = 0, halfScreenHeight = 0;
  std::vector<engine::Handle<engine::GameObject>> lockOnCandidates;
  engine::Handle<engine::GameObject> lockOnTarget;
  bool targetLocked = false, lockOnAllowed = false, targetInSight = false;
  float targetDistance = 0, candidateSqrDistance = 0, candidateDistanceFactor = 0;
  float targetBottom = 0, targetTop = 0, targetHeight = 0;
  engine::Handle<engine::GameObject> arrowPointerInstance;
  float arrowBounceOffset = 0, arrowBounceAmplitude = 0, arrowBounceTarget = 0;
  engine::Quaternion arrowTemplateRotation = engine::Quaternion::Identity();

  // If below -360 add 360, then if above 360 subtract 360 (one wrap only), then clamp.
  static float ClampAngle(float angle, float min, float max);
  // The near-plane corners at viewport (0,0), (0,1), (1,1), (1,0) and the view volume's edge
  // directions; size gets (near width, near height, half diagonal).
  static std::array<engine::Vector3, 8> CalculateViewFrustum(const engine::Camera& camera,
                                                             engine::Vector3& size);
  // The distance formula: camera distance c, follow height h, camera-to-player distance d.
  static float DesiredDistance(float c, float h, float d);
  // The distance the rig starts with: c plus the formula's term, without the height weights.
  static float StartDistance(float c, float d);
  // The pitch latch: p the camera's pitch, vertical the "Vertical" axis (sign-flipped when the
  // swimming input is inverted).
  static bool SteepPitch(bool current, float p, float vertical);

  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void LateUpdate() override;

 private:
  PlayerController* PC() const;
  LedgeClimbController* Ledge() const;
  Health* PlayerHealth() const;
  bool Swimming() const;
  bool SideLock() const { return follow.sideScrolling.lockXAxis || follow.sideScrolling.lockZAxis; }
  engine::Vector3 EyePoint() const;
  void StoreCameraAngles();
  void UpdateDesiredDistance();
  void UpdateFocusPointAndDistance();
  void EndOfStep();
  // Lock-on.
  void CollectLockOnTargets();
  void SelectLockOnTarget();
  void AnimateLetterboxBars();
  void UpdateLockedOnView();
  void IsTargetInSight();
  void UpdateLockOnArrowPointer();
  void CreateLetterboxBars();
  void UpdateBarHolder();
  bool LockInputHeld() const;
  // Follow.
  void UpdateStayBehind();
  void UpdateFollowRotation();
  void MoveCameraToGoal();
  void AvoidWalls(engine::Vector3 from, engine::Vector3& goal);
  void SwimmingTurn(engine::Vector3 aheadAxis);
  // Orbit and first person.
  void UpdateFirstPersonState();
  void ReEntryPlacement();
  void PlaceFirstPersonCamera();
  void ToggleFirstPersonObjects();
  void UpdateFirstPersonMouseOrbit();
  void UpdateMouseOrbit();
  void CrouchKey();
  void PlaceFirstPersonAfterFrame();
  void ToggleButtons();
  void FollowPlayerAngles();
  void LookAt(engine::Vector3 point);
  void RelaxLocalRotation();
};
