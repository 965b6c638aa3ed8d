/*
 * Runs an enemy that turns towards the player, chases, takes hits, gets knocked back, dies,
 * respawns and carries a floating health bar. The fixed step does the bulk of the work: it
 * measures the player, moves the enemy, records attack presses, then handles death and the bar.
 * LateUpdate spends the recorded press on at most one hit per frame, and the contact callbacks
 * pass damage the other way by raising flags on the player's Health. Damage is counted upwards in
 * damageTaken, and the enemy is dead once that reaches maximumHealth. Without a player, the fixed
 * step, the hit test and the contact attack do nothing.
 */
#include "kit/extras/EnemyAI.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/DebugDraw.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "kit/common/KitProbes.h"
#include "kit/extras/Health.h"
#include "kit/movement/PlayerController.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {
constexpr float kTick = 0.02f;               // fixed advance of the attack and regain timers
constexpr float kReachHeight = 3;            // m up or down within which the enemy faces and chases
constexpr float kPressWindow = 0.2f;         // s a press counts as an attack
constexpr float kHitHeight = 7;              // m up or down within which a hit lands
constexpr float kBackwardKnockAngle = 60;    // degrees off the player's forward
constexpr float kKnockStop = 0.1f;           // m/s below which the knock-back ends
constexpr float kBarTiltLevel = 0.5230548f;  // m above the bar at which it faces without tilt
constexpr float kBarTiltPerUnit = 5;         // degrees per metre beyond that

// The bar's parts: name, parent (index, -1 the root), quad or empty, local scale and position.
struct BarPart {
  const char* name;
  int parent;
  bool quad;
  Vector3 scale;
  Vector3 position;
};
// A parent stands before its children, because the parts are created in this order and each child
// looks up its parent's handle. The bar's update keeps two arrays in the same order, so a new part
// has to be added to all three.
const BarPart kBarParts[] = {
    {"EnemyHealth", -1, false, {1, 1, 1}, {}},
    {"Outline", 0, false, {1, 1, 1}, {}},
    {"Black", 1, true, {1, 0.1829655f, 1}, {}},
    {"HealthBar", 0, false, {1, 1, 1}, {}},
    {"Red", 3, true, {0.9552082f, 0.1394147f, 1}, {0, 0, -0.001f}},
    {"HealthObject", 3, false, {1, 1, 1}, {-0.4774f, 0, -0.002f}},
    {"Green", 5, true, {0.9552084f, 0.1394147f, 1}, {0.4774f, 0, -0.002f}},
};

// Passes over the CharacterController, which is a collider too, because death and respawn switch
// that one off and on separately with its own flag.
engine::Collider* BodyCollider(const GameObject& go) {
  for (engine::Collider* c : go.GetComponents<engine::Collider>())
    if (!dynamic_cast<engine::CharacterController*>(c)) return c;
  return nullptr;
}

// A zero divisor gives the value back unchanged: 2 by 4 is 0.5, but 2 by 0 stays 2.
float SafeDivide(float value, float by) {
  return by != 0 ? value / by : value;
}
}  // namespace

// The start pose is taken here, before any movement. With the start option on, nothing later
// overwrites it.
void EnemyAI::Start() {
  heldPosition = GetTransform().Position();
  if (respawn.respawnAtStartLocationAndRotation) {
    respawnLocation = GetTransform().Position();
    respawnRotation = GetTransform().Rotation();
  } else {
    respawnLocation = respawn.respawnLocation;
    respawnRotation = Quaternion::Euler(respawn.respawnRotation);
  }
}

// The order matters. Settings come first because later calls read the copies. The axis locks
// follow the turning and precede the chase. Death comes before the knock-back, which it cancels,
// and before the bar, which reads isDead. The hold for a dead player comes last so that it undoes
// whatever movement this step made.
void EnemyAI::FixedUpdate() {
  if (!player) return;
  CopySettings();
  UpdateViewAngles();
  UpdatePlayerDistance();
  FacePlayer();
  TurnToSide();
  PinHealthBar();
  ApplyAxisLocks();
  ChasePlayer();
  ReadPlayerAttackInput();
  UpdateHealthRegain();
  HandleDeathAndRespawn();
  if (GetGameObject().IsDestroyed()) return;
  ApplyKnockBack();
  UpdateHealthBar();
  HoldWhilePlayerDead();
}

