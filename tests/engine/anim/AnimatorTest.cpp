// Animator: deferred requests, transitions and triggers, state time, root motion, callbacks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

// Eight frames make a second, so one frame adds 0.125 to Idle's normalized time (1 s long) and
// 0.0625 to Run's (2 s long) while the speeds are 1.
constexpr float kFrame = 0.125f;  // exact in binary, so times below compare exactly

// Writes "enter X" / "exit X" into a shared list.
struct StateLog : StateMachineBehaviour {
  explicit StateLog(std::vector<std::string>* out) : out(out) {}
  void OnStateEnter(Animator&, const AnimatorStateInfo& s, int) override {
    out->push_back("enter " + s.name);
  }
  void OnStateExit(Animator&, const AnimatorStateInfo& s, int) override {
    out->push_back("exit " + s.name);
  }
  // Not owned: the list has to outlive every callback that may still write to it.
  std::vector<std::string>* out;
};

// Builds one small state graph for each test. "Start" leads from Idle to Run, "Motion" leads from
// Idle to Motion and back again, and Jump Start falls back to Idle by itself. Run has no way out,
// so a test that goes there stays until it asks for another state by name or hash.
class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() {
    scene.Settings().frameTime = kFrame;
    auto c = std::make_shared<AnimatorController>("Racer");
    c->AddTrigger("Start").AddTrigger("Motion").AddBool("OnGround", true).AddFloat("Speed", 1);
    AnimatorLayer& base = c->BaseLayer();
    // No call names a start state; Idle is added first, and the tests rely on finding a new
    // animator in it.
    base.AddState("Idle", 1.0f, true).AddBehaviour<StateLog>(&events);
    base.AddState("Run", 2.0f, true).AddBehaviour<StateLog>(&events).speedParameter = "Speed";
    // The exit time is a share of the state's length, so 1 means after the full 0.5 s. This state
    // carries no StateLog, so visits to it leave nothing in `events`.
    base.AddState("Jump Start", 0.5f, false).AddTransition("Idle").ExitTime(1);
    // Moves 2 units a second forward while turning 90 degrees a second about Y. The same trigger
    // name enters and leaves this state, so each setting of "Motion" flips between it and Idle.
    base.AddState("Motion", 1.0f, true)
        .RootMotion({0, 0, 2}, {0, 90, 0})
        .AddBehaviour<StateLog>(&events)
        .AddTransition("Idle")
        .If("Motion");
    base.FindState("Idle")->AddTransition("Run").If("Start");
    base.FindState("Idle")->AddTransition("Motion").If("Motion");
    controller = c;
    // The object's name matters: the warnings checked further down begin with "Animator on model".
    animator = scene.CreateGameObject("model")->AddComponent<Animator>(controller);
  }

  Scene scene{"AnimatorTest"};
  std::vector<std::string> events;
  AnimatorControllerRef controller;
  Animator* animator = nullptr;
};

// Asks for a cross-fade in Update and looks at the state in Update and LateUpdate.
class CrossFadeProbe : public Behaviour {
  ENGINE_COMPONENT(CrossFadeProbe)
 public:
  std::vector<std::string> seen;
  void Update() override {
    Animator* a = GetComponent<Animator>();
    // A fade of length 0 switches outright, with no blend for the probe to see between Idle and
    // Run.
    a->CrossFade("Run", 0, -1, 0);
    seen.push_back("update " + a->GetCurrentAnimatorStateInfo(0).name);
  }
  // Runs after the animator's update of the same frame, so it sees the outcome of what Update
  // asked for.
  void LateUpdate() override {
    seen.push_back("late " + GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).name);
  }
};

