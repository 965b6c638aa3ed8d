// Rows and columns: a layout group places the active children of its object one after another
// from its top-left corner, each at its own size (no stretching), at every layout pass while the
// group is enabled. Children are anchored to the top-left corner by the group.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {

struct RectOffset {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
};

class RectTransform;

class LayoutGroup : public Behaviour {
 public:
  RectOffset padding;
  float spacing = 0.0f;
  // Listed with the scene's UiSystem while awake, so that the layout pass asks only the objects
  // that carry a group.
  void Awake() override;
  void OnDestroy() override;
  // Places the children now.
  void Arrange();
  // The same for the object's own rectangle element (or null) and its RectSize(): the layout
  // pass knows both and places the children without asking up the tree for each. True when a
  // child's placement changed (to the bit).
  virtual bool ArrangeIn(const RectTransform* self, Vector2 size) = 0;
};

class HorizontalLayoutGroup : public LayoutGroup {
  ENGINE_COMPONENT(HorizontalLayoutGroup)
 public:
  bool ArrangeIn(const RectTransform* self, Vector2 size) override;
};

class VerticalLayoutGroup : public LayoutGroup {
  ENGINE_COMPONENT(VerticalLayoutGroup)
 public:
  bool ArrangeIn(const RectTransform* self, Vector2 size) override;
};

}  // namespace engine