// Copied on each fixed step, so a setting changed during play takes effect on the next one.
void EnemyAI::CopySettings() {
  attackPower = attack.attackPower;
  auto* pc = player->GetComponent<PlayerController>();
  playerAttackButton = damage.acquirePlayerAttackButtonFromPlayerIfPossible && pc
                           ? pc->attacking.attackInputButton
                           : damage.playerAttackButton;
  maximumHealth = health.maximumHealth;
  regainHealthOverTime = health.regainHealthOverTime;
  healthToRegain = health.healthToRegain;
  timeNeededToRegainHealth = health.timeNeededToRegainHealth;
  minimumDistanceFromPlayerToRegainHealth = health.minimumDistanceFromPlayerToRegainHealth;
  allowRespawn = respawn.allowRespawn;
  respawnWaitTime = respawn.respawnWaitTime;
  // A configured respawn point is followed live, while a point taken at the start is left as it
  // was.
  if (!respawn.respawnAtStartLocationAndRotation) {
    respawnLocation = respawn.respawnLocation;
    respawnRotation = Quaternion::Euler(respawn.respawnRotation);
  }
  minimumDistanceFromPlayerToRespawn = respawn.minimumDistanceFromPlayerToRespawn;
  // The bar's own camera wins over the main one. If neither exists, the last camera transform
  // stays in use.
  if (health.healthBar.playerCamera)
    cameraTransform = health.healthBar.playerCamera;
  else if (engine::Camera* main = engine::Camera::Main())
    cameraTransform = &main->GetTransform();
}

// Both angles run from 0 (straight ahead) to 180 (directly behind). This runs before the distances
// are measured, so the range test below uses those of the previous step.
void EnemyAI::UpdateViewAngles() {
  const engine::Transform& p = player->GetTransform();
  const engine::Transform& e = GetTransform();
  angleInPlayerView = Vector3::Angle(e.Position() - p.Position(), p.Forward());
  angleInEnemyView = Vector3::Angle(p.Position() - e.Position(), e.Forward());
  // Noticing depends on angle alone; facing and chasing apply their own ranges. Once noticed, the
  // player is forgotten only when outside the view angle and also out of chase range or more than
  // 3 m up or down, so stepping behind a nearby enemy does not shake it off.
  if (angleInEnemyView <= movement.viewpointPlayerMustBeInToFollow)
    playerNoticed = true;
  else if (horizontalDistance > movement.distanceToChasePlayerFrom ||
           verticalDistance > kReachHeight)
    playerNoticed = false;
}

void EnemyAI::UpdatePlayerDistance() {
  const Vector3 p = player->GetTransform().Position();
  const Vector3 e = GetTransform().Position();
  // The player's point is moved to the enemy's height, which keeps the enemy upright when it turns
  // towards a player above or below it.
  directionToPlayer = (Vector3{p.x, e.y, p.z} - e).Normalized();
  const Vector3 d = p - e;
  horizontalDistance = std::sqrt(d.x * d.x + d.z * d.z);
  verticalDistance = std::fabs(d.y);
}

// With a single axis locked this only picks targetRotation, and TurnToSide does the turning.
// Without a lock it turns the enemy here. A lock also lifts the need to have noticed the player.
void EnemyAI::FacePlayer() {
  const auto& side = movement.sideScrolling;
  const bool xOnly = side.lockMovementOnXAxis && !side.lockMovementOnZAxis;
  const bool zOnly = side.lockMovementOnZAxis && !side.lockMovementOnXAxis;
  const bool anyLock = side.lockMovementOnXAxis || side.lockMovementOnZAxis;
  if (horizontalDistance > movement.distanceToFacePlayerFrom || verticalDistance > kReachHeight ||
      !(playerNoticed || anyLock))
    return;
  const bool in = side.rotateInwards;
  const Vector3 p = player->GetTransform().Position();
  const Vector3 e = GetTransform().Position();
  if (xOnly) {
    // The 0.001 degree offsets decide which way round the half turn goes, since a turn takes the
    // shorter arc. From 0.001 to 179.999 it passes through 90; with rotateInwards, from -0.001 to
    // 180.001 it passes through -90.
    const float yaw = p.z < e.z ? (in ? 180.001f : 179.999f) : (in ? -0.001f : 0.001f);
    targetRotation = Quaternion::Euler(0, yaw, 0);
  } else if (zOnly) {
    const float yaw = p.x < e.x ? (in ? -90.001f : -89.999f) : (in ? 90.001f : 89.999f);
    targetRotation = Quaternion::Euler(0, yaw, 0);
  } else if (directionToPlayer.SqrMagnitude() > 0) {
    const float dt = engine::Time::DeltaTime();
    GetTransform().SetRotation(Quaternion::Slerp(GetTransform().Rotation(),
                                                 Quaternion::LookRotation(directionToPlayer),
                                                 movement.rotationSpeed * dt));
  }
}