TEST_F(AnimatorTest, CrossFadeTakesEffectAtTheAnimatorUpdateNotAtTheCall) {
  auto* probe = animator->GetGameObject().AddComponent<CrossFadeProbe>();
  scene.Step();
  EXPECT_EQ(probe->seen, (std::vector<std::string>{"update Idle", "late Run"}));
  // The animator enters its start state before it takes the request, so Idle is entered and left
  // within this single step.
  EXPECT_EQ(events, (std::vector<std::string>{"enter Idle", "exit Idle", "enter Run"}));
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
  ASSERT_NE(animator->LastCall("CrossFade"), nullptr);
  EXPECT_EQ(animator->LastCall("CrossFade")->Text(), "CrossFade Run 0 -1 0");
}

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionThatUsesIt) {
  scene.Step();
  animator->SetTrigger("Start");
  // The parameter changes at the call, but the transition reading it is looked at only in the next
  // update, so the state is still Idle here.
  EXPECT_TRUE(animator->GetTrigger("Start"));
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  scene.Step();
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Run"));
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Base Layer.Run"));
  EXPECT_FALSE(animator->GetTrigger("Start"));

  // No transition out of Run reads it: it waits, set, until something does or it is reset.
  animator->SetTrigger("Start");
  scene.Step(3);
  EXPECT_TRUE(animator->GetTrigger("Start"));
  animator->ResetTrigger("Start");
  EXPECT_FALSE(animator->GetTrigger("Start"));
}

TEST_F(AnimatorTest, NormalizedTimeAfterFrames) {
  // The expected value is frames * 0.125 * animatorSpeed * speedParam / length. For Run at half
  // pace over 8 frames that is 8 * 0.125 * 0.5 / 2 = 0.25. The 12-frame Idle case gives 1.5: a
  // looping state's time counts on past 1 and does not wrap.
  struct Case {
    const char* state;
    float animatorSpeed;
    float speedParam;
    int frames;
    float expected;
  };
  // Idle lasts 1 s, Run 2 s scaled by "Speed"; the Play update holds the requested time.
  for (const Case& c :
       {Case{"Idle", 1, 1, 4, 0.5f}, Case{"Idle", 1, 1, 12, 1.5f}, Case{"Idle", 2, 1, 4, 1.0f},
        Case{"Run", 1, 1, 4, 0.25f}, Case{"Run", 1, 0.5f, 8, 0.25f}, Case{"Run", 0, 1, 5, 0.0f}}) {
    // One animator serves all the cases, so both speeds are set each time; otherwise a case would
    // inherit those of the case before it.
    animator->SetSpeed(c.animatorSpeed);
    animator->SetFloat("Speed", c.speedParam);
    animator->Play(c.state, 0, 0);
    scene.Step();
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    scene.Step(c.frames);
    const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName(c.state));
    EXPECT_FLOAT_EQ(info.normalizedTime, c.expected)
        << c.state << " speed " << c.animatorSpeed << " x " << c.speedParam;
  }
  // Scrubbing: each Play holds exactly the asked-for time.
  animator->SetSpeed(1);
  animator->Play("Run", 0, 0.3f);
  scene.Step();
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.3f);
}

