/*
 * Places rows and columns by moving a cursor along one axis: it starts at the padding and steps by
 * child size plus spacing. A group lists itself with the scene's UiSystem in Awake. The layout
 * pass then calls ArrangeIn with the rectangle and size it already holds, while Arrange looks them
 * up for a direct call.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

constexpr Vector2 kTopLeft{0.0f, 1.0f};

// Anchors the child to the parent's top-left at its current size, its top-left corner at
// (x, -y) from the parent's top-left; true when that changed its placement.
bool PlaceAt(RectTransform& child, const RectTransform* parent, Vector2 parentSize, Vector2 size,
             float x, float y) {
  // The anchored position is that of the child's pivot, not its corner. A 100 x 50 child with a
  // centred pivot at x 10, y 20 goes to (60, -45): 10 + 100 * 0.5 and -(20 + 50 * 0.5).
  const Vector2 pivot = child.Pivot();
  return child.PlaceAnchoredIn(parent, parentSize, kTopLeft, size,
                               {x + size.x * pivot.x, -(y + size.y * (1.0f - pivot.y))});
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

void LayoutGroup::Awake() {
  UiSystem::Of(GetScene()).Register(this);
}

void LayoutGroup::OnDestroy() {
  if (UiSystem* ui = GetScene().FindSystem<UiSystem>()) ui->Unregister(this);
}

void LayoutGroup::Arrange() {
  const RectTransform* self = GetComponent<RectTransform>();
  ArrangeIn(self, self ? self->RectSize() : Vector2{});
}

bool HorizontalLayoutGroup::ArrangeIn(const RectTransform* self, Vector2 size) {
  float x = static_cast<float>(padding.left);
  bool changed = false;
  ForEachLaidOutChild(GetTransform(), [&](RectTransform& child) {
    // Stretched anchors are resolved against the group's size here. PlaceAt then pins both anchors
    // to one point and stores this size as the size delta, so the next pass reads the same size
    // back.
    const Vector2 childSize = child.RectSizeIn(size);
    changed |= PlaceAt(child, self, size, childSize, x, static_cast<float>(padding.top));
    x += childSize.x + spacing;
  });
  return changed;
}

bool VerticalLayoutGroup::ArrangeIn(const RectTransform* self, Vector2 size) {
  float y = static_cast<float>(padding.top);
  bool changed = false;
  ForEachLaidOutChild(GetTransform(), [&](RectTransform& child) {
    const Vector2 childSize = child.RectSizeIn(size);
    changed |= PlaceAt(child, self, size, childSize, static_cast<float>(padding.left), y);
    y += childSize.y + spacing;
  });
  return changed;
}

}  // namespace engine
