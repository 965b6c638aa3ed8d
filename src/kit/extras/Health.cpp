/*
 * Keeps the player's health as a count of units, shows it as a row of heart images, and handles
 * damage, regain, blinking and respawn. Pickups, damage items, falls and enemy hits all go through
 * modifyHealth, which changes the count and redraws the hearts. FixedUpdate deals with death, the
 * number of hearts, regain and falls, while Update runs the hurt and blink timers and opens or
 * shuts the gates canDamage and canDamage2. The applyDamage and blink flags are requests that
 * Update consumes once their conditions hold. Layout runs in both FixedUpdate and LateUpdate, and
 * depends on heartCount being current.
 */
#include "kit/extras/Health.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Screen.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Gui.h"
#include "engine/ui/RectTransform.h"
#include "kit/common/KitProbes.h"
#include "kit/extras/AutoAnchor.h"
#include "kit/extras/DestroyRequests.h"
#include "kit/movement/PlayerController.h"

using engine::GameObject;
using engine::Vector3;

namespace {
// Amounts in the settings are quarters: 6 quarters are 60 units, one and a half hearts.
constexpr int kUnitsPerQuarter = 10;
constexpr int kUnitsPerHeart = 40;
constexpr float kTick = 0.02f;            // the fixed timer advance per frame or step
constexpr float kRestoreDelay = 0.25f;    // s from a step at 0 health to the refill
constexpr float kReachAngle = 60;         // degrees: an enemy in front of the player
constexpr float kReachHorizontal = 3;     // m
constexpr float kReachVertical = 5;       // m
constexpr float kBlinkEndMargin = 0.2f;   // s before the hurt time ends that blinking stops
constexpr float kGroundRayLift = 0.1f;    // m above the collider's bottom
constexpr float kGroundRaySpread = 0.1f;  // m around the centre ray
}  // namespace

// Must be called for hearts in order from 0 with one shared partShown: the first heart that is not
// full sets it, and later hearts then get picture 0. With 5 pictures the step is 40 / 5 = 8. At
// health 60, heart 0 gets picture 4, heart 1 has r = 20 and gets 20 / 8 = 2, and heart 2 gets 0.
int Health::HeartPicture(int health, int heartIndex, int pictureCount, bool& partShown) {
  if (partShown || pictureCount <= 0) return 0;
  if (health >= kUnitsPerHeart * (heartIndex + 1)) return pictureCount - 1;
  partShown = true;
  const int r = health - kUnitsPerHeart * heartIndex;
  // With more than 40 pictures the step would be 0; one unit per picture then.
  const int d = r / std::max(1, kUnitsPerHeart / pictureCount);
  // A small remainder still shows picture 1, so a heart that holds anything never looks empty.
  // Zero or negative remainders give picture 0.
  int index = d >= 1 ? d : (r > 0 ? 1 : 0);
  return std::min(index, pictureCount - 1);
}

// Does not clamp: a loss of 3 quarters from 20 units leaves -10, which FixedUpdate treats as
// death, and a surplus lasts until FixedUpdate cuts it to the maximum. Any change, gain or loss,
// restarts the wait for regain.
void Health::modifyHealth(int quarters) {
  if (!Enabled()) return;
  regainTimer = 0;
  currentHealth += kUnitsPerQuarter * quarters;
  UpdateHeartImages();
}
// Takes its amount from pickupQuarters, which Contact sets just before the call.
void Health::RegainHealth() {
  modifyHealth(pickupQuarters);
}
void Health::LoseHealth() {
  modifyHealth(-lossQuarters);
}
// Starts the hurt period: with both timers at 0, Update begins to flip the renderers.
void Health::BlinkOut() {
  if (!Enabled()) return;
  blinkTimer = 0;
  hurtTimer = 0;
}
// Shuts canDamage after the hit and restarts the cooldown that reopens it, so one contact cannot
// drain health on successive frames.
void Health::ApplyDamage() {
  if (!Enabled()) return;
  modifyHealth(-enemyAttackPower);
  damageCooldownTimer = 0;
  canDamage = false;
}

void Health::UpdateHeartImages() {
  if (!Enabled()) return;
  const auto& sprites = health.healthUI.heartSprites;
  const int n = static_cast<int>(sprites.size());
  bool partShown = false;
  for (size_t i = 0; i < heartImages.size(); ++i) {
    GameObject* go = heartImages[i].Get();
    // Worked out before the null check on purpose: a missing heart image must still advance
    // partShown, or the hearts after it would show the wrong picture.
    const int picture = HeartPicture(currentHealth, static_cast<int>(i), n, partShown);
    if (!go || n == 0) continue;
    if (auto* image = go->GetComponent<engine::Image>()) image->sprite = sprites[picture];
  }
}