TEST_F(AnimatorTest, ExitTimeTransitionLeavesAOneShotStateWhenItEnds) {
  animator->Play("Jump Start", 0, 0);
  scene.Step();  // 0.5 s state: four frames of 0.125 s reach its end
  // The first step only took the Play request and held time 0. These three bring it to 0.375 s,
  // which is 0.75 of the state, and the fourth reaches 0.5 s, where the exit time of 1 is met.
  scene.Step(3);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Jump Start"));
  scene.Step();
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

// Records the root motion it is handed and applies it only while `inMotion`.
class MotionHook : public Behaviour {
  ENGINE_COMPONENT(MotionHook)
 public:
  bool inMotion = false;
  std::vector<Vector3> deltas;
  // Has to be set before the first animator update; without it the animator would move the object
  // itself, whatever `inMotion` says.
  void Start() override { GetComponent<Animator>()->SetRootMotionHandledByScript(true); }
  void OnAnimatorMove() override {
    Animator* a = GetComponent<Animator>();
    // Recorded before anything is applied, so the list also holds the movement that was turned
    // down.
    deltas.push_back(a->DeltaPosition());
    if (inMotion) a->ApplyBuiltinRootMotion();
  }
};

TEST_F(AnimatorTest, RootMotionMovesTheObjectAlongItsFacingAndExitFiresOnLeaving) {
  Transform& t = animator->GetTransform();
  t.SetRotation(Quaternion::Euler(0, 90, 0));  // facing +X
  animator->SetApplyRootMotion(true);
  animator->SetTrigger("Motion");
  scene.Step();  // Idle -> Motion
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Motion"));
  // Taken after the step that enters Motion, so the distance below covers only the four full
  // frames of it.
  const Vector3 start = t.Position();
  scene.Step(4);  // 0.5 s at 2 units/s forward, turning 90 degrees/s
  EXPECT_NEAR(animator->DeltaPosition().Magnitude(), 2 * kFrame, 1e-5f);
  EXPECT_NEAR(Quaternion::Angle(animator->DeltaRotation(), Quaternion::Identity()), 90 * kFrame,
              1e-2f);
  // Each frame moves 0.25 along the facing it began with: 90, 101.25, 112.5 and 123.75 degrees.
  // The X parts add up to about 0.93, a little short of the full 1.
  EXPECT_GT(t.Position().x - start.x, 0.9f);  // mostly +X, curving as it turns
  EXPECT_NEAR(t.EulerAngles().y, 90 + 4 * 90 * kFrame, 1e-2f);

  events.clear();
  animator->SetTrigger("Motion");
  scene.Step();
  EXPECT_EQ(events, (std::vector<std::string>{"exit Motion", "enter Idle"}));
  // The leaving update still carries Motion's own movement; the next one carries Idle's (none).
  EXPECT_NEAR(animator->DeltaPosition().Magnitude(), 2 * kFrame, 1e-5f);
  scene.Step();
  EXPECT_EQ(animator->DeltaPosition(), Vector3::Zero());
}

TEST_F(AnimatorTest, ScriptHandlerDecidesWhetherRootMotionApplies) {
  auto* hook = animator->GetGameObject().AddComponent<MotionHook>();
  animator->SetApplyRootMotion(true);
  animator->Play("Motion", 0, 0);
  scene.Step(3);
  EXPECT_EQ(animator->GetTransform().Position(), Vector3::Zero());
  // The handler is called on the update that takes the Play request too, so three steps give three
  // entries, the first of them without movement.
  ASSERT_EQ(hook->deltas.size(), 3u);
  // The turn was not applied either, so the object still faces +Z and the whole 0.25 lies along z.
  EXPECT_NEAR(hook->deltas.back().z, 2 * kFrame, 1e-5f);
  hook->inMotion = true;
  scene.Step();
  EXPECT_GT(animator->GetTransform().Position().z, 0.2f);
}

TEST_F(AnimatorTest, CrossFadeReportsItsTransitionAndExitsTheSourceAtTheEnd) {
  scene.Step();
  events.clear();
  // The duration is a share of the current state's length, not seconds. Here it comes to 0.5 s, or
  // four frames.
  animator->CrossFade("Run", 0.5f);  // half of Idle's 1 s
  EXPECT_FALSE(animator->IsInTransition(0));
  // This update only starts the fade, at progress 0. Two more frames make it half done and another
  // two finish it.
  scene.Step();
  ASSERT_TRUE(animator->IsInTransition(0));
  AnimatorTransitionInfo info = animator->GetAnimatorTransitionInfo(0);
  EXPECT_EQ(info.name, "Idle -> Run");
  EXPECT_TRUE(info.IsName("Base Layer.Idle -> Base Layer.Run"));
  EXPECT_FLOAT_EQ(info.duration, 0.5f);
  EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Run"));
  // The target is entered when the fade starts, while the source is left only when it ends, so for
  // the time between both states count as entered.
  EXPECT_EQ(events, (std::vector<std::string>{"enter Run"}));
  scene.Step(2);
  EXPECT_FLOAT_EQ(animator->GetAnimatorTransitionInfo(0).normalizedTime, 0.5f);
  scene.Step(2);
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Run"));
  EXPECT_EQ(animator->GetAnimatorTransitionInfo(0).name, "");
  EXPECT_EQ(events, (std::vector<std::string>{"enter Run", "exit Idle"}));
}

TEST_F(AnimatorTest, CallsAreRecordedAndBadNamesWarnOnce) {
  LogCapture log;
  Log::SetEchoToStderr(false);
  animator->SetFloat("YVelocity", 2);  // not in the controller
  animator->SetFloat("YVelocity", 3);
  animator->SetBool("Speed", true);  // wrong type
  animator->Play("Nowhere");
  // Calls are recorded even when the parameter is unknown, while the warning below comes once for
  // the two of them.
  EXPECT_EQ(animator->CountCalls("SetFloat", "YVelocity"), 2);
  EXPECT_EQ(animator->LastCall("SetFloat")->value, 3.0f);
  EXPECT_EQ(log.Count("Animator on model: parameter 'YVelocity' does not exist"), 1);
  EXPECT_EQ(log.Count("Animator on model: parameter 'Speed' is set with the wrong type"), 1);
  EXPECT_TRUE(log.ContainsSubstring("state 'Nowhere' not found"));
  // The call with the wrong type left the value the controller gave it.
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 1.0f);

  // Without a controller everything is still recorded and nothing else happens.
  auto* bare = scene.CreateGameObject("bare")->AddComponent<Animator>();
  bare->SetTrigger("Start");
  bare->CrossFade("Jump", 0);
  scene.Step();
  EXPECT_FALSE(bare->HasController());
  EXPECT_EQ(bare->CountCalls("SetTrigger", "Start"), 1);
  EXPECT_EQ(bare->GetCurrentAnimatorStateInfo(0).fullPathHash, 0);
  // The setting reaches beyond this test, so it has to be put back. Only EXPECT checks come before
  // this line, and a failed one does not return early.
  Log::SetEchoToStderr(true);
}

