// Rows and columns: a layout group places the active children of its object one after another
// from its top-left corner, each at its own size (no stretching), at every layout pass while the
// group is enabled. Children are anchored to the top-left corner by the group.
#pragma once

#include "engine/core/Component.h"

namespace engine {

struct RectOffset {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
};

class LayoutGroup : public Behaviour {
 public:
  RectOffset padding;
  float spacing = 0.0f;
  // Places the children now (the layout pass calls it).
  virtual void Arrange() = 0;
};

class HorizontalLayoutGroup : public LayoutGroup {
  ENGINE_COMPONENT(HorizontalLayoutGroup)
 public:
  void Arrange() override;
};

class VerticalLayoutGroup : public LayoutGroup {
  ENGINE_COMPONENT(VerticalLayoutGroup)
 public:
  void Arrange() override;
};

}  // namespace engine