void EnemyAI::TurnToSide() {
  const auto& side = movement.sideScrolling;
  const bool xOnly = side.lockMovementOnXAxis && !side.lockMovementOnZAxis;
  const bool zOnly = side.lockMovementOnZAxis && !side.lockMovementOnXAxis;
  const bool in = side.rotateInwards;
  // Out of facing range, the side is chosen from the enemy's own heading, so it settles along its
  // lane instead of stopping half turned. In range, the target picked by FacePlayer stands.
  if (horizontalDistance > movement.distanceToFacePlayerFrom) {
    float yaw = GetTransform().EulerAngles().y;
    // Brings the yaw to the range -180 to 180, so 270 becomes -90 and the sign tells the two sides
    // of a Z lock apart.
    if (yaw > 180) yaw -= 360;
    if (xOnly)
      targetRotation =
          Quaternion::Euler(0, yaw >= 90 ? (in ? 180.001f : 179.999f) : (in ? -0.001f : 0.001f), 0);
    else if (zOnly)
      targetRotation =
          Quaternion::Euler(0, yaw >= 0 ? (in ? 90.001f : 89.999f) : (in ? -90.001f : -89.999f), 0);
  }
  // Each step covers a fraction of the angle that is left, so the turn slows as it nears the side.
  // It runs in and out of range.
  if (side.lockMovementOnXAxis || side.lockMovementOnZAxis) {
    const float dt = engine::Time::DeltaTime();
    GetTransform().SetRotation(
        Quaternion::Slerp(GetTransform().Rotation(), targetRotation, movement.rotationSpeed * dt));
  }
}

// Writes the locked coordinate straight back, which removes sideways drift from the previous step.
// Locking X leaves travel along z, and locking Z leaves travel along x.
void EnemyAI::ApplyAxisLocks() {
  const auto& side = movement.sideScrolling;
  if (!side.lockMovementOnXAxis && !side.lockMovementOnZAxis) return;
  Vector3 p = GetTransform().Position();
  if (side.lockMovementOnXAxis) p.x = side.xValue;
  if (side.lockMovementOnZAxis) p.z = side.zValue;
  GetTransform().SetPosition(p);
}

// A Rigidbody takes precedence over a CharacterController; with neither, the enemy does not move.
// The knock-back asks for an enabled capsule, the chase does not.
void EnemyAI::MoveBy(Vector3 delta, bool needEnabledCapsule) {
  if (auto* body = GetComponent<engine::Rigidbody>()) {
    body->MovePosition(body->Position() + delta);
  } else if (auto* capsule = GetComponent<engine::CharacterController>()) {
    if (!needEnabledCapsule || capsule->Enabled()) capsule->Move(delta);
  }
}