TEST_F(AnimatorTest, AnAnimatorThatKeepsNoRecordStillActsOnEveryCall) {
  animator->ClearCalls();
  animator->SetRecordCalls(false);
  animator->SetFloat("Speed", 4);
  animator->SetTrigger("Start");
  scene.Step();
  EXPECT_TRUE(animator->Calls().empty());
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 4.0f);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Run"));  // the trigger acted

  // Calls made while recording was off are not caught up on: the count below is 1, without the
  // earlier SetFloat of 4.
  animator->SetRecordCalls(true);
  animator->SetFloat("Speed", 5);
  EXPECT_EQ(animator->CountCalls("SetFloat", "Speed"), 1);
}

TEST_F(AnimatorTest, StartStateHashIsReadableBeforeTheFirstUpdateAndPlayableByHash) {
  const int startHash = animator->GetCurrentAnimatorStateInfo(0).fullPathHash;
  EXPECT_EQ(startHash, Animator::StringToHash("Base Layer.Idle"));
  // Leaves Idle first; otherwise being in Idle at the end would not show that the hash was acted
  // on.
  animator->Play("Run", 0, 0);
  scene.Step();
  animator->CrossFade(startHash, 0, -1, 0);
  scene.Step();
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsItsState) {
  scene.Step(2);
  animator->SetEnabled(false);
  scene.Step(4);
  // Only the two steps before the disabling count. The start state runs from its very first
  // update, unlike a state asked for by Play, which spends one update at the requested time.
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 2 * kFrame);
  animator->SetEnabled(true);
  scene.Step();
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 3 * kFrame);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Root motion is worked out again only when what it comes from changes (the object's rotation,
// the state's move or turn for the update): over a table of changes, every update's deltas are
// the ones worked out afresh from the playing state, and the object ends where they take it.
TEST_F(AnimatorTest, RootMotionOfEveryUpdateIsTheOneWorkedOutAfresh) {
  auto c = std::make_shared<AnimatorController>("Mover");
  c->AddFloat("Pace", 1);
  AnimatorLayer& base = c->BaseLayer();
  base.AddState("Walk", 1.0f, true).RootMotion({0, 0, 2});
  base.AddState("WalkLeft", 1.0f, true).RootMotion({0, 0, 2}, {0, -60, 0});
  base.AddState("WalkRight", 1.0f, true).RootMotion({0, 0, 2}, {0, 60, 0});
  base.AddState("Spin", 1.0f, true).RootMotion({}, {0, 60, 0});
  base.AddState("Walk2", 1.0f, true).RootMotion({0, 0, 2});  // Walk's twin
  base.AddState("Paced", 1.0f, true).RootMotion({0, 0, 2}, {0, 60, 0}).speedParameter = "Pace";
  Animator* a = scene.CreateGameObject("mover")->AddComponent<Animator>(c);
  a->SetApplyRootMotion(true);
  Transform& t = a->GetTransform();

  struct Change {
    const char* what;
    std::function<void()> change;
    bool request;  // the update that takes a Play request holds its times: no motion
  };
  // The returned function holds copies of `a` and `s`, so it can be called after this one has
  // returned.
  const auto play = [&](const char* s) { return [a, s] { a->Play(s, 0, 0); }; };
  // The order is part of the test: each row starts from the state, speed, pace and rotation that
  // the rows before it left.
  const Change changes[] = {
      {"walk", play("Walk"), true},
      {"walking on", [] {}, false},
      {"the same move, turning left", play("WalkLeft"), true},
      {"turning left on", [] {}, false},
      {"the same move, turning right", play("WalkRight"), true},
      {"turning right on", [] {}, false},
      {"walk again", play("Walk"), true},
      {"walking on after the turns", [] {}, false},
      {"turned by hand", [&] { t.SetRotation(Quaternion::Euler(0, 30, 0)); }, false},
      {"turned back by hand", [&] { t.SetRotation(Quaternion::Identity()); }, false},
      {"the twin state, same move and turn", play("Walk2"), true},
      {"the twin on", [] {}, false},
      {"a turn without a move", play("Spin"), true},
      {"spinning on", [] {}, false},
      {"twice the speed", [a] { a->SetSpeed(2); }, false},
      {"speed back", [a] { a->SetSpeed(1); }, false},
      {"a paced state", play("Paced"), true},
      {"paced on", [] {}, false},
      {"a new pace", [a] { a->SetFloat("Pace", 0.5f); }, false},
      {"the same pace", [] {}, false},
  };
  for (const Change& ch : changes) {
    SCOPED_TRACE(ch.what);
    ch.change();
    // Read after the change but before the step, since a turn by hand is part of what the update
    // starts from.
    const Quaternion r = t.Rotation();
    const Vector3 p = t.Position();
    scene.Step();
    Vector3 move, turn;
    if (!ch.request) {
      const AnimatorState& s = *base.FindState(a->GetCurrentAnimatorStateInfo(0).name);
      const float pace = s.speedParameter.empty() ? 1 : a->GetFloat(s.speedParameter);
      const float dt = kFrame * a->Speed();
      // The deltas are compared exactly, so the order of these factors matters: grouping them
      // otherwise could change the last bit. At pace 0.5 the move is 2 * 0.5 * 0.125 = 0.125 units
      // and the turn 60 * 0.5 * 0.125 = 3.75 degrees.
      move = s.rootVelocity * (s.speed * pace) * dt;
      turn = s.rootAngularVelocity * (s.speed * pace) * dt;
    }
    // The state's velocity is in the object's own space; `r` turns it into the world's.
    const Vector3 dp = ch.request ? Vector3::Zero() : r * move;
    // The turn, too, is carried from the object's space into the world's, so that it goes on the
    // left: `dr * r` equals `r * Euler(turn)`. A request row takes Identity as it is, since
    // multiplying `r` by its inverse may round.
    const Quaternion dr =
        ch.request ? Quaternion::Identity() : r * Quaternion::Euler(turn) * Quaternion::Inverse(r);
    const Vector3 gotP = a->DeltaPosition();
    const Quaternion gotR = a->DeltaRotation();
    EXPECT_EQ(gotP.x, dp.x);
    EXPECT_EQ(gotP.y, dp.y);
    EXPECT_EQ(gotP.z, dp.z);
    EXPECT_EQ(gotR.x, dr.x);
    EXPECT_EQ(gotR.y, dr.y);
    EXPECT_EQ(gotR.z, dr.z);
    EXPECT_EQ(gotR.w, dr.w);
    EXPECT_LT(Vector3::Distance(t.Position(), p + dp), 1e-6f);
    EXPECT_LT(Quaternion::Angle(t.Rotation(), dr * r), 1e-3f);
  }
  // Guards against a table that passes with nothing moving. After the turn back by hand, Spin adds
  // 30 degrees and Paced 15.
  EXPECT_GT(Quaternion::Angle(t.Rotation(), Quaternion::Identity()), 1) << "it did turn";
}

}  // namespace
}  // namespace engine
