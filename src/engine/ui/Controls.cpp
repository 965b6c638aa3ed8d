#include "engine/ui/Controls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  onValueChanged.Invoke(on);
}

namespace {

// The length of the UTF-8 sequence a lead byte starts; 0 for a byte that cannot lead one.
size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The next whole code point of text at i: its bytes and value; false for a broken sequence
// (then `bytes` is how many bytes to skip).
bool NextCodePoint(std::string_view text, size_t i, size_t& bytes, char32_t& cp) {
  const auto lead = static_cast<unsigned char>(text[i]);
  const size_t n = SequenceLength(lead);
  bytes = 1;
  if (n == 0 || i + n > text.size()) return false;
  cp = n == 1 ? lead : lead & (0x7F >> n);
  for (size_t k = 1; k < n; ++k) {
    const auto c = static_cast<unsigned char>(text[i + k]);
    if ((c & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (c & 0x3F);
  }
  // Overlong forms, surrogates and values past the last code point are not characters.
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kLeast[n] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return false;
  bytes = n;
  return true;
}

size_t CodePointCount(std::string_view text) {
  size_t count = 0;
  for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// The bytes of the first `limit` characters: a cut never splits a character.
size_t BytesOfFirst(std::string_view text, size_t limit) {
  size_t count = 0;
  for (size_t i = 0; i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && count++ == limit) return i;
  return text.size();
}

bool Allowed(InputField::ContentType type, char32_t cp, std::string_view sofar) {
  if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) return false;  // control characters
  const bool digit = cp >= '0' && cp <= '9';
  switch (type) {
    case InputField::ContentType::Standard:
      return true;
    case InputField::ContentType::Alphanumeric:
      return digit || (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z');
    case InputField::ContentType::IntegerNumber:
      return digit || (cp == '-' && sofar.empty());
  }
  return false;
}

}  // namespace

void InputField::SetText(std::string text) {
  if (characterLimit > 0 && CodePointCount(text) > static_cast<size_t>(characterLimit))
    text.resize(BytesOfFirst(text, static_cast<size_t>(characterLimit)));
  const bool changed = text != text_;
  text_ = std::move(text);
  ShowText();
  if (changed) onValueChanged.Invoke(text_);
}

void InputField::ShowText() {
  // A caret at the end while the field is edited.
  if (textComponent) textComponent->SetText(editing_ ? text_ + "|" : text_);
}

void InputField::ActivateInputField() {
  if (editing_ || !UiSystem::CanInteract(this)) return;
  editing_ = true;
  UiSystem::Of(GetScene()).OnEditBegun(this);
  ShowText();
}

void InputField::DeactivateInputField() {
  if (!editing_) return;
  editing_ = false;
  UiSystem::Of(GetScene()).OnEditEnded(this);
  ShowText();
  onEndEdit.Invoke(text_);
}

void InputField::Type(std::string_view typed) {
  if (!editing_) return;
  std::string next = text_;
  for (size_t i = 0; i < typed.size();) {
    size_t bytes = 1;
    char32_t cp = 0;
    const bool whole = NextCodePoint(typed, i, bytes, cp);
    const std::string_view piece = typed.substr(i, bytes);
    i += bytes;
    if (!whole) continue;
    if (cp == '\n' || cp == '\r') {
      SetText(std::move(next));
      DeactivateInputField();
      return;
    }
    if (cp == '\b') {
      if (!next.empty()) next.resize(BytesOfFirst(next, CodePointCount(next) - 1));
      continue;
    }
    if (!Allowed(contentType, cp, next)) continue;
    if (characterLimit > 0 && CodePointCount(next) >= static_cast<size_t>(characterLimit)) continue;
    next += piece;
  }
  SetText(std::move(next));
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
