#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Canvas::Awake() {
  EnsureRectTransform(GetGameObject());
  GetTransform().SetLocalScale({worldScale, worldScale, worldScale});
  UiSystem::Of(GetScene()).Register(this);
}

void Canvas::OnDestroy() {
  if (UiSystem* ui = GetScene().FindSystem<UiSystem>()) ui->Unregister(this);
}

RectTransform& Canvas::GetRectTransform() const {
  return EnsureRectTransform(GetGameObject());
}

namespace {
// Reference pixels per screen pixel is 1 / this: the screen shows at least the reference size.
float ScaleFactor(Vector2 reference) {
  const float sx = static_cast<float>(Screen::Width()) / std::max(reference.x, 1.0f);
  const float sy = static_cast<float>(Screen::Height()) / std::max(reference.y, 1.0f);
  return std::min(sx, sy);
}
}  // namespace

Vector2 Canvas::CanvasSize() const {
  const float scale = ScaleFactor(referenceResolution);
  return {static_cast<float>(Screen::Width()) / scale,
          static_cast<float>(Screen::Height()) / scale};
}

Vector2 Canvas::ScreenToCanvas(Vector2 screen) const {
  const float scale = ScaleFactor(referenceResolution);
  const Vector2 centre{Screen::Width() * 0.5f, Screen::Height() * 0.5f};
  return (screen - centre) / scale;
}

Vector3 Canvas::ScreenToWorld(Vector2 screen) const {
  const Vector2 local = ScreenToCanvas(screen);
  return GetTransform().TransformPoint({local.x, local.y, 0.0f});
}

Vector2 Canvas::WorldToCanvas(const Vector3& world) const {
  const Vector3 local = GetTransform().InverseTransformPoint(world);
  return {local.x, local.y};
}

bool Canvas::IsRoot() const {
  for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
    if (t->GetGameObject().GetComponent<Canvas>()) return false;
  return true;
}

}  // namespace engine
