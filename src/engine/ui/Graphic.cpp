#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform& EnsureRectTransform(GameObject& go) {
  if (RectTransform* rt = go.GetComponent<RectTransform>()) return *rt;
  return *go.AddComponent<RectTransform>();
}

void Graphic::Awake() {
  EnsureRectTransform(GetGameObject());
}

RectTransform& Graphic::GetRectTransform() const {
  return EnsureRectTransform(GetGameObject());
}

void Image::SetNativeSize() {
  if (!sprite) return;
  GetRectTransform().SetSizeDelta(sprite->rect.Size());
}

void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  parsed_ = ParseRichText(text_);
  GetTransform().SubtreeChanged();
}

}  // namespace engine
