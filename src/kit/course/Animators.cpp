#include "kit/course/Animators.h"

#include <memory>

namespace content {

namespace {
// Clip lengths of the demo character's animations, in seconds.
constexpr float kLoopLength = 1.0f;
constexpr float kJumpLength = 0.6f;
constexpr float kActionLength = 0.5f;
// Blend of the animator's own transitions, as a fraction of the source state.
constexpr float kBlend = 0.1f;
}  // namespace

engine::AnimatorControllerRef BuildKitAnimatorController() {
  auto c = std::make_shared<engine::AnimatorController>("KitCharacter");
  for (const char* f : {"speed", "jumpNumber", "wallState", "attackState", "attackNumber",
                        "climbState", "climbSpeedHorizontal", "climbSpeedVertical",
                        "armToClimbWith", "swimState", "ledgeState", "ledgeSpeed", "ledgeAngle"})
    c->AddFloat(f);
  c->AddBool("grounded", true).AddBool("crouch").AddBool("onLedge").AddBool("Walking");

  engine::AnimatorLayer& base = c->BaseLayer();
  base.AddState("Movement", kLoopLength, true);
  base.AddState("Jump", kJumpLength);
  base.AddState("DoubleJump", kJumpLength);
  base.AddState("Falling", kLoopLength, true);
  base.AddState("WallJump", kActionLength);
  base.AddState("Crouching", kLoopLength, true);
  base.AddState("Attack", kActionLength);
  base.AddState("Climbing", kLoopLength, true);
  base.AddState("Swimming", kLoopLength, true);
  base.AddState("LedgeMovement", kLoopLength, true);
  base.AddState("LedgeJump", kActionLength);
  base.AddState("BotKnockBack", kActionLength);
  base.defaultState = "Movement";

  base.FindState("Movement")->AddTransition("Falling").IfNot("grounded").Duration(kBlend);
  base.FindState("Movement")->AddTransition("Crouching").If("crouch").Duration(kBlend);
  base.FindState("Crouching")->AddTransition("Movement").IfNot("crouch").Duration(kBlend);
  base.FindState("Falling")->AddTransition("Movement").If("grounded").Duration(kBlend);
  for (const char* jump : {"Jump", "DoubleJump"})
    base.FindState(jump)->AddTransition("Falling").IfNot("grounded").ExitTime(1).Duration(kBlend);
  for (const char* action : {"Jump", "DoubleJump", "WallJump", "Attack", "LedgeJump"})
    base.FindState(action)->AddTransition("Movement").If("grounded").ExitTime(1).Duration(kBlend);
  // The climb over ends on the top with "ledgeState" still 3 and off the ledge: once its clip has
  // played, back to walking. While hanging the climber keeps "ledgeState" below 3.
  base.FindState("LedgeMovement")
      ->AddTransition("Movement")
      .Greater("ledgeState", 2.5f)
      .IfNot("onLedge")
      .ExitTime(1)
      .Duration(kBlend);
  return c;
}

}  // namespace content
