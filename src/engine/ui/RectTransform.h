// The rectangle of an interface element within its parent's rectangle.
//
// Anchors are fractions of the parent rectangle (0,0 its bottom-left, 1,1 its top-right); the
// element's own size is the anchored span plus sizeDelta; the pivot is the point of the element
// (fractions of its own size) that sits at the anchored position. In layout units (reference
// pixels of the canvas), y up:
//
//   anchors (0.5, 0.5), pivot (0.5, 0.5), size delta (100, 50), anchored position (0, 0)
//     -> a 100 x 50 element centred in its parent; GetRect() == {-50, -25, 100, 50}
//   anchors min (0, 0) max (1, 1), size delta (-20, -20)   -> the parent inset by 10 each side
//
// The object's Transform holds the placement: the local position is the parent's anchor point
// plus the anchored position, so a tween or a script that moves the Transform moves the element
// (its anchored position follows). Setters place the element at once; when a parent's rectangle
// changes, children follow at the next layout pass (UiSystem, once a frame) or ForceLayout().
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/math/Geometry.h"
#include "engine/math/Vector.h"

namespace engine {

class RectTransform : public Component {
  ENGINE_COMPONENT(RectTransform)
 public:
  Vector2 AnchorMin() const { return anchorMin_; }
  Vector2 AnchorMax() const { return anchorMax_; }
  Vector2 Pivot() const { return pivot_; }
  Vector2 SizeDelta() const { return sizeDelta_; }
  // These keep the anchored position (the element moves with its new anchor point or pivot).
  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 v);
  void SetSizeDelta(Vector2 v);

  Vector2 AnchoredPosition() const;
  Vector3 AnchoredPosition3D() const;  // z is the local z of the Transform
  void SetAnchoredPosition(Vector2 p);
  void SetAnchoredPosition3D(Vector3 p);

  // Edges relative to the anchors: offsetMin is the bottom-left corner's distance from the
  // lower anchor, offsetMax the top-right corner's from the upper anchor. Writing one keeps the
  // other edge where it is.
  Vector2 OffsetMin() const;
  Vector2 OffsetMax() const;
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);

  // The rectangle in the element's local space, relative to its pivot.
  Rect GetRect() const;
  Vector2 RectSize() const;
  // Bottom-left, top-left, top-right, bottom-right, in world space.
  std::array<Vector3, 4> WorldCorners() const;
  // Whether a world point, projected along the element's normal, falls inside its rectangle.
  bool ContainsWorldPoint(const Vector3& world) const;
  // The rectangle in the space of an ancestor (a canvas), through the local positions and
  // scales in between; interface trees are flat, so rotations are left out. Exact where the
  // world round trip would not be (layout units stay whole numbers).
  Rect RectIn(const Transform& ancestor) const;

  // The parent's rectangle element, or null for a root (whose parent rectangle is a point at
  // the parent's origin).
  RectTransform* ParentRect() const;

  // Places the Transform for the parent's current rectangle. The layout pass calls it top-down.
  void Place();
  // The same for a known parent (ParentRect()) and its RectSize(), and this element's size in
  // such a parent: the layout pass carries sizes down instead of asking up the tree each time.
  // True when the element's placement changed (to the bit).
  bool PlaceIn(const RectTransform* parent, Vector2 parentSize);
  Vector2 RectSizeIn(Vector2 parentSize) const;
  // What SetAnchors(anchor, anchor), SetSizeDelta(size) and SetAnchoredPosition(position) leave,
  // for a known parent and its size as above (a layout group placing its children); true when
  // that changed anything (to the bit).
  bool PlaceAnchoredIn(const RectTransform* parent, Vector2 parentSize, Vector2 anchor,
                       Vector2 size, Vector2 position);

  // Everything a layout pass reads of the element and writes to it, less the hierarchy.
  struct Placement {
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, placedAnchor;
    const Transform* placedParent = nullptr;
    bool placed = false;
    Vector3 local;
    bool operator==(const Placement& o) const;  // to the bit: -0 is not 0, a NaN is itself
  };
  Placement GetPlacement() const;

 private:
  Rect RectOfSize(Vector2 size) const;
  Vector2 AnchorPoint() const;  // the parent's anchor reference point, parent-local
  Vector2 AnchorPointIn(const RectTransform* parent, Vector2 parentSize) const;
  Vector2 BoundAnchorPoint() const;  // the anchor point the Transform was last placed against

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100.0f, 100.0f};
  // The anchor point the local position is relative to, and the parent it was measured in; a
  // new parent (reparenting) adopts the local position as it is.
  Vector2 placedAnchor_{};
  const Transform* placedParent_ = nullptr;
  bool placed_ = false;
};

}  // namespace engine
