// A kit enemy: notices the player in its view cone (or when hit), faces and chases it within
// reach, stops at edges, keeps to a side-scrolling axis, hurts the player on contact through the
// player's Health, takes the player's combo hits, is knocked back, regains health, dies and
// respawns, and shows a health bar of quads above itself.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/render/Material.h"
#include "kit/common/KitConventions.h"

namespace engine {
class GameObject;
class Renderer;
class Transform;
}  // namespace engine

// Settings live in the nested structs, and the flat fields further down hold working values.
// Several flat fields repeat a setting's name but start at 0 or false: the flat maximumHealth is 0
// until something fills it, while EnemyHealth::maximumHealth defaults to 3. Check which of the two
// a line reads before changing it.
class EnemyAI : public engine::Behaviour {
  ENGINE_COMPONENT(EnemyAI)
 public:
  // Both locks are off by default, and each has its own coordinate. The player's controller
  // carries locks of the same names, which Health::RespawnMove reads, so changing these leaves the
  // player's axis as it was.
  struct SideScrolling {
    bool lockMovementOnZAxis = false;
    float zValue = 0;
    bool lockMovementOnXAxis = false;
    float xValue = 0;
    bool rotateInwards = true;
  };
  struct Movement {
    float movementSpeed = 2.5f;
    float rotationSpeed = 6;
    // With the defaults the facing distance is twice the chase distance, so a player 7 units away
    // is inside the first and outside the second.
    float distanceToFacePlayerFrom = 10;
    float distanceToChasePlayerFrom = 5;
    float viewpointPlayerMustBeInToFollow = 70;
    bool stopAtEdges = true;
    bool showEdgeDetectors = true;
    float edgeDetectorHeight = 0;
    float edgeDetectorForward = 0;
    float minimumEdgeHeight = 0;
    SideScrolling sideScrolling;
  };
  struct Attack {
    // Health::ApplyDamage counts attack power in quarter hearts, so a power of 2 there takes 20
    // units, half of a 40-unit heart.
    int attackPower = 2;
  };
  struct HealthBarMaterials {
    engine::MaterialPtr outlineMaterial, healthMaterial, noHealthMaterial;
  };
  struct HealthBar {
    // A raw pointer that owns nothing and does not turn null when the camera's object is
    // destroyed.
    engine::Transform* playerCamera = nullptr;
    bool showHealthBar = true;
    float healthBarUpAmount = 0;
    float healthBarOverallHeight = 1;
    float healthBarOverallWidth = 1;
    float outlineHeight = 1;
    float outlineWidth = 1;
    float healthHeight = 1;
    float healthWidth = 1;
    HealthBarMaterials healthBarMaterials;
    engine::Color outlineColor{0, 0, 0, 1};
    engine::Color healthColor{0, 1, 0, 1};
    engine::Color noHealthColor{1, 0, 0, 1};
    float secondsToShowHealthBarAfterEnemyDeath = 0.5f;
  };
  struct EnemyHealth {
    // Enemy health is on its own scale, not the 40 units per heart of the player's Health. By
    // default healthToRegain equals maximumHealth, so one regain of that size covers a loss from
    // full health.
    float maximumHealth = 3;
    bool regainHealthOverTime = true;
    float healthToRegain = 3;
    float timeNeededToRegainHealth = 7;
    float minimumDistanceFromPlayerToRegainHealth = 0;
    HealthBar healthBar;
  };
  struct Damage {
    bool acquirePlayerAttackButtonFromPlayerIfPossible = true;
    std::string playerAttackButton = "Fire1";
    float damageRadius = 1.25f;
    float knockBackFactor = 1;
    float playerViewpointEnemyMustBeInToGetHit = 80;
    engine::PrefabRef hurtEffect;
    engine::PrefabRef deathEffect;
  };
  struct Respawn {
    bool allowRespawn = true;
    float respawnWaitTime = 3;
    engine::Vector3 respawnLocation{};
    engine::Vector3 respawnRotation{};
    bool respawnAtStartLocationAndRotation = true;
    float minimumDistanceFromPlayerToRespawn = 3;
    engine::PrefabRef respawnEffect;
  };

