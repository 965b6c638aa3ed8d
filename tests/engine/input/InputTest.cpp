// Input latching, smoothed axes, touches as the pointer, buttons by name, scripted frames.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"

namespace engine {
namespace {

// Drives the static Input class through its Simulate calls and checks what its reads return once a
// scene has stepped. The order matters: input is injected first, the next Step makes it current,
// and a further Step ages it from down to held, or from up to gone. Two probe components record
// what code running inside the physics steps and the frame update sees, since the tests can
// otherwise read only between frames. Input and Screen state belongs to no test object, so the
// closing tests also cover what a scene's end or a reset clears.
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kAxisStep = 3.0f * kFrame;  // sensitivity and gravity 3 units/s

class InputTest : public ::testing::Test {
 protected:
  // The frame time is pinned because axis smoothing advances by rate times frame time; the
  // expected multiples of kAxisStep hold only at this value.
  InputTest() { scene.Settings().frameTime = kFrame; }
  Scene scene{"InputTest"};
};

// Records what the physics steps and the frame call saw of the pointer and a key.
class PressProbe : public Behaviour {
  ENGINE_COMPONENT(PressProbe)
 public:
  // One entry is added per call, so comparing a whole vector checks the number and order of the
  // calls as well as the values.
  std::vector<bool> fixedSawDown, updateSawDown, fixedSawJump;
  void FixedUpdate() override {
    fixedSawDown.push_back(Input::GetMouseButtonDown(0));
    fixedSawJump.push_back(Input::GetButtonDown("Jump"));
  }
  void Update() override { updateSawDown.push_back(Input::GetMouseButtonDown(0)); }
};

TEST_F(InputTest, PressedThisFrameHoldsForEveryPhysicsStepOfThatFrameOnly) {
  scene.Settings().physicsStepsPerFrame = 2;
  auto* probe = scene.CreateGameObject("probe")->AddComponent<PressProbe>();
  // A step with no input comes first, giving the leading false entries: two for the physics steps
  // and one for the update.
  scene.Step();
  Input::SimulatePointerDown({100, 700});
  Input::SimulateKeyDown(KeyCode::Space);
  scene.Step();
  scene.Step();  // still held, no longer "down"
  EXPECT_EQ(probe->fixedSawDown, (std::vector<bool>{false, false, true, true, false, false}));
  EXPECT_EQ(probe->fixedSawJump, (std::vector<bool>{false, false, true, true, false, false}));
  EXPECT_EQ(probe->updateSawDown, (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::MousePosition(), Vector3(100, 700, 0));

  Input::SimulatePointerUp();
  scene.Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, SmoothedAxisRisesFallsAndSnapsOnReversal) {
  struct Case {
    // Zero-based, so while the axis rises, frame n expects n + 1 steps: frame 9 gives 10 * 0.05 =
    // 0.5, and frame 19 is the first at 1.
    int frame;
    float expected;
  };
  std::vector<float> seen;
  Input::SimulateKeyDown(KeyCode::D);
  for (int i = 0; i < 25; ++i) {
    scene.Step();
    seen.push_back(Input::GetAxis("Horizontal"));
  }
  // One step per frame up to 1, then it stays; the raw value is 1 from the first frame.
  for (const Case& c : {Case{0, kAxisStep}, Case{1, 2 * kAxisStep}, Case{9, 10 * kAxisStep},
                        Case{19, 1.0f}, Case{24, 1.0f}})
    EXPECT_NEAR(seen[c.frame], c.expected, 1e-5f) << "frame " << c.frame;
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);

  Input::SimulateKeyUp(KeyCode::D);
  seen.clear();
  for (int i = 0; i < 25; ++i) {
    scene.Step();
    seen.push_back(Input::GetAxis("Horizontal"));
  }
  for (const Case& c :
       {Case{0, 1.0f - kAxisStep}, Case{9, 1.0f - 10 * kAxisStep}, Case{19, 0.0f}, Case{24, 0.0f}})
    EXPECT_NEAR(seen[c.frame], c.expected, 1e-5f) << "frame " << c.frame;
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);

  // Right held to 1, then left: the value restarts from 0 instead of sweeping through it.
  Input::SimulateKeyDown(KeyCode::RightArrow);
  // Full deflection takes 20 frames at 0.05 each, so 30 leave the axis resting at 1 before the
  // reversal.
  scene.Step(30);
  Input::SimulateKeyUp(KeyCode::RightArrow);
  // Release and opposite press land in the same frame. Plain smoothing would give 1 - 0.05 = 0.95;
  // the expected -0.05 shows the restart from 0 and the first step left both happening in that
  // frame.
  Input::SimulateKeyDown(KeyCode::LeftArrow);
  scene.Step();
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -kAxisStep, 1e-6f);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
}

