// A scene: its objects, the frame loop that calls their components, its clocks and routines.
//
// One frame, in order: input is fixed for the frame; 0..n physics steps (each: every
// component's FixedUpdate, the systems' physics step with its contact calls, then routines
// waiting for the physics step); Update calls; systems' update (tweens); routines after
// next-frame, timed and condition waits, and delayed calls; the animator update; LateUpdate
// calls; systems' after-frame and layout passes; the immediate-mode interface pass (OnGui);
// draw hooks; end-of-frame routines; deferred destroys.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

class Scene;

// An engine facility that lives per scene (physics world, animators, tweens, input...).
// Each hook is a no-op unless overridden.
class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  virtual void OnFrameBegin() {}             // before anything else in the frame
  virtual void OnPhysicsStep(float /*dt*/) {}  // after the components' FixedUpdate
  virtual void OnUpdate(float /*dt*/) {}       // after the components' Update
  virtual void OnAnimatorUpdate(float /*dt*/) {}
  virtual void OnLateUpdate() {}  // after the components' LateUpdate
  virtual void OnLayout() {}
  virtual void OnGuiBegin() {}  // around the components' OnGui calls
  virtual void OnGuiEnd() {}
  virtual void OnDraw() {}
  virtual void OnFrameEnd() {}  // before deferred destroys
  virtual void OnSceneTeardown() {}
};

// An object template: a builder that makes a fresh object tree. Instantiating runs it with the
// creation calls held back until the whole tree exists, then places the root.
struct Prefab {
  std::string name;
  std::function<GameObject*(Scene&)> build;
};
using PrefabRef = std::shared_ptr<const Prefab>;
PrefabRef MakePrefab(std::string name, std::function<GameObject*(Scene&)> build);

struct FrameSettings {
  float frameTime = 1.0f / 60.0f;  // seconds of unscaled time per headless frame
  // Fixed number of physics steps per frame; unset means steps follow the clock.
  std::optional<int> physicsStepsPerFrame;
};

class Scene {
 public:
  explicit Scene(std::string name = "Scene");
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  static Scene* Current();
  const std::string& Name() const { return name_; }

