#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

constexpr Vector2 kTopLeft{0.0f, 1.0f};

// Anchors the child to the parent's top-left at its current size, its top-left corner at
// (x, -y) from the parent's top-left.
void PlaceAt(RectTransform& child, Vector2 size, float x, float y) {
  child.SetAnchors(kTopLeft, kTopLeft);
  child.SetSizeDelta(size);
  const Vector2 pivot = child.Pivot();
  child.SetAnchoredPosition({x + size.x * pivot.x, -(y + size.y * (1.0f - pivot.y))});
}

// The children the group places, in sibling order.
template <class F>
void ForEachLaidOutChild(const Transform& parent, F&& f) {
  for (Transform* t : parent.Children()) {
    GameObject& go = t->GetGameObject();
    if (!go.ActiveSelf()) continue;
    if (RectTransform* rt = go.GetComponent<RectTransform>()) f(*rt);
  }
}

}  // namespace

void HorizontalLayoutGroup::Arrange() {
  float x = static_cast<float>(padding.left);
  ForEachLaidOutChild(GetTransform(), [&](RectTransform& child) {
    const Vector2 size = child.RectSize();
    PlaceAt(child, size, x, static_cast<float>(padding.top));
    x += size.x + spacing;
  });
}

void VerticalLayoutGroup::Arrange() {
  float y = static_cast<float>(padding.top);
  ForEachLaidOutChild(GetTransform(), [&](RectTransform& child) {
    const Vector2 size = child.RectSize();
    PlaceAt(child, size, static_cast<float>(padding.left), y);
    y += size.y + spacing;
  });
}

}  // namespace engine