// Creates images for the added hearts only, then refills health to the full heartCount, so gaining
// a heart also heals. The caller must have updated heartCount first.
void Health::AddHearts(int count) {
  if (!Enabled()) return;
  if (!heartsHolder) EnsureHolder();
  if (heartCount >= 0 && health.maxHeartsPerRow >= 1 && count >= 1 && heartsHolder) {
    const auto& sprites = health.healthUI.heartSprites;
    for (int k = 0; k < count; ++k) {
      GameObject* go = GetScene().CreateGameObject("Heart" + std::to_string(k + 1));
      go->SetLayer(engine::kUILayer);
      go->GetTransform().SetParent(&heartsHolder->GetTransform(), true);
      auto* image = go->AddComponent<engine::Image>();
      if (!sprites.empty()) image->sprite = sprites.front();
      auto& rect = engine::EnsureRectTransform(*go);
      rect.SetSizeDelta(health.healthUI.uIScale);
      go->GetTransform().SetLocalScale(Vector3::One());
      heartImages.emplace_back(go);
    }
  }
  currentHealth = heartCount * kUnitsPerHeart;
  UpdateHeartImages();
}

void Health::AutoAnchor() {
  if (!Enabled() || !heartsHolder || !canvas) return;
  auto* rect = heartsHolder->GetComponent<engine::RectTransform>();
  if (!rect) return;
  const Vector3 p = health.healthUI.uIPosition;
  kit::AutoAnchor(*rect, *canvas, baseAnchorMin, {p.x, p.y});
}

// Runs on each holder pass, so a Canvas that appears after Start is still picked up.
void Health::EnsureHolder() {
  if (!canvas) canvas = GetScene().Find("Canvas");
  if (!heartsHolder) {
    GameObject* go = GetScene().CreateGameObject("PlayerHealth");
    go->SetLayer(engine::kUILayer);
    engine::EnsureRectTransform(*go);
    heartsHolder = go;
  }
}

void Health::HolderStep() {
  EnsureHolder();
  if (!canvas || !heartsHolder) return;
  engine::Transform& holder = heartsHolder->GetTransform();
  if (holder.Parent() != &canvas->GetTransform()) holder.SetParent(&canvas->GetTransform(), true);
  holder.SetLocalScale(Vector3::One());
  AutoAnchor();
  // The z of uIPosition is not a depth but the holder's place among the canvas's children; x and y
  // give the position.
  holder.SetSiblingIndex(static_cast<int>(health.healthUI.uIPosition.z));
}

void Health::LayoutPass() {
  const int perRow = health.maxHeartsPerRow;
  for (size_t i = 0; i < heartImages.size(); ++i) {
    GameObject* go = heartImages[i].Get();
    if (!go || !go->GetComponent<engine::Image>()) continue;
    const int idx = static_cast<int>(i);
    // With 10 per row, index 12 falls in row 1, column 2. Spacing multiplies the heart size, so 1
    // puts hearts edge to edge, and heartStepY is negative so that rows run downwards.
    const int row = perRow < 1 ? 0 : idx / perRow;
    const int column = idx - row * perRow;
    auto& rect = engine::EnsureRectTransform(*go);
    rect.SetAnchoredPosition({heartStepX * column * health.healthUI.uISpacing.x,
                              heartStepY * row * health.healthUI.uISpacing.y});
    rect.SetSizeDelta(health.healthUI.uIScale);
    go->GetTransform().SetLocalScale(Vector3::One());
    // Without overlay each heart is moved to the front of the list in turn, which leaves the
    // siblings in reverse order.
    go->GetTransform().SetSiblingIndex(health.healthUI.overlayHearts ? idx : 0);
  }
  // The max keeps a negative count from turning into a huge size_t, which would stop the trimming.
  const size_t keep = static_cast<size_t>(std::max(0, heartCount));
  while (heartImages.size() > keep) {
    if (GameObject* go = heartImages.back().Get()) GetScene().Destroy(go);
    heartImages.pop_back();
  }
}

