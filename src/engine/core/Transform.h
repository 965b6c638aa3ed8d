// Position, rotation and scale of a GameObject within its parent, and the hierarchy itself.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

class GameObject;

enum class Space { Self, World };

// Told when its transform or an ancestor changes pose or place in the hierarchy, and when its
// object's layer changes. Systems that keep copies of poses list what moved this way instead of
// comparing every stamp. A listener must not change transforms from the call.
class TransformListener {
 public:
  virtual void OnTransformChanged() = 0;

 protected:
  ~TransformListener() = default;
};

// Told of changes anywhere in a watched subtree: a pose, the place in the hierarchy or among
// siblings, activation, a name, a component added, destroyed, enabled or disabled. The interface
// watches its trees this way, so that readers of what it shows can skip the frames where nothing
// changed. A watcher must not change the scene from the call.
class SubtreeWatcher {
 public:
  virtual void OnSubtreeChanged() = 0;

 protected:
  ~SubtreeWatcher() = default;
};

class Transform : public Object {
 public:
  explicit Transform(GameObject& owner) : gameObject_(&owner) {}

  GameObject& GetGameObject() const { return *gameObject_; }

  // --- Hierarchy ---
  Transform* Parent() const { return parent_; }
  Transform* Root();
  // worldPositionStays keeps the world pose; otherwise the local values are kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(index); }
  const std::vector<Transform*>& Children() const { return children_; }
  // A direct child by name, or a path of names separated by '/'.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  bool IsChildOf(const Transform& ancestor) const;  // true for itself too

  // --- Local pose ---
  Vector3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(const Vector3& p);
  Quaternion LocalRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& q);
  Vector3 LocalScale() const { return localScale_; }
  void SetLocalScale(const Vector3& s);
  Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(const Vector3& degrees);

  // --- World pose ---
  Vector3 Position() const;
  void SetPosition(const Vector3& p);
  Quaternion Rotation() const;
  void SetRotation(const Quaternion& q);
  Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(const Vector3& degrees);
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
  Vector3 LossyScale() const;

  Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
  Vector3 Right() const { return Rotation() * Vector3::Right(); }
  Vector3 Up() const { return Rotation() * Vector3::Up(); }
  void SetForward(const Vector3& f);
  void SetRight(const Vector3& r);
  void SetUp(const Vector3& u);

  // As SetLocalRotation and SetRotation, for poses written every frame: when the local rotation
  // to store is bit for bit the one held, nothing is written, so the change stamp stays and no
  // listener is told (nothing moved). Returns whether it was written.
  bool SetLocalRotationIfChanged(const Quaternion& q);
  bool SetRotationIfChanged(const Quaternion& q);

  // --- Conversions ---
  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  Vector3 TransformDirection(const Vector3& local) const { return Rotation() * local; }
  Vector3 InverseTransformDirection(const Vector3& world) const;
  Vector3 TransformVector(const Vector3& local) const;  // with scale
  Vector3 InverseTransformVector(const Vector3& world) const;
  Matrix4x4 LocalToWorldMatrix() const;
  Matrix4x4 WorldToLocalMatrix() const;

  // --- Motion ---
  void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
  void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
  void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
  void Translate(const Vector3& delta, Space space = Space::Self);
  void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Vector3::Up());

  // Bumped whenever this transform or an ancestor changes; lets systems spot moved objects.
  uint64_t ChangeStamp() const;
  // The stamp of the latest change to any transform: unchanged means nothing moved anywhere.
  static uint64_t GlobalChangeStamp();

  void AddListener(TransformListener* listener);
  void RemoveListener(TransformListener* listener);

  // One watcher per transform (null: none); it outlives the watch or ends it.
  void SetSubtreeWatcher(SubtreeWatcher* watcher);
  // Tells the watchers of the subtrees this transform lies in (the calls above do so themselves).
  void SubtreeChanged() {
    if (watched_) NotifyWatchers();
  }

 private:
  friend class GameObject;
  friend class Scene;
  void Touch();
  void DetachFromParent();
  void NotifyOwnListeners();
  void NotifySubtree();
  void AddListenedBelow(int delta);  // on the ancestors
  void NotifyWatchers();
  void SetWatchedBelow(bool watched);  // this and its subtree lie in a watched subtree or not

  GameObject* gameObject_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};
  uint64_t stamp_ = 0;
  std::vector<TransformListener*> listeners_;
  int listenedBelow_ = 0;  // listeners on this transform and its descendants
  SubtreeWatcher* watcher_ = nullptr;
  bool watched_ = false;  // a watcher on this transform or an ancestor
};

}  // namespace engine
