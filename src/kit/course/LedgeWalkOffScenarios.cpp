// The ledge climber's walk-off scenarios on L3: walking forwards off the platform's edge turns the
// character back to hang from it; with jumping off allowed and the stick pushed fully, it jumps
// off instead and lands on the pit floor, spawning one landing effect.
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "kit/course/LedgeClimber.h"
#include "kit/course/Run.h"
#include "kit/ledge/LedgeClimbController.h"

using engine::Vector3;

namespace content {

namespace {

// Has to match the pit depth L3 is built with, as the landing check measures the floor from the
// spawn with it.
constexpr float kPitDepth = 3;   // L3's floor below the spawn
constexpr float kYawSlack = 15;  // degrees

struct Record {
  // Latched by the turnBack watch, so a turn that is over by the end of the run still counts.
  bool turned = false;  // turnBack was seen
  int landings = 0;     // landing effects spawned
};

// Both scenarios share this set-up. The returned climber lets a scenario change its settings
// before the run starts, as ledge-jump-off does.
LedgeClimbController* SpawnWalker(KitRunContext& ctx, const std::shared_ptr<Record>& rec) {
  auto* ledge = SpawnLedgeClimber(ctx, {}, Vector3{3, 2, -4});
  engine::GameObject* player = ctx.player;
  const std::string name = "LedgeClimbController.";
  ctx.WatchBool(name + "turnBack", [ledge, rec] {
    if (ledge->turnBack) rec->turned = true;
    return ledge->turnBack;
  });
  ctx.WatchBool(name + "back2", [ledge] { return ledge->back2; });
  ctx.WatchBool(name + "grabbedOn", [ledge] { return ledge->grabbedOn; });
  ctx.WatchBool(name + "ledgeJumpAirborne", [ledge] { return ledge->ledgeJumpAirborne; });
  ctx.WatchFloat(
      "Player.yaw", [player] { return SignedYaw(*player); }, 0);
  return ledge;
}

LedgeClimbController* LedgeOf(const KitRunContext& ctx) {
  return ctx.player->GetComponent<LedgeClimbController>();
}

}  // namespace

void AddLedgeWalkOffKitScenarios(std::vector<KitScenario>& scenarios) {
  // A slot shared by set-up and check. Each set-up puts a new Record in it, so nothing carries
  // over from an earlier run, and a check must not run before its set-up.
  auto record = std::make_shared<std::shared_ptr<Record>>();

  scenarios.push_back(
      {.name = "ledge-walk-off",
       .description = "walks forwards off L3's edge with the stick half pushed, turns round and "
                      "hangs from the edge it left",
       .area = "L3",
       .input = "0:Vertical=0.6,3.2:Vertical=0",
       .seconds = 4.5f,
       .expectation = "turned back (turnBack), hanging below the edge facing it (yaw near 180)",
       .setup =
           [record](KitRunContext& ctx) {
             *record = std::make_shared<Record>();
             SpawnWalker(ctx, *record);
           },
       .met =
           [record](KitRunContext& ctx) {
             const LedgeClimbController* l = LedgeOf(ctx);
             const float feet = ctx.player->GetTransform().Position().y - ctx.SpawnPosition().y;
             // The feet must hang 0.8 to 1.6 m below the platform top. The inner fabs is there
             // because a character facing back can read as 175 or as -175: both become 175, 5
             // degrees off, and pass, while the walking direction 0 is 180 off and fails.
             return (*record)->turned && l->grabbedOn && feet < -0.8f && feet > -1.6f &&
                    std::fabs(std::fabs(SignedYaw(*ctx.player)) - 180) <= kYawSlack;
           }});

  scenarios.push_back(
      {.name = "ledge-jump-off",
       .description = "with jumping off ledges allowed, runs off L3's edge with the stick fully "
                      "forward and jumps off onto the pit floor",
       .area = "L3",
       .input = "0:Vertical=1,1.0:Vertical=0",
       .seconds = 3,
       .expectation = "jumps (ledgeJumpAirborne), lands on the pit floor without hanging, one "
                      "landing effect",
       .setup =
           [record](KitRunContext& ctx) {
             *record = std::make_shared<Record>();
             LedgeClimbController* ledge = SpawnWalker(ctx, *record);
             // Set only here, after the spawn. The ledge-walk-off scenario leaves the setting as
             // it was spawned.
             ledge->walkingOffLedgeDetectors.allowJumpingOffLedges = true;
             // Copies the inner pointer for the factory below, which may run at any time until the
             // run ends and must count into this run's record.
             std::shared_ptr<Record> rec = *record;
             // The factory itself does the counting, so landings tells how many times the effect
             // was created, even if the created objects are gone by the end.
             ledge->walkingOffLedgeDetectors.jumpLandingEffect =
                 engine::MakePrefab("Landing", [rec](engine::Scene& s) {
                   ++rec->landings;
                   return s.CreateGameObject("Landing");
                 });
           },
       .met =
           [record](KitRunContext& ctx) {
             const LedgeClimbController* l = LedgeOf(ctx);
             const float feet = ctx.player->GetTransform().Position().y - ctx.SpawnPosition().y;
             // Feet between 2.7 and 3.3 m below the spawn count as on the pit floor. Asking for
             // exactly one landing fails both a plain drop without an effect and an effect that is
             // spawned twice.
             return !l->grabbedOn && !l->ledgeJumpAirborne && std::fabs(feet + kPitDepth) < 0.3f &&
                    (*record)->landings == 1;
           }});
}

}  // namespace content