void Health::Start() {
  heartCount = previousHeartCount = health.numberOfHearts;
  heartStepX = health.healthUI.uIScale.x;
  heartStepY = -health.healthUI.uIScale.y;
  AddHearts(health.numberOfHearts);
  blinkTimer = damage.damageBlinkSpeed + kTick;
  // Starting past the hurt time means the player begins the scene neither blinking nor invincible.
  hurtTimer = damage.enemyDamage.secondsToStayInvincibleAfterBeingHurt + kTick;
  if (respawn.respawnAtStartLocationAndRotation) {
    respawnLocation = GetTransform().Position();
    respawnRotation = GetTransform().Rotation();
  } else {
    respawnLocation = respawn.respawnLocation;
    respawnRotation = engine::Quaternion::Euler(respawn.respawnRotation);
  }
  lastHeight = GetTransform().Position().y;
}

void Health::OnEnable() {
  // The holder is created later than the first enable can happen, hence the null check.
  if (heartsHolder) heartsHolder->SetActive(true);
}
void Health::OnDisable() {
  if (heartsHolder) heartsHolder->SetActive(false);
}

// Puts the player at the respawn pose and, when exactly one axis is locked, makes the controller's
// direction and body rotation agree with it. The collider is off while the transform is set, and
// comes back only if it was on before.
void Health::RespawnMove() {
  auto* collider = GetComponent<engine::Collider>();
  colliderWasEnabled = collider && collider->Enabled();
  if (collider) collider->SetEnabled(false);
  GetTransform().SetPositionAndRotation(respawnLocation, respawnRotation);
  if (auto* pc = GetComponent<PlayerController>()) {
    float yaw = GetTransform().EulerAngles().y;
    // Brings the yaw into -180 to 180, so 270 becomes -90 and the sign tells left from right.
    if (yaw > 180) yaw -= 360;
    const auto& side = pc->movement.sideScrolling;
    const bool inwards = side.rotateInwards;
    if (side.lockMovementOnXAxis && !side.lockMovementOnZAxis) {
      if (yaw >= 90) {
        pc->horizontalValue = -1;
        // The 0.001 degree offsets decide which way a shortest-path turn goes. From -0.001 to
        // 180.001 is 180.002 degrees, so the short way is backwards; from 0.001 to 179.999 is
        // 179.998, so it is forwards.
        pc->bodyRotation = inwards ? 180.001f : 179.999f;
      } else {
        pc->horizontalValue = 1;
        pc->bodyRotation = inwards ? -0.001f : 0.001f;
      }
    } else if (side.lockMovementOnZAxis && !side.lockMovementOnXAxis) {
      if (yaw >= 0) {
        pc->horizontalValue = 1;
        pc->bodyRotation = inwards ? 90.001f : 89.999f;
      } else {
        pc->horizontalValue = -1;
        pc->bodyRotation = inwards ? -90.001f : -89.999f;
      }
    }
  }
  if (colliderWasEnabled) collider->SetEnabled(true);
}

// Runs from a delayed Invoke, so the component may have been disabled meanwhile; health then stays
// below 1 and FixedUpdate schedules a refill again once it runs.
void Health::RestoreHealth() {
  if (!Enabled()) return;
  currentHealth = heartCount * kUnitsPerHeart;
  regainTimer = 0;
  UpdateHeartImages();
}

void Health::FixedUpdate() {
  // Repeats on every step until the refill arrives, which holds the player at the respawn point
  // during the delay.
  if (currentHealth < 1) {
    Invoke([this] { RestoreHealth(); }, kRestoreDelay, "RestoreHealth");
    RespawnMove();
  }
  heartCount =
      (health.numberOfHearts < 0 || health.maxHeartsPerRow < 1) ? 0 : health.numberOfHearts;
  // Runs after heartCount is set, because it trims surplus images to that count. Hearts added
  // below get their place in the next layout pass.
  LayoutPass();
  if (currentHealth > heartCount * kUnitsPerHeart) currentHealth = heartCount * kUnitsPerHeart;
  if (previousHeartCount < heartCount) AddHearts(heartCount - previousHeartCount);
  previousHeartCount = heartCount;
  HolderStep();
  if (health.regainHealthOverTime) {
    // The timer runs only while the player is alive and not full, so the wait counts from the
    // latest change in health. A setting of 5 takes about 250 steps.
    if (currentHealth >= 1 && currentHealth < heartCount * kUnitsPerHeart)
      regainTimer += kTick;
    else
      regainTimer = 0;
    if (regainTimer > health.timeNeededToRegainHealth) {
      modifyHealth(health.quartersOfHealthToRegain);
      regainTimer = 0;
    }
  } else {
    regainTimer = 0;
  }
  if (damage.fallDamage.receiveFallDamage) CheckFallDamage();
}

