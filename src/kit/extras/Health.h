// The kit player's hearts. Health is counted in units: 10 a quarter heart, 40 a heart. Damage
// comes from enemies (a request an EnemyAI posts, applied in the next frame while both gates are
// open), from touched damage items and from hard landings; health items and, when set, time give
// it back. At 0 the player goes back to the respawn point and is refilled 0.25 s later. The hearts
// show as images under the scene object "Canvas". Timers advance 0.02 per frame or step.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/render/Texture.h"
#include "kit/common/KitConventions.h"

namespace engine {
class GameObject;
class Renderer;
class Collider;
}  // namespace engine

class Health : public engine::Behaviour {
  ENGINE_COMPONENT(Health)
 public:
  struct HealthUI {
    std::vector<engine::SpritePtr> heartSprites = std::vector<engine::SpritePtr>(5);
    bool overlayHearts = true;
    engine::Vector2 uISpacing{1, 1};
    engine::Vector3 uIPosition{8, 188, 0};
    engine::Vector2 uIScale{73, 73};
  };
  struct PlayerHealth {
    int numberOfHearts = 3;
    int maxHeartsPerRow = 8;
    bool regainHealthOverTime = false;
    int quartersOfHealthToRegain = 2;
    float timeNeededToRegainHealth = 7;
    HealthUI healthUI;
    bool debugHealth = false;
  };
  struct EnemyDamage {
    std::string enemyTag = "Enemy";
    float secondsToStayInvincibleAfterAttacking = 0.7f;
    float secondsToStayInvincibleAfterBeingHurt = 1;
  };
  struct FallDamage {
    bool receiveFallDamage = true;
    float minimumFallSpeedToReceiveDamage = 4;
    int minimumReceivableDamage = 2;
    int speedDamageMultiple = 6;
    float maxGroundedDistance = 0.2f;
    uint32_t collisionLayers = kit::kMaskAllButCharacterAndWater;
  };
  struct PlayerDamage {
    EnemyDamage enemyDamage;
    FallDamage fallDamage;
    float damageBlinkSpeed = 0.1f;
  };
  struct Respawn {
    engine::Vector3 respawnLocation{};
    engine::Vector3 respawnRotation{};
    bool respawnAtStartLocationAndRotation = true;
  };
  struct HealthItems {
    std::string healthItemTag = "Heart";
    int quartersOfHealthToRegain = 4;
  };
  struct DamageItems {
    std::string damageItemTag = "Hurt";
    int quartersOfHealthToLose = 2;
  };

  PlayerHealth health;
  PlayerDamage damage;
  Respawn respawn;
  std::vector<HealthItems> healthItems = std::vector<HealthItems>(1);
  std::vector<DamageItems> damageItems = std::vector<DamageItems>(1);

  int currentHealth = 0;
  engine::Handle<engine::GameObject> heartsHolder;
  engine::Handle<engine::GameObject> canvas;
  std::vector<engine::Handle<engine::GameObject>> heartImages;
  int heartCount = 3;
  int previousHeartCount = 3;
  bool canDamage = true;
  bool canDamage2 = true;
  float damageCooldownTimer = 0;
  bool enemyInReach = false;
  float blinkTimer = 0;
  float hurtTimer = 0;
  std::vector<engine::Renderer*> renderers;
  bool applyDamage = false;
  bool blink = false;
  int enemyAttackPower = 2;
  bool colliderWasEnabled = false;
  float regainTimer = 0;
  bool wasGrounded = false;
  float lastHeight = 0;
  int pendingFallDamage = 0;
  int pickupQuarters = 0;
  int lossQuarters = 0;
  engine::Vector3 respawnLocation;
  engine::Quaternion respawnRotation = engine::Quaternion::Identity();
  float heartStepX = 0;
  float heartStepY = 0;
  float horizontalDistance = 0;
  float verticalDistance = 0;
  float enemyAngle = 0;
  engine::Handle<engine::GameObject> nearestEnemy;
  engine::Vector2 baseAnchorMin{};

  // Operations (nothing while the component is switched off).
  void modifyHealth(int quarters);
  void RegainHealth();
  void LoseHealth();
  void BlinkOut();
  void ApplyDamage();
  void AddHearts(int count);
  void UpdateHeartImages();
  void AutoAnchor();
  void CheckFallDamage();
  void RestoreHealth();

  // The picture index of heart i for a health and N pictures, and whether a partly filled heart
  // was shown (later hearts are then empty). Kept apart so that the table is plain to check.
  static int HeartPicture(int health, int heartIndex, int pictureCount, bool& partShown);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
  void Update() override;
  void LateUpdate() override;
  void OnGui() override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnCollisionStay(const engine::Collision& c) override;
  void OnCollisionEnter(const engine::Collision& c) override;
  void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override;

 private:
  void EnsureHolder();
  void HolderStep();
  void LayoutPass();
  void RespawnMove();
  void Contact(engine::GameObject& other);
  void FindNearestEnemy();
};
