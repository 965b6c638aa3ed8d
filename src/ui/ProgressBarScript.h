// The season progress bar: one part per stage of the current season, completed stages filled,
// the others empty, with the current and next season numbers. A newly completed stage fills its
// part along a curve. It follows the season progress through its events and never writes it.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Curve.h"
#include "engine/math/Vector.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace GameUI {

class ProgressBarScript : public engine::Behaviour {
  ENGINE_COMPONENT(ProgressBarScript)
 public:
  static constexpr engine::Color kFilledColor{253 / 255.0f, 152 / 255.0f, 39 / 255.0f, 1};
  static constexpr engine::Color kEmptyColor{161 / 255.0f, 191 / 255.0f, 208 / 255.0f, 1};
  // Parts of either kind made at most by a layout or refresh: a saved stage or season count
  // far out of range must not build millions of objects.
  static constexpr int kMaxParts = 200;

  // --- Settings (scene) ---
  engine::RectTransform* emptyBarParent = nullptr;   // with a horizontal layout group
  engine::RectTransform* filledBarParent = nullptr;  // the same, over it
  engine::Image* progressBarBg = nullptr;            // its width is the bar's
  engine::SpritePtr progressBarPartSprite;
  engine::Text* currentLevelText = nullptr;
  engine::Text* nextLevelText = nullptr;
  float barFillSpeed = 1;  // a fill takes 1 / barFillSpeed s
  engine::Curve fillBarAnimationCurve;
  std::function<void()> onFillAnimCompleted;  // after each fill, when set

  // --- State ---
  int stageCount = 0;
  int completedStageCount = 0;
  engine::HorizontalLayoutGroup* filledLayout = nullptr;
  engine::HorizontalLayoutGroup* emptyLayout = nullptr;
  std::vector<engine::RectTransform*> filledParts;
  std::vector<engine::RectTransform*> emptyParts;
  float barWidth = 0;
  float partWidth = 0;
  float partSpacing = 0;

  bool FillAnimRunning() const { return fillAnimRunning_; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Lays the bar out for n parts, keeping the filled ones; the same count again does nothing.
  void SetStageCountInSeason(int n);
  // One more filled part, filled from 0 along the curve.
  void IncreaseCompletedStageCount();
  // World point where the filled bar ends (its start when nothing is filled).
  engine::Vector2 GetCurrentBarPosition() const;

  void RebuildParts();
  void SetCompletedStageCount(int count);
  void UpdateLevelTexts();
  void RefreshFromProgress();

 private:
  engine::Image* CreatePart(bool filled);
  void OnSeasonChanged(int season);
  void OnStagesReset(int season);
  void OnStageCompleted(int stage);

  bool fillAnimRunning_ = false;
};

}  // namespace GameUI
