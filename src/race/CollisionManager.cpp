/*
 * Turns the engine's contact callbacks into actions on the racer, chosen by the components found
 * on the touched object. The callbacks only unwrap that object; the Route methods do the lookups
 * and pass control to the Controller, to a device control on the racer or to the level object
 * itself. The racer's state guards the device rows, so a device already in use is not started
 * again. Apart from root-motion volumes, nothing acts unless a race is running. Awake has to come
 * first, as it fetches the pointers the routes work with.
 */
#include "race/CollisionManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "race/AirBootsControl.h"
#include "race/AirBootsPlatform.h"
#include "race/BreakForce.h"
#include "race/Controller.h"
#include "race/DirectionCheck.h"
#include "race/FlipPlatform.h"
#include "race/ForceArea.h"
#include "race/ICollectible.h"
#include "race/LadderControl.h"
#include "race/LadderExit.h"
#include "race/LadderPlatform.h"
#include "race/LevelFinish.h"
#include "race/PoleControl.h"
#include "race/PolePlatform.h"
#include "race/Ramp.h"
#include "race/RootMotionManager.h"
#include "race/Rope.h"
#include "race/RopeControl.h"
#include "race/RopeExit.h"
#include "race/SpeedArea.h"
#include "race/Swing.h"
#include "race/SwingControl.h"
#include "race/Teleport.h"
#include "race/Trampoline.h"
#include "race/Zipline.h"
#include "race/ZiplineControl.h"

using engine::GameObject;

namespace {
// The object a solid contact touched: the collider's own object, where level objects sit.
GameObject* ContactObject(const engine::Collision& collision) {
  // Without a collider the object reported by the engine is used; it can be null, which both
  // callers check.
  if (collision.collider) return &collision.collider->GetGameObject();
  return collision.gameObject;
}
}  // namespace

void CollisionManager::Awake() {
  controller_ = GetComponent<Controller>();
  // Device controls may be missing. A matching row then still ends the search for that contact,
  // but starts nothing.
  ziplineControl_ = GetComponent<ZiplineControl>();
  poleControl_ = GetComponent<PoleControl>();
  ladderControl_ = GetComponent<LadderControl>();
  ropeControl_ = GetComponent<RopeControl>();
  swingControl_ = GetComponent<SwingControl>();
  airBootsControl_ = GetComponent<AirBootsControl>();
  if (!controller_)
    engine::Log::Error("contact routing on '" + GetGameObject().Name() + "' has no racer");
}

bool CollisionManager::Racing() const {
  return controller_ && controller_->isGamePlaying;
}

void CollisionManager::OnTriggerEnter(engine::Collider& other) {
  RouteTriggerEnter(other.GetGameObject());
}
void CollisionManager::OnTriggerStay(engine::Collider& other) {
  RouteTriggerStay(other.GetGameObject());
}
void CollisionManager::OnCollisionEnter(const engine::Collision& collision) {
  if (GameObject* other = ContactObject(collision)) RouteContactBegin(*other);
}
void CollisionManager::OnCollisionExit(const engine::Collision& collision) {
  if (GameObject* other = ContactObject(collision)) RouteContactEnd(*other);
}

