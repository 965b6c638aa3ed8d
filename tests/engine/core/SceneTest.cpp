// Object model and frame loop: call order and its call lists, start timing, activation, destroy,
// handles and transforms.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {
namespace {

// Tests the frame loop and the object model by letting components write their calls into one
// ordered log. Record appends to the vector this pointer names, which the SceneTest fixture sets
// to its own log for the length of a test. A test steps a scene and compares the log with an
// expected sequence, clearing it in between to isolate the calls one action caused. The transform
// tests count listener calls and compare change stamps instead, and the last test counts the
// updates of a scene system.
std::vector<std::string>* g_record = nullptr;

// Does nothing while the pointer is null, so a recording component can also live outside a
// SceneTest.
void Record(const std::string& s) {
  if (g_record) g_record->push_back(s);
}

// The tag prefixes each entry, which tells several recorders on one object apart.
class Recorder : public Behaviour {
  ENGINE_COMPONENT(Recorder)
 public:
  explicit Recorder(std::string t = "R") : tag(std::move(t)) {}
  std::string tag;
  void Awake() override { Record(tag + ".Awake"); }
  void OnEnable() override { Record(tag + ".OnEnable"); }
  void Start() override { Record(tag + ".Start"); }
  void FixedUpdate() override { Record(tag + ".FixedUpdate"); }
  void Update() override { Record(tag + ".Update"); }
  void LateUpdate() override { Record(tag + ".LateUpdate"); }
  void OnDisable() override { Record(tag + ".OnDisable"); }
  void OnDestroy() override { Record(tag + ".OnDestroy"); }
};

class Late : public Behaviour {
  ENGINE_COMPONENT(Late)
 public:
  int ExecutionOrder() const override { return 100; }
  void Update() override { Record("Late.Update"); }
};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override { g_record = &log; }
  // Runs after the test body has returned. A scene local to the body is destroyed by then, and
  // calls made during its teardown still found a valid log.
  void TearDown() override { g_record = nullptr; }
  Recorder* Add(GameObject* go, std::string tag) {
    return go->AddComponent<Recorder>(std::move(tag));
  }
  std::vector<std::string> log;
};

TEST_F(SceneTest, FrameOrderAcrossTwoFramesWithTwoPhysicsSteps) {
  Scene scene;
  scene.Settings().physicsStepsPerFrame = 2;
  GameObject* go = scene.CreateGameObject("a");
  Add(go, "A");
  Add(go, "B");
  scene.Step(2);
  // Awake and OnEnable come as a pair for each component, while the later calls go round both
  // components before the next kind begins. With two physics steps per frame, FixedUpdate makes
  // two rounds ahead of each Update. Start appears once although two frames run.
  const std::vector<std::string> expected = {
      "A.Awake",       "A.OnEnable",    "B.Awake",       "B.OnEnable",  // scene load
      "A.Start",       "B.Start",                                       // before the first step
      "A.FixedUpdate", "B.FixedUpdate", "A.FixedUpdate", "B.FixedUpdate",
      "A.Update",      "B.Update",      "A.LateUpdate",  "B.LateUpdate",
      "A.FixedUpdate", "B.FixedUpdate", "A.FixedUpdate", "B.FixedUpdate",
      "A.Update",      "B.Update",      "A.LateUpdate",  "B.LateUpdate"};
  EXPECT_EQ(log, expected);
}

TEST_F(SceneTest, ExecutionOrderRunsLaterClassAfterOthers) {
  Scene scene;
  GameObject* go = scene.CreateGameObject("a");
  // Attached before the recorder on purpose: by attachment order it would update first, so only
  // its execution order of 100 can put it last.
  go->AddComponent<Late>();
  Add(go, "A");
  scene.Step();
  std::vector<std::string> updates;
  // "LateUpdate" and "FixedUpdate" also end in "Update", so both have to be excluded to leave the
  // plain Update calls.
  for (auto& s : log)
    if (s.ends_with("Update") && !s.ends_with("LateUpdate") && !s.ends_with("FixedUpdate"))
      updates.push_back(s);
  EXPECT_EQ(updates, (std::vector<std::string>{"A.Update", "Late.Update"}));
}