void EnemyAI::ChasePlayer() {
  const engine::Transform& t = GetTransform();
  const Vector3 up = t.Up();
  Vector3 forward = t.Forward();
  const Vector3 p = t.Position();
  edgeUpOffset = up * movement.edgeDetectorHeight;
  edgeForwardOffset = forward * movement.edgeDetectorForward;
  edgeDepthOffset = up * movement.minimumEdgeHeight;
  // The probe starts 0.2 above the enemy's position, plus the configured height, and reaches one
  // unit ahead, plus the configured distance.
  const Vector3 a = p + up * 0.2f + edgeUpOffset;
  const Vector3 b = a + forward + edgeForwardOffset;
  if (movement.showEdgeDetectors) {
    const engine::Color blue{0, 0, 1, 1};
    engine::DebugDraw::Line(a, b, blue);
    engine::DebugDraw::Line(b, p - up * 0.8f - edgeDepthOffset + forward + edgeForwardOffset, blue);
  }
  if (movement.stopAtEdges) {
    engine::RaycastHit hit;
    // Anything hit straight ahead counts as no edge, and the downward line is skipped. Otherwise
    // the second line looks for ground, and a miss stops the chase for this step. With the three
    // edge settings at 0 and the enemy upright, it runs from 0.2 above to 0.8 below the enemy's
    // position, one unit ahead.
    if (!kit::LineHit(a, b, collisionLayers, hit)) {
      const Vector3 c = p - up * 0.8f + edgeDepthOffset + forward + edgeForwardOffset;
      if (!kit::LineHit(b, c, collisionLayers, hit)) return;
    }
  }
  const auto& side = movement.sideScrolling;
  // Travel within the locked plane (not toward z = zValue, which the lock restores anyway).
  if (side.lockMovementOnZAxis && !side.lockMovementOnXAxis) forward = {forward.x, forward.y, 0};
  auto* animator = GetComponent<engine::Animator>();
  const float dt = engine::Time::DeltaTime();
  if (horizontalDistance <= movement.distanceToChasePlayerFrom &&
      verticalDistance <= kReachHeight && playerNoticed) {
    if (animator) animator->SetBool("Walking", true);
    // Closes dt * 8 of the gap to full speed. With dt 0.02 and a movementSpeed of 4, the speed
    // goes 0, 0.64, about 1.18, and so on.
    currentSpeed = engine::Lerp(currentSpeed, movement.movementSpeed, dt * 8);
    MoveBy(forward * currentSpeed * dt, false);
  } else {
    if (animator) animator->SetBool("Walking", false);
    currentSpeed = 0;
  }
}

// Turns a press into a short window that HitTest can use in a later LateUpdate, since frames and
// fixed steps do not run one to one.
void EnemyAI::ReadPlayerAttackInput() {
  auto* pc = player->GetComponent<PlayerController>();
  const bool down = engine::Input::GetButton(playerAttackButton);
  // Holding the button does not begin a second press, but an attack the player controller reports
  // as unfinished also counts as a beginning.
  const bool begins = (down && !attackButtonHeld) || (pc && !pc->attackFinishedLastUpdate);
  const bool cancelled =
      pc && (engine::Input::GetKey(engine::KeyCode::LeftControl) ||
             engine::Input::GetKey(engine::KeyCode::Joystick1Button8) || pc->crouchCancelsAttack ||
             pc->currentlyOnWall || pc->currentlyClimbingWall);
  if (begins && !cancelled) {
    attackInputTimer = 0;
    playerAttacking = hitArmed = attackButtonHeld = true;
  } else {
    // A cancelled press does not set attackButtonHeld, so a button still down when the cancelling
    // state ends begins an attack then. After a real press the window lasts about ten steps of
    // 0.02 s.
    attackInputTimer += kTick;
    if (!down) attackButtonHeld = false;
  }
  if (attackInputTimer > kPressWindow) playerAttacking = false;
}

// Attack numbers count from 1 while the list counts from 0: with strengths 1, 2, 4, attack 3 does
// 4. A number past the end, or a negative entry, falls back to the first strength, and number 0
// does no damage. With no enabled player controller, a hit does 1.
float EnemyAI::HitDamage() const {
  const auto* pc = player ? player->GetComponent<PlayerController>() : nullptr;
  if (!pc || !pc->Enabled()) return 1;
  if (pc->crouching) return pc->attacking.crouch.crouchAttackStrength;
  const int n = pc->currentAttackNumber;
  const auto& list = pc->attacksToPerform;
  if (n >= 2 && n - 1 <= pc->totalAttackNumber && n - 1 < static_cast<int>(list.size()) &&
      list[n - 1] >= 0)
    return list[n - 1];
  // An empty attack list has nothing to read: the hit does no damage.
  if (n >= 1 && !list.empty()) return list[0];
  return 0;
}

