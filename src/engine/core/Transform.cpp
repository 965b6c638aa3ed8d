/*
 * Stores the local pose and the hierarchy links, and works out world values on demand by climbing
 * the parents; no world pose is cached. World setters convert to local values first. A pose change
 * ends in Touch, which takes a new stamp from a global counter, tells listeners in the subtree and
 * then the watchers above. The counts in listenedBelow_ and the flags in watched_ let those walks
 * be skipped, so a change of parent, listener or watcher has to keep both right across the tree.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {
// One counter for all transforms, so a later change has the larger stamp wherever it happens and
// stamps of different transforms can be compared.
uint64_t g_stamp = 0;
uint64_t NextStamp() {
  return ++g_stamp;
}
// Component-wise division that keeps a zero-scale axis at zero instead of producing inf.
Vector3 DivideScale(const Vector3& v, const Vector3& s) {
  return {s.x != 0 ? v.x / s.x : 0, s.y != 0 ? v.y / s.y : 0, s.z != 0 ? v.z / s.z : 0};
}
}  // namespace

void Transform::Touch() {
  stamp_ = NextStamp();
  if (listenedBelow_ > 0) NotifySubtree();
  SubtreeChanged();
}

void Transform::NotifyWatchers() {
  for (Transform* t = this; t; t = t->parent_)
    if (t->watcher_) t->watcher_->OnSubtreeChanged();
}

void Transform::SetWatchedBelow(bool watched) {
  // A transform with its own watcher stays watched even when its parent is not.
  watched = watched || watcher_;
  // The flag is pushed down whenever it changes, so when it already matches here the subtree below
  // needs no visit.
  if (watched == watched_) return;
  watched_ = watched;
  for (Transform* c : children_) c->SetWatchedBelow(watched);
}

void Transform::SetSubtreeWatcher(SubtreeWatcher* watcher) {
  watcher_ = watcher;
  watched_ = watcher_ || (parent_ && parent_->watched_);
  for (Transform* c : children_) c->SetWatchedBelow(watched_);
}

void Transform::NotifyOwnListeners() {
  for (TransformListener* l : listeners_) l->OnTransformChanged();
}

void Transform::NotifySubtree() {
  NotifyOwnListeners();
  // A zero count means no listener anywhere in that branch, so it is skipped whole.
  for (Transform* c : children_)
    if (c->listenedBelow_ > 0) c->NotifySubtree();
}

void Transform::AddListenedBelow(int delta) {
  for (Transform* p = parent_; p; p = p->parent_) p->listenedBelow_ += delta;
}

void Transform::AddListener(TransformListener* listener) {
  listeners_.push_back(listener);
  // The count includes the transform's own listeners, so it is raised here as well as on the
  // ancestors. A listener added twice is called twice, and RemoveListener takes out one entry at a
  // time.
  ++listenedBelow_;
  AddListenedBelow(1);
}

void Transform::RemoveListener(TransformListener* listener) {
  const auto it = std::find(listeners_.begin(), listeners_.end(), listener);
  if (it == listeners_.end()) return;
  listeners_.erase(it);
  --listenedBelow_;
  AddListenedBelow(-1);
}

uint64_t Transform::GlobalChangeStamp() {
  return g_stamp;
}

uint64_t Transform::ChangeStamp() const {
  // A change stamps only the transform it was made on, so the ancestors are read here: an own
  // stamp of 5 under a parent stamped 9 gives 9.
  uint64_t s = stamp_;
  for (const Transform* p = parent_; p; p = p->parent_) s = std::max(s, p->stamp_);
  return s;
}

Transform* Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// Leaves the stamp and watched_ as they were; SetParent updates both once the new parent is set.
void Transform::DetachFromParent() {
  if (!parent_) return;
  // Must run while parent_ is still set, since the watchers are found by climbing from here.
  SubtreeChanged();  // the tree it leaves
  // The old ancestors lose the whole subtree's count, not just this transform's own listeners.
  // This too climbs through parent_.
  if (listenedBelow_ > 0) AddListenedBelow(-listenedBelow_);
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // Refuse cycles: a transform cannot go under itself or its own descendant.
  for (Transform* p = parent; p; p = p->parent_)
    if (p == this) return;
  // Activity and world pose depend on the old ancestors, so they are read before the link is cut.
  const bool wasActive = gameObject_->ActiveInHierarchy();
  const Vector3 worldPos = Position();
  const Quaternion worldRot = Rotation();
  const Vector3 worldScale = LossyScale();
  DetachFromParent();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (listenedBelow_ > 0) AddListenedBelow(listenedBelow_);
  SetWatchedBelow(parent_ && parent_->watched_);
  if (worldPositionStays) {
    const Vector3 parentScale = parent_ ? parent_->LossyScale() : Vector3::One();
    // Solves for the local scale: world scale 6 under a parent of scale 2 becomes 3. An axis on
    // which the parent's scale is 0 becomes 0.
    localScale_ = DivideScale(worldScale, parentScale);
    localRotation_ = parent_ ? Quaternion::Inverse(parent_->Rotation()) * worldRot : worldRot;
    localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPos) : worldPos;
  }
  // Needed even when the local values are kept, because the new parent changes the world pose. It
  // also tells the watchers of the tree just joined.
  Touch();
  gameObject_->GetScene().ActivationChanged(*gameObject_, wasActive);
}

// Goes down one level per name. The first child with a matching name wins, with no return to a
// later sibling of the same name if the rest of the path fails. An empty path gives this
// transform, and a trailing slash is ignored.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (const Transform* c : cur->children_)
      if (c->gameObject_->Name() == name) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
  if (!parent_) {
    // A root has no parent list to be found in, so its place in the scene's list of roots is used,
    // or 0 if it is not there.
    const auto roots = gameObject_->GetScene().RootObjects();
    for (size_t i = 0; i < roots.size(); ++i)
      if (&roots[i]->GetTransform() == this) return static_cast<int>(i);
    return 0;
  }
  const auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  // Clamped after the removal, so the limit is the number of other siblings: with 3 children,
  // index 5 becomes 2, the last place. SetAsLastSibling relies on this.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
  // Order does not affect the pose, so watchers are told but no new stamp is taken.
  SubtreeChanged();
}
void Transform::SetAsLastSibling() {
  SetSiblingIndex(1 << 30);
}
void Transform::SetAsFirstSibling() {
  SetSiblingIndex(0);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

void Transform::SetLocalPosition(const Vector3& p) {
  localPosition_ = p;
  Touch();
}
void Transform::SetLocalRotation(const Quaternion& q) {
  localRotation_ = q;
  Touch();
}
void Transform::SetLocalScale(const Vector3& s) {
  localScale_ = s;
  Touch();
}
void Transform::SetLocalEulerAngles(const Vector3& d) {
  SetLocalRotation(Quaternion::Euler(d));
}

// Applies scale, then rotation, then translation at each level up to the root. With scale 2, no
// rotation and position 10 on an axis, 1 becomes 12.
Vector3 Transform::TransformPoint(const Vector3& p) const {
  Vector3 out = p;
  for (const Transform* t = this; t; t = t->parent_)
    out = t->localRotation_ * Vector3::Scale(t->localScale_, out) + t->localPosition_;
  return out;
}

// Undoes the ancestors first, from the root down, then this level in reverse order: 12 becomes (12
// - 10) / 2 = 1. An axis with zero scale yields 0, as its original value cannot be recovered.
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
  return DivideScale(Quaternion::Inverse(localRotation_) * (inParent - localPosition_),
                     localScale_);
}

Vector3 Transform::TransformVector(const Vector3& v) const {
  Vector3 out = v;
  for (const Transform* t = this; t; t = t->parent_)
    out = t->localRotation_ * Vector3::Scale(t->localScale_, out);
  return out;
}

Vector3 Transform::InverseTransformVector(const Vector3& world) const {
  const Vector3 inParent = parent_ ? parent_->InverseTransformVector(world) : world;
  return DivideScale(Quaternion::Inverse(localRotation_) * inParent, localScale_);
}

Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
  return Quaternion::Inverse(Rotation()) * world;
}

Vector3 Transform::Position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}
void Transform::SetPosition(const Vector3& p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Touch();
}

Quaternion Transform::Rotation() const {
  Quaternion q = localRotation_;
  // The parent goes on the left because its rotation is applied after the child's.
  for (const Transform* t = parent_; t; t = t->parent_) q = t->localRotation_ * q;
  return q;
}
void Transform::SetRotation(const Quaternion& q) {
  localRotation_ = parent_ ? Quaternion::Inverse(parent_->Rotation()) * q : q;
  Touch();
}
bool Transform::SetLocalRotationIfChanged(const Quaternion& q) {
  // Bits, not ==: -0 and 0 compare equal but can lead to different results later.
  if (std::memcmp(&q, &localRotation_, sizeof(Quaternion)) == 0) return false;
  SetLocalRotation(q);
  return true;
}
bool Transform::SetRotationIfChanged(const Quaternion& q) {
  // Compares the converted local rotation, so the same world rotation still counts as a change
  // after the parent has turned.
  return SetLocalRotationIfChanged(parent_ ? Quaternion::Inverse(parent_->Rotation()) * q : q);
}
void Transform::SetEulerAngles(const Vector3& d) {
  SetRotation(Quaternion::Euler(d));
}
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  // Each call touches the transform, so listeners hear of this twice. The order does not matter,
  // as neither value depends on the other.
  SetPosition(p);
  SetRotation(q);
}

Vector3 Transform::LossyScale() const {
  Vector3 s = localScale_;
  // A product per axis that ignores rotations, so below a rotated and unevenly scaled parent it
  // only approximates the true scale.
  for (const Transform* t = parent_; t; t = t->parent_) s = Vector3::Scale(t->localScale_, s);
  return s;
}

void Transform::SetForward(const Vector3& f) {
  SetRotation(Quaternion::LookRotation(f));
}
void Transform::SetUp(const Vector3& u) {
  // Always measured from the world up axis, so the rotation held before has no influence on the
  // result.
  SetRotation(Quaternion::FromToRotation(Vector3::Up(), u));
}
void Transform::SetRight(const Vector3& r) {
  SetRotation(Quaternion::FromToRotation(Vector3::Right(), r));
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
  Matrix4x4 m = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  for (const Transform* t = parent_; t; t = t->parent_)
    m = Matrix4x4::TRS(t->localPosition_, t->localRotation_, t->localScale_) * m;
  return m;
}
Matrix4x4 Transform::WorldToLocalMatrix() const {
  return LocalToWorldMatrix().Inverse();
}

void Transform::Rotate(const Vector3& euler, Space space) {
  const Quaternion q = Quaternion::Euler(euler);
  // Multiplying on the right turns about the transform's own axes, on the left about the world's.
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * q);
  else
    SetRotation(q * Rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * Quaternion::AngleAxis(degrees, axis));
  else
    SetRotation(Quaternion::AngleAxis(degrees, axis) * Rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
  const Quaternion q = Quaternion::AngleAxis(degrees, axis);
  // Turns the offset from the point, so the distance to it stays the same; the rotation below then
  // turns the object by the same angle.
  SetPosition(point + q * (Position() - point));
  SetRotation(q * Rotation());
}

void Transform::Translate(const Vector3& d, Space space) {
  // TransformDirection leaves out scale, so a Self move covers the given distance in world units.
  SetPosition(Position() + (space == Space::Self ? TransformDirection(d) : d));
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
  const Vector3 f = target - Position();
  // A target within about 0.00001 units gives no usable direction, so the rotation is left alone.
  if (f.SqrMagnitude() < 1e-10f) return;
  SetRotation(Quaternion::LookRotation(f, up));
}

}  // namespace engine
