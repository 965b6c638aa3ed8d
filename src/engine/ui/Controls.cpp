#include "engine/ui/Controls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  onValueChanged.Invoke(on);
}

void InputField::SetText(std::string text) {
  if (characterLimit > 0 && static_cast<int>(text.size()) > characterLimit)
    text.resize(static_cast<size_t>(characterLimit));
  if (textComponent) textComponent->SetText(text);
  if (text == text_) return;
  text_ = std::move(text);
  onValueChanged.Invoke(text_);
}

float Slider::Limited(float v) const {
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
  v = Limited(v);
  if (v == value_) return;
  value_ = v;
  onValueChanged.Invoke(value_);
}

float Slider::NormalizedValue() const {
  const float span = maxValue - minValue;
  return span == 0.0f ? 0.0f : (value_ - minValue) / span;
}

namespace {
// How far the content can move along each axis: its size beyond the view, never negative.
Vector2 Overflow(const ScrollRect& s) {
  const RectTransform& view = s.viewport ? *s.viewport : EnsureRectTransform(s.GetGameObject());
  const Vector2 c = s.content->RectSize(), v = view.RectSize();
  return {std::max(0.0f, c.x - v.x), std::max(0.0f, c.y - v.y)};
}
}  // namespace

// The content's top-left sits at the view's top-left at vertical position 1 (scrolled to the
// top) and moves up by the overflow as the position goes to 0.
Vector2 ScrollRect::NormalizedPosition() const {
  if (!content) return {};
  const Vector2 over = Overflow(*this);
  const Vector2 p = content->AnchoredPosition();
  return {over.x > 0 ? std::clamp(-p.x / over.x, 0.0f, 1.0f) : 0.0f,
          over.y > 0 ? std::clamp(1.0f - p.y / over.y, 0.0f, 1.0f) : 1.0f};
}

void ScrollRect::SetNormalizedPosition(Vector2 n) {
  if (!content) return;
  const Vector2 over = Overflow(*this);
  Vector2 p = content->AnchoredPosition();
  if (horizontal) p.x = -std::clamp(n.x, 0.0f, 1.0f) * over.x;
  if (vertical) p.y = (1.0f - std::clamp(n.y, 0.0f, 1.0f)) * over.y;
  content->SetAnchoredPosition(p);
  onValueChanged.Invoke(NormalizedPosition());
}

}  // namespace engine