void EnemyAI::HitTest() {
  if (!playerAttacking) {
    // The end of the press window arms the next hit. While the window is open, a landed hit
    // disarms it, so one swing does not hurt the enemy again on the following frames.
    hitArmed = true;
  } else if (hitArmed && horizontalDistance <= damage.damageRadius &&
             verticalDistance <= kHitHeight && maximumHealth > damageTaken &&
             damageTaken == damageAtLastFrame &&
             angleInPlayerView < damage.playerViewpointEnemyMustBeInToGetHit) {
    engine::Transform& t = GetTransform();
    if (damage.hurtEffect) GetScene().Instantiate(*damage.hurtEffect, t.Position(), t.Rotation());
    playerNoticed = true;
    // A hit restarts the wait for regaining health and makes the enemy notice the player even from
    // behind.
    regainTimer = 0;
    // An enemy less than 60 degrees off the player's forward is thrown along its own back; one
    // further to the side is pushed the way the player faces.
    knockBackVelocity = angleInPlayerView < kBackwardKnockAngle
                            ? -t.Forward() * damage.knockBackFactor
                            : player->GetTransform().Forward() * damage.knockBackFactor;
    knockBackActive = true;
    if (auto* animator = GetComponent<engine::Animator>())
      animator->CrossFade("BotKnockBack", 0, -1, 0);
    damageTaken += HitDamage();
    hitArmed = false;
  }
  // Stored after the hit is added, so the hit's own damage does not block the next frame's test.
  damageAtLastFrame = damageTaken;
  PinHealthBar();
}

void EnemyAI::LateUpdate() {
  if (player) HitTest();
}

void EnemyAI::UpdateHealthRegain() {
  if (!regainHealthOverTime) {
    regainTimer = 0;
    return;
  }
  if (isDead)
    regainTimer = 0;
  else if (horizontalDistance >= minimumDistanceFromPlayerToRegainHealth)
    regainTimer += kTick;
  // The timer stays past the limit, so healing repeats on each fixed step until a hit or death
  // sets it back. With healthToRegain 1, 4 points of damage are gone after four steps. Coming
  // closer pauses the timer but does not clear it.
  if (regainTimer > timeNeededToRegainHealth) {
    if (healthToRegain < maximumHealth)
      damageTaken = std::max(0.0f, damageTaken - healthToRegain);
    else
      damageTaken = 0;
  }
}

void EnemyAI::SetBarQuadsDrawn(bool drawn) {
  if (!health.healthBar.showHealthBar) return;
  for (auto* q : {&blackQuad, &redQuad, &greenQuad})
    if (GameObject* go = q->Get())
      if (auto* r = go->GetComponent<engine::Renderer>()) r->SetEnabled(drawn);
}