  engine::GameObject* player = nullptr;
  Movement movement;
  Attack attack;
  EnemyHealth health;
  Damage damage;
  Respawn respawn;
  engine::Vector3 edgeUpOffset, edgeForwardOffset, edgeDepthOffset;
  int attackPower = 0;
  std::string playerAttackButton;
  float maximumHealth = 0;
  bool regainHealthOverTime = true;
  float healthToRegain = 0, timeNeededToRegainHealth = 0,
        minimumDistanceFromPlayerToRegainHealth = 0;
  float regainTimer = 0;
  bool allowRespawn = false;
  float respawnWaitTime = 0;
  engine::Vector3 respawnLocation;
  // The setting of this name is a Vector3 of angles while this is a quaternion, so a value taken
  // from it needs converting, as Health::Start does with Quaternion::Euler.
  engine::Quaternion respawnRotation = engine::Quaternion::Identity();
  float minimumDistanceFromPlayerToRespawn = 0;
  bool isDead = false;
  float respawnTimer = 0;
  bool colliderWasOn = false, renderersWereOn = false, controllerWasOn = false,
       gravityWasOn = false;
  // Raw pointers dangle once a renderer is destroyed, so the list must be gathered again when the
  // enemy's children change.
  std::vector<engine::Renderer*> renderers;
  float currentSpeed = 0;
  engine::Quaternion targetRotation = engine::Quaternion::Identity();
  float horizontalDistance = 0, verticalDistance = 0;
  // Two separate angles: the player can look straight at an enemy that faces away, so neither can
  // stand in for the other. Their limits differ too, 80 degrees in Damage and 70 in Movement by
  // default.
  float angleInPlayerView = 0, angleInEnemyView = 0;
  bool playerNoticed = false;
  float damageTaken = 0, damageAtLastFrame = 0, attackInputTimer = 0;
  bool playerAttacking = false, attackButtonHeld = false, hitArmed = false, knockBackActive = false;
  engine::Vector3 knockBackVelocity;
  engine::Vector3 directionToPlayer;
  engine::Vector3 heldPosition;
  // The blackQuad, redQuad and greenQuad names match the default outline, no-health and health
  // colours, and do not follow when those colours are changed.
  engine::Handle<engine::GameObject> barRoot, outlineObject, blackQuad, healthBarObject, redQuad,
      healthObject, greenQuad;
  engine::MaterialPtr outlineMaterialInUse, healthMaterialInUse, noHealthMaterialInUse;
  float colliderBottom = 0, colliderTop = 0, barHeight = 0, deathTimer = 0;
  engine::Vector3 barPositionAtDeath;
  engine::Transform* cameraTransform = nullptr;
  float barRaise = 0, barHeightScale = 0, barWidthScale = 0, outlineScaleY = 0, outlineScaleX = 0,
        fillScaleY = 0, fillScaleX = 0, barSecondsAfterDeath = 0;
  uint32_t collisionLayers = kit::kMaskAllButCharacter;

  // The strength a hit takes for the player's combo position, crouch state and attack list
  // (1 without a player controller; 0 when there is nothing to read).
  float HitDamage() const;

  // There is no Update override, so the engine enters through these seven callbacks. Code that
  // must follow the physics step belongs under FixedUpdate, not LateUpdate.
  void Start() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnCollisionEnter(const engine::Collision& c) override;
  void OnCollisionStay(const engine::Collision& c) override;
  void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override;

  void CopySettings();
  void UpdateViewAngles();
  void UpdatePlayerDistance();
  void FacePlayer();
  void TurnToSide();
  void PinHealthBar();
  void ApplyAxisLocks();
  void ChasePlayer();
  void ReadPlayerAttackInput();
  void UpdateHealthRegain();
  void HandleDeathAndRespawn();
  void ApplyKnockBack();
  void UpdateHealthBar();
  void HoldWhilePlayerDead();
  void HitTest();

 private:
  // Takes a reference, so a caller holding a collision's object pointer has to rule out null
  // first, as Health's contact callbacks do.
  void ContactAttack(const engine::GameObject& other);
  void SetBarQuadsDrawn(bool drawn);
  void MoveBy(engine::Vector3 delta, bool needEnabledCapsule);
};