  // --- Building ---
  GameObject* CreateGameObject(std::string name = "GameObject", Transform* parent = nullptr);
  GameObject* Instantiate(const Prefab& prefab);
  GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                          Transform* parent = nullptr);
  GameObject* Instantiate(const Prefab& prefab, Transform* parent, bool worldPositionStays = false);
  // Holds back creation calls until the outermost scope ends (scene building in code).
  class BuildScope {
   public:
    explicit BuildScope(Scene& s);
    ~BuildScope();

   private:
    Scene& scene_;
  };
  // Runs the creation and enable calls of everything built so far. The first frame loads the
  // scene if nobody did; until then components added get their calls here.
  void Load();
  bool Loaded() const { return loaded_; }
  // True while the destructor takes the scene down (systems may skip contact exits then).
  bool TearingDown() const { return tearingDown_; }

  // --- Destroying (deferred to the end of the frame) ---
  void Destroy(GameObject* go, float delay = 0);
  void Destroy(Component* c, float delay = 0);
  void DestroyImmediate(GameObject* go);
  void DestroyImmediate(Component* c);

  // --- Frame loop ---
  FrameSettings& Settings() { return settings_; }
  TimeState& GetTime() { return time_; }
  void Step();  // one frame
  void Step(int frames);
  void RunFor(float unscaledSeconds);
  // Steps until the predicate holds or the frame limit passes; returns whether it held.
  bool StepUntil(const std::function<bool()>& done, int maxFrames);
  // Tells every enabled component, in call order, that the application was paused or resumed;
  // only a change is told. Clocks and the frame loop are not affected.
  void SetApplicationPaused(bool paused);
  bool ApplicationPaused() const { return applicationPaused_; }
  // Counts the objects that went from inactive to active in the hierarchy (the roots of each
  // change): systems that skip inactive objects see whether one was shown since they looked.
  uint64_t Activations() const { return activations_; }

  // --- Systems ---
  template <class S>
  S& System() {
    auto it = systemIndex_.find(std::type_index(typeid(S)));
    if (it != systemIndex_.end()) return static_cast<S&>(*systems_[it->second]);
    systems_.push_back(std::make_unique<S>(*this));
    systemIndex_[std::type_index(typeid(S))] = systems_.size() - 1;
    return static_cast<S&>(*systems_.back());
  }
  template <class S>
  S* FindSystem() const {
    auto it = systemIndex_.find(std::type_index(typeid(S)));
    return it == systemIndex_.end() ? nullptr : static_cast<S*>(systems_[it->second].get());
  }

  // --- Lookups ---
  const std::vector<GameObject*>& Objects() const { return objectOrder_; }
  std::vector<GameObject*> RootObjects() const;
  GameObject* Find(std::string_view name) const;  // active objects only; "a/b" paths allowed
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (GameObject* go : objectOrder_) {
      if (go->IsDestroyed() || (!includeInactive && !go->ActiveInHierarchy())) continue;
      if (T* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (GameObject* go : objectOrder_) {
      if (go->IsDestroyed() || (!includeInactive && !go->ActiveInHierarchy())) continue;
      for (T* c : go->GetComponents<T>()) out.push_back(c);
    }
    return out;
  }

  // --- Routines and delayed calls (used through Component) ---
  RoutineHandle StartRoutine(Component* owner, Routine routine);
  void StopRoutine(const RoutineHandle& h);
  void StopRoutinesOf(const Component* owner);
  int64_t AddInvoke(Component* owner, std::function<void()> fn, float delay, float interval,
                    std::string name);
  void CancelInvokes(const Component* owner, std::optional<std::string_view> name);
  void CancelInvokeId(int64_t id);
  bool IsInvoking(const Component* owner, std::optional<std::string_view> name) const;
  size_t RoutineCount() const { return routines_.size(); }

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;

  struct Invocation {
    int64_t id;
    Handle<Component> owner;
    std::string name;
    std::function<void()> fn;
    double due;
    float interval;  // < 0: once
    bool cancelled = false;
  };
  struct PendingDestroy {
    Handle<Object> target;
    bool isObject;
    double due;
  };

  void RegisterObject(GameObject* go);
  void OnComponentAttached(Component* c);
  void Awaken(Component* c);
  void EnableCall(Component* c);
  void DisableCall(Component* c);
  void ActivationChanged(GameObject& go, bool wasActive);
  void RunPendingStarts();
  // Start of a component enabled in a running scene, at once rather than before the next frame.
  void StartNow(Component* c);
  void CollectCallOrder();
  // Calls `call` on every started, enabled component listed for it, in call order. A component
  // attached meanwhile waits for the next walk, as a copy of the list would have it.
  template <class F>
  void CallEach(Component::FrameCall kind, F&& call);
  void UpdateCallLists();
  void PhysicsStep();
  void ResumeRoutines(WaitKind phase);
  void RunInvokes();
  void ProcessDestroys(bool all);
  void DestroyNow(GameObject* go);
  void CollectSubtree(GameObject* go, std::vector<GameObject*>& out);
  void KillRoutine(const std::shared_ptr<RoutineState>& s);
  void Flush();
  void DestroyComponentNow(Component* c);
  void EndComponent(Component* c);
  void FreeDead();
  bool Resume(const std::shared_ptr<RoutineState>& s);

  std::string name_;
  FrameSettings settings_;
  TimeState time_;
  bool loaded_ = false;
  int buildDepth_ = 0;
  bool tearingDown_ = false;
  bool applicationPaused_ = false;
  uint64_t activations_ = 0;

  std::unordered_map<const GameObject*, std::unique_ptr<GameObject>> owned_;
  std::vector<GameObject*> objectOrder_;            // creation order
  std::vector<Component*> components_;              // call order: (ExecutionOrder, sequence)
  bool callOrderDirty_ = false;
  // Per frame call, the components of components_ (in its order) whose class may override it:
  // most components leave most calls to the default, and hundreds sit on inactive objects.
  std::array<std::vector<Component*>, Component::kFrameCalls> callLists_;
  bool callListsBuilt_ = false;  // else rebuilt from components_ before the next walk
  bool callListsPruned_ = true;  // else classes found not to override are taken out first
  int walking_ = 0;              // walks under way (a call may step a frame of its own)
  uint64_t nextSequence_ = 0;
  std::vector<Component*> heldBack_;  // awaiting creation calls (building)
  std::vector<Handle<Component>> pendingStarts_;
  Scene* previous_ = nullptr;  // the scene that was current before this one

  std::vector<std::unique_ptr<SceneSystem>> systems_;
  std::unordered_map<std::type_index, size_t> systemIndex_;

  std::vector<std::shared_ptr<RoutineState>> routines_;
  std::vector<Invocation> invokes_;
  int64_t nextInvokeId_ = 0;
  std::vector<PendingDestroy> destroys_;
  std::vector<std::unique_ptr<GameObject>> deadObjects_;
  std::vector<std::unique_ptr<Component>> deadComponents_;
};

// Destroy through the object's own scene.
void Destroy(GameObject* go, float delay = 0);
void Destroy(Component* c, float delay = 0);

}  // namespace engine
