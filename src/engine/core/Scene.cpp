/*
 * Runs a tree of game objects through its whole life: builds it, wakes and starts its components,
 * steps frames over them and takes them apart. Creation hooks are held back while buildDepth_ is
 * above zero or before Load, then released together by Flush. Hooks may create, disable or destroy
 * things in the middle of a pass, so loops here go by index or over a copy, and flags are set
 * before the hook they guard. Destruction has two stages: objects are marked and their hooks run,
 * and memory is released later in FreeDead. Step ties it together and fixes the order in which
 * systems, components, routines and delayed calls see a frame.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Static.h"

namespace engine {
namespace {
Scene* g_current = nullptr;
// Ten additions of 0.1 give 0.9999999999999999, so a call due at 1.0 would slip to the next frame
// without this margin.
constexpr double kClockSlack = 1e-9;  // absorbs rounding when the clock lands on a step boundary

// The size is read again on every turn, so a system created by a hook gets the same hook in this
// pass. The reference handed to f survives that growth, because the list holds pointers and the
// systems themselves do not move.
template <class F>
void ForEachSystemIn(std::vector<std::unique_ptr<SceneSystem>>& systems, F&& f) {
  // By index: a hook may create another system, which grows the list.
  for (size_t i = 0; i < systems.size(); ++i) f(*systems[i]);
}

// Per class, the frame calls and the contact calls it leaves to the default, learnt as the
// defaults run; a class's overrides never change while the program runs.
struct DefaultCalls {
  uint8_t frame = 0;
  uint8_t contact = 0;
};
// typeid on the reference yields the most derived class, so the component must be fully
// constructed by now. Components keep pointers into this map; that works because unordered_map
// does not move its elements when it rehashes. Entries must not be erased for the same reason.
DefaultCalls& DefaultCallsOf(const Component& c) {
  static std::unordered_map<std::type_index, DefaultCalls> byClass;
  return byClass[std::type_index(typeid(c))];
}

// Lower execution order goes first and the instance id breaks ties: (order 0, id 7), (order -5, id
// 9), (order 0, id 3) are called as ids 9, 3, 7.
bool CallOrderLess(const Component* a, const Component* b) {
  const int oa = a->ExecutionOrder(), ob = b->ExecutionOrder();
  if (oa != ob) return oa < ob;
  return a->InstanceId() < b->InstanceId();
}
}  // namespace

PrefabRef MakePrefab(std::string name, std::function<GameObject*(Scene&)> build) {
  return std::make_shared<const Prefab>(Prefab{std::move(name), std::move(build)});
}

// Scenes nest: the newest becomes current and remembers the one before it, which its destructor
// puts back.
Scene::Scene(std::string name) : name_(std::move(name)), previous_(g_current) {
  g_current = this;
}

Scene::~Scene() {
  tearingDown_ = true;
  // Routines go first, so none is resumed while the objects they use are being destroyed. The loop
  // runs over a copy because destroying a coroutine frame runs the destructors of its locals,
  // which may reach back into the scene.
  for (auto& r : std::vector(routines_)) KillRoutine(r);
  for (GameObject* root : RootObjects()) DestroyNow(root);
  FreeDead();
  // Systems hear of the teardown after the objects' own OnDestroy calls, and are themselves
  // released after owned_, so they still exist while objects go away.
  ForEachSystemIn(systems_, [&](SceneSystem& s) { s.OnSceneTeardown(); });
  routines_.clear();
  invokes_.clear();
  owned_.clear();
  systems_.clear();
  EventBase::ClearAll();
  StaticBase::ResetAll();
  if (g_current == this) g_current = previous_;
}

Scene* Scene::Current() { return g_current; }

// --- Building ---

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* go = owned.get();
  owned_.emplace(go, std::move(owned));
  objectOrder_.push_back(go);
  if (parent) go->GetTransform().SetParent(parent, false);
  return go;
}

// Scopes nest by counting. The positioned Instantiate opens one and calls the plain Instantiate,
// which opens a second; when the inner one ends the depth drops from 2 to 1 and nothing is
// flushed. Awake therefore runs only after the root has its parent and position.
Scene::BuildScope::BuildScope(Scene& s) : scene_(s) { ++scene_.buildDepth_; }
Scene::BuildScope::~BuildScope() {
  if (--scene_.buildDepth_ == 0 && scene_.loaded_) scene_.Flush();
}

GameObject* Scene::Instantiate(const Prefab& prefab) {
  BuildScope scope(*this);
  // A missing builder and a builder that returns null are treated alike: an error is logged and
  // the caller gets null.
  GameObject* go = prefab.build ? prefab.build(*this) : nullptr;
  if (!go) Log::Error("template built nothing: " + prefab.name);
  return go;
}

GameObject* Scene::Instantiate(const Prefab& prefab, const Vector3& position,
                               const Quaternion& rotation, Transform* parent) {
  BuildScope scope(*this);
  GameObject* go = Instantiate(prefab);
  if (!go) return nullptr;
  Transform& t = go->GetTransform();
  // Parenting comes before placing, so attaching to the parent cannot disturb the position and
  // rotation asked for.
  if (parent) t.SetParent(parent, false);
  t.SetPositionAndRotation(position, rotation);
  return go;
}

GameObject* Scene::Instantiate(const Prefab& prefab, Transform* parent, bool worldPositionStays) {
  BuildScope scope(*this);
  GameObject* go = Instantiate(prefab);
  if (go && parent) go->GetTransform().SetParent(parent, worldPositionStays);
  return go;
}

void Scene::Load() {
  if (loaded_) return;
  // Set before Flush, so a component added by an Awake call is awakened at once and not held back
  // again. Inside an open BuildScope the flush is left to the end of the outermost scope.
  loaded_ = true;
  time_.levelLoadTime = time_.time;
  if (buildDepth_ == 0) Flush();
}

void Scene::Flush() {
  while (!heldBack_.empty()) {
    std::vector<Component*> batch;
    // The list is swapped out first, since Awake may hold back more components while the batch is
    // walked; the outer loop then picks those up. Components on inactive objects leave the list
    // here without waking, and ActivationChanged can wake them later.
    batch.swap(heldBack_);
    for (Component* c : batch)
      if (!c->destroyed_ && c->gameObject_->ActiveInHierarchy()) Awaken(c);
  }
}

void Scene::OnComponentAttached(Component* c) {
  c->sequence_ = nextSequence_++;
  DefaultCalls& calls = DefaultCallsOf(*c);
  c->defaultCalls_ = &calls.frame;
  c->defaultContacts_ = &calls.contact;
  ++Component::contactHearersStamp_;
  components_.push_back(c);
  if (callListsBuilt_)
    for (int k = 0; k < Component::kFrameCalls; ++k)
      if (!(*c->defaultCalls_ & (1u << k))) callLists_[k].push_back(c);
  if (c->ExecutionOrder() != 0) callOrderDirty_ = true;
  if (!loaded_ || buildDepth_ > 0) {
    heldBack_.push_back(c);
    return;
  }
  if (c->gameObject_->ActiveInHierarchy()) Awaken(c);
}

void Scene::Awaken(Component* c) {
  if (c->awoken_ || c->destroyed_) return;
  // Marked before the call, so an Awake that toggles its own object cannot be entered twice. Awake
  // may also destroy, disable or deactivate the component, hence the full check before it is
  // enabled.
  c->awoken_ = true;
  c->Awake();
  if (!c->destroyed_ && c->enabled_ && c->gameObject_->ActiveInHierarchy()) EnableCall(c);
}

// enabledCalled_ pairs the hooks: OnEnable is not repeated without an OnDisable between, and
// OnDisable does not run without an earlier OnEnable. startPending_ keeps a component that is
// switched off and on before its start from being queued twice.
void Scene::EnableCall(Component* c) {
  if (c->enabledCalled_ || c->destroyed_) return;
  c->enabledCalled_ = true;
  if (!c->started_ && !c->startPending_) {
    c->startPending_ = true;
    pendingStarts_.emplace_back(c);
  }
  c->OnEnable();
}

void Scene::DisableCall(Component* c) {
  if (!c->enabledCalled_) return;
  c->enabledCalled_ = false;
  c->OnDisable();
}

void Scene::ActivationChanged(GameObject& root, bool wasActive) {
  // The caller passes the state from before its change. Activating an object below an inactive
  // parent leaves the effective state as it was, so nothing is called.
  const bool nowActive = root.ActiveInHierarchy();
  if (nowActive == wasActive) return;
  if (nowActive) ++activations_;
  const bool holding = !loaded_ || buildDepth_ > 0;
  std::vector<GameObject*> affected;
  // Objects below a self-inactive child keep their state; collect the rest.
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    affected.push_back(go);
    const auto& children = go->GetTransform().Children();
    // Children are pushed in reverse because the stack hands back the last one first. A root with
    // children B and C is visited as root, B, everything active below B, then C. The whole list is
    // gathered before any hook runs, as hooks may rearrange the tree.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      if ((*it)->GetGameObject().ActiveSelf()) stack.push_back(&(*it)->GetGameObject());
  }
  for (GameObject* go : affected) {
    // Copy: enable calls may add components.
    std::vector<Component*> comps;
    for (const auto& c : go->Components()) comps.push_back(c.get());
    for (Component* c : comps) {
      if (c->destroyed_) continue;
      if (nowActive) {
        if (!c->awoken_) {
          if (!holding) Awaken(c);
        } else if (c->enabled_) {
          EnableCall(c);
        }
      } else {
        // Deactivation ends routines for good; reactivating does not bring them back. Delayed
        // calls differ: they stay in the list and RunInvokes passes over them while the object is
        // inactive.
        DisableCall(c);
        StopRoutinesOf(c);
      }
    }
  }
}

// --- Destroying ---

void Scene::Destroy(GameObject* go, float delay) {
  if (!go) return;
  // Only queued, so the target still gets the remaining calls of this frame. The delay counts on
  // the scaled clock and a negative one counts as 0: at time 2.0 with no delay the entry is due at
  // 2.0 and goes at the end of the frame.
  destroys_.push_back({Handle<Object>(go), true, time_.time + std::max(0.0f, delay)});
}
void Scene::Destroy(Component* c, float delay) {
  if (!c) return;
  destroys_.push_back({Handle<Object>(c), false, time_.time + std::max(0.0f, delay)});
}
void Scene::DestroyImmediate(GameObject* go) {
  if (go) DestroyNow(go);
}
void Scene::DestroyImmediate(Component* c) {
  if (c) DestroyComponentNow(c);
}

void Destroy(GameObject* go, float delay) {
  if (go) go->GetScene().Destroy(go, delay);
}
void Destroy(Component* c, float delay) {
  if (c) c->GetScene().Destroy(c, delay);
}

// Lists parents before their children and, unlike the walk in ActivationChanged, includes inactive
// branches.
void Scene::CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
  out.push_back(go);
  for (Transform* child : go->GetTransform().Children()) CollectSubtree(&child->GetGameObject(), out);
}

// Marks the component destroyed, ends its routines and delayed calls, and gives it its one
// OnDestroy call if it was ever awake.
void Scene::EndComponent(Component* c) {
  c->destroyed_ = true;
  StopRoutinesOf(c);
  CancelInvokes(c, std::nullopt);
  if (c->awoken_ && !c->destroyCalled_) {
    c->destroyCalled_ = true;
    c->OnDestroy();
  }
}

void Scene::DestroyNow(GameObject* go) {
  if (go->destroyed_) return;
  std::vector<GameObject*> subtree;
  CollectSubtree(go, subtree);
  // The whole subtree is marked before the first hook, so a hook that destroys one of these
  // objects again returns at once. All OnDisable calls then finish before the first OnDestroy, so
  // no component is torn down while a sibling or child is still enabled.
  for (GameObject* g : subtree) g->destroyed_ = true;
  for (GameObject* g : subtree)
    for (const auto& c : g->Components()) DisableCall(c.get());
  for (GameObject* g : subtree)
    for (const auto& c : g->Components()) EndComponent(c.get());
  go->GetTransform().DetachFromParent();
  for (GameObject* g : subtree) {
    for (const auto& c : g->Components()) c->ReleaseSlot();
    g->GetTransform().ReleaseSlot();
    g->ReleaseSlot();
    auto it = owned_.find(g);
    if (it != owned_.end()) {
      // Ownership moves to the dead list and the memory stays valid until FreeDead, since the call
      // may have come from a method of the very object being destroyed.
      deadObjects_.push_back(std::move(it->second));
      owned_.erase(it);
    }
  }
}

void Scene::DestroyComponentNow(Component* c) {
  if (c->destroyed_) return;
  c->gameObject_->GetTransform().SubtreeChanged();
  DisableCall(c);
  EndComponent(c);
  c->ReleaseSlot();
  auto& list = c->gameObject_->components_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == c) {
      deadComponents_.push_back(std::move(*it));
      list.erase(it);
      break;
    }
  }
}

void Scene::ProcessDestroys(bool all) {
  if (destroys_.empty()) return;
  std::vector<PendingDestroy> due;
  // Entries not yet due move to the front and due ones to the back, both keeping their order. With
  // the clock at 2.0, due times 1.0, 3.0, 2.0 leave 3.0 queued and process 1.0, then 2.0.
  auto split = std::stable_partition(destroys_.begin(), destroys_.end(), [&](const PendingDestroy& d) {
    return !(all || d.due <= time_.time + kClockSlack);
  });
  due.assign(split, destroys_.end());
  // The due entries leave the queue before any hook runs. A Destroy made from OnDestroy therefore
  // joins the remaining queue and waits for the end of the next frame at the earliest.
  destroys_.erase(split, destroys_.end());
  for (const PendingDestroy& d : due) {
    Object* target = d.target.Get();
    if (!target) continue;
    if (d.isObject)
      DestroyNow(static_cast<GameObject*>(target));
    else
      DestroyComponentNow(static_cast<Component*>(target));
  }
}

void Scene::FreeDead() {
  if (deadObjects_.empty() && deadComponents_.empty()) return;
  std::erase_if(components_, [](Component* c) { return c->destroyed_; });
  if (walking_ > 0)
    callListsBuilt_ = false;  // not under a walk's feet
  else
    for (auto& list : callLists_) std::erase_if(list, [](Component* c) { return c->destroyed_; });
  std::erase_if(objectOrder_, [](GameObject* g) { return g->destroyed_; });
  std::erase_if(heldBack_, [](Component* c) { return c->destroyed_; });
  // Must come after the filtering above, which reads destroyed_ through raw pointers to these same
  // objects. pendingStarts_ needs no filtering because it holds handles.
  deadComponents_.clear();
  deadObjects_.clear();
}

// --- Frame loop ---

void Scene::CollectCallOrder() {
  if (!callOrderDirty_) return;
  std::stable_sort(components_.begin(), components_.end(), CallOrderLess);
  callOrderDirty_ = false;
  // The call lists copy their order from components_, so a new sort makes them stale.
  callListsBuilt_ = false;
}

// A class starts with no default bits set, so its components are listed for every frame call at
// first. A class that turns out to leave LateUpdate to the default gets that bit set and drops out
// of that list alone. Pruning keeps the relative order, so no new sort is needed.
void Scene::UpdateCallLists() {
  if (!callListsBuilt_) {
    for (int k = 0; k < Component::kFrameCalls; ++k) {
      callLists_[k].clear();
      for (Component* c : components_)
        if (!(*c->defaultCalls_ & (1u << k))) callLists_[k].push_back(c);
    }
    callListsBuilt_ = true;
    callListsPruned_ = true;
  } else if (!callListsPruned_) {
    for (int k = 0; k < Component::kFrameCalls; ++k)
      std::erase_if(callLists_[k], [k](Component* c) { return *c->defaultCalls_ & (1u << k); });
    callListsPruned_ = true;
  }
}

template <class F>
void Scene::CallEach(Component::FrameCall kind, F&& call) {
  // Tested just before each call and not when the list is made, so a component disabled or
  // destroyed by an earlier one in the same walk is skipped.
  auto wanted = [](const Component* c) {
    return !c->destroyed_ && c->started_ && c->enabledCalled_;
  };
  if (walking_ > 0 && (!callListsBuilt_ || !callListsPruned_)) {
    // Inside another walk the lists must not change under it: walk a copy.
    const std::vector<Component*> snapshot = components_;
    for (Component* c : snapshot)
      if (!(*c->defaultCalls_ & (1u << kind)) && wanted(c)) call(c);
    return;
  }
  UpdateCallLists();
  // While this is above zero, a nested walk neither rebuilds nor prunes the lists; it uses them
  // only if they are up to date and otherwise walks a copy.
  ++walking_;
  const std::vector<Component*>& list = callLists_[kind];
  // By index up to the length at the start: attaching appends to the list meanwhile.
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (wanted(c)) call(c);
  }
  --walking_;
}

void Scene::RunPendingStarts() {
  if (pendingStarts_.empty()) return;
  std::vector<Handle<Component>> batch;
  // Swapped out so that components enabled by a Start call queue for the next batch.
  batch.swap(pendingStarts_);
  std::stable_sort(batch.begin(), batch.end(), [](const Handle<Component>& a, const Handle<Component>& b) {
    // Handles that no longer resolve sort to the back and count as equal to each other, which
    // keeps the ordering valid and keeps null away from CallOrderLess.
    if (!a.Get() || !b.Get()) return a.Get() != nullptr && b.Get() == nullptr;
    return CallOrderLess(a.Get(), b.Get());
  });
  for (const auto& h : batch) {
    Component* c = h.Get();
    if (!c) continue;
    c->startPending_ = false;
    if (c->started_ || c->destroyed_) continue;
    if (!c->enabledCalled_) continue;  // re-queued when next enabled
    c->started_ = true;
    c->Start();
  }
}

void Scene::StartNow(Component* c) {
  if (!loaded_ || buildDepth_ > 0) return;  // the usual start before the next frame
  if (c->started_ || c->destroyed_ || !c->enabledCalled_) return;
  c->started_ = true;  // its queued start is skipped
  c->Start();
}

void Scene::SetApplicationPaused(bool paused) {
  if (paused == applicationPaused_) return;
  applicationPaused_ = paused;
  CollectCallOrder();
  // A copy, as the hook may attach components. Components that are enabled but have not started
  // yet are told too.
  const std::vector<Component*> snapshot = components_;
  for (Component* c : snapshot)
    if (!c->destroyed_ && c->enabledCalled_) c->OnApplicationPause(paused);
}

void Scene::PhysicsStep() {
  time_.inPhysicsStep = true;
  time_.fixedTime += time_.fixedDeltaTime;
  // Counted before any FixedUpdate runs. A routine whose wait recorded count 4 resumes once the
  // count is 5 or more, so a wait recorded during a step lasts until the following one.
  ++time_.physicsStepCount;
  CallEach(Component::kFixedUpdateCall, [](Component* c) { c->FixedUpdate(); });
  ForEachSystemIn(systems_, [&](SceneSystem& s) { s.OnPhysicsStep(time_.fixedDeltaTime); });
  ResumeRoutines(WaitKind::PhysicsStep);
  time_.inPhysicsStep = false;
}

void Scene::Step() {
  if (!loaded_) Load();
  TimeState& t = time_;
  ++t.frameCount;
  const float unscaled = settings_.frameTime;
  t.unscaledDeltaTime = unscaled;
  t.unscaledTime += unscaled;
  // The cap applies before the scale: a frame time of 0.5 with a maximum of 0.1 and a scale of 2
  // gives 0.2, while the unscaled clock moves the full 0.5.
  t.deltaTime = std::min(unscaled, t.maximumDeltaTime) * t.timeScale;
  t.time += t.deltaTime;

  ForEachSystemIn(systems_, [&](SceneSystem& s) { s.OnFrameBegin(); });
  CollectCallOrder();
  RunPendingStarts();

  // A fixed count ignores the clock, so a stopped time scale has to be checked by hand. Otherwise
  // physics catches up with the scaled clock: with steps of 0.02, fixedTime 0 and time 0.05, two
  // steps run and the third, which would reach 0.06, waits.
  if (settings_.physicsStepsPerFrame) {
    if (t.timeScale > 0)
      for (int i = 0; i < *settings_.physicsStepsPerFrame; ++i) PhysicsStep();
  } else {
    while (t.fixedTime + t.fixedDeltaTime <= t.time + kClockSlack) PhysicsStep();
  }

  // Again, because starts and physics steps may have attached components with an execution order
  // of their own.
  CollectCallOrder();
  CallEach(Component::kUpdateCall, [](Component* c) { c->Update(); });
  ForEachSystemIn(systems_, [&](SceneSystem& s) { s.OnUpdate(t.deltaTime); });
  ResumeRoutines(WaitKind::NextFrame);
  RunInvokes();
  ForEachSystemIn(systems_, [&](SceneSystem& s) { s.OnAnimatorUpdate(t.deltaTime); });

  CallEach(Component::kLateUpdateCall, [](Component* c) { c->LateUpdate(); });
  ForEachSystemIn(systems_, [&](SceneSystem& s) { s.OnLateUpdate(); });
  ForEachSystemIn(systems_, [&](SceneSystem& s) { s.OnLayout(); });
  ForEachSystemIn(systems_, [&](SceneSystem& s) { s.OnGuiBegin(); });
  CallEach(Component::kOnGuiCall, [](Component* c) { c->OnGui(); });
  ForEachSystemIn(systems_, [&](SceneSystem& s) { s.OnGuiEnd(); });
  ForEachSystemIn(systems_, [&](SceneSystem& s) { s.OnDraw(); });
  ResumeRoutines(WaitKind::EndOfFrame);
  ForEachSystemIn(systems_, [&](SceneSystem& s) { s.OnFrameEnd(); });
  ProcessDestroys(false);
  FreeDead();
}

void Scene::Step(int frames) {
  for (int i = 0; i < frames; ++i) Step();
}

// Runs whole frames until the span is covered: 1 second at a frame time of 0.25 is four frames.
// The slack taken off the end avoids an extra frame from rounding.
void Scene::RunFor(float unscaledSeconds) {
  const double end = time_.unscaledTime + unscaledSeconds - kClockSlack;
  while (time_.unscaledTime < end) Step();
}

// The predicate is tested before each frame and once after the last, so a limit of 0 only
// evaluates it.
bool Scene::StepUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Step();
  }
  return done();
}

// --- Routines ---

RoutineHandle Scene::StartRoutine(Component* owner, Routine routine) {
  auto coro = routine.Release();
  if (!coro) return {};
  auto s = std::make_shared<RoutineState>();
  s->coro = coro;
  coro.promise().state = s.get();
  if (owner) {
    if (!owner->gameObject_->ActiveInHierarchy() || owner->destroyed_) {
      Log::Error("routine not started: " + owner->Name() + " is inactive");
      return {};
    }
    s->owner = Handle<Component>(owner);
    s->hasOwner = true;
  }
  // Listed before its first step, so a StopRoutinesOf made from inside that step finds it. The
  // step runs right here, up to the first wait; a routine that finishes in it stays listed until
  // the next ResumeRoutines clears it out.
  routines_.push_back(s);
  Resume(s);
  return RoutineHandle(s);
}

void Scene::KillRoutine(const std::shared_ptr<RoutineState>& s) {
  if (s->done) return;
  // done is set and the handle emptied before the frame is destroyed, so a local's destructor that
  // stops this routine again finds nothing to do.
  s->done = true;
  if (s->coro) {
    auto c = s->coro;
    s->coro = {};
    c.destroy();
  }
  s->condition = nullptr;
  s->awaited.reset();
}

bool Scene::Resume(const std::shared_ptr<RoutineState>& s) {
  s->wait = WaitKind::None;
  s->running = true;
  s->coro.resume();
  s->running = false;
  if (s->coro.done() || s->stopRequested) {
    KillRoutine(s);
    return false;
  }
  return true;
}

void Scene::StopRoutine(const RoutineHandle& h) {
  const auto& s = h.State();
  if (!s || s->done) return;
  // A coroutine may be destroyed only while suspended, so a routine that stops itself is merely
  // flagged, and Resume ends it once control comes back.
  if (s->running)
    s->stopRequested = true;  // finishes its current step, ends at its next wait
  else
    KillRoutine(s);
}

void Scene::StopRoutinesOf(const Component* owner) {
  for (auto& s : std::vector(routines_)) {
    // Compares ids without resolving the handle, so it also works for an owner already marked
    // destroyed.
    if (s->done || !s->hasOwner || s->owner.Key() != owner->InstanceId()) continue;
    if (s->running)
      s->stopRequested = true;
    else
      KillRoutine(s);
  }
}

void Scene::ResumeRoutines(WaitKind phase) {
  if (routines_.empty()) return;
  // The copy keeps each state alive and fixes who is visited: routines started during this pass
  // wait for a later one.
  const std::vector<std::shared_ptr<RoutineState>> snapshot = routines_;
  const int64_t frame = time_.frameCount;
  for (const auto& s : snapshot) {
    if (s->done || s->running) continue;
    if (s->hasOwner) {
      Component* owner = s->owner.Get();
      if (!owner || owner->destroyed_ || !owner->gameObject_->ActiveInHierarchy()) {
        KillRoutine(s);
        continue;
      }
    }
    bool ready = false;
    // Keeps timed, next-frame and condition waits from ending in the frame that set them. A wait
    // of 0 seconds set in frame 10 resumes in frame 11 at the earliest.
    const bool laterFrame = frame > s->setFrame;
    switch (s->wait) {
      case WaitKind::PhysicsStep:
        ready = phase == WaitKind::PhysicsStep && time_.physicsStepCount > s->setPhysicsStep;
        break;
      case WaitKind::EndOfFrame:
        // No later-frame test here: a wait set during Update ends with the same frame. One set
        // again by that resume waits for the next frame, since each routine is visited once per
        // pass.
        ready = phase == WaitKind::EndOfFrame;
        break;
      case WaitKind::NextFrame:
        ready = phase == WaitKind::NextFrame && laterFrame;
        break;
      case WaitKind::Seconds:
        // Follows the scaled clock and so stands still at time scale 0, whereas the Realtime wait
        // below runs on.
        ready = phase == WaitKind::NextFrame && laterFrame && time_.time + kClockSlack >= s->until;
        break;
      case WaitKind::Realtime:
        ready = phase == WaitKind::NextFrame && laterFrame &&
                time_.unscaledTime + kClockSlack >= s->until;
        break;
      case WaitKind::While:
        ready = phase == WaitKind::NextFrame && laterFrame && !(s->condition && s->condition());
        break;
      case WaitKind::Routine:
        // A parent that starts a child routine stands before it in the list. If the child ends in
        // the NextFrame pass of frame 7, the parent has already been visited and goes on in frame
        // 8.
        ready = phase == WaitKind::NextFrame && (!s->awaited || s->awaited->done);
        break;
      case WaitKind::None:
        break;
    }
    if (ready) {
      // Cleared before resuming, because the routine's next step may fill both in for its next
      // wait.
      s->condition = nullptr;
      s->awaited.reset();
      Resume(s);
    }
  }
  std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) { return s->done; });
}

// --- Delayed calls ---

int64_t Scene::AddInvoke(Component* owner, std::function<void()> fn, float delay, float interval,
                         std::string name) {
  const int64_t id = ++nextInvokeId_;
  invokes_.push_back({id, Handle<Component>(owner), std::move(name), std::move(fn),
                      Time::NowDouble() + std::max(0.0f, delay), interval});
  return id;
}

void Scene::CancelInvokes(const Component* owner, std::optional<std::string_view> name) {
  // Entries are only marked, so this can be called from a delayed call while RunInvokes is walking
  // the list by index; that pass removes them at its end.
  for (auto& inv : invokes_)
    if (inv.owner.Key() == owner->InstanceId() && (!name || inv.name == *name)) inv.cancelled = true;
}

void Scene::CancelInvokeId(int64_t id) {
  for (auto& inv : invokes_)
    if (inv.id == id) inv.cancelled = true;
}

bool Scene::IsInvoking(const Component* owner, std::optional<std::string_view> name) const {
  return std::any_of(invokes_.begin(), invokes_.end(), [&](const Invocation& inv) {
    return !inv.cancelled && inv.owner.Key() == owner->InstanceId() && (!name || inv.name == *name);
  });
}

void Scene::RunInvokes() {
  for (size_t i = 0; i < invokes_.size(); ++i) {
    if (invokes_[i].cancelled) continue;
    Component* owner = invokes_[i].owner.Get();
    if (!owner || owner->destroyed_) {
      invokes_[i].cancelled = true;
      continue;
    }
    if (!owner->gameObject_->ActiveInHierarchy()) continue;
    if (invokes_[i].due > time_.time + kClockSlack) continue;
    std::function<void()> fn = invokes_[i].fn;  // the list may grow during the call
    // Settled before the call, so a function can cancel its own repetition and a one-shot no
    // longer counts as invoking while it runs. Missed repeats are made up one per frame: due at
    // 1.0 with interval 0.1 and the clock at 1.35, it runs once now and is due again at 1.1.
    if (invokes_[i].interval >= 0)
      invokes_[i].due += invokes_[i].interval;  // an interval of 0 repeats every frame
    else
      invokes_[i].cancelled = true;
    fn();
  }
  std::erase_if(invokes_, [](const Invocation& inv) { return inv.cancelled; });
}

// --- Lookups ---

std::vector<GameObject*> Scene::RootObjects() const {
  std::vector<GameObject*> roots;
  // Destroyed objects stay in objectOrder_ until FreeDead, so each lookup has to skip them.
  for (GameObject* go : objectOrder_)
    if (!go->IsDestroyed() && !go->GetTransform().Parent()) roots.push_back(go);
  return roots;
}

GameObject* Scene::Find(std::string_view name) const {
  const size_t slash = name.find('/');
  // For "A/B/C" this is "A", matched against any active object and not just roots; "B/C" is then
  // looked up below it. If that fails, the search goes on with the next object named "A".
  const std::string_view first = name.substr(0, slash);
  for (GameObject* go : objectOrder_) {
    if (go->IsDestroyed() || !go->ActiveInHierarchy() || go->Name() != first) continue;
    if (slash == std::string_view::npos) return go;
    if (Transform* t = go->GetTransform().Find(name.substr(slash + 1)))
      if (t->GetGameObject().ActiveInHierarchy()) return &t->GetGameObject();
  }
  return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  for (GameObject* go : objectOrder_)
    if (!go->IsDestroyed() && go->ActiveInHierarchy() && go->CompareTag(tag)) return go;
  return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (GameObject* go : objectOrder_)
    if (!go->IsDestroyed() && go->ActiveInHierarchy() && go->CompareTag(tag)) out.push_back(go);
  return out;
}

}  // namespace engine