void EnemyAI::HandleDeathAndRespawn() {
  GameObject& go = GetGameObject();
  // Gathered afresh on each step, so renderers added or removed during play are accounted for when
  // the enemy dies.
  renderers.clear();
  // The bar's quads are the bar's own business (they stay for a while after death).
  for (engine::Renderer* r : go.GetComponentsInChildren<engine::Renderer>())
    if (!barRoot || !r->GetTransform().IsChildOf(barRoot->GetTransform())) renderers.push_back(r);
  if (maximumHealth > damageTaken) return;
  engine::Transform& t = GetTransform();
  const Vector3 p = t.Position();
  // isDead is still false on the first dead step only, so the effects appear once per death.
  if (!isDead) {
    if (damage.hurtEffect) GetScene().Instantiate(*damage.hurtEffect, p, t.Rotation());
    if (damage.deathEffect) GetScene().Instantiate(*damage.deathEffect, p, Quaternion::Identity());
  }
  // Without respawning, the object outlives its death only to keep the bar on show. With no bar or
  // no time to show it, it goes at once.
  if (!allowRespawn && (barSecondsAfterDeath <= 0 || !health.healthBar.showHealthBar)) {
    GetScene().Destroy(&go);
    return;
  }
  // Must be read before isDead is set and before the enemy is moved to its respawn point, or the
  // bar would jump there with it.
  if (!isDead && barRoot) barPositionAtDeath = barRoot->GetTransform().Position();
  isDead = true;
  const float dt = engine::Time::DeltaTime();
  deathTimer += dt;
  // The wait advances only while the player is far enough from the respawn point. Coming near
  // pauses it without losing the time already counted.
  if (Vector3::Distance(player->GetTransform().Position(), respawnLocation) >=
      minimumDistanceFromPlayerToRespawn)
    respawnTimer += dt;
  // This and the blocks below note what was on before switching it off. The flags hold through the
  // later dead steps, where the parts are already off, so respawning knows what to turn back on.
  if (engine::Collider* c = BodyCollider(go); c && c->Enabled()) {
    colliderWasOn = true;
    c->SetEnabled(false);
  }
  for (engine::Renderer* r : renderers)
    if (r->Enabled()) {
      renderersWereOn = true;
      r->SetEnabled(false);
    }
  // The bar has its own clock: its quads stay visible for the set time after the body is hidden,
  // then go, or the whole enemy goes if it may not respawn.
  if (deathTimer >= barSecondsAfterDeath) {
    if (!allowRespawn) {
      GetScene().Destroy(&go);
      return;
    }
    SetBarQuadsDrawn(false);
  }
  auto* capsule = GetComponent<engine::CharacterController>();
  if (capsule && capsule->Enabled()) {
    controllerWasOn = true;
    capsule->SetEnabled(false);
  }
  auto* body = GetComponent<engine::Rigidbody>();
  if (body && body->UseGravity()) {
    gravityWasOn = true;
    body->SetUseGravity(false);
  }
  // The hidden enemy waits at its respawn point, and is put back there on each dead step.
  t.SetPositionAndRotation(respawnLocation, respawnRotation);
  if (body) body->SetVelocity({});
  // The bar may be a child of the enemy and so have moved with it; this returns it to the place of
  // death.
  if (barRoot) barRoot->GetTransform().SetPosition(barPositionAtDeath);
  knockBackVelocity = {};
  if (respawnTimer > respawnWaitTime) {
    if (colliderWasOn)
      if (engine::Collider* c = BodyCollider(go)) c->SetEnabled(true);
    if (renderersWereOn) {
      for (engine::Renderer* r : renderers) r->SetEnabled(true);
      SetBarQuadsDrawn(true);
    }
    if (controllerWasOn && capsule) capsule->SetEnabled(true);
    if (gravityWasOn && body) body->SetUseGravity(true);
    // Cleared so that the next death records the state of the parts anew.
    colliderWasOn = renderersWereOn = controllerWasOn = gravityWasOn = false;
    if (respawn.respawnEffect)
      GetScene().Instantiate(*respawn.respawnEffect, t.Position(), t.Rotation());
    // Clearing the damage ends the dead branch from the next step on; isDead has to fall with it,
    // or the bar would stay pinned at the place of death.
    damageTaken = 0;
    isDead = false;
    respawnTimer = deathTimer = 0;
  }
}

void EnemyAI::ApplyKnockBack() {
  if (!knockBackActive || damage.knockBackFactor <= 0) return;
  // The chase has to pick up speed from rest again once the knock-back is over.
  currentSpeed = 0;
  // The velocity only eases towards zero, so a small threshold ends it. Death sets the velocity to
  // zero and so ends the knock-back here as well.
  if (knockBackVelocity.Magnitude() <= kKnockStop) {
    knockBackActive = false;
    return;
  }
  const float dt = engine::Time::DeltaTime();
  // With dt 0.02 each step covers 0.16 of the way to zero, so the push is strongest at the start.
  knockBackVelocity = Vector3::Slerp(knockBackVelocity, Vector3::Zero(), dt * 8);
  MoveBy(knockBackVelocity * dt, true);
}

// While the player lives, the enemy's position is recorded at the end of each step. Once the
// player's health is below 1, the enemy is returned to the last record.
void EnemyAI::HoldWhilePlayerDead() {
  auto* h = player->GetComponent<Health>();
  if (h && h->Enabled() && h->currentHealth < 1) {
    GetTransform().SetPosition(heldPosition);
    // The body is set as well as the transform, because MoveBy works through the body when there
    // is one.
    if (auto* body = GetComponent<engine::Rigidbody>()) body->MovePosition(heldPosition);
  } else {
    heldPosition = GetTransform().Position();
  }
  PinHealthBar();
}

// Called after the enemy may have moved, because a bar attached to it would otherwise leave the
// place of death.
void EnemyAI::PinHealthBar() {
  if (isDead && barRoot) barRoot->GetTransform().SetPosition(barPositionAtDeath);
}

