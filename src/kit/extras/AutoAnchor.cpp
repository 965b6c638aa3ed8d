/*
 * Converts a rect's offsets into fractions of the canvas size and adds them to its anchors,
 * leaving everything untouched when the canvas has no RectTransform.
 */
#include "kit/extras/AutoAnchor.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace kit {

void AutoAnchor(engine::RectTransform& holder, const engine::GameObject& canvas,
                engine::Vector2& baseAnchorMin, engine::Vector2 position) {
  const auto* canvasRect = canvas.GetComponent<engine::RectTransform>();
  if (!canvasRect) return;
  const engine::Vector2 size = canvasRect->RectSize();
  // A canvas without area has no fractions to give.
  if (size.x == 0 || size.y == 0) return;
  const engine::Vector2 offMin = holder.OffsetMin();
  const engine::Vector2 offMax = holder.OffsetMax();
  // A base of exactly (0, 0) counts as not yet taken. The caller keeps it between calls, because
  // the holder's own minimum anchor already contains `position` afterwards.
  if (baseAnchorMin.x == 0 && baseAnchorMin.y == 0) baseAnchorMin = holder.AnchorMin();
  baseAnchorMin = {offMin.x / size.x + baseAnchorMin.x, offMin.y / size.y + baseAnchorMin.y};
  const engine::Vector2 max = holder.AnchorMax();
  holder.SetAnchorMax({offMax.x / size.x + max.x, offMax.y / size.y + max.y});
  holder.SetAnchorMin(
      {baseAnchorMin.x + position.x / 100.0f, baseAnchorMin.y + position.y / 100.0f});
  // Cleared last, so that the next call adds 0 / size.
  holder.SetOffsetMin({0, 0});
  holder.SetOffsetMax({0, 0});
  holder.SetPivot({0.5f, 0.5f});
}

}  // namespace kit