TEST_F(SceneTest, RunTimeComponentStartsNextFrameAndDisabledOneAtOnceWhenEnabled) {
  Scene scene;
  GameObject* go = scene.CreateGameObject("a");
  // Loads the scene, so the components added below count as added at run time and get their
  // creation calls at once.
  scene.Step();
  Recorder* r = Add(go, "N");
  EXPECT_EQ(log, (std::vector<std::string>{"N.Awake", "N.OnEnable"}));  // at once
  log.clear();
  scene.Step();
  EXPECT_EQ(log.front(), "N.Start");

  log.clear();
  Recorder* d = Add(go, "D");
  // Switched off before a frame has run, so this component has had Awake and OnEnable but is still
  // owed its Start.
  d->SetEnabled(false);
  log.clear();
  scene.Step(3);
  // rfind with position 0 can only match at the very beginning, so a result of 0 means the entry
  // starts with "D.".
  for (auto& s : log) EXPECT_NE(s.rfind("D.", 0), 0u) << s;  // no calls while disabled
  log.clear();
  d->SetEnabled(true);
  // Whoever enables it may use it straight away, so it is started within the call.
  EXPECT_EQ(log, (std::vector<std::string>{"D.OnEnable", "D.Start"}));
  log.clear();
  scene.Step();
  d->SetEnabled(false);
  d->SetEnabled(true);  // started once only
  scene.Step();
  EXPECT_EQ(std::count(log.begin(), log.end(), "D.Start"), 0);
  (void)r;
}

TEST_F(SceneTest, ComponentEnabledWhileTheSceneIsBuiltStartsWithTheRest) {
  Scene scene;
  GameObject* go = scene.CreateGameObject("a");
  Recorder* r = Add(go, "A");
  r->SetEnabled(false);
  r->SetEnabled(true);
  // The scene is not loaded yet, so attaching, disabling and enabling leave no trace. Unlike the
  // run-time case above, enabling here does not start the component within the call.
  EXPECT_TRUE(log.empty());
  scene.Step();
  EXPECT_EQ(std::count(log.begin(), log.end(), "A.Start"), 1);
}

// Runs `action` in its first Update after the first frame.
class Driver : public Behaviour {
  ENGINE_COMPONENT(Driver)
 public:
  std::function<void()> action;
  void Update() override {
    Record("Driver.Update");
    // std::exchange empties the member before the call is made, so the action runs once although
    // Update comes every frame. The frame count check keeps it out of the frame that loads the
    // scene.
    if (action && GetScene().GetTime().frameCount > 1) std::exchange(action, nullptr)();
  }
};

// Only LateUpdate overridden: the other calls run the defaults.
class LateOnly : public Behaviour {
  ENGINE_COMPONENT(LateOnly)
 public:
  void LateUpdate() override { Record("LateOnly.LateUpdate"); }
};

