// The "final lap" banner: its letters (or, in other languages, the translated banner as one
// piece) scale in one after another, and the banner goes again a while later.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Curve.h"
#include "ui/AnimationScript.h"

namespace GameUI {

class FinalLapTextAnim : public engine::Behaviour {
  ENGINE_COMPONENT(FinalLapTextAnim)
 public:
  // Start delays of the pop-ins (s at speed 1): letter k waits k * kLetterDelay + kFirstDelay.
  static constexpr float kLetterDelay = 0.5f;
  static constexpr float kFirstDelay = 0.2f;
  static constexpr float kForeignDelay = 0.5f;
  static constexpr float kForeignSpeedFactor = 0.5f;  // other languages pop in at half speed

  ToolScripts::AnimationScript* tween = nullptr;  // added to this object at start
  std::vector<engine::Transform*> letters;        // the English banner's letters, in order
  engine::Transform* finalLapTextForeign = nullptr;
  engine::Curve animationCurve;
  float animationSpeed = 5;
  float waitForSecondsToRemoveText = 2;  // s after the pop-in
  bool isEnglish = false;                // the language when the banner was set up

  void Start() override;
  // Pops the banner in and has it reset after the pop-in plus waitForSecondsToRemoveText.
  void StartAnimation();
  // Back to scale zero.
  void ResetAnimation();
  // How long after StartAnimation the banner goes (s).
  float DisplayTime() const;
};

}  // namespace GameUI
