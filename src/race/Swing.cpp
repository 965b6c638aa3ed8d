/*
 * Forwards a swing bar's calls to the SwingRotate pivot found through its parents.
 */
#include "race/Swing.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "race/SwingRotate.h"

void Swing::Start() {
  swingRotate = GetComponentInParent<SwingRotate>(true);
  if (!swingRotate) engine::Log::Error("swing bar '" + GetGameObject().Name() + "' has no pivot");
}

SwingRotate* Swing::Pivot() {
  // Searches again while the handle is empty, so calls made before Start can still find the pivot.
  if (!swingRotate) swingRotate = GetComponentInParent<SwingRotate>(true);
  return swingRotate.Get();
}

void Swing::StartSwing() {
  if (SwingRotate* pivot = Pivot()) pivot->SetEnabled(true);
}

float Swing::GetSwingPosition() {
  SwingRotate* pivot = Pivot();
  return pivot ? pivot->GetSwingPosition() : 0.0f;
}

SwingStopData Swing::GetStopData() {
  if (SwingRotate* pivot = Pivot()) return pivot->CalculateStopTime();
  // Without a pivot the caller gets all zeros.
  return SwingStopData(0, 0, 0);
}
