// The ledge climber's scenarios: the kit character with its PlayerController and the ledge
// climber falls against L1's ledge, hangs and climbs over; shimmies along L2 to its outer corner
// and round it; rides L4's moving ledge until the ledge is taken away; and lets go of L1 with
// "Jump".
#include <cmath>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Format.h"
#include "engine/physics/Collider.h"
#include "kit/course/LedgeClimber.h"
#include "kit/course/Run.h"
#include "kit/ledge/LedgeClimbController.h"
#include "kit/movement/PlayerController.h"

using engine::Vector3;

namespace content {

namespace {

// Only the ledge-grab check uses it, added to the spawn's height to tell where the feet should end
// up.
constexpr float kLedgeTop = 1.2f;  // m above each area's spawn level
// A fifth of the climber's height. The ledge-grab expectation quotes it as 0.36 m, so that text
// has to follow if the height or the factor changes.
constexpr float kOnTopSlack = 0.2f * kLedgeClimberHeight;
constexpr float kYawSlack = 15;  // degrees

// What a run remembers across frames, filled by the watch reads.
struct Record {
  // Set on the first grab and not cleared within a run, so a check can ask for a grab even after
  // the climber has climbed over or let go.
  bool grabbed = false;
  // World position at the first grab, meaningful only once grabbed is true. A later grab in the
  // same run does not overwrite it.
  float grabX = 0, grabZ = 0;
  // Furthest world x reached while hanging. The check subtracts grabX to turn it into a distance
  // ridden.
  float maxRideX = 0;
  float minYaw = 0;
  bool pushed = false;
};

// A root object gives "none". The ledge-moving check compares against that very text to prove the
// climber was unparented.
std::string ParentName(const engine::GameObject& go) {
  const engine::Transform* p = go.GetTransform().Parent();
  return p ? p->GetGameObject().Name() : "none";
}

// The climber above the ledge, a camera behind it, and the watched fields.
LedgeClimbController* SpawnClimber(KitRunContext& ctx, const std::shared_ptr<Record>& rec) {
  // Has to come first, because the lines below read ctx.player and take component pointers from
  // it.
  auto* ledge = SpawnLedgeClimber(ctx, "above", Vector3{0, 3, -6});
  auto* pc = ctx.player->GetComponent<PlayerController>();
  auto* animator = ctx.player->GetComponent<engine::Animator>();
  engine::GameObject* player = ctx.player;
  const std::string name = "LedgeClimbController.";
  // This read also fills the record, so removing the watch would make all four checks fail. The
  // lambda captures pointers and the shared record by value because it runs long after this
  // function has returned.
  ctx.WatchBool(name + "grabbedOn", [ledge, rec, player] {
    if (ledge->grabbedOn && !rec->grabbed) {
      rec->grabbed = true;
      rec->grabX = player->GetTransform().Position().x;
      rec->grabZ = player->GetTransform().Position().z;
    }
    // Runs in the same read as the first grab too, so maxRideX is at least grabX from the first
    // hanging frame on.
    if (ledge->grabbedOn) {
      rec->maxRideX = std::max(rec->maxRideX, player->GetTransform().Position().x);
      rec->minYaw = std::min(rec->minYaw, SignedYaw(*player));
    }
    // Latched, so the check at the end of the run still knows about a push that happened earlier.
    if (ledge->pushOffTime < 0.3f) rec->pushed = true;
    return ledge->grabbedOn;
  });
  ctx.WatchBool(name + "pendingGrab", [ledge] { return ledge->pendingGrab; });
  ctx.WatchBool(name + "ledgeDetected", [ledge] { return ledge->ledgeDetected; });
  ctx.WatchBool(name + "ledgeLost", [ledge] { return ledge->ledgeLost; });
  ctx.WatchFloat(
      name + "turnMode", [ledge] { return ledge->turnMode; }, 0);
  ctx.WatchFloat(
      "Animator.ledgeState", [animator] { return animator->GetFloat("ledgeState"); }, 0);
  ctx.WatchFloat(
      "Player.yaw", [player] { return SignedYaw(*player); }, 0);
  ctx.Watch("Player.parent", [player] { return ParentName(*player); });
  ctx.WatchBool("PlayerController.enabled", [pc] { return pc->Enabled(); });
  return ledge;
}

// The checks run apart from set-up and get only the context, so they look the component up again
// from the player.
LedgeClimbController* LedgeOf(const KitRunContext& ctx) {
  return ctx.player->GetComponent<LedgeClimbController>();
}
bool ControllerBack(const KitRunContext& ctx) {
  return ctx.player->GetComponent<PlayerController>()->Enabled();
}

// Takes L4's ledge away (switches its collider off) after a number of physics steps.
class LedgeRemover : public engine::Behaviour {
 public:
  static constexpr std::string_view kTypeName = "LedgeRemover";
  std::string_view TypeName() const override { return kTypeName; }
  // Counts down once per physics step: 1 switches the collider off on the first step. Left at 0,
  // the first step makes it -1 and the collider stays on.
  int stepsLeft = 0;
  void FixedUpdate() override {
    // Only the step that brings the count to exactly 0 gets past this line, so the switch-off
    // happens once. From 125 that is the 125th step.
    if (--stepsLeft != 0) return;
    if (auto* box = GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
  }
};

}  // namespace

void AddLedgeKitScenarios(std::vector<KitScenario>& scenarios) {
  // The outer pointer is a slot shared by all the lambdas, and each set-up puts a fresh Record in
  // it. A check therefore sees the record of the latest run, and set-up must have run before it,
  // as the slot starts out null.
  auto record = std::make_shared<std::shared_ptr<Record>>();
  const auto setup = [record](KitRunContext& ctx) {
    *record = std::make_shared<Record>();
    // The watches copy the inner pointer, so they keep writing to their own run's record even
    // after the slot is refilled.
    SpawnClimber(ctx, *record);
  };

  scenarios.push_back(
      {.name = "ledge-grab",
       .description = "falls against L1's ledge with the stick forward, hangs, lets the stick "
                      "go, then pushes it up and climbs over",
       .area = "L1",
       .input = "0:Vertical=1,0.6:Vertical=0,1.2:Vertical=1,1.3:Vertical=0",
       .seconds = 3.5f,
       .expectation = "grabs the ledge, then stands on its top (feet within 0.36 m) with the "
                      "player controller back on",
       .setup = setup,
       .met = [record](KitRunContext& ctx) {
         const LedgeClimbController* l = LedgeOf(ctx);
         const float top = ctx.SpawnPosition().y + kLedgeTop;
         const float feet = ctx.player->GetTransform().Position().y;
         // The height alone would not prove a climb, so an earlier grab is required as well, with
         // both the hang and the climb finished. Feet from 0.84 to 1.56 m above the spawn level
         // pass.
         return (*record)->grabbed && !l->grabbedOn && !l->climbingOver &&
                std::fabs(feet - top) <= kOnTopSlack && ControllerBack(ctx);
       }});

  scenarios.push_back(
      {.name = "ledge-shimmy",
       .description = "hangs from L2's ledge and shimmies right to its outer corner and round it",
       .area = "L2",
       .input = "0:Vertical=1,0.6:Vertical=0,1.0:Horizontal=1,5.0:Horizontal=0",
       .seconds = 6,
       .expectation = "still hanging, turned to face the side wall (yaw near -90)",
       .setup = setup,
       .met = [record](KitRunContext& ctx) {
         const LedgeClimbController* l = LedgeOf(ctx);
         // Yaws from -105 to -75 pass: -80 is 10 off and passes, while the starting direction 0 is
         // 90 off and fails.
         return (*record)->grabbed && l->grabbedOn &&
                std::fabs(SignedYaw(*ctx.player) + 90) <= kYawSlack;
       }});

  scenarios.push_back(
      {.name = "ledge-moving",
       .description = "hangs from L4's moving ledge and rides it along +x until the ledge is "
                      "taken away at 2.5 s",
       .area = "L4",
       .input = "0:Vertical=1,0.6:Vertical=0",
       .seconds = 3.5f,
       .expectation = "rides at least 0.5 m along +x, then lets go: the connector is gone, no "
                      "parent, the player controller back on",
       .setup =
           [setup](KitRunContext& ctx) {
             setup(ctx);
             // Runs after the common set-up. 125 steps for the 2.5 s in the description means 0.02
             // s per step, so a different physics step would need a different count.
             for (engine::GameObject* go : ctx.Scene().FindGameObjectsWithTag("Platform"))
               go->AddComponent<LedgeRemover>()->stepsLeft = 125;
           },
       .met =
           [record](KitRunContext& ctx) {
             const LedgeClimbController* l = LedgeOf(ctx);
             const bool connectorGone = !engine::GameObject::Find("PlatformPlayerConnector");
             // Uses the furthest x reached while hanging, not the final position, so what happens
             // after the release does not count. A grab at x = 100 needs a ride to at least 100.5.
             return (*record)->grabbed && (*record)->maxRideX - (*record)->grabX >= 0.5f &&
                    !l->grabbedOn && ParentName(*ctx.player) == "none" && connectorGone &&
                    ControllerBack(ctx);
           }});

  scenarios.push_back(
      {.name = "ledge-let-go",
       .description = "hangs from L1's ledge and lets go with \"Jump\"",
       .area = "L1",
       .input = "0:Vertical=1,0.6:Vertical=0,1.2:Jump",
       .seconds = 2,
       .expectation = "released with a push away from the wall, the player controller back on",
       .setup = setup,
       .met = [record](KitRunContext& ctx) {
         const LedgeClimbController* l = LedgeOf(ctx);
         const float z = ctx.player->GetTransform().Position().z;
         // The wall lies toward +z, so a smaller z than at the grab means the climber moved away
         // from it.
         return (*record)->grabbed && (*record)->pushed && !l->grabbedOn && z < (*record)->grabZ &&
                ControllerBack(ctx);
       }});
}

}  // namespace content