void CollisionManager::RouteTriggerEnter(GameObject& other) {
  // Root-motion moves start and end on these volumes whether or not the runner is racing.
  if (other.CompareTag(kRootMotionTag) && controller_) {
    // The root-motion component is reached through the current animator on each contact, so a
    // change of animator is followed.
    engine::Animator* anim = controller_->GetCurrentAnim();
    if (RootMotionManager* motion = anim ? anim->GetComponent<RootMotionManager>() : nullptr)
      motion->MotionCollision(other);
  }
  if (!Racing()) return;
  Controller& c = *controller_;
  // Read once, so the rows below all judge the contact by the state the racer had when it arrived.
  const PlayerState state = c.GetState();

  // A finish whose CountsLap refuses this direction does not end the search; the rows below are
  // still tried.
  if (auto* finish = other.GetComponent<LevelFinish>();
      finish && finish->CountsLap(c.GetMoveDirection())) {
    c.OnLapFinished(*finish);
    return;
  }
  // For an AI racer this row does not match, so the coin stays uncollected and the search goes on.
  if (auto* coin = other.GetComponent<ICollectible>(); coin && !c.isAIPlayer) {
    c.UpdateCointCount();
    coin->PoolCoin();
    return;
  }
  // Acts only when the direction really changes. On a zipline the direction is left alone, because
  // FixedUpdate moves the racer along it there.
  if (auto* check = other.GetComponent<DirectionCheck>();
      check && c.GetMoveDirection() != check->MoveDirection && state != PlayerState::OnZipline) {
    c.SetMoveDirection(check->MoveDirection);
    return;
  }
  // IsJumped holds only once kJumpedTime has passed since the last jump. TrampolineJump restarts
  // that clock, so touching the trampoline again right after a throw does nothing.
  if (auto* trampoline = other.GetComponent<Trampoline>(); trampoline && c.IsJumped()) {
    if (trampoline->disabledXVelocity) {
      // No forward drift: the throw alone carries the runner until it lands.
      c.SetMoveDirection(trampoline->GetMoveDirection());
      // OnAir is set before free flight starts, because the routine that ends free flight waits
      // for a state other than OnAir. The velocity is cleared before the throw, so the throw is
      // not mixed with the old run.
      c.UpdateState(PlayerState::OnAir);
      c.ResetVelocity();
      c.DisableMoveForce();
    }
    c.TrampolineJump(trampoline->GetJumpDirection());
    return;
  }
  if (auto* area = other.GetComponent<ForceArea>()) {
    area->ApplyAreaForce(c);
    return;
  }
  if (auto* brake = other.GetComponent<BreakForce>()) {
    // VelocityChange is the mode CollisionCheck uses for its simulated brake too; the two need to
    // match for a simulated path to agree with the race.
    c.AddForce(brake->GetBreakDirection(), engine::ForceMode::VelocityChange);
    return;
  }
  // While the racer is on the pole this row fails, so touching the volume again does not restart
  // the move.
  if (auto* pole = other.GetComponent<PolePlatform>(); pole && state != PlayerState::OnPole) {
    if (poleControl_) poleControl_->StartPole(*pole);
    return;
  }
  if (auto* rope = other.GetComponent<Rope>(); rope && state != PlayerState::OnRope) {
    // A rope with no parts has nothing to hold on to.
    if (Rope* part = rope->GetClosestRope(c); part && ropeControl_) ropeControl_->StartRope(*part);
    return;
  }
  if (other.GetComponent<RopeExit>() && state == PlayerState::OnRope) {
    if (ropeControl_) ropeControl_->ExitRope();
    return;
  }
  if (other.GetComponent<LadderExit>() && state == PlayerState::OnLadder) {
    if (ladderControl_) ladderControl_->ExitLadder();
    return;
  }
  if (auto* teleport = other.GetComponent<Teleport>()) {
    teleport->TeleportPlayer(c);
    return;
  }
  if (auto* speed = other.GetComponent<SpeedArea>()) {
    // The factor is multiplied in, not set: two areas of 1.5 in a row give 2.25. An active area
    // force is ended first.
    c.UpdateSpeedMultiplier(speed->GetSpeedMultiplier());
    return;
  }
  if (auto* boots = other.GetComponent<AirBootsPlatform>();
      boots && state != PlayerState::OnAirBoots) {
    if (airBootsControl_) airBootsControl_->StartAirBoots(*boots);
    return;
  }
}

void CollisionManager::RouteTriggerStay(GameObject& other) {
  if (!Racing()) return;
  Controller& c = *controller_;
  const PlayerState state = c.GetState();

  // Tried for as long as the overlap lasts, not just on entry, so the row matches again once the
  // state is no longer OnZipline.
  if (auto* zipline = other.GetComponent<Zipline>(); zipline && state != PlayerState::OnZipline) {
    if (ziplineControl_) ziplineControl_->StartZipline(*zipline);
    return;
  }
  if (auto* ladder = other.GetComponent<LadderPlatform>();
      ladder && state != PlayerState::OnLadder) {
    if (ladderControl_) ladderControl_->StartLadder(*ladder);
    return;
  }
  if (auto* swing = other.GetComponent<Swing>(); swing && state != PlayerState::OnSwing) {
    // The swing itself is started even when the racer has no swing control.
    swing->StartSwing();
    if (swingControl_) swingControl_->StartSwing(*swing);
    return;
  }
  // Puts a boost back at once when a landing on other ground ended it inside the area.
  if (auto* area = other.GetComponent<ForceArea>()) {
    // Controller::ApplyAreaForce returns early while a boost is active, so repeated calls during
    // the overlap do not stack its factors.
    area->ApplyAreaForce(c);
    return;
  }
  // Also covers a racer who takes hold of the rope when already inside the exit volume, where no
  // new enter contact comes.
  if (other.GetComponent<RopeExit>() && state == PlayerState::OnRope) {
    if (ropeControl_) ropeControl_->ExitRope();
    return;
  }
}

void CollisionManager::RouteContactBegin(GameObject& other) {
  if (!Racing()) return;
  Controller& c = *controller_;
  if (auto* flip = other.GetComponent<FlipPlatform>()) {
    // A factor of 2 takes a multiplier of 1 to 2 here, and RouteContactEnd brings it back to 1.
    c.UpdateSpeedMultiplier(flip->GetSpeedMultipler());
    return;
  }
  if (auto* ramp = other.GetComponent<Ramp>(); ramp && c.GetState() != PlayerState::OnRamp) {
    engine::Log::Info("ramp '" + other.Name() + "' turns racer '" + c.GetGameObject().Name() + "'");
    c.SetMoveDirection(ramp->GetRampDirection());
    return;
  }
}

void CollisionManager::RouteContactEnd(GameObject& other) {
  if (!Racing()) return;
  if (auto* flip = other.GetComponent<FlipPlatform>()) {
    // Divides out exactly the factor multiplied in when the contact began.
    controller_->UpdateSpeedMultiplier(1.0f / flip->GetSpeedMultipler());
    return;
  }
}
