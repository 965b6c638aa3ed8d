/*
 * Ends the root-motion move when its animator state is left; an animator without a
 * RootMotionManager is simply passed over.
 */
#include "race/MotionAnimation.h"

#include "engine/anim/Animator.h"
#include "race/RootMotionManager.h"

void MotionAnimation::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info,
                                  int layer) {
  StateMachineBehaviour::OnStateExit(animator, info, layer);
  if (auto* manager = animator.GetComponent<RootMotionManager>()) manager->ExitRootMotion();
}
