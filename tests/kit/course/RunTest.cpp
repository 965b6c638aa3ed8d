// Kit runs: input scripts, the demo character's animator, and a scenario run from start to end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "kit/course/Animators.h"
#include "kit/course/Run.h"

namespace content {
namespace {

// Checks the path of a kit run from input text to result: parsing a script into timed events, the
// animator's named transitions, and whole scenario runs with and without options. Parsed events
// are turned back into short text so that a table of cases can compare them as strings. Scenario
// runs hand their report lines to a callback, and the tests read these together with the returned
// result. The last suite repeats the run for each row of the scenario table.
std::string Describe(const std::vector<KitInputEvent>& events) {
  std::string out;
  for (const KitInputEvent& e : events) {
    if (!out.empty()) out += " ";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", e.time);
    out += buf;
    out += ":" + e.name;
    // The suffix tells the kinds apart in the expected strings: =value for an axis, ! for a press,
    // + for a hold and - for a release.
    switch (e.kind) {
      case KitInputKind::Axis:
        std::snprintf(buf, sizeof buf, "=%.2f", e.value);
        out += buf;
        break;
      case KitInputKind::Press:
        out += "!";
        break;
      case KitInputKind::Hold:
        out += "+";
        break;
      case KitInputKind::Release:
        out += "-";
        break;
    }
  }
  return out;
}

TEST(KitInput, ParsesGoodScriptsAndNamesTheBadEntry) {
  struct Case {
    std::string text;
    bool ok;
    std::string parsed;  // good: the events, in time order; bad: a part of the message
  };
  // Blank text is a valid script with no events, but a trailing comma leaves an empty entry, which
  // is refused. Entries may come in any order: 1:Jump,0.2:Horizontal=-0.5 comes out with the 0.20
  // event first.
  const Case cases[] = {
      {"", true, ""},
      {"  ", true, ""},
      {"0.5:Vertical=1, 1.5:Vertical=0", true, "0.50:Vertical=1.00 1.50:Vertical=0.00"},
      {"1:Jump,0.2:Horizontal=-0.5", true, "0.20:Horizontal=-0.50 1.00:Jump!"},
      {"0:Fire1+,0.4:Fire1-", true, "0.00:Fire1+ 0.40:Fire1-"},
      {"0.1:LeftControl,0.3:Joystick1Button8", true, "0.10:LeftControl! 0.30:Joystick1Button8!"},
      {"Jump", false, "\"Jump\": wants TIME:NAME"},
      {"-1:Jump", false, "time"},
      {"x:Jump", false, "time"},
      {"inf:Jump", false, "time"},
      {"1:Fly", false, "bad input entry \"1:Fly\": the name is neither a button"},
      {"1:Vertical=2", false, "from -1 to 1"},
      {"1:Vertical=", false, "axis value"},
      {"1:Jump,", false, "bad input entry \"\""},
      {"1:+", false, "no button or key"},
      {"1:Walk=1", false, "bad input entry \"1:Walk=1\": no input axis has that name"},
      // The bounds: times 0 to 86400 s, axis values -1 to 1, both ends included.
      {"86400:Jump,0:Vertical=-1,1:Vertical=1", true,
       "0.00:Vertical=-1.00 1.00:Vertical=1.00 86400.00:Jump!"},
      {"86400.01:Jump", false, "the time is past 86400 s"},
      {"-0.01:Jump", false, "the time is not a number of seconds >= 0"},
      {"1:Vertical=1.01", false, "the axis value is not a number from -1 to 1"},
      {"1:Vertical=-1.01", false, "the axis value is not a number from -1 to 1"},
      // A long name is quoted once, cut.
      {"1:" + std::string(120000, 'F'), false,
       "bad input entry \"1:" + std::string(58, 'F') +
           "...\": the name is neither a button of the input table nor a key"},
  };
  for (const Case& c : cases) {
    std::vector<KitInputEvent> events;
    std::string error;
    // Cut to 60 characters, since one case is over 120000 long and would flood a failure message.
    SCOPED_TRACE(c.text.substr(0, 60));
    EXPECT_EQ(ParseKitInput(c.text, events, error), c.ok);
    if (c.ok)
      EXPECT_EQ(Describe(events), c.parsed);
    else
      EXPECT_NE(error.find(c.parsed), std::string::npos) << error.substr(0, 300);
  }
}

// The transitions the kit's tests read by name fire on the parameters the kit sets.
TEST(KitAnimators, NamedTransitionsFireOnTheKitsParameters) {
  struct Case {
    const char* from;
    const char* param;
    bool value;
    const char* transition;
  };
  const Case cases[] = {
      {"Movement", "grounded", false, "Movement -> Falling"},
      {"Falling", "grounded", true, "Falling -> Movement"},
      {"Jump", "grounded", false, "Jump -> Falling"},
      {"DoubleJump", "grounded", false, "DoubleJump -> Falling"},
      {"Movement", "crouch", true, "Movement -> Crouching"},
  };
  for (const Case& c : cases) {
    // A new scene and animator for each case, so no state or parameter carries over from the one
    // before.
    engine::Scene scene{"KitAnimators"};
    auto* animator = scene.CreateGameObject("Player")->AddComponent<engine::Animator>(
        BuildKitAnimatorController());
    scene.Load();
    // Grounded starts at the value that keeps the state in place. Movement with grounded false
    // would already leave for Falling in the settling step, before the case changes its parameter.
    animator->SetBool("grounded", std::string(c.from) != "Falling");
    animator->Play(c.from);
    scene.Step();
    // Confirms that the start state holds after one step, so the transition seen later is caused
    // by the parameter set next.
    ASSERT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName(c.from)) << c.transition;
    animator->SetBool(c.param, c.value);
    std::string seen;
    // Gives the transition up to 120 steps to begin and keeps the name of the first one seen. If
    // none starts, the name stays empty and the comparison fails.
    for (int f = 0; f < 120 && seen.empty(); ++f) {
      scene.Step();
      if (animator->IsInTransition(0)) seen = animator->GetAnimatorTransitionInfo(0).name;
    }
    EXPECT_EQ(seen, c.transition);
  }
}

struct KitScenarioRun : ::testing::Test {
  KitScenarioRun() { engine::Log::SetEchoToStderr(false); }
  ~KitScenarioRun() override { engine::Log::SetEchoToStderr(true); }
  KitRunResult Run(const KitRunOptions& options) {
    // Lines hold the latest run only, so finding them empty after a refused run shows that it
    // reported nothing.
    lines.clear();
    const KitScenario* s = FindKitScenario("capsule-drop");
    EXPECT_NE(s, nullptr);
    return RunKitScenario(*s, options, [this](const std::string& l) { lines.push_back(l); });
  }
  std::vector<std::string> lines;
};

TEST_F(KitScenarioRun, CapsuleDropLandsAndWalksAndReportsEachChangeOnce) {
  const KitRunResult r = Run({});
  ASSERT_TRUE(r.ran) << r.error;
  EXPECT_TRUE(r.met);
  EXPECT_NEAR(r.position.z, 4.0f, 0.05f);  // 1 s at 4 m/s
  // The first two lines give the starting values; after that a line appears only when a value
  // changes. The stick is at 1 from 0.52 to 1.52, the one second that carries the capsule 4 m.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "[  0.00] CharacterController.isGrounded = false",
                       "[  0.00] KitCapsuleDriver.stick = 0.00",
                       "[  0.30] CharacterController.isGrounded false -> true",
                       "[  0.52] KitCapsuleDriver.stick 0.00 -> 1.00",
                       "[  1.52] KitCapsuleDriver.stick 1.00 -> 0.00",
                       "end at 2.50 s: position (0.00, 0.08, 4.00), expectation met: lands on the "
                       "floor and the stick carries it 3 m or more along +z",
                   }));
}