TEST_F(SceneTest, ComponentsEnabledOrAddedDuringUpdateGetTheCallsOfAWalkOverAFrozenCallList) {
  Scene scene;
  scene.Settings().physicsStepsPerFrame = 1;
  GameObject* go = scene.CreateGameObject("a");
  Recorder* early = Add(go, "Early");
  early->SetEnabled(false);
  // Attached between Early and Later, so that the Update walk has passed one of them and still has
  // the other ahead when the action runs.
  auto* driver = go->AddComponent<Driver>();
  Recorder* later = Add(go, "Later");
  later->SetEnabled(false);
  GameObject* hidden = scene.CreateGameObject("hidden");
  Add(hidden, "Hidden");
  hidden->SetActive(false);
  scene.Step();  // load; the defaults of LateOnly-like classes run and are learnt
  // Runs from inside Driver's Update, in the middle of the walk. The statements' order matters,
  // since the creation and enable calls they cause are logged one after another.
  driver->action = [&] {
    early->SetEnabled(true);  // already passed in this walk: next call is LateUpdate
    later->SetEnabled(true);  // still ahead: its Update comes in this walk
    hidden->SetActive(true);  // never started: Start before the next frame's calls
    Recorder* added = Add(go, "Added");
    added->SetEnabled(false);
    added->SetEnabled(true);  // started at once, but attached after the walk began
    go->AddComponent<LateOnly>();
  };
  log.clear();
  scene.Step(2);
  // In frame 2, Added gets LateUpdate but no Update: the Update walk had begun before it was
  // attached, the LateUpdate walk had not. Hidden and LateOnly were not started within the action,
  // so they get no frame calls until frame 3. There Hidden.Start precedes the physics step, and
  // the order is by age again: Hidden, made during setup, comes before Added, though Added was
  // started first.
  const std::vector<std::string> expected = {
      // frame 2
      "Driver.Update", "Early.OnEnable", "Early.Start", "Later.OnEnable", "Later.Start",
      "Hidden.Awake", "Hidden.OnEnable", "Added.Awake", "Added.OnEnable", "Added.OnDisable",
      "Added.OnEnable", "Added.Start", "Later.Update",  //
      "Early.LateUpdate", "Later.LateUpdate", "Added.LateUpdate",
      // frame 3
      "Hidden.Start", "Early.FixedUpdate", "Later.FixedUpdate", "Hidden.FixedUpdate",
      "Added.FixedUpdate",  //
      "Early.Update", "Driver.Update", "Later.Update", "Hidden.Update", "Added.Update",
      "Early.LateUpdate", "Later.LateUpdate", "Hidden.LateUpdate", "Added.LateUpdate",
      "LateOnly.LateUpdate"};
  EXPECT_EQ(log, expected);
}

// The three frame calls, recorded under a tag; the classes below differ in when they run.
class FrameCallRec : public Behaviour {
 public:
  explicit FrameCallRec(std::string t) : tag(std::move(t)) {}
  std::string tag;
  void FixedUpdate() override { Record(tag + ".FixedUpdate"); }
  void Update() override { Record(tag + ".Update"); }
  void LateUpdate() override { Record(tag + ".LateUpdate"); }
};
// A class that runs before the others, or after them.
class EarlyRec : public FrameCallRec {
  ENGINE_COMPONENT(EarlyRec)
 public:
  using FrameCallRec::FrameCallRec;
  int ExecutionOrder() const override { return -50; }
};
class LateRec : public FrameCallRec {
  ENGINE_COMPONENT(LateRec)
 public:
  using FrameCallRec::FrameCallRec;
  int ExecutionOrder() const override { return 100; }
};
// Early, with only LateUpdate of its own.
class EarlyLateOnly : public Behaviour {
  ENGINE_COMPONENT(EarlyLateOnly)
 public:
  int ExecutionOrder() const override { return -50; }
  void LateUpdate() override { Record("EarlyLateOnly.LateUpdate"); }
};

