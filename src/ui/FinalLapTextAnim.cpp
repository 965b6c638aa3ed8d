/*
 * Builds one tween for the banner at start and plays it on request. StartAnimation also books the
 * reset that takes the banner away, DisplayTime seconds later.
 */
#include "ui/FinalLapTextAnim.h"

#include "engine/core/GameObject.h"
#include "race/BasicCoroutineHandler.h"
#include "ui/InterfaceTexts.h"

namespace GameUI {
namespace {

ToolScripts::AnimationData PopIn(engine::Transform* t, float delay) {
  ToolScripts::AnimationData d;
  d.transform = t;
  d.animationType = ToolScripts::AnimationType::Scale;
  d.startValue = engine::Vector3::Zero();
  d.destValue = engine::Vector3::One();
  d.localSpace = true;
  d.delayOnStart = delay;
  return d;
}

}  // namespace

void FinalLapTextAnim::Start() {
  isEnglish = IsEnglish();
  tween = GetGameObject().AddComponent<ToolScripts::AnimationScript>();
  tween->animationCurve = animationCurve;
  tween->loopType = ToolScripts::LoopType::Once;
  tween->speedFactor = isEnglish ? animationSpeed : animationSpeed * kForeignSpeedFactor;
  tween->animatePhysics = false;
  // The banner has to wait for StartAnimation instead of playing as soon as it is set up.
  tween->autoStart = false;
  if (isEnglish) {
    for (size_t k = 0; k < letters.size(); ++k)
      tween->animations.push_back(
          PopIn(letters[k], kLetterDelay * static_cast<float>(k) + kFirstDelay));
  } else {
    tween->animations.push_back(PopIn(finalLapTextForeign, kForeignDelay));
  }
}

// Eight letters at speed 5 give (8 * 0.5 + 0.2) / 5 + 2 = 2.84 s. animationSpeed is a divisor, so
// it must not be 0.
float FinalLapTextAnim::DisplayTime() const {
  const float popIn =
      isEnglish ? static_cast<float>(letters.size()) * kLetterDelay + kFirstDelay : kForeignDelay;
  return popIn / animationSpeed + waitForSecondsToRemoveText;
}

void FinalLapTextAnim::StartAnimation() {
  if (tween) tween->StartAnimation();
  BasicCoroutineHandler* waits = BasicCoroutineHandler::Instance.Get();
  if (!waits) return;
  // The wait holds a handle, not this, since the banner can be destroyed before the time is up.
  // Without the handler no reset is booked.
  engine::Handle<FinalLapTextAnim> self(this);
  waits->WaitForSeconds(DisplayTime(), [self] {
    if (self) self->ResetAnimation();
  });
}

void FinalLapTextAnim::ResetAnimation() {
  if (tween) tween->ResetAnimation();
}

}  // namespace GameUI
