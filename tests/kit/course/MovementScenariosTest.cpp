// The kit movement scenarios meet their expectations when run as the kit command runs them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "kit/course/Run.h"

namespace content {
namespace {

TEST(KitMovementScenarios, EachMeetsItsExpectation) {
  engine::Log::SetEchoToStderr(false);
  for (const char* name : {"walk", "jumps", "crouch", "slope", "platform", "attacks"}) {
    SCOPED_TRACE(name);
    const KitScenario* s = FindKitScenario(name);
    ASSERT_NE(s, nullptr);
    std::vector<std::string> lines;
    const KitRunResult r =
        RunKitScenario(*s, {}, [&](const std::string& l) { lines.push_back(l); });
    EXPECT_TRUE(r.ran) << r.error;
    EXPECT_TRUE(r.met) << (lines.empty() ? "" : lines.back());
  }
  engine::Log::SetEchoToStderr(true);
}

}  // namespace
}  // namespace content
