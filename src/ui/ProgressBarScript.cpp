/*
 * Draws season progress as two rows of image parts, empty and filled, and redraws them when
 * SeasonProgress or the end of loading raises an event. Start measures the bar before it
 * subscribes, so the layout has a width when events arrive; OnDestroy takes the same four
 * subscriptions back. A refresh sets the stage count first, which fixes part width and spacing,
 * then the completed count, which creates filled parts of that size. Both go through RebuildParts,
 * which discards the old parts, while a newly completed stage adds one part and animates it
 * through BasicCoroutineHandler.
 */
#include "ui/ProgressBarScript.h"

#include <algorithm>
#include <string>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/GameManager.h"
#include "game/SeasonProgress.h"
#include "race/BasicCoroutineHandler.h"

namespace GameUI {

void ProgressBarScript::Awake() {
  if (filledBarParent)
    filledLayout = filledBarParent->GetComponent<engine::HorizontalLayoutGroup>();
  if (emptyBarParent) emptyLayout = emptyBarParent->GetComponent<engine::HorizontalLayoutGroup>();
}

void ProgressBarScript::Start() {
  if (progressBarBg) barWidth = progressBarBg->GetRectTransform().GetRect().width;
  GameManager::LoadingFinishedEvent.Add(this, &ProgressBarScript::RefreshFromProgress);
  SeasonProgress& progress = SeasonProgress::GetInstance();
  progress.SeasonChanged.Add(this, &ProgressBarScript::OnSeasonChanged);
  progress.StagesReset.Add(this, &ProgressBarScript::OnStagesReset);
  progress.StageCompleted.Add(this, &ProgressBarScript::OnStageCompleted);
}

void ProgressBarScript::OnDestroy() {
  GameManager::LoadingFinishedEvent.Remove(this, &ProgressBarScript::RefreshFromProgress);
  SeasonProgress& progress = SeasonProgress::GetInstance();
  progress.SeasonChanged.Remove(this, &ProgressBarScript::OnSeasonChanged);
  progress.StagesReset.Remove(this, &ProgressBarScript::OnStagesReset);
  progress.StageCompleted.Remove(this, &ProgressBarScript::OnStageCompleted);
}

void ProgressBarScript::OnSeasonChanged(int) {
  RefreshFromProgress();
}
void ProgressBarScript::OnStagesReset(int) {
  RebuildParts();
}
void ProgressBarScript::OnStageCompleted(int) {
  IncreaseCompletedStageCount();
}

void ProgressBarScript::SetStageCountInSeason(int n) {
  // The cap comes before the comparison, so a count of 500 becomes 200 and a second 500 returns
  // early like any repeated count.
  n = std::min(n, kMaxParts);
  if (n == stageCount || n < 1) return;  // no season has fewer than one stage
  stageCount = n;
  const float width = barWidth;
  const float count = static_cast<float>(n);
  const float slot = width / count;
  // For a width of 400 and n = 2 the slot is 200, the part 0.8 * 200 = 160 and the gap 30; the row
  // takes 350, and the left padding below becomes 25.
  partWidth = (count * 0.025f + 0.75f) * slot;
  partSpacing = slot * 0.15f;
  // Centres the row: half of what is left of the width after n parts and n - 1 gaps.
  const int left =
      static_cast<int>((partSpacing + (width - (partWidth + partSpacing) * count)) * 0.5f);
  for (engine::HorizontalLayoutGroup* layout : {filledLayout, emptyLayout}) {
    if (!layout) continue;
    layout->padding = engine::RectOffset{left, 0, 0, 0};
    layout->spacing = partSpacing;
  }
  // Taken before RebuildParts, which empties filledParts; the same number of filled parts is then
  // made again in the new width.
  const size_t filled = filledParts.size();
  RebuildParts();
  for (size_t i = 0; i < filled; ++i) CreatePart(true)->fillAmount = 1;
}

// Leaves a row of empty parts and no filled ones, so a caller that wants completed stages shown
// must create them afterwards.
void ProgressBarScript::RebuildParts() {
  // A fill still in progress checks this flag at each update and stops writing to its image.
  fillAnimRunning_ = false;
  for (engine::RectTransform* parent : {filledBarParent, emptyBarParent}) {
    if (!parent) continue;
    for (engine::Transform* child : parent->GetTransform().Children())
      engine::Destroy(&child->GetGameObject());
  }
  for (int i = 0; i < stageCount; ++i) CreatePart(false)->fillAmount = 1;
  // After the new empty parts, so they are not listed.
  filledParts.clear();
  emptyParts.clear();
  UpdateLevelTexts();
}

engine::Image* ProgressBarScript::CreatePart(bool filled) {
  engine::Scene* scene = engine::Scene::Current();
  engine::GameObject* go =
      scene->CreateGameObject("ProgressBarPart" + std::to_string(filledParts.size()));
  go->SetLayer(GetGameObject().Layer());
  engine::RectTransform& rect = engine::EnsureRectTransform(*go);
  auto* image = go->AddComponent<engine::Image>();
  image->sprite = progressBarPartSprite;
  image->SetNativeSize();
  // Replaces the width that the native size has just set and keeps its height, so this must stay
  // after SetNativeSize.
  rect.SetSizeDelta({partWidth, rect.SizeDelta().y});
  // With the pivot on the right edge, a part's position is the point where it ends;
  // GetCurrentBarPosition relies on this.
  rect.SetPivot({1, 0.5f});
  image->color = filled ? kFilledColor : kEmptyColor;
  image->type = engine::ImageType::Filled;
  image->raycastTarget = false;
  engine::RectTransform* parent = filled ? filledBarParent : emptyBarParent;
  if (parent) go->GetTransform().SetParent(&parent->GetTransform(), false);
  (filled ? filledParts : emptyParts).push_back(&rect);
  return image;
}

// The field keeps the count as given while the parts are capped: 250 is stored as 250 but draws
// 200 parts. Zero or a negative count draws none.
void ProgressBarScript::SetCompletedStageCount(int count) {
  completedStageCount = count;
  fillAnimRunning_ = false;
  RebuildParts();
  for (int i = 0; i < std::min(count, kMaxParts); ++i) CreatePart(true)->fillAmount = 1;
}

void ProgressBarScript::UpdateLevelTexts() {
  const int season = SeasonProgress::GetInstance().GetCurrentSeason();
  if (currentLevelText) currentLevelText->SetText(engine::ToText(season));
  // Counted wide: the last season there is still has a next one to show.
  if (nextLevelText) nextLevelText->SetText(engine::ToText(static_cast<long long>(season) + 1));
}

void ProgressBarScript::RefreshFromProgress() {
  SeasonProgress& progress = SeasonProgress::GetInstance();
  SetStageCountInSeason(progress.GetWinsNeeded());
  SetCompletedStageCount(progress.GetCurrentStage());
  UpdateLevelTexts();
}

void ProgressBarScript::IncreaseCompletedStageCount() {
  engine::Image* part = CreatePart(true);
  part->fillAmount = 0;
  fillAnimRunning_ = true;
  BasicCoroutineHandler* waits = BasicCoroutineHandler::Instance.Get();
  // With no handler to run the animation the part is filled at once, and the completion callback
  // runs before this method returns.
  if (!waits) {
    part->fillAmount = 1;
    fillAnimRunning_ = false;
    if (onFillAnimCompleted) onFillAnimCompleted();
    return;
  }
  // The fill outlasts this call, and a rebuild or the bar's own destruction can come first, so the
  // callbacks hold handles and look the objects up again.
  engine::Handle<engine::Image> fill(part);
  engine::Handle<ProgressBarScript> self(this);
  waits->UpdateForSeconds(
      1.0f / barFillSpeed,
      [fill, self](float t) {
        ProgressBarScript* bar = self.Get();
        engine::Image* image = fill.Get();
        if (!bar || !image || !bar->fillAnimRunning_) return;
        // Scales elapsed time to the curve's 0 to 1 range: at speed 2 the fill lasts 0.5 s, and t
        // = 0.25 reads the curve at 0.5. barFillSpeed must therefore be above zero.
        image->fillAmount = bar->fillBarAnimationCurve.Evaluate(bar->barFillSpeed * t);
      },
      [self] {
        ProgressBarScript* bar = self.Get();
        // The image is not looked up here, so completion is still reported when a rebuild has
        // removed the part meanwhile.
        if (!bar) return;
        bar->fillAnimRunning_ = false;
        if (bar->onFillAnimCompleted) bar->onFillAnimCompleted();
      });
}

engine::Vector2 ProgressBarScript::GetCurrentBarPosition() const {
  // With nothing filled, the start is half the width left of centre plus the row's padding: width
  // 400 and padding 25 give (-200 + 25) / 100 = -1.75.
  if (filledParts.empty()) {
    const float width = progressBarBg ? progressBarBg->GetRectTransform().GetRect().width : 0;
    const float left = emptyLayout ? static_cast<float>(emptyLayout->padding.left) : 0;
    return {(-width * 0.5f + left) / 100.0f, 0};
  }
  const engine::Vector3 end = filledParts.back()->GetTransform().Position();
  // Moves half a gap past the last part's right edge, to the middle of the space before the next
  // part.
  return {end.x + partSpacing * 0.5f / 100.0f, end.y};
}

}  // namespace GameUI
