// The ledge climber's switching scenario on L5: the kit character falls against ledge A and hangs;
// its switching probes find ledge B beyond the gap on the left; a full push of the stick to the
// left makes it jump across along an arc and hang from B.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "kit/course/LedgeClimber.h"
#include "kit/course/Run.h"
#include "kit/ledge/LedgeClimbController.h"

using engine::Vector3;

namespace content {

namespace {

constexpr float kBRight = -1.5f;      // L5's ledge B ends here, along x from the spawn
constexpr float kHangFeet = -0.044f;  // the feet below the spawn's level while hanging (top 1.2)

struct Record {
  bool switched = false;  // ledgeSwitchInProgress was seen
  float highest = -10;    // the feet during the jump, above the spawn's level
};

// The ready flags of the switching grid, per side "L:" / "R:" and ray set, steps 1..5.
std::string PossibleText(const LedgeClimbController& l) {
  std::string s;
  for (int side = 0; side < 2; ++side) {
    s += side == 0 ? "L:" : " R:";
    for (int set = 0; set < LedgeClimbController::kRaySets; ++set) {
      if (set > 0) s += '/';
      for (const bool b : l.possible[side][set]) s += b ? '1' : '0';
    }
  }
  return s;
}

}  // namespace

void AddLedgeSwitchKitScenarios(std::vector<KitScenario>& scenarios) {
  auto record = std::make_shared<std::shared_ptr<Record>>();
  scenarios.push_back(
      {.name = "ledge-switch",
       .description = "hangs from L5's ledge A, then pushes the stick fully to the left and jumps "
                      "across the gap to ledge B",
       .area = "L5",
       .input = "0:Vertical=1,0.4:Vertical=0,0.6:Horizontal=-1,0.7:Horizontal=0",
       .seconds = 2,
       .expectation = "the grid finds B (possible), the switch jump runs (ledgeSwitchInProgress) "
                      "above the target and ends hanging from B with \"ledgeSpeed\" 0",
       .setup =
           [record](KitRunContext& ctx) {
             *record = std::make_shared<Record>();
             std::shared_ptr<Record> rec = *record;
             auto* ledge = SpawnLedgeClimber(ctx, "above", Vector3{0, 3, -6});
             auto* animator = ctx.player->GetComponent<engine::Animator>();
             engine::GameObject* player = ctx.player;
             const float ground = ctx.SpawnPosition().y;
             const std::string name = "LedgeClimbController.";
             ctx.WatchBool(name + "grabbedOn", [ledge] { return ledge->grabbedOn; });
             ctx.Watch(name + "possible", [ledge] { return PossibleText(*ledge); });
             ctx.WatchBool(name + "ledgeSwitchInProgress", [ledge, rec, player, ground] {
               if (ledge->ledgeSwitchInProgress) {
                 rec->switched = true;
                 rec->highest =
                     std::max(rec->highest, player->GetTransform().Position().y - ground);
               }
               return ledge->ledgeSwitchInProgress;
             });
             ctx.WatchFloat(
                 "Animator.ledgeSpeed", [animator] { return animator->GetFloat("ledgeSpeed"); }, 0);
           },
       .met =
           [record](KitRunContext& ctx) {
             const LedgeClimbController* l = ctx.player->GetComponent<LedgeClimbController>();
             const auto* animator = ctx.player->GetComponent<engine::Animator>();
             const Vector3 feet = ctx.player->GetTransform().Position() - ctx.SpawnPosition();
             const float targetY = l->switchJumpTarget.y - ctx.SpawnPosition().y;
             return (*record)->switched && (*record)->highest > targetY && l->grabbedOn &&
                    !l->ledgeSwitchInProgress && feet.x < kBRight &&
                    std::fabs(feet.y - kHangFeet) < 0.05f && animator->GetFloat("ledgeSpeed") == 0;
           }});
}

}  // namespace content