void EnemyAI::UpdateHealthBar() {
  const HealthBar& bar = health.healthBar;
  if (!bar.showHealthBar) {
    if (barRoot) GetScene().Destroy(barRoot.Get());
    // With the handle cleared, showing the bar again builds a new root.
    barRoot.Reset();
    return;
  }
  barRaise = bar.healthBarUpAmount - 0.38f;
  barHeightScale = bar.healthBarOverallHeight;
  barWidthScale = bar.healthBarOverallWidth;
  outlineScaleY = bar.outlineHeight - 0.37f;
  outlineScaleX = bar.outlineWidth - 0.35f;
  fillScaleY = bar.healthHeight - 0.5f;
  fillScaleX = bar.healthWidth - 0.37f;
  barSecondsAfterDeath = bar.secondsToShowHealthBarAfterEnemyDeath;

  const auto& mats = bar.healthBarMaterials;
  if (mats.outlineMaterial)
    (outlineMaterialInUse = mats.outlineMaterial)->SetColor(bar.outlineColor);
  if (mats.healthMaterial) (healthMaterialInUse = mats.healthMaterial)->SetColor(bar.healthColor);
  if (mats.noHealthMaterial)
    (noHealthMaterialInUse = mats.noHealthMaterial)->SetColor(bar.noHealthColor);

  engine::Handle<GameObject>* parts[] = {&barRoot, &outlineObject, &blackQuad, &healthBarObject,
                                         &redQuad, &healthObject,  &greenQuad};
  engine::MaterialPtr partMaterial[] = {nullptr,
                                        nullptr,
                                        outlineMaterialInUse,
                                        nullptr,
                                        noHealthMaterialInUse,
                                        nullptr,
                                        healthMaterialInUse};
  engine::Scene& scene = GetScene();
  for (size_t i = 0; i < std::size(kBarParts); ++i) {
    // Only missing parts are created, so this loop does nothing once the bar is complete.
    if (*parts[i]) continue;
    const BarPart& d = kBarParts[i];
    GameObject* go = d.quad ? engine::CreatePrimitive(scene, engine::PrimitiveType::Quad, d.name)
                            : scene.CreateGameObject(d.name);
    if (d.quad) {
      // A new quad comes with a collision shape; it goes at the end of the frame.
      auto* shape = go->AddComponent<engine::BoxCollider>();
      shape->SetSize({1, 1, 0.01f});
      scene.Destroy(shape);
      if (partMaterial[i])
        if (auto* r = go->GetComponent<engine::Renderer>()) r->SetSharedMaterial(partMaterial[i]);
    }
    if (d.parent >= 0 && *parts[d.parent])
      go->GetTransform().SetParent(&(*parts[d.parent])->GetTransform(), true);
    // Set after the parent, so the table's values count relative to it.
    go->GetTransform().SetLocalScale(d.scale);
    go->GetTransform().SetLocalPosition(d.position);
    *parts[i] = go;
  }
  // Applied on each step, so a material exchanged in the settings reaches quads that already
  // exist.
  auto assign = [](engine::Handle<GameObject>& quad, const engine::MaterialPtr& m) {
    if (!quad || !m) return;
    if (auto* r = quad->GetComponent<engine::Renderer>()) r->SetSharedMaterial(m);
  };
  assign(blackQuad, outlineMaterialInUse);
  assign(redQuad, noHealthMaterialInUse);
  assign(greenQuad, healthMaterialInUse);

  const Vector3 s = GetTransform().LocalScale();
  // A zero scale component of the enemy is not divided out.
  barRoot->GetTransform().SetLocalScale(
      {SafeDivide(barWidthScale, s.x), SafeDivide(barHeightScale, s.y), SafeDivide(1, s.z)});
  outlineObject->GetTransform().SetLocalScale({outlineScaleX, outlineScaleY, 1});
  healthBarObject->GetTransform().SetLocalScale({fillScaleX, fillScaleY, 1});
  // With maximumHealth 10 and damageTaken 4 the fill is 0.6. Damage beyond the maximum, or a
  // maximum of 0, gives an empty bar and not a negative scale or a division by zero.
  const float fill = maximumHealth > 0 && maximumHealth >= damageTaken
                         ? (maximumHealth - damageTaken) / maximumHealth
                         : 0;
  // The scaled object sits at the bar's left end and its green quad half a width to the right, so
  // the fill shrinks towards the left end and not towards the middle.
  healthObject->GetTransform().SetLocalScale({fill, 1, 1});

  const GameObject& go = GetGameObject();
  const float sy = s.y;
  engine::Collider* measured = nullptr;
  float kindHeight = sy;
  // The first collider kind found decides the height, and a CharacterController counts only when
  // there is no capsule, sphere or box.
  if (auto* c = go.GetComponent<engine::CapsuleCollider>()) {
    measured = c;
    kindHeight = sy * c->Height() * 1.4f;
  } else if (auto* sp = go.GetComponent<engine::SphereCollider>()) {
    measured = sp;
    kindHeight = sy / 1.83f * sp->Radius() * 4.2f + 0.7f;
  } else if (auto* b = go.GetComponent<engine::BoxCollider>()) {
    measured = b;
    kindHeight = sy * b->Size().y;
  } else if (auto* cc = go.GetComponent<engine::CharacterController>()) {
    measured = cc;
    kindHeight = sy * cc->Height() * 1.4f;
  }
  if (measured) {
    const engine::Bounds bounds = measured->GetBounds();
    colliderBottom = bounds.Min().y;
    colliderTop = bounds.Max().y;
    // Below a y scale of 1 the height comes from the collider's own size, otherwise from its world
    // bounds. A capsule of height 2 gives 1.4 at scale 0.5, and bounds 2 tall at scale 1 give 2.8.
    barHeight = sy < 1 ? kindHeight : (colliderTop - colliderBottom) * 1.4f;
  } else {
    barHeight = sy;
  }

  engine::Transform& root = barRoot->GetTransform();
  root.SetPosition(isDead ? barPositionAtDeath
                          : GetTransform().Position() + Vector3{0, barHeight + barRaise, 0});
  bool shapesLeft = false;
  for (auto* part : parts)
    if (*part && (*part)->GetComponent<engine::Collider>()) shapesLeft = true;
  // The quads' collision shapes last until the end of the frame. Until they are gone the bar stays
  // outside the enemy's hierarchy, so they do not become part of the enemy; then it is attached,
  // keeping its world pose.
  if (shapesLeft) {
    if (root.Parent()) root.SetParent(nullptr, true);
  } else if (root.Parent() != &GetTransform()) {
    root.SetParent(&GetTransform(), true);
  }
  if (cameraTransform) {
    // The bar takes the camera's rotation, then tilts by the camera's height above it: 2.5230548 m
    // gives (2.5230548 - 0.5230548) * 5 = 10 degrees.
    root.SetRotation(cameraTransform->Rotation());
    const float tilt =
        (cameraTransform->Position().y - root.Position().y - kBarTiltLevel) * kBarTiltPerUnit;
    root.SetLocalRotation(root.LocalRotation() * Quaternion::AngleAxis(tilt, Vector3::Right()));
  }
}

// The bar can be an unattached object in the scene, so it has to be destroyed here explicitly.
void EnemyAI::OnDisable() {
  if (barRoot) GetScene().Destroy(barRoot.Get());
  barRoot.Reset();
}

// The player is recognised by name, not by identity. Nothing is subtracted here: the power and the
// request are left on Health, and only while both of its canDamage flags allow it. Lasting contact
// calls this repeatedly, so those flags are what limits repeated requests.
void EnemyAI::ContactAttack(const GameObject& other) {
  if (!Enabled() || !player || other.Name() != player->Name()) return;
  auto* h = player->GetComponent<Health>();
  if (!h || !h->Enabled() || !h->canDamage || !h->canDamage2) return;
  h->enemyAttackPower = attackPower;
  h->applyDamage = true;
  h->blink = true;
}

void EnemyAI::OnCollisionEnter(const engine::Collision& c) {
  if (c.gameObject) ContactAttack(*c.gameObject);
}
void EnemyAI::OnCollisionStay(const engine::Collision& c) {
  if (c.gameObject) ContactAttack(*c.gameObject);
}
void EnemyAI::OnControllerColliderHit(const engine::ControllerColliderHit& hit) {
  if (hit.gameObject) ContactAttack(*hit.gameObject);
}
