// The wall climber's scenarios end to end, as `runner-race kit <name>` runs them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "kit/course/Run.h"

namespace content {
namespace {

struct ScenarioRun {
  KitRunResult result;
  std::vector<std::string> lines;
  bool Has(const std::string& text) const {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }
};

ScenarioRun RunScenario(const char* name) {
  engine::Log::SetEchoToStderr(false);
  ScenarioRun run;
  const KitScenario* s = FindKitScenario(name);
  EXPECT_NE(s, nullptr) << name;
  if (s != nullptr)
    run.result = RunKitScenario(*s, {}, [&](const std::string& l) { run.lines.push_back(l); });
  engine::Log::SetEchoToStderr(true);
  return run;
}

TEST(KitWallClimbScenarios, EachMeetsItsExpectationAndReportsTheClimb) {
  struct Case {
    const char* name;
    std::vector<std::string> changes;  // lines the report must show
  };
  const Case cases[] = {
      {"wall-climb",
       {"currentlyClimbingWall false -> true", "PlayerController.enabled true -> false",
        "topEdgeReached false -> true", "currentlyClimbingWall true -> false",
        "PlayerController.enabled false -> true",
        // back to the start state, which the climber holds by its hash
        "Animator cross-fade to \"Movement\""}},
      {"wall-climb-corner", {"currentlyClimbingWall false -> true", "climbState 1.00 -> 2.00"}},
      {"wall-climb-walk-off",
       {"turnBack false -> true", "turnBack true -> false", "currentlyClimbingWall false -> true"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ScenarioRun run = RunScenario(c.name);
    ASSERT_TRUE(run.result.ran) << run.result.error;
    EXPECT_TRUE(run.result.met);
    for (const std::string& change : c.changes) EXPECT_TRUE(run.Has(change)) << change;
    EXPECT_FALSE(run.Has("cross-fade to \"#"));
    // The character has no LedgeClimbController: said once, when it takes hold.
    EXPECT_EQ(std::count_if(run.lines.begin(), run.lines.end(),
                            [](const std::string& l) {
                              return l.find("\"LedgeClimbController\"") != std::string::npos;
                            }),
              1);
  }
}

}  // namespace
}  // namespace content
