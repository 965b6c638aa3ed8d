// Base of everything that lives in a scene, and the handles that game code keeps to it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class Object;

namespace detail {
// Shared between an object and every handle to it; emptied when the object is destroyed.
struct LiveSlot {
  Object* target = nullptr;
};
}  // namespace detail

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Unique for the whole process run; never reused, so it can key a map.
  int64_t InstanceId() const { return id_; }
  const std::shared_ptr<detail::LiveSlot>& Slot() const { return slot_; }

 protected:
  friend class Scene;
  // Handles read empty from here on, even while the memory is still held.
  void ReleaseSlot() { slot_->target = nullptr; }

 private:
  std::shared_ptr<detail::LiveSlot> slot_;
  int64_t id_;
};

// A non-owning reference that reads as empty once its target is destroyed.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* p) : ptr_(p) {
    if (p) {
      slot_ = static_cast<const Object*>(p)->Slot();
      id_ = static_cast<const Object*>(p)->InstanceId();
    }
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.Get())) {}

  T* Get() const { return (slot_ && slot_->target) ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() {
    slot_.reset();
    ptr_ = nullptr;
    id_ = 0;
  }

  // Identity is the target's never-reused id, kept even after it dies, so a handle
  // stays a stable map key and a new object at a reused address is never mistaken for it.
  bool operator==(const Handle& o) const { return id_ == o.id_; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  bool operator==(const T* p) const { return Get() == p; }
  int64_t Key() const { return id_; }

 private:
  std::shared_ptr<detail::LiveSlot> slot_;
  T* ptr_ = nullptr;
  int64_t id_ = 0;
};

}  // namespace engine

template <class T>
struct std::hash<engine::Handle<T>> {
  size_t operator()(const engine::Handle<T>& h) const { return std::hash<int64_t>()(h.Key()); }
};