TEST_F(KitScenarioRun, OptionsReplaceTheScriptLengthAndSteps) {
  // A frame lasts as long as its steps: two steps a frame walk as far in the same second of
  // stick, over the same simulated time (to a whole frame).
  KitRunResult r = Run({.stepsPerFrame = 2});
  EXPECT_TRUE(r.met);
  EXPECT_NEAR(r.position.z, 4.0f, 0.1f);
  // 2.5 s is 62.5 frames of 0.04 s, so a run of whole frames ends at 2.48 or 2.52, either of them
  // 0.02 from the target.
  EXPECT_NEAR(r.seconds, 2.5f, 0.021f);  // whole 0.04 s frames

  // No step would stop the clock: refused, as are more than two.
  for (int steps : {0, 3}) {
    r = Run({.stepsPerFrame = steps});
    EXPECT_FALSE(r.ran) << steps;
    EXPECT_NE(r.error.find("1 or 2"), std::string::npos) << r.error;
  }

  // The replaced script pushes sideways from 0.5 to 1 s, and half a second at 4 m/s gives 2 m
  // along x. The run itself succeeds, but the scenario's expectation asks for 3 m along +z and so
  // is not met.
  r = Run({.input = "0.5:Horizontal=1,1:Horizontal=0", .seconds = 1.5f});
  ASSERT_TRUE(r.ran);
  EXPECT_FALSE(r.met);
  EXPECT_NEAR(r.position.x, 2.0f, 0.05f);
  EXPECT_NEAR(r.seconds, 1.5f, 1e-4f);

  // A script that does not parse stops the run before the first report line, and the error quotes
  // the entry.
  r = Run({.input = "1:Fly"});
  EXPECT_FALSE(r.ran);
  EXPECT_NE(r.error.find("Fly"), std::string::npos);
  EXPECT_TRUE(lines.empty());

  // Longer than a day, or input past it: refused, so no frame count can run out of range.
  for (const KitRunOptions& tooLong :
       {KitRunOptions{.seconds = 1e10f}, KitRunOptions{.input = "1e9:Horizontal=1"}}) {
    r = Run(tooLong);
    EXPECT_FALSE(r.ran);
    EXPECT_NE(r.error.find("86400 s"), std::string::npos) << r.error;
  }
  EXPECT_TRUE(lines.empty());
}

