// The screen before a bonus level: a bar grows for the loading time, the title grows in letter by
// letter (or as one text in languages other than English), the level label flies in from below,
// and at the end the race director is called back.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Curve.h"
#include "engine/math/Vector.h"
#include "engine/ui/RectTransform.h"
#include "ui/AnimationScript.h"

namespace GameUI {

class BonusLoadingUi : public engine::Behaviour {
  ENGINE_COMPONENT(BonusLoadingUi)
 public:
  // Start delays (s at speed 1): title letter i waits i * kLetterDelay + kFirstLetterDelay; the
  // level label flies in after kLevelDelay (English) or kForeignLevelDelay.
  static constexpr float kLetterDelay = 0.5f;
  static constexpr float kFirstLetterDelay = 0.2f;
  static constexpr float kForeignTitleDelay = 0.2f;
  static constexpr float kLevelDelay = 4.0f;
  static constexpr float kForeignLevelDelay = 1.5f;
  static constexpr float kForeignSpeedFactor = 0.5f;  // the title in other languages
  static constexpr float kLevelSpeedFactor = 1.5f;    // the English level label
  // The label starts this many orthographic half-heights of the interface camera below.
  static constexpr float kBelowScreen = 1.1f;

  engine::RectTransform* loadingBar = nullptr;
  std::vector<engine::Transform*> bonusLetters;  // the English title's letter images
  engine::Curve bonusAnimCurve;
  engine::RectTransform* levelText = nullptr;  // the English level label
  engine::RectTransform* bonusTextForeign = nullptr;
  engine::RectTransform* levelTextForeign = nullptr;
  float animationSpeed = 2;

  float barFullWidth = 0;  // the bar's size, taken at creation
  float barHeight = 0;
  float loadingDuration = 2;  // s of game time
  bool isEnglish = false;     // at the last start of loading

  void Awake() override;
  // Shows the screen and runs it; onEnd runs after loadingDuration, whatever the tweens do.
  void StartLoading(std::function<void()> onEnd);

  ToolScripts::AnimationScript* LettersTween() const { return lettersTween_.Get(); }
  ToolScripts::AnimationScript* LevelTween() const { return levelTween_.Get(); }

 private:
  engine::Routine FillLoadingBarRoutine(std::function<void()> onEnd);
  void AnimateBonusLetters();
  void AnimateLevelText();
  ToolScripts::AnimationScript* NewTween();

  // The label's place on the screen, where it flies to: taken at creation, since in other
  // languages the English label stays below the screen after a run.
  engine::Vector3 levelHome_;
  engine::Handle<ToolScripts::AnimationScript> lettersTween_;
  engine::Handle<ToolScripts::AnimationScript> levelTween_;
};

}  // namespace GameUI