// The frame walks go through call lists kept per call and rebuilt only when something asks for
// it. Over a table of changes made to a scene already stepped, each next frame's FixedUpdate,
// Update and LateUpdate reach exactly the components a walk over all of them would: those live,
// enabled and active whose class has that call, by execution order and then by age. A class with
// an earlier execution order attached late comes first from the next frame on.
TEST_F(SceneTest, CallListsAfterChangesGiveTheOrderOfAWalkOverEveryComponent) {
  Scene scene;
  scene.Settings().physicsStepsPerFrame = 1;
  struct Tracked {
    Component* c;
    std::string tag;
    unsigned calls;  // bit k: the class has frame call k
  };
  // The bits follow the order of the kinds array below: 1 is FixedUpdate, 2 is Update, 4 is
  // LateUpdate. So 7 stands for all three and 4 for LateUpdate alone.
  constexpr unsigned kAll = 7, kLateOnly = 4;
  std::vector<Tracked> all;
  const auto track = [&](Component* c, std::string tag, unsigned calls) {
    all.push_back({c, std::move(tag), calls});
  };
  GameObject* a = scene.CreateGameObject("a");
  GameObject* b = scene.CreateGameObject("b");
  track(Add(a, "A"), "A", kAll);
  track(a->AddComponent<LateOnly>(), "LateOnly", kLateOnly);
  track(Add(b, "B"), "B", kAll);
  scene.Step(2);

  // Filled in by the first change and used by later ones, so the table has to run from the top.
  Component* early = nullptr;
  struct Change {
    const char* what;
    std::function<void()> change;
  };
  // The changes add up: each one acts on the scene as the earlier ones left it, with one frame
  // stepped in between.
  const Change changes[] = {
      {"an earlier class attached",
       [&] {
         early = b->AddComponent<EarlyRec>("E1");
         track(early, "E1", kAll);
       }},
      {"a plain one attached", [&] { track(Add(a, "C"), "C", kAll); }},
      {"a later class attached", [&] { track(a->AddComponent<LateRec>("L1"), "L1", kAll); }},
      {"a second of the earlier class",
       [&] { track(a->AddComponent<EarlyRec>("E2"), "E2", kAll); }},
      {"an earlier class with only LateUpdate",
       [&] { track(b->AddComponent<EarlyLateOnly>(), "EarlyLateOnly", kLateOnly); }},
      {"the first earlier one switched off", [&] { early->SetEnabled(false); }},
      {"and on again", [&] { early->SetEnabled(true); }},
      {"an object switched off", [&] { b->SetActive(false); }},
      {"an earlier class attached to the inactive object",
       [&] { track(b->AddComponent<EarlyRec>("E3"), "E3", kAll); }},
      {"and the object on again", [&] { b->SetActive(true); }},
      {"the first earlier one destroyed",
       [&] {
         // Has to leave the list before it is destroyed, because the loop below calls
         // IsActiveAndEnabled on every tracked pointer.
         std::erase_if(all, [&](const Tracked& t) { return t.c == early; });
         scene.DestroyImmediate(early);
       }},
      {"nothing changed", [] {}},
  };
  const char* kinds[] = {".FixedUpdate", ".Update", ".LateUpdate"};
  for (const Change& ch : changes) {
    SCOPED_TRACE(ch.what);
    ch.change();
    // Worked out after the change and before the frame. E3, attached while its object is inactive,
    // is tracked but left out here until the next change switches the object on.
    std::vector<Tracked> live;
    for (const Tracked& t : all)
      if (t.c->IsActiveAndEnabled()) live.push_back(t);
    // Computes the expected order without using the scene's call lists; the instance id serves as
    // age. After "a second of the earlier class", the expected Update order is E1, E2, A, B, C,
    // L1: E1 and E2 share order -50 and go by id, and L1 has order 100.
    std::stable_sort(live.begin(), live.end(), [](const Tracked& x, const Tracked& y) {
      if (x.c->ExecutionOrder() != y.c->ExecutionOrder())
        return x.c->ExecutionOrder() < y.c->ExecutionOrder();
      return x.c->InstanceId() < y.c->InstanceId();
    });
    // Cleared after the change, which drops the creation, enable and disable calls it made itself.
    // A Start logged during the frame is left out by the suffix test below.
    log.clear();
    scene.Step();
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE(kinds[k]);
      std::vector<std::string> want, got;
      // LateOnly, for example, has calls 4: testing bits 1 and 2 gives zero, so it is expected
      // only when k is 2.
      for (const Tracked& t : live)
        if (t.calls & (1u << k)) want.push_back(t.tag + kinds[k]);
      for (const std::string& line : log)
        if (line.ends_with(kinds[k]) && (k != 1 || !line.ends_with("LateUpdate")) &&
            (k != 1 || !line.ends_with("FixedUpdate")))
          got.push_back(line);
      EXPECT_EQ(got, want);
    }
  }
}

class PauseListener : public Behaviour {
  ENGINE_COMPONENT(PauseListener)
 public:
  explicit PauseListener(std::string t) : tag(std::move(t)) {}
  std::string tag;
  void OnApplicationPause(bool paused) override { Record(tag + (paused ? ".paused" : ".resumed")); }
};