// Works on the height lost per step, not on total fall height. On landing it applies the damage
// worked out in the step before, since the landing step's own drop may already be cut short by the
// ground.
void Health::CheckFallDamage() {
  if (!Enabled()) return;
  const auto& fall = damage.fallDamage;
  const engine::Transform& t = GetTransform();
  const Vector3 pos = t.Position();
  auto* collider = GetComponent<engine::Collider>();
  const float bottom = collider ? collider->GetBounds().Min().y : pos.y;
  const Vector3 o{pos.x, bottom + kGroundRayLift, pos.z};
  const Vector3 f = t.Forward() * kGroundRaySpread;
  const Vector3 r = t.Right() * kGroundRaySpread;
  // Four rays around the centre one keep the player grounded when standing partly over an edge.
  const Vector3 origins[] = {o, o - f, o + f, o - r, o + r};
  bool grounded = false;
  engine::RaycastHit hit;
  for (const Vector3& from : origins)
    if (kit::RayHit(from, Vector3::Down(), fall.maxGroundedDistance, fall.collisionLayers, hit)) {
      grounded = true;
      break;
    }
  if (grounded) {
    if (!wasGrounded && pendingFallDamage > 0) {
      modifyHealth(-pendingFallDamage);
      BlinkOut();
    }
    wasGrounded = true;
  } else {
    wasGrounded = false;
  }
  const float drop = lastHeight - pos.y;
  const float threshold = fall.minimumFallSpeedToReceiveDamage / 10.0f;
  // Recomputed each step, so only the speed just before landing counts. With a minimum speed of 5
  // the threshold is 0.5; a drop of 0.75 with a multiple of 8 and a minimum damage of 1 gives 1 +
  // 0.25 * 8 = 3 quarters.
  pendingFallDamage =
      drop >= threshold
          ? fall.minimumReceivableDamage +
                static_cast<int>((drop - threshold) * static_cast<float>(fall.speedDamageMultiple))
          : 0;
  lastHeight = pos.y;
}

// Compares squared distances, which order the same way without a square root. If nothing has the
// tag, the previous enemy is kept, and Update relies on Get() to tell whether it still exists.
void Health::FindNearestEnemy() {
  const Vector3 p = GetTransform().Position();
  float best = std::numeric_limits<float>::infinity();
  GameObject* found = nullptr;
  for (GameObject* e : GetScene().FindGameObjectsWithTag(damage.enemyDamage.enemyTag)) {
    const float d = (e->GetTransform().Position() - p).SqrMagnitude();
    if (d < best) {
      best = d;
      found = e;
    }
  }
  if (found) nearestEnemy = found;
}

void Health::Update() {
  if (!Enabled()) return;
  renderers = GetGameObject().GetComponentsInChildren<engine::Renderer>(true);
  FindNearestEnemy();
  if (GameObject* enemy = nearestEnemy.Get()) {
    const engine::Transform& t = GetTransform();
    const Vector3 to = enemy->GetTransform().Position() - t.Position();
    // The angle includes height, so it can fail before the vertical limit does: for an enemy 2 m
    // ahead of a level player, 3 m up is about 56 degrees and passes, but 4 m up is about 63 and
    // does not.
    enemyAngle = Vector3::Angle(t.Forward(), to);
    horizontalDistance = std::sqrt(to.x * to.x + to.z * to.z);
    verticalDistance = std::fabs(to.y);
    enemyInReach = enemyAngle <= kReachAngle && horizontalDistance <= kReachHorizontal &&
                   verticalDistance <= kReachVertical;
  } else {
    // No enemy in the scene at all: nothing is in reach, and the rest of the routine still runs
    // so that the gates open and the player is shown again.
    enemyInReach = false;
  }
  const float hurtTime = damage.enemyDamage.secondsToStayInvincibleAfterBeingHurt;
  // Once the hurt time is over, the child renderers are switched on every frame, so another script
  // cannot keep one hidden here.
  if (hurtTimer > hurtTime) {
    for (engine::Renderer* r : renderers) r->SetEnabled(true);
    if (!renderers.empty()) canDamage = canDamage2 = true;
  }
  // Must follow the block above, which opens canDamage2: a recent attack with an enemy in reach
  // shuts it again for this frame.
  if (!enemyInReach) {
    canDamage2 = true;
  } else if (auto* pc = GetComponent<PlayerController>()) {
    if (pc->attackTimer <= damage.enemyDamage.secondsToStayInvincibleAfterAttacking)
      canDamage2 = false;
  }
  // The request is cleared only when it is carried out, so a hit that arrives while canDamage is
  // shut waits for the gate to open.
  if (applyDamage && canDamage && enemyAttackPower != 0) {
    ApplyDamage();
    applyDamage = false;
  }
  // Adds a fixed amount per frame, so a hurt time of 1 lasts about 50 frames at any frame rate.
  damageCooldownTimer += kTick;
  if (damageCooldownTimer >= hurtTime) canDamage = true;
  if (blink && hurtTimer >= hurtTime && enemyAttackPower != 0) {
    BlinkOut();
    blink = false;
  }
  // Returns to exactly 0, which the equality test below needs. With a blink speed of 0.05 the
  // timer runs 0, 0.02, 0.04, then 0.06 resets it, so the renderers flip every third frame.
  if (blinkTimer > damage.damageBlinkSpeed) blinkTimer = 0;
  if (damage.damageBlinkSpeed > 0) {
    if (blinkTimer == 0 && hurtTimer <= hurtTime - kBlinkEndMargin) {
      for (engine::Renderer* r : renderers) r->SetEnabled(!r->Enabled());
    } else if (hurtTimer > hurtTime - kBlinkEndMargin) {
      // An odd number of flips would leave the player hidden, so the last 0.2 s force the
      // renderers on. With a hurt time of 1, flipping stops at about 0.8.
      for (engine::Renderer* r : renderers) r->SetEnabled(true);
    }
  }
  blinkTimer += kTick;
  hurtTimer += kTick;
  // Read every frame, so a custom respawn point moved during play takes effect at the next death.
  if (!respawn.respawnAtStartLocationAndRotation) {
    respawnLocation = respawn.respawnLocation;
    respawnRotation = engine::Quaternion::Euler(respawn.respawnRotation);
  }
}

