/*
 * Builds a racer in code: its object name, its animator controller, and its body with the
 * companion components. Animator parameters and states are matched by plain strings, so a rename
 * here must be repeated where they are used, such as "OnPole" in PoleControl or "Motion" in
 * RootMotionManager.
 */
#include "race/RacerTemplate.h"

#include <memory>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "race/AirBootsControl.h"
#include "race/CollisionManager.h"
#include "race/JumpManager.h"
#include "race/LadderControl.h"
#include "race/MotionAnimation.h"
#include "race/PoleControl.h"
#include "race/RopeControl.h"
#include "race/StateManager.h"
#include "race/SwingControl.h"
#include "race/ZiplineControl.h"

std::string RacerObjectName(int index) {
  if (index == 0) return "Player";
  if (index == 1) return "AIPlayer";
  // The first AI racer has no number, so the count runs one behind the index: 2 gives "AIPlayer
  // (1)".
  return "AIPlayer (" + std::to_string(index - 1) + ")";
}

engine::AnimatorControllerRef RacerAnimatorController() {
  auto c = std::make_shared<engine::AnimatorController>("Racer");
  c->AddFloat("SpeedMultiplier", 1).AddFloat("YVelocity").AddFloat("JumpType");
  // "PoleType" holds the enum's value as an integer: 0 for Fire, 1 for Dance.
  c->AddFloat("CryType").AddFloat("DanceType").AddInt("PoleType");
  for (const char* t : {"Start", "Finish", "Dance", "Cry", "Motion"}) c->AddTrigger(t);
  for (const char* b : {"OnGround", "OnWall", "isJumped", "isSliding", "isFlipPlatform",
                        "OnZipline", "OnPole", "OnLadder", "OnRope", "OnSwing", "OnAirBoots"})
    c->AddBool(b);
  auto& base = c->BaseLayer();
  base.AddState("Idle", 1.0f, true);
  base.AddState("Run", 0.8f, true);
  base.AddState("Jump Start", 0.5f, false);
  base.AddState("Slide Start", 0.5f, false);
  base.AddState("Dance", 2.0f, true);
  base.AddState("Cry", 2.0f, true);
  // Scrubbed by the swing ride: time 0 is the pendulum's negative extreme, 1 its positive one.
  base.AddState("Swing Loop", 1.0f, false);
  // A root-motion move: the model runs on by the animation itself until "Motion" again.
  base.AddState("Motion", kMotionLength, true)
      .RootMotion({0, 0, kMotionSpeed})
      .AddBehaviour<MotionAnimation>();
  // One trigger both starts and ends the move. From another state it enters "Motion"; within
  // "Motion", which may not re-enter itself, it takes the transition to "Run" below.
  base.AddAnyStateTransition("Motion").If("Motion").canTransitionToSelf = false;
  base.FindState("Motion")->AddTransition("Run").If("Motion");
  return c;
}

void AddRacerBody(engine::GameObject& go, int groundLayer) {
  go.AddComponent<engine::Rigidbody>()->SetMass(kRacerMass);
  auto* capsule = go.AddComponent<engine::CapsuleCollider>();
  capsule->SetHeight(kRacerCapsuleHeight);
  capsule->SetRadius(kRacerCapsuleRadius);
  // `groundLayer` is a layer index, turned here into the mask that StateManager holds.
  go.AddComponent<StateManager>()->groundLayerMask = engine::LayerMask::Of(groundLayer);
  go.AddComponent<JumpManager>();
  go.AddComponent<LadderControl>();
  go.AddComponent<SwingControl>();
  go.AddComponent<PoleControl>();
  go.AddComponent<ZiplineControl>();
  go.AddComponent<RopeControl>();
  go.AddComponent<AirBootsControl>();
  go.AddComponent<CollisionManager>();
}
