// The ledge climber's switching debug rays on show: the kit character hangs from L2's ledge with
// all three switching ray sets switched on and the climber's other debug lines off, and the run
// reports the lines of every frame by colour.
#include <memory>
#include <string>

#include "engine/core/DebugDraw.h"
#include "engine/math/Color.h"
#include "kit/course/LedgeClimber.h"
#include "kit/course/Run.h"
#include "kit/ledge/LedgeClimbController.h"
#include "kit/movement/PlayerController.h"

using engine::Vector3;

namespace content {

namespace {

// Lines of one frame of the three sets: 204 + 204 + 194.
constexpr int kRed = 84 + 84 + 74, kCyan = 3 * 20, kBlue = 3 * 100;

struct LineCount {
  int red = 0, cyan = 0, blue = 0, other = 0;
  bool operator==(const LineCount&) const = default;
  std::string Text() const {
    return std::to_string(red + cyan + blue + other) + " (" + std::to_string(red) + " red, " +
           std::to_string(cyan) + " cyan, " + std::to_string(blue) + " blue, " +
           std::to_string(other) + " other)";
  }
};

LineCount CountFrameLines() {
  LineCount n;
  for (const engine::DebugLine& l : engine::DebugDraw::Lines()) {
    const engine::Color c = l.color;
    if (c == engine::Color::Red())
      ++n.red;
    else if (c == engine::Color::Cyan())
      ++n.cyan;
    else if (c == engine::Color::Blue())
      ++n.blue;
    else
      ++n.other;
  }
  return n;
}

struct Record {
  int hungFrames = 0;  // after the first hanging frame, when the player controller is off
  bool allDrawn = true;
};

}  // namespace

void AddLedgeRaysKitScenarios(std::vector<KitScenario>& scenarios) {
  auto record = std::make_shared<std::shared_ptr<Record>>();
  scenarios.push_back(
      {.name = "ledge-switch-rays",
       .description = "hangs from L2's ledge with the three switching ray sets shown and the "
                      "climber's other debug lines off",
       .area = "L2",
       .input = "0:Vertical=1,0.6:Vertical=0",
       .seconds = 1.5f,
       .expectation = "every frame of the hang draws 602 lines: 242 red, 60 cyan, 300 blue",
       .setup =
           [record](KitRunContext& ctx) {
             *record = std::make_shared<Record>();
             std::shared_ptr<Record> rec = *record;
             auto* ledge = SpawnLedgeClimber(ctx, "above", Vector3{0, 3, -6});
             ledge->climbingDetectors.showClimbDetectionRays = false;
             ledge->movingDetectors.showMovingRays = false;
             ledge->movingDetectors.showGroundRays = false;
             ledge->walkingOffLedgeDetectors.showGrabBackOnToLedgesRays = false;
             auto& s = ledge->ledgeSwitchingDetectors;
             s.showFirstLedgeSwitchingRays = s.showSecondLedgeSwitchingRays =
                 s.showThirdLedgeSwitchingRays = true;
             auto* pc = ctx.player->GetComponent<PlayerController>();
             ctx.WatchBool("LedgeClimbController.grabbedOn", [ledge] { return ledge->grabbedOn; });
             ctx.Watch("DebugDraw.lines", [ledge, pc, rec] {
               const LineCount n = CountFrameLines();
               if (ledge->grabbedOn && !pc->Enabled()) {
                 ++rec->hungFrames;
                 if (!(n == LineCount{kRed, kCyan, kBlue, 0})) rec->allDrawn = false;
               }
               return n.Text();
             });
           },
       .met =
           [record](KitRunContext&) { return (*record)->hungFrames > 10 && (*record)->allDrawn; }});
}

}  // namespace content