TEST_F(SceneTest, ApplicationPauseReachesEnabledComponentsInCallOrderOnlyOnAChange) {
  Scene scene;
  GameObject* go = scene.CreateGameObject("a");
  go->AddComponent<PauseListener>("A");
  go->AddComponent<PauseListener>("Off")->SetEnabled(false);
  GameObject* hidden = scene.CreateGameObject("hidden");
  hidden->AddComponent<PauseListener>("Hidden");
  hidden->SetActive(false);
  scene.CreateGameObject("b")->AddComponent<PauseListener>("B");
  scene.Step();
  const double before = scene.GetTime().time;
  scene.SetApplicationPaused(true);
  // Repeats the state already set and must add no entries. The four calls in this test therefore
  // give four entries, two for each real change, with the disabled and the hidden listener absent.
  scene.SetApplicationPaused(true);
  EXPECT_TRUE(scene.ApplicationPaused());
  scene.Step();
  EXPECT_GT(scene.GetTime().time, before);  // game time runs on
  scene.SetApplicationPaused(false);
  scene.SetApplicationPaused(false);
  EXPECT_EQ(log, (std::vector<std::string>{"A.paused", "B.paused", "A.resumed", "B.resumed"}));
}

TEST_F(SceneTest, CodeBuiltSceneHoldsCreationCallsUntilLoad) {
  Scene scene;
  GameObject* go = scene.CreateGameObject("a");
  Add(go, "A");
  EXPECT_TRUE(log.empty());
  // Load releases the creation calls but runs no frame, so neither Start nor an update follows.
  scene.Load();
  EXPECT_EQ(log, (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
}

TEST_F(SceneTest, DeactivationCallsDisableAndReactivationEnable) {
  Scene scene;
  GameObject* parent = scene.CreateGameObject("p");
  GameObject* child = scene.CreateGameObject("c", &parent->GetTransform());
  Add(child, "C");
  scene.Step();
  log.clear();
  // Only the parent is switched off; the child becomes inactive through the hierarchy, and its
  // component hears that within this call.
  parent->SetActive(false);
  EXPECT_FALSE(child->ActiveInHierarchy());
  EXPECT_EQ(log, (std::vector<std::string>{"C.OnDisable"}));
  log.clear();
  scene.Step();
  EXPECT_TRUE(log.empty());
  parent->SetActive(true);
  // The component has been awakened and started already, so reactivation brings OnEnable alone.
  EXPECT_EQ(log, (std::vector<std::string>{"C.OnEnable"}));
}

TEST_F(SceneTest, ComponentOnInactiveObjectAwakesWhenActivated) {
  Scene scene;
  // Without this, creation calls would be held back anyway; with the scene loaded, the empty log
  // below can only come from the object being inactive.
  scene.Load();
  GameObject* go = scene.CreateGameObject("a");
  go->SetActive(false);
  Add(go, "A");
  EXPECT_TRUE(log.empty());
  go->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
}

TEST_F(SceneTest, DestroyIsDeferredAndHandlesReadEmptyAfterwards) {
  Scene scene;
  GameObject* go = scene.CreateGameObject("a");
  GameObject* child = scene.CreateGameObject("child", &go->GetTransform());
  Recorder* r = Add(child, "C");
  scene.Step();
  // One handle each to the root, to a component on the child and to the child's transform, since
  // destroying the root must empty all three.
  Handle<GameObject> hGo(go);
  Handle<Recorder> hR(r);
  Handle<Transform> hT(&child->GetTransform());
  log.clear();
  Destroy(go);
  EXPECT_TRUE(hGo);  // still there until the end of the frame
  EXPECT_TRUE(log.empty());
  scene.Step();
  EXPECT_FALSE(hGo);
  EXPECT_FALSE(hR);
  EXPECT_FALSE(hT);
  EXPECT_EQ(hR.Get(), nullptr);
  EXPECT_EQ(log.back(), "C.OnDestroy");
  EXPECT_EQ(scene.Find("a"), nullptr);

  // A new object, even at a reused address, is never the destroyed one.
  GameObject* again = scene.CreateGameObject("b");
  EXPECT_FALSE(hGo == Handle<GameObject>(again));
}

TEST_F(SceneTest, DelayedDestroyWaitsForItsTime) {
  Scene scene;
  GameObject* go = scene.CreateGameObject("a");
  Handle<GameObject> h(go);
  scene.Step();
  Destroy(go, 0.1f);
  scene.Step(5);  // 0.083 s later
  EXPECT_TRUE(h);
  // Seven frames since the request are 7/60 = 0.117 s, past the 0.1 s delay.
  scene.Step(2);
  EXPECT_FALSE(h);
}

TEST_F(SceneTest, InstantiateRunsCreationCallsInsideAndPlacesTheRoot) {
  Scene scene;
  // The scene has to be loaded first; otherwise creation calls would wait for the load instead of
  // running inside Instantiate.
  scene.Step();
  auto prefab = MakePrefab("thing", [this](Scene& s) {
    GameObject* root = s.CreateGameObject("thing");
    GameObject* part = s.CreateGameObject("part", &root->GetTransform());
    part->GetTransform().SetLocalPosition({0, 1, 0});
    Add(root, "Root");
    Add(part, "Part");
    EXPECT_TRUE(log.empty());  // held back while the tree is built
    return root;
  });
  GameObject* go = scene.Instantiate(*prefab, Vector3{5, 0, 0}, Quaternion::Identity());
  EXPECT_EQ(log, (std::vector<std::string>{"Root.Awake", "Root.OnEnable", "Part.Awake",
                                           "Part.OnEnable"}));
  // The root is placed at (5, 0, 0) and the part keeps its local (0, 1, 0), which gives (5, 1, 0)
  // in the world.
  EXPECT_EQ(go->GetTransform().Find("part")->Position(), (Vector3{5, 1, 0}));
}

TEST_F(SceneTest, LookupsByTypeNameTagAndPath) {
  Scene scene;
  GameObject* a = scene.CreateGameObject("a");
  GameObject* b = scene.CreateGameObject("b", &a->GetTransform());
  b->SetTag("Finish");
  Recorder* r = Add(b, "B");
  // No frame has run yet: lookups work on a scene that is still being built.
  EXPECT_EQ(a->GetComponentInChildren<Recorder>(), r);
  EXPECT_EQ(b->GetComponentInParent<Recorder>(), r);
  EXPECT_EQ(b->GetBehaviourByName("Recorder"), r);
  EXPECT_EQ(b->GetBehaviourByName("Nope"), nullptr);
  EXPECT_EQ(scene.FindWithTag("Finish"), b);
  EXPECT_EQ(scene.FindWithTag("finish"), nullptr);  // tags are case-sensitive
  EXPECT_EQ(scene.Find("a/b"), b);
  // From here on, the searches for the recorder skip it unless true is passed to include inactive
  // objects.
  b->SetActive(false);
  EXPECT_EQ(a->GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_EQ(a->GetComponentInChildren<Recorder>(true), r);
  EXPECT_EQ(scene.FindObjectOfType<Recorder>(), nullptr);
  EXPECT_EQ(scene.FindObjectOfType<Recorder>(true), r);
}

TEST(TransformTest, ParentingKeepsWorldPoseOrLocalValues) {
  Scene scene;
  GameObject* p = scene.CreateGameObject("p");
  p->GetTransform().SetPosition({10, 0, 0});
  p->GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
  GameObject* c = scene.CreateGameObject("c");
  c->GetTransform().SetPosition({10, 0, 1});
  // Passing true keeps the world pose. The child lies (0, 0, 1) from the parent in world axes; the
  // parent's 90 degree turn about y carries its local +X to world -Z, so that offset reads as (-1,
  // 0, 0) in local values.
  c->GetTransform().SetParent(&p->GetTransform(), true);
  EXPECT_EQ(c->GetTransform().Position(), (Vector3{10, 0, 1}));
  EXPECT_EQ(c->GetTransform().LocalPosition(), (Vector3{-1, 0, 0}));
  GameObject* d = scene.CreateGameObject("d");
  d->GetTransform().SetPosition({0, 0, 1});
  // Passing false keeps the local values instead, so the object moves: local (0, 0, 1) becomes a
  // world offset of (1, 0, 0), and 10 + 1 gives 11.
  d->GetTransform().SetParent(&p->GetTransform(), false);
  EXPECT_EQ(d->GetTransform().LocalPosition(), (Vector3{0, 0, 1}));
  EXPECT_EQ(d->GetTransform().Position(), (Vector3{11, 0, 0}));  // +Z turned toward +X
  EXPECT_EQ(d->GetTransform().Forward(), (Vector3{1, 0, 0}));
  EXPECT_EQ(p->GetTransform().InverseTransformPoint({11, 0, 0}), (Vector3{0, 0, 1}));
  // Sibling indexes start at zero and follow the order of attachment here: c has 0, d has 1.
  EXPECT_EQ(d->GetTransform().GetSiblingIndex(), 1);
}

struct CountingListener : TransformListener {
  int calls = 0;
  void OnTransformChanged() override { ++calls; }
};

// SetRotationIfChanged takes a world rotation like SetRotation, also under turned (and scaled)
// parents: it stores what SetRotation would, bit for bit, so the world rotation is q; the same q
// again writes nothing (no change stamp, no listener); after the parent turns, the same q is a
// new local rotation and is written.
TEST(TransformTest, SetRotationIfChangedStoresTheWorldRotationInTheParentsFrame) {
  struct Case {
    const char* name;
    Vector3 grandparent, parent;  // Euler angles; the parent also scaled when `scaled`
    bool scaled;
  };
  const Case cases[] = {
      {"no turn", {}, {}, false},
      {"parent turned about y", {}, {0, 90, 0}, false},
      {"parent and grandparent turned", {30, 0, 0}, {0, 45, 10}, false},
      {"a turned parent scaled unevenly", {0, -20, 0}, {15, 60, 0}, true},
  };
  const Quaternion targets[] = {Quaternion::Euler(0, 45, 0), Quaternion::Euler(-10, 120, 5),
                                Quaternion::Identity()};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene scene;
    Transform& g = scene.CreateGameObject("g")->GetTransform();
    Transform& p = scene.CreateGameObject("p", &g)->GetTransform();
    g.SetRotation(Quaternion::Euler(c.grandparent));
    p.SetLocalRotation(Quaternion::Euler(c.parent));
    if (c.scaled) p.SetLocalScale({2, 0.5f, 1.5f});
    // Two siblings under the same parent: plain takes each target through SetRotation and serves
    // as the reference for cached, which takes it through SetRotationIfChanged.
    Transform& plain = scene.CreateGameObject("plain", &p)->GetTransform();
    Transform& cached = scene.CreateGameObject("cached", &p)->GetTransform();
    CountingListener heard;
    cached.AddListener(&heard);
    // Compares each component with no tolerance, since both methods are expected to store exactly
    // the same local value.
    const auto same = [](const Quaternion& x, const Quaternion& y) {
      return x.x == y.x && x.y == y.y && x.z == y.z && x.w == y.w;
    };
    for (int turn = 0; turn < 2; ++turn) {
      // Turning the parent means that a world rotation needs another local rotation than in the
      // first round.
      if (turn == 1) p.Rotate({0, 25, 0});
      for (const Quaternion& q : targets) {
        SCOPED_TRACE(testing::Message()
                     << "turn " << turn << ", q " << q.x << " " << q.y << " " << q.z << " " << q.w);
        plain.SetRotation(q);
        // Must be read before the call under test: it says whether the local value cached holds
        // now differs from the one SetRotation has just stored in plain.
        const bool changed = !same(cached.LocalRotation(), plain.LocalRotation());
        // The parent's turn reaches this listener too, so the count is reset before the call being
        // checked.
        heard.calls = 0;
        const uint64_t stamp = cached.ChangeStamp();
        EXPECT_EQ(cached.SetRotationIfChanged(q), changed);
        EXPECT_TRUE(same(cached.LocalRotation(), plain.LocalRotation()));
        // The world rotation is put together again from the whole parent chain, so rounding needs
        // a small tolerance here, unlike the local values above.
        EXPECT_LT(Quaternion::Angle(cached.Rotation(), q), 1e-2f);
        EXPECT_EQ(heard.calls, changed ? 1 : 0);
        EXPECT_EQ(cached.ChangeStamp() != stamp, changed);
        // The same again: nothing written.
        const uint64_t stamp2 = cached.ChangeStamp();
        // The global stamp is compared as well, which shows that the repeated call did not stamp
        // some other transform either.
        const uint64_t global = Transform::GlobalChangeStamp();
        heard.calls = 0;
        EXPECT_FALSE(cached.SetRotationIfChanged(q));
        EXPECT_EQ(cached.ChangeStamp(), stamp2);
        EXPECT_EQ(Transform::GlobalChangeStamp(), global);
        EXPECT_EQ(heard.calls, 0);
      }
    }
    // The listener is declared after the scene and is destroyed before it, so it is taken off
    // while both still exist.
    cached.RemoveListener(&heard);
  }
}

// A listener hears its own transform and every ancestor it has at the time, through
// reparenting, and its object's layer; nothing after it is removed.
TEST(TransformTest, ListenersHearTheirTransformAndItsCurrentAncestors) {
  Scene scene;
  Transform& a = scene.CreateGameObject("a")->GetTransform();
  Transform& b = scene.CreateGameObject("b")->GetTransform();
  GameObject* leaf = scene.CreateGameObject("leaf", &a);
  Transform& mid = scene.CreateGameObject("mid", &a)->GetTransform();
  Transform& t = leaf->GetTransform();
  // The chain is now a, mid, leaf, with b apart. The listener is added afterwards, so this move is
  // not counted.
  t.SetParent(&mid);
  CountingListener l;
  t.AddListener(&l);
  struct Step {
    const char* what;
    std::function<void()> change;
    int heard;
  };
  // The steps run in order on the same objects. Once mid has gone under b, moving a must go
  // unheard and moving b must be heard, which reverses what the earlier steps expect.
  const Step steps[] = {
      {"own move",
       [&] {
         t.SetLocalPosition({1, 0, 0});
       },
       1},
      {"grandparent turns",
       [&] {
         a.Rotate({0, 30, 0});
       },
       1},
      {"sibling of an ancestor moves",
       [&] {
         b.SetPosition({0, 1, 0});
       },
       0},
      {"layer", [&] { leaf->SetLayer(3); }, 1},
      {"same layer again", [&] { leaf->SetLayer(3); }, 0},
      {"the middle goes under b", [&] { mid.SetParent(&b); }, 1},
      {"the old grandparent moves",
       [&] {
         a.SetPosition({5, 0, 0});
       },
       0},
      {"the new grandparent moves",
       [&] {
         b.SetLocalScale({2, 2, 2});
       },
       1},
      {"the rotation it holds, only if changed",
       [&] { t.SetLocalRotationIfChanged(t.LocalRotation()); }, 0},
      {"a new world rotation, only if changed",
       [&] { t.SetRotationIfChanged(Quaternion::Euler(0, 45, 0)); }, 1},
      {"identity, only if changed",
       [&] {
         // The step before left a turned local rotation, so identity is a real change here.
         t.SetLocalRotationIfChanged({0, 0, 0, 1});
       },
       1},
      {"identity with -0 (equal, not the same bits), only if changed",
       [&] {
         // -0.0f equals 0 in a float comparison, yet one call is expected: a value that differs
         // only in the sign of a zero is still written.
         t.SetLocalRotationIfChanged({-0.0f, 0, 0, 1});
       },
       1},
      {"removed",
       [&] {
         // Removed before the move within the same step, so an expected count of zero covers that
         // move.
         t.RemoveListener(&l);
         t.SetPosition({0, 0, 0});
       },
       0},
      {"b moves after the removal",
       [&] {
         b.SetPosition({0, 2, 0});
       },
       0},
  };
  for (const Step& s : steps) {
    l.calls = 0;
    s.change();
    EXPECT_EQ(l.calls, s.heard) << s.what;
  }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

struct LateSystem : SceneSystem {
  explicit LateSystem(Scene&) {}
  int updates = 0;
  void OnUpdate(float) override { ++updates; }
};
struct SpawningSystem : SceneSystem {
  explicit SpawningSystem(Scene& s) : scene(s) {}
  Scene& scene;
  // Creates the other system on the first request, while the scene is in the middle of updating
  // its systems. In frame 2 the same request finds the existing one.
  void OnUpdate(float) override { scene.System<LateSystem>(); }
};

TEST(SceneSystemTest, SystemCreatedInsideAHookJoinsTheFrameSafely) {
  Scene scene;
  scene.System<SpawningSystem>();
  scene.Step(2);
  // A count of 2 also shows that repeated requests return one instance, since a new one made in
  // frame 2 could not have counted both frames.
  EXPECT_EQ(scene.System<LateSystem>().updates, 2);  // created in frame 1, updated in both
}

}  // namespace
}  // namespace engine