TEST_F(InputTest, TouchDrivesThePointerAndShowsEachPhase) {
  Input::SimulateTouchBegin(3, {50, 60});
  // Both events are queued before any step, yet the end must wait a frame: the first step reports
  // Began, the second Ended, and the third no touch at all. Otherwise a quick tap could pass
  // without its press being seen.
  Input::SimulateTouchEnd(3);  // a tap shorter than one frame
  scene.Step();
  // ASSERT rather than EXPECT, because the reads of touch 0 below make sense only if that touch
  // exists.
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::MousePosition(), Vector3(50, 60, 0));
  scene.Step();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  scene.Step();
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButton(0));

  Input::SimulateTouchBegin(0, {10, 10});
  scene.Step();
  // The delta is measured from the previous position: (14 - 10, 7 - 10) = (4, -3). With no further
  // move, the next frame turns Stationary.
  Input::SimulateTouchMove(0, {14, 7});
  scene.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(4, -3));
  scene.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  Input::SimulateTouchCancel(0);
  scene.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
}

TEST_F(InputTest, ButtonsMapToTheirKeysAndUnknownNamesAreReported) {
  LogCapture log;
  // The unknown name below is logged on purpose, so echo is off to keep it out of the test output.
  // The setting is static and would outlast this test, hence the restore at the end.
  Log::SetEchoToStderr(false);
  struct Case {
    KeyCode key;
    const char* button;
  };
  for (const Case& c : {Case{KeyCode::LeftControl, "Fire1"}, Case{KeyCode::LeftShift, "Fire3"},
                        Case{KeyCode::Space, "Jump"}, Case{KeyCode::JoystickButton0, "Jump"},
                        Case{KeyCode::Mouse1, "Fire2"}}) {
    Input::SimulateKeyDown(c.key);
    scene.Step();
    EXPECT_TRUE(Input::GetButtonDown(c.button)) << c.button;
    EXPECT_TRUE(Input::GetButton(c.button)) << c.button;
    EXPECT_TRUE(Input::GetKeyDown(c.key));
    // Released before the next case, because Jump is listed under two keys and a key still held
    // would keep the button down.
    Input::SimulateKeyUp(c.key);
    scene.Step();
    EXPECT_TRUE(Input::GetButtonUp(c.button)) << c.button;
    EXPECT_FALSE(Input::GetButton(c.button)) << c.button;
  }
  // A button read as an axis is 1 within one frame.
  Input::SimulateButtonDown("Fire2");
  scene.Step();
  EXPECT_EQ(Input::GetAxis("Fire2"), 1.0f);

  EXPECT_FALSE(Input::GetButtonDown("Fly"));
  EXPECT_EQ(Input::GetAxis("Fly"), 0.0f);
  // Two reads of the same unknown name, one as a button and one as an axis, leave a single
  // message.
  EXPECT_EQ(log.Count("Input axis or button \"Fly\" is not set up"), 1);
  Log::SetEchoToStderr(true);
}

TEST_F(InputTest, MouseAxesAreThisFramesMotionAndSticksHold) {
  Input::SimulatePointerDown({100, 100}, 2);  // jumping there is no motion
  // The move from (100, 100) is (30, -20) and reads as 3 and -2, a scale of 0.1; the scroll of 2
  // becomes 0.2 in the same way.
  Input::SimulatePointerMove({130, 80});
  Input::SimulateScroll(2.0f);
  scene.Step();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.0f);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse Y"), -2.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.2f);
  EXPECT_TRUE(Input::GetButton("Fire3"));
  scene.Step();
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
  EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);

  Input::SimulateAxis("Vertical", -0.5f);
  // Three frames of smoothing would reach only -0.15, so reading exactly -0.5 shows that a
  // simulated axis value bypasses the ramp and stays until it is set again.
  scene.Step(3);
  EXPECT_EQ(Input::GetAxis("Vertical"), -0.5f);
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), -0.5f);
  Input::SimulateAxis("Vertical", 0);
  scene.Step();
  EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

TEST_F(InputTest, ATwoValueStickReadsApartSmoothedAndRaw) {
  Input::SimulateAxis("Horizontal", 0.25f, 1.0f);
  scene.Step();
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.25f);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
  Input::SimulateAxis("Horizontal", -0.5f);  // the one-value form sets both again
  scene.Step();
  EXPECT_EQ(Input::GetAxis("Horizontal"), -0.5f);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -0.5f);
}

TEST(KeyCodeNames, TheJoystickOneAliasIsButtonEightAndTakesNoSlot) {
  EXPECT_EQ(KeyCode::Joystick1Button8, KeyCode::JoystickButton8);
  // Holds only while JoystickButton9 has the highest value and the values run from 0 without gaps;
  // an alias that took its own value would shift the count.
  EXPECT_EQ(kKeyCodeCount, static_cast<int>(KeyCode::JoystickButton9) + 1);
  EXPECT_EQ(KeyCodeFromName("Joystick1Button8"), KeyCode::JoystickButton8);
  EXPECT_EQ(KeyCodeFromName("LeftControl"), KeyCode::LeftControl);
  EXPECT_EQ(KeyCodeFromName("None"), KeyCode::None);
  EXPECT_EQ(KeyCodeFromName("Jump"), KeyCode::None);  // a button, not a key
}

