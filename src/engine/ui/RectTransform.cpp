/*
 * Keeps an element's Transform in step with its anchors. The anchored position is not stored: it
 * is read back as the local position minus placedAnchor_, the anchor point of the last placement,
 * so moving the Transform moves it too. Position and anchor setters and the layout pass write
 * placedAnchor_, placedParent_, placed_ and the local position together, and these must stay
 * consistent. The variants ending in In take the parent and its size as arguments; the others walk
 * up the tree for them.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "engine/core/GameObject.h"

namespace engine {
namespace {
Vector2 Mul(Vector2 a, Vector2 b) {
  return {a.x * b.x, a.y * b.y};
}
Vector2 Lerp2(Vector2 a, Vector2 b, Vector2 t) {
  return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}
bool Same(float a, float b) {
  return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}
bool Same(Vector2 a, Vector2 b) {
  return Same(a.x, b.x) && Same(a.y, b.y);
}
}  // namespace

bool RectTransform::Placement::operator==(const Placement& o) const {
  return Same(anchorMin, o.anchorMin) && Same(anchorMax, o.anchorMax) && Same(pivot, o.pivot) &&
         Same(sizeDelta, o.sizeDelta) && Same(placedAnchor, o.placedAnchor) &&
         placedParent == o.placedParent && placed == o.placed && Same(local.x, o.local.x) &&
         Same(local.y, o.local.y) && Same(local.z, o.local.z);
}

RectTransform::Placement RectTransform::GetPlacement() const {
  return {anchorMin_,    anchorMax_,    pivot_,  sizeDelta_,
          placedAnchor_, placedParent_, placed_, GetTransform().LocalPosition()};
}

RectTransform* RectTransform::ParentRect() const {
  const Transform* parent = GetTransform().Parent();
  return parent ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::GetRect() const {
  return RectOfSize(RectSize());
}

Rect RectTransform::RectOfSize(Vector2 size) const {
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::RectSize() const {
  // Recurses upwards until an element has no parent rectangle, so the cost grows with depth. A
  // root sees a parent size of zero, which leaves its own size equal to sizeDelta_.
  const RectTransform* parent = ParentRect();
  return RectSizeIn(parent ? parent->RectSize() : Vector2{});
}

Vector2 RectTransform::RectSizeIn(Vector2 parentSize) const {
  // In a 400 x 300 parent, anchors 0 to 1 with size delta (-20, -20) give 380 x 280. With equal
  // anchors the parent's size drops out.
  return Mul(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
}

Vector2 RectTransform::AnchorPoint() const {
  const RectTransform* parent = ParentRect();
  return AnchorPointIn(parent, parent ? parent->RectSize() : Vector2{});
}

Vector2 RectTransform::AnchorPointIn(const RectTransform* parent, Vector2 parentSize) const {
  if (!parent) return {};
  // The pivot picks the point between the two anchors. For a parent 400 wide with a centred pivot,
  // anchors 0 and 1 and an own pivot of 0.5, x is -200 + 400 * 0.5 = 0, the parent's centre.
  const Rect pr = parent->RectOfSize(parentSize);
  return pr.Position() + Mul(pr.Size(), Lerp2(anchorMin_, anchorMax_, pivot_));
}

Vector2 RectTransform::BoundAnchorPoint() const {
  // Unplaced, the anchored position starts as the local position (a new element at the origin
  // has anchored position zero); after a reparent the local position is measured anew.
  if (!placed_) return {};
  if (placedParent_ != GetTransform().Parent()) return AnchorPoint();
  return placedAnchor_;
}

void RectTransform::Place() {
  const RectTransform* parent = ParentRect();
  PlaceIn(parent, parent ? parent->RectSize() : Vector2{});
}

bool RectTransform::PlaceIn(const RectTransform* parent, Vector2 parentSize) {
  Transform& t = GetTransform();
  // Must be read before placedAnchor_ is overwritten, since it is measured from the old anchor
  // point. With the old anchor at 100 and the local x at 130 the offset is 30; if the parent's
  // resize moves the anchor to 150, the element goes to 180.
  const Vector2 anchored = AnchoredPosition();
  const Vector2 anchor = AnchorPointIn(parent, parentSize);
  const Vector3 local = t.LocalPosition();
  const Vector3 wanted{anchor.x + anchored.x, anchor.y + anchored.y, local.z};
  bool changed = !Same(placedAnchor_, anchor) || placedParent_ != t.Parent() || !placed_;
  placedAnchor_ = anchor;
  placedParent_ = t.Parent();
  placed_ = true;
  // Exact compare: an untouched element must not bump its Transform's change stamp.
  if (wanted.x != local.x || wanted.y != local.y) {
    t.SetLocalPosition(wanted);
    changed = true;
  } else if (changed) {
    // The local position is already right, but the anchor point or parent behind it is new, so the
    // change is reported without a position write.
    t.SubtreeChanged();
  }
  return changed;
}

bool RectTransform::PlaceAnchoredIn(const RectTransform* parent, Vector2 parentSize, Vector2 anchor,
                                    Vector2 size, Vector2 position) {
  // The fields below are written without comparing them one by one; this snapshot decides at the
  // end whether anything differs.
  const Placement before = GetPlacement();
  anchorMin_ = anchor;
  anchorMax_ = anchor;
  sizeDelta_ = size;
  Transform& t = GetTransform();
  const Vector2 point = AnchorPointIn(parent, parentSize);
  placedAnchor_ = point;
  placedParent_ = t.Parent();
  placed_ = true;
  t.SetLocalPosition({point.x + position.x, point.y + position.y, t.LocalPosition().z});
  return !(GetPlacement() == before);
}

Vector2 RectTransform::AnchoredPosition() const {
  const Vector3 local = GetTransform().LocalPosition();
  return Vector2{local.x, local.y} - BoundAnchorPoint();
}

Vector3 RectTransform::AnchoredPosition3D() const {
  const Vector2 p = AnchoredPosition();
  return {p.x, p.y, GetTransform().LocalPosition().z};
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
  SetAnchoredPosition3D({p.x, p.y, GetTransform().LocalPosition().z});
}

void RectTransform::SetAnchoredPosition3D(Vector3 p) {
  // Taken from the parent's current size rather than from the last placement, so the position is
  // right even if the parent was resized since the last layout pass.
  const Vector2 anchor = AnchorPoint();
  placedAnchor_ = anchor;
  placedParent_ = GetTransform().Parent();
  placed_ = true;
  GetTransform().SetLocalPosition({anchor.x + p.x, anchor.y + p.y, p.z});
}

void RectTransform::SetAnchorMin(Vector2 v) {
  SetAnchors(v, anchorMax_);
}
void RectTransform::SetAnchorMax(Vector2 v) {
  SetAnchors(anchorMin_, v);
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  // Read while the old anchors still apply, then written back against the new anchor point.
  const Vector3 keep = AnchoredPosition3D();
  anchorMin_ = min;
  anchorMax_ = max;
  SetAnchoredPosition3D(keep);
}

void RectTransform::SetPivot(Vector2 v) {
  const Vector3 keep = AnchoredPosition3D();
  pivot_ = v;
  SetAnchoredPosition3D(keep);
}

void RectTransform::SetSizeDelta(Vector2 v) {
  sizeDelta_ = v;
  GetTransform().SubtreeChanged();  // the children's places, the group's rows
}

Vector2 RectTransform::OffsetMin() const {
  // With size delta (100, 50), a centred pivot and anchored position (0, 0), the offsets are (-50,
  // -25) and (50, 25).
  return AnchoredPosition() - Mul(sizeDelta_, pivot_);
}

Vector2 RectTransform::OffsetMax() const {
  return AnchoredPosition() + Mul(sizeDelta_, Vector2::One() - pivot_);
}

void RectTransform::SetOffsetMin(Vector2 v) {
  // Moving the lower edge takes the shift off the size and moves the pivot by its share. From
  // offsets -50 and 50 with pivot 0.5, setting the lower one to -30 gives shift 20, size 80 and
  // position 10, so the upper edge stays at 10 + 40 = 50.
  const Vector2 shift = v - OffsetMin();
  const Vector2 anchored = AnchoredPosition() + Mul(shift, Vector2::One() - pivot_);
  sizeDelta_ = sizeDelta_ - shift;
  SetAnchoredPosition(anchored);
}

void RectTransform::SetOffsetMax(Vector2 v) {
  const Vector2 shift = v - OffsetMax();
  const Vector2 anchored = AnchoredPosition() + Mul(shift, pivot_);
  sizeDelta_ = sizeDelta_ + shift;
  SetAnchoredPosition(anchored);
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
  const Rect r = GetRect();
  const Transform& t = GetTransform();
  return {t.TransformPoint({r.xMin(), r.yMin(), 0}), t.TransformPoint({r.xMin(), r.yMax(), 0}),
          t.TransformPoint({r.xMax(), r.yMax(), 0}), t.TransformPoint({r.xMax(), r.yMin(), 0})};
}

bool RectTransform::ContainsWorldPoint(const Vector3& world) const {
  const Vector3 local = GetTransform().InverseTransformPoint(world);
  const Rect r = GetRect();
  // Closed on every edge: a tap on the border of a button counts.
  return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

Rect RectTransform::RectIn(const Transform& ancestor) const {
  const Rect r = GetRect();
  Vector2 lo = r.Position(), hi = lo + r.Size();
  // Each step scales and then offsets into the parent's space. The loop stops before applying the
  // ancestor's own scale and position, so the result is in the ancestor's local space.
  for (const Transform* t = &GetTransform(); t && t != &ancestor; t = t->Parent()) {
    const Vector3 s = t->LocalScale(), p = t->LocalPosition();
    lo = Vector2{lo.x * s.x + p.x, lo.y * s.y + p.y};
    hi = Vector2{hi.x * s.x + p.x, hi.y * s.y + p.y};
  }
  // A negative scale swaps the two corners, so they are sorted again per axis.
  return Rect::MinMaxRect(std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::max(lo.x, hi.x),
                          std::max(lo.y, hi.y));
}

}  // namespace engine