// What `runner-race kit NAME` prints as met, at one physics step a frame and at two.
class EveryKitScenario : public ::testing::TestWithParam<std::string> {};

// Runs one scenario twice from its own script, so an expectation that holds only at one step a
// frame fails here.
TEST_P(EveryKitScenario, MeetsItsExpectationAtOneAndTwoStepsAFrame) {
  engine::Log::SetEchoToStderr(false);
  const KitScenario* s = FindKitScenario(GetParam());
  ASSERT_NE(s, nullptr);
  for (const int steps : {1, 2}) {
    // Each report line overwrites the one before, which leaves the closing summary to explain a
    // failure.
    std::string last;
    const KitRunResult r =
        RunKitScenario(*s, {.stepsPerFrame = steps}, [&](const std::string& l) { last = l; });
    ASSERT_TRUE(r.ran) << r.error;
    EXPECT_TRUE(r.met) << steps << " steps a frame: " << last;
  }
  engine::Log::SetEchoToStderr(true);
}

// The names come from the scenario table itself, so a row added there gets its own test without a
// change here.
std::vector<std::string> ScenarioNames() {
  std::vector<std::string> names;
  for (const KitScenario& s : KitScenarios()) names.push_back(s.name);
  return names;
}

INSTANTIATE_TEST_SUITE_P(Kit, EveryKitScenario, ::testing::ValuesIn(ScenarioNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so capsule-drop is listed as capsule_drop. The parameter keeps
                           // its hyphen for the lookup. Two scenarios that differ only in hyphen
                           // against underscore would clash here.
                           std::string name = info.param;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

}  // namespace
}  // namespace content