void Health::LateUpdate() {
  if (!Enabled()) return;
  HolderStep();
  LayoutPass();
}

void Health::Contact(GameObject& other) {
  // Enter and stay callbacks can report the same pickup again before it is gone; without this test
  // it would heal more than once.
  if (!Enabled() || kit::DestroyRequested(other)) return;
  for (const HealthItems& item : healthItems) {
    if (!other.CompareTag(item.healthItemTag)) continue;
    pickupQuarters = item.quartersOfHealthToRegain;
    RegainHealth();
    kit::RequestDestroy(other);
  }
  for (const DamageItems& item : damageItems) {
    // Both gates must be open. The first matching entry shuts canDamage, so a second entry with
    // the same tag does not hurt again in this contact.
    if (!other.CompareTag(item.damageItemTag) || !canDamage || !canDamage2) continue;
    lossQuarters = item.quartersOfHealthToLose;
    LoseHealth();
    // Resetting hurtTimer matters as much as shutting canDamage: left past the hurt time, it would
    // make the next Update reopen the gate at once.
    blinkTimer = hurtTimer = 0;
    canDamage = false;
    damageCooldownTimer = 0;
    blink = true;
  }
}

void Health::OnTriggerEnter(engine::Collider& other) {
  Contact(other.GetGameObject());
}
void Health::OnTriggerStay(engine::Collider& other) {
  Contact(other.GetGameObject());
}
void Health::OnCollisionEnter(const engine::Collision& c) {
  if (c.gameObject) Contact(*c.gameObject);
}
void Health::OnCollisionStay(const engine::Collision& c) {
  if (c.gameObject) Contact(*c.gameObject);
}
void Health::OnControllerColliderHit(const engine::ControllerColliderHit& hit) {
  if (hit.gameObject) Contact(*hit.gameObject);
}

void Health::OnGui() {
  if (!Enabled() || !health.debugHealth) return;
  const int w = engine::Screen::Width();
  const int h = engine::Screen::Height();
  const float x = static_cast<float>(w) / 1.5f;
  auto at = [&](int k) {
    // Integer steps from a quarter of the screen height: at 1080 the buttons start at 270, 378,
    // 486 and 594.
    return engine::Rect{x, static_cast<float>(h / 4 + (h / 10) * k), 100, 25};
  };
  if (engine::Gui::Button(at(0), "Regain Health")) modifyHealth(1);
  if (engine::Gui::Button(at(1), "Take Damage")) modifyHealth(-1);
  // Changes only the setting; the next FixedUpdate brings heartCount and the images into line, and
  // adding a heart refills health there.
  if (engine::Gui::Button(at(2), "Add Heart")) ++health.numberOfHearts;
  if (engine::Gui::Button(at(3), "Remove Heart") && heartCount != 0) --health.numberOfHearts;
}
