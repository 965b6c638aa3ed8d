// The animator controller of the kit's demo character: every state the kit cross-fades to, every
// parameter it sets, and the transitions whose names the kit's tests read.
#pragma once

#include "engine/anim/AnimatorController.h"

namespace content {

// States: "Movement" (default), "Jump", "DoubleJump", "Falling", "WallJump", "Crouching",
// "Attack", "Climbing", "Swimming", "LedgeMovement", "LedgeJump", "BotKnockBack".
// Floats: "speed", "jumpNumber", "wallState", "attackState", "attackNumber", "climbState",
// "climbSpeedHorizontal", "climbSpeedVertical", "armToClimbWith", "swimState", "ledgeState",
// "ledgeSpeed", "ledgeAngle". Bools: "grounded" (true at start), "crouch", "onLedge", "Walking".
// Transitions: "Movement -> Falling" (not grounded), "Falling -> Movement" (grounded),
// "Jump -> Falling" and "DoubleJump -> Falling" (at the end of the jump, not grounded),
// "Movement -> Crouching" (crouch) and back when crouch clears.
engine::AnimatorControllerRef BuildKitAnimatorController();

}  // namespace content
