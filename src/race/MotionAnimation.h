// The behaviour of the animator state that carries a root-motion move: leaving the state ends
// the move on the model's RootMotionManager.
#pragma once

#include "engine/anim/AnimatorController.h"

class MotionAnimation : public engine::StateMachineBehaviour {
 public:
  void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info,
                   int layer) override;
};
