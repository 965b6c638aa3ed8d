// Switching the character's scripts by their type names, and the lines for names not found.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "kit/common/SwitchScripts.h"

namespace {

// Switches two empty scripts on one player by their type names and checks both the enabled flags
// and the exact log lines. The fixture builds and loads a fresh player for each test, and its log
// capture collects what the calls write. The tests pass lists that mix carried script names with
// names that cannot be found, then compare the captured text as a whole, so an extra, absent or
// reordered line fails as well.
class PlayerController : public engine::Behaviour {
  ENGINE_COMPONENT(PlayerController)
};
class LedgeClimbController : public engine::Behaviour {
  ENGINE_COMPONENT(LedgeClimbController)
};

struct SwitchScripts : ::testing::Test {
  SwitchScripts() {
    // The missing names are logged on purpose, so the echo is off while a test runs. The setting
    // is static and would outlast the fixture, hence the destructor turns it on again.
    engine::Log::SetEchoToStderr(false);
    player = scene.CreateGameObject("Player");
    controller = player->AddComponent<PlayerController>();
    ledge = player->AddComponent<LedgeClimbController>();
    player->AddComponent<engine::CapsuleCollider>();
    scene.Load();
  }
  ~SwitchScripts() override { engine::Log::SetEchoToStderr(true); }
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (const auto& l : capture.Lines()) out.push_back(l.text);
    return out;
  }

  engine::Scene scene{"SwitchScripts"};
  engine::GameObject* player = nullptr;
  PlayerController* controller = nullptr;
  LedgeClimbController* ledge = nullptr;
  engine::LogCapture capture;
};

TEST_F(SwitchScripts, SwitchesFoundNamesAndLogsMissingOnesDisableListFirst) {
  // Starts off, so that finding it enabled below can only come from the enable list.
  ledge->SetEnabled(false);
  kit::SwitchScriptsByName(*player, {"PlayerController", "Misspelt", "CapsuleCollider"},
                           {"LedgeClimbController", "Nowhere"}, "grab");
  EXPECT_FALSE(controller->Enabled());
  EXPECT_TRUE(ledge->Enabled());
  // A collider is not a script: its type name is not found even though the object carries one.
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "<color=red>The script to disable on grab named: </color>\"Misspelt\""
                         "<color=red> was not found on the player</color>",
                         "<color=red>The script to disable on grab named: </color>"
                         "\"CapsuleCollider\"<color=red> was not found on the player</color>",
                         "<color=red>The script to enable on grab named: </color>\"Nowhere\""
                         "<color=red> was not found on the player</color>",
                     }));
}

TEST_F(SwitchScripts, SwitchingBackQuietlyLogsNothing) {
  kit::SwitchScriptsByName(*player, {"PlayerController", "Misspelt"}, {}, "enter");
  // The first call has logged its own line for Misspelt. Dropping it here means an empty capture
  // at the end speaks for the second call alone.
  capture.Clear();
  kit::SwitchScriptsByName(*player, {}, {"PlayerController", "Misspelt"}, "enter",
                           kit::LogMissing::No);
  EXPECT_TRUE(controller->Enabled());
  EXPECT_TRUE(Lines().empty());
}

}  // namespace
