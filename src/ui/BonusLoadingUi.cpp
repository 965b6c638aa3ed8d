/*
 * Runs the bonus loading screen as separate parts: a coroutine that widens the bar and calls back
 * at the end, and one-shot tween components for the title and the level label. Awake must have run
 * first, because it stores the bar size and the label's home that later runs start from. Each run
 * builds fresh tweens and drops those of the run before.
 */
#include "ui/BonusLoadingUi.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"
#include "ui/InterfaceTexts.h"
#include "ui/UiManagerNew.h"

namespace GameUI {
namespace {

using ToolScripts::AnimationData;
using ToolScripts::AnimationType;

AnimationData Track(engine::Transform* t, AnimationType type, engine::Vector3 from,
                    engine::Vector3 to, bool local, float delay) {
  AnimationData d;
  d.transform = t;
  d.animationType = type;
  d.startValue = from;
  d.destValue = to;
  d.localSpace = local;
  d.delayOnStart = delay;
  return d;
}

engine::Transform* TransformOf(engine::RectTransform* rect) {
  return rect ? &rect->GetTransform() : nullptr;
}

void SetActive(engine::RectTransform* rect, bool on) {
  if (rect) rect->GetGameObject().SetActive(on);
}

}  // namespace

void BonusLoadingUi::Awake() {
  if (loadingBar) {
    // StartLoading sets the bar's width to 0, so the full size has to be read before the first
    // run.
    const engine::Rect r = loadingBar->GetRect();
    barFullWidth = r.width;
    barHeight = r.height;
  }
  if (levelText) levelHome_ = levelText->GetTransform().Position();
}

void BonusLoadingUi::StartLoading(std::function<void()> onEnd) {
  GetGameObject().SetActive(true);
  if (loadingBar) loadingBar->SetSizeDelta({0, barHeight});
  StartRoutine(FillLoadingBarRoutine(std::move(onEnd)));
  // Must be set before the two Animate calls below, which pick their objects, delays and speeds by
  // it.
  isEnglish = IsEnglish();
  SetActive(bonusTextForeign, !isEnglish);
  SetActive(levelTextForeign, !isEnglish);
  SetActive(levelText, isEnglish);
  AnimateBonusLetters();
  AnimateLevelText();
}

// onEnd is taken by value so that the coroutine's own frame keeps it across the waits. A
// loadingDuration of 0 or less ends in the first pass.
engine::Routine BonusLoadingUi::FillLoadingBarRoutine(std::function<void()> onEnd) {
  float remaining = loadingDuration;
  while (true) {
    remaining -= engine::Time::DeltaTime();
    const float width =
        engine::Lerp(0.0f, barFullWidth, engine::Clamp01(loadingDuration - remaining));
    if (loadingBar) loadingBar->SetSizeDelta({width, barHeight});
    if (remaining <= 0) {
      if (onEnd) onEnd();
      co_return;
    }
    co_await engine::wait::NextFrame();
  }
}

// The tweens of an earlier run are removed first: their finished tracks would keep writing the
// end state (full-size letters, the label in place) every frame.
ToolScripts::AnimationScript* BonusLoadingUi::NewTween() {
  // autoStart keeps its default of true, and the tween relies on that: nothing here calls
  // StartAnimation.
  auto* tween = GetGameObject().AddComponent<ToolScripts::AnimationScript>();
  tween->loopType = ToolScripts::LoopType::Once;
  tween->animatePhysics = false;
  return tween;
}

void BonusLoadingUi::AnimateBonusLetters() {
  if (lettersTween_) GetScene().DestroyImmediate(lettersTween_.Get());
  ToolScripts::AnimationScript* tween = NewTween();
  lettersTween_ = tween;
  tween->animationCurve = bonusAnimCurve;
  tween->speedFactor = isEnglish ? animationSpeed : animationSpeed * kForeignSpeedFactor;
  const engine::Vector3 zero = engine::Vector3::Zero();
  const engine::Vector3 one = engine::Vector3::One();
  if (isEnglish) {
    for (size_t i = 0; i < bonusLetters.size(); ++i) {
      // Shrunk at once, because the last run left the letter at full size.
      if (bonusLetters[i]) bonusLetters[i]->SetLocalScale(zero);
      // Letter 3 waits 3 * 0.5 + 0.2 = 1.7, which at speed 2 is 0.85 s, and then grows for 0.5 s.
      tween->animations.push_back(Track(bonusLetters[i], AnimationType::Scale, zero, one, true,
                                        static_cast<float>(i) * kLetterDelay + kFirstLetterDelay));
    }
  } else {
    engine::Transform* title = TransformOf(bonusTextForeign);
    if (title) title->SetLocalScale(zero);
    tween->animations.push_back(
        Track(title, AnimationType::Scale, zero, one, true, kForeignTitleDelay));
  }
}

void BonusLoadingUi::AnimateLevelText() {
  if (levelTween_) GetScene().DestroyImmediate(levelTween_.Get());
  // Emptied here because the return below can leave without making a new tween.
  levelTween_.Reset();
  if (!levelText) return;
  const engine::Vector3 home = levelHome_;
  const UiManagerNew* manager = UiManagerNew::Instance.Get();
  const float halfHeight =
      manager && manager->uiCamera ? manager->uiCamera->orthographicSize : 0.0f;
  // With a half-height of 5 the label starts 5.5 units below this object, along its own up axis.
  // Without a manager or camera the half-height is 0 and the label starts at this object's
  // position.
  const engine::Vector3 below =
      GetTransform().Position() - GetTransform().Up() * (halfHeight * kBelowScreen);
  levelText->GetTransform().SetPosition(below);
  if (levelTextForeign) levelTextForeign->GetTransform().SetPosition(below);

  ToolScripts::AnimationScript* tween = NewTween();
  levelTween_ = tween;
  tween->animationCurve = engine::Curve::EaseInOut(0, 0, 1, 1);
  tween->speedFactor = isEnglish ? animationSpeed * kLevelSpeedFactor : animationSpeed;
  engine::RectTransform* label = isEnglish ? levelText : levelTextForeign;
  // Both ends are world positions, so the track is not local. In English the speed is 2 * 1.5 = 3:
  // the delay of 4 lasts 1.33 s and the flight 0.33 s.
  tween->animations.push_back(Track(TransformOf(label), AnimationType::Move, below, home, false,
                                    isEnglish ? kLevelDelay : kForeignLevelDelay));
}

}  // namespace GameUI
