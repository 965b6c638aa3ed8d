// The parts every racer object is made of, shared by the race scene and the test scenes so
// they build the same runner: the racer's animator controller, and its body (rigidbody, capsule)
// with the racer companions a Controller expects beside it.
#pragma once

#include <string>

#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"

inline constexpr float kRacerCapsuleHeight = 2.0f;
inline constexpr float kRacerCapsuleRadius = 0.5f;
inline constexpr float kRacerMass = 1.0f;
// The root-motion move's state: the model runs forward at this speed (units/s of animation).
inline constexpr float kMotionSpeed = 5.0f;
inline constexpr float kMotionLength = 1.0f;

// Object name of racer `index`: "Player", "AIPlayer", "AIPlayer (1)", ... (the racer takes its
// role and AI skin draws from its name).
std::string RacerObjectName(int index);

// The parameters the racer code sets and the states it plays.
engine::AnimatorControllerRef RacerAnimatorController();

// Rigidbody, capsule, StateManager (grounded on `groundLayer`), JumpManager, the ladder, swing,
// pole, zipline, rope and air-boots controls, and CollisionManager. Add the brain and the
// Controller after this: the racer collects its companions when it is added.
void AddRacerBody(engine::GameObject& go, int groundLayer);