// Records, per physics step, whether the step-latched and the frame reads saw the press.
class StepPressProbe : public Behaviour {
  ENGINE_COMPONENT(StepPressProbe)
 public:
  // Each read adds 0 or 1, so a counter is the number of calls that saw the press.
  int stepButton = 0, stepKey = 0, frameButton = 0, outsideStep = 0;
  void FixedUpdate() override {
    stepButton += Input::GetButtonDownForStep("Jump");
    stepKey += Input::GetKeyDownForStep(KeyCode::Space);
    frameButton += Input::GetButtonDown("Jump");
  }
  // The step-latched read must stay false outside a physics step, even in a frame where the press
  // is new.
  void Update() override { outsideStep += Input::GetButtonDownForStep("Jump"); }
};

// A press goes to exactly one step, the first one run in or after its frame; the frame read loses
// it in a frame without a step and doubles it in a frame with two.
TEST_F(InputTest, AStepLatchedPressIsSeenByExactlyOneStep) {
  struct Case {
    std::vector<int> stepsPerFrame;  // from the frame the press goes down in
    int frameReads;                  // how many steps the frame read saw it in
  };
  const Case cases[] = {
      {{1, 1}, 1}, {{2, 2}, 2}, {{0, 1}, 0}, {{0, 0, 2}, 0}, {{0, 2, 1}, 0},
  };
  for (const Case& c : cases) {
    Scene s{"StepPress"};
    s.Settings().frameTime = kFrame;
    s.Settings().physicsStepsPerFrame = 1;
    auto* probe = s.CreateGameObject("probe")->AddComponent<StepPressProbe>();
    s.Step();  // an earlier step must not count the press
    Input::SimulateKeyDown(KeyCode::Space);
    for (size_t f = 0; f < c.stepsPerFrame.size(); ++f) {
      s.Settings().physicsStepsPerFrame = c.stepsPerFrame[f];
      s.Step();
      // The key goes up before the second frame, so where the first frame has no step, the press
      // must outlive the key being held.
      if (f == 0) Input::SimulateKeyUp(KeyCode::Space);
    }
    const std::string what = ::testing::PrintToString(c.stepsPerFrame);
    EXPECT_EQ(probe->stepButton, 1) << what;
    EXPECT_EQ(probe->stepKey, 1) << what;
    EXPECT_EQ(probe->frameButton, c.frameReads) << what;
    EXPECT_EQ(probe->outsideStep, 0) << what;
  }
}

TEST_F(InputTest, ScriptedTapPressesInOneFrameAndReleasesInTheNext) {
  InputScript script;
  // Script frames count from 0 at the first step after Play: the tap is down at index 1 and up at
  // index 2, while L is held for two frames, indexes 0 and 1.
  script.Tap(1, {300, 400}).HoldKey(0, KeyCode::L, 2);
  Input::Play(script);
  std::vector<bool> down, up, lHeld;
  for (int i = 0; i < 4; ++i) {
    scene.Step();
    down.push_back(Input::GetMouseButtonDown(0));
    up.push_back(Input::GetMouseButtonUp(0));
    lHeld.push_back(Input::GetKey(KeyCode::L));
  }
  EXPECT_EQ(down, (std::vector<bool>{false, true, false, false}));
  EXPECT_EQ(up, (std::vector<bool>{false, false, true, false}));
  EXPECT_EQ(lHeld, (std::vector<bool>{true, true, false, false}));
}

TEST(InputTeardownTest, HeldInputDoesNotLeakIntoTheNextScene) {
  {
    // The inner scope destroys this scene with W still down, before the second one is created; no
    // key up is ever sent.
    Scene first;
    Input::SimulateKeyDown(KeyCode::W);
    first.Step(5);
    EXPECT_GT(Input::GetAxis("Vertical"), 0.0f);
  }
  Scene second;
  second.Step();
  EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
  EXPECT_FALSE(Input::GetKey(KeyCode::W));
}

TEST(ScreenTest, ResolutionFeedsTheMainDisplayAndRefusesEmptySizes) {
  Screen::SetResolution(800, 600);
  // A size with one empty side is refused whole: the height stays 600 instead of taking the valid
  // 300.
  Screen::SetResolution(0, 300);
  EXPECT_EQ(Screen::Width(), 800);
  EXPECT_EQ(Screen::Height(), 600);
  EXPECT_EQ(Display::Main().renderingWidth, 800);
  EXPECT_EQ(Display::Displays().size(), 1u);
  // Restores the default size, which would otherwise stay at 800 by 600 for later tests in the
  // same process.
  Screen::Reset();
  EXPECT_EQ(Screen::Width(), ScreenSettings{}.width);
}

}  // namespace
}  // namespace engine
