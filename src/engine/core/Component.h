// Components attach behaviour to a GameObject; the scene calls them through the frame.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
class Collider;
struct Collision;
struct ControllerColliderHit;

// Gives a component class its type name (used by by-name lookups and logs).
#define ENGINE_COMPONENT(ClassName)                                                 \
 public:                                                                             \
  static constexpr std::string_view kTypeName = #ClassName;                         \
  std::string_view TypeName() const override { return kTypeName; }                  \
                                                                                     \
 private:

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  virtual std::string_view TypeName() const = 0;
  // Only behaviours are found by type-name lookups and switched on and off by name.
  virtual bool IsBehaviour() const { return false; }
  // Lower runs earlier; equal orders run in the order the components were added.
  virtual int ExecutionOrder() const { return 0; }

  GameObject& GetGameObject() const { return *gameObject_; }
  Transform& GetTransform() const;
  Scene& GetScene() const;
  const std::string& Name() const;
  bool CompareTag(std::string_view tag) const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  bool Enabled() const { return enabled_; }
  // Runs the enable/disable call at once when the object is active. A component enabled for the
  // first time in a running scene also gets its Start at once, so the caller can use it next.
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool IsDestroyed() const { return destroyed_; }

  // --- Lifecycle: called by the scene ---
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate();
  virtual void Update();
  virtual void LateUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // The immediate-mode interface pass (engine/ui/Gui.h), once a frame after LateUpdate.
  virtual void OnGui();
  // The application went to the background (true) or came back (false); game time runs on.
  virtual void OnApplicationPause(bool /*paused*/) {}

  // --- Contacts: delivered also to switched-off components of active objects ---
  virtual void OnTriggerEnter(Collider&);
  virtual void OnTriggerStay(Collider&);
  virtual void OnTriggerExit(Collider&);
  virtual void OnCollisionEnter(const Collision&);
  virtual void OnCollisionStay(const Collision&);
  virtual void OnCollisionExit(const Collision&);
  virtual void OnControllerColliderHit(const ControllerColliderHit&) {}
  // Root motion of this object's animator, once per frame when it applies root motion.
  virtual void OnAnimatorMove() {}

  // --- Routines (run on this component; they die with its object) ---
  // The first step runs inside this call.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& routine);
  void StopAllRoutines();

  // "In `delay` seconds of game time call fn"; several may be pending. Returns an id for CancelInvoke.
  int64_t Invoke(std::function<void()> fn, float delay, std::string name = {});
  int64_t InvokeRepeating(std::function<void()> fn, float delay, float interval,
                          std::string name = {});
  void CancelInvoke();  // every pending call of this component
  void CancelInvoke(std::string_view name);
  void CancelInvokeId(int64_t id);
  bool IsInvoking(std::string_view name) const;
  bool IsInvoking() const;

 private:
  friend class GameObject;
  friend class Scene;
  friend class PhysicsWorld;
  // The scene's per-frame calls, each listed apart (Scene::CallEach).
  enum FrameCall : uint8_t {
    kFixedUpdateCall,
    kUpdateCall,
    kLateUpdateCall,
    kOnGuiCall,
    kFrameCalls
  };
  // The default body ran: the component's class does not override that call.
  void NotOverridden(FrameCall call);
  // The contact calls, learnt the same way: the physics world passes over a component whose
  // class leaves the call to the default.
  enum ContactCall : uint8_t {
    kTriggerEnterCall,
    kTriggerStayCall,
    kTriggerExitCall,
    kCollisionEnterCall,
    kCollisionStayCall,
    kCollisionExitCall
  };
  void NotOverridden(ContactCall call) {
    if (!defaultContacts_ || (*defaultContacts_ & (1u << call))) return;
    *defaultContacts_ |= static_cast<uint8_t>(1u << call);
    ++contactHearersStamp_;
  }
  // Not known to leave the call to the default.
  bool MayHandle(ContactCall call) const {
    return !defaultContacts_ || !(*defaultContacts_ & (1u << call));
  }
  // Bits (1 << ContactCall) of the calls the class may override.
  uint8_t MayHandleMask() const {
    return defaultContacts_ ? static_cast<uint8_t>(~*defaultContacts_ & 0x3fu) : 0x3fu;
  }
  // Changes whenever a component is attached anywhere or a class's contact call is learnt: what
  // an object's components may hear is kept while it holds.
  static inline uint64_t contactHearersStamp_ = 0;
  GameObject* gameObject_ = nullptr;
  // Bits (1 << FrameCall) of the calls this component's class leaves to the default, shared by
  // all components of the class.
  uint8_t* defaultCalls_ = nullptr;
  uint8_t* defaultContacts_ = nullptr;  // bits (1 << ContactCall), as defaultCalls_
  uint64_t sequence_ = 0;  // creation order, for stable call order
  bool enabled_ = true;
  bool awoken_ = false;
  bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
  bool started_ = false;
  bool startPending_ = false;
  bool destroyed_ = false;  // destroy requested or done
  bool destroyCalled_ = false;
};

// A switchable script component: found and switched by type name ("PlayerController").
class Behaviour : public Component {
 public:
  bool IsBehaviour() const override { return true; }
};

}  // namespace engine
