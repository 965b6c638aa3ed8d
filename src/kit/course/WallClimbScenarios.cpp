// The wall climber's scenarios: a character with WallClimbController_Standalone and a stand-in
// for its own movement climbs the W2 wall and pulls up over it, turns into W2's inside corner,
// climbs sideways to the side edge of a thin and of a thick face, and walks off the top of W3
// and grabs back on to its face.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "kit/course/Fixtures.h"
#include "kit/course/Run.h"
#include "kit/wallclimb/WallClimbController_Standalone.h"

namespace content {

namespace {

using Climber = kit::WallClimbController_Standalone;

// The character's own movement in these runs: walks the capsule by the stick in the character's
// axes and falls. It answers to "PlayerController", the name the climber switches off while it
// climbs, standing in for the kit's player controller.
class StandInPlayerController : public engine::Behaviour {
 public:
  static constexpr std::string_view kTypeName = "PlayerController";
  std::string_view TypeName() const override { return kTypeName; }

  static constexpr float kSpeed = 2.0f;        // m/s at full stick
  static constexpr float kGravity = 20.0f;     // m/s^2
  static constexpr float kGroundPress = 1.0f;  // m/s down while grounded, to touch the floor

  void OnEnable() override { verticalSpeed_ = 0; }
  void FixedUpdate() override {
    auto* capsule = GetComponent<engine::CharacterController>();
    if (capsule == nullptr || !capsule->Enabled()) return;
    const float dt = engine::Time::DeltaTime();
    const engine::Transform& t = GetTransform();
    const engine::Vector3 walk = t.Forward() * engine::Input::GetAxis("Vertical") +
                                 t.Right() * engine::Input::GetAxis("Horizontal");
    if (capsule->IsGrounded() && verticalSpeed_ < 0) verticalSpeed_ = -kGroundPress;
    verticalSpeed_ -= kGravity * dt;
    const engine::CollisionFlags flags =
        capsule->Move(walk * (kSpeed * dt) + engine::Vector3{0, verticalSpeed_ * dt, 0});
    if (engine::HasFlag(flags, engine::CollisionFlags::Below)) verticalSpeed_ = 0;
  }

 private:
  float verticalSpeed_ = 0;
};

// Radius 0.3, height 1.8, the stand-in, then the climber, with the watched fields.
Climber* WallClimber(KitRunContext& ctx, float skinWidth = 0.08f) {
  ctx.player = KitFixtures::Character(
      ctx.Scene(),
      {.feet = ctx.SpawnPosition(), .yaw = ctx.SpawnYaw(), .radius = 0.3f, .height = 1.8f});
  ctx.player->GetComponent<engine::CharacterController>()->SetSkinWidth(skinWidth);
  auto* walker = ctx.player->AddComponent<StandInPlayerController>();
  auto* c = ctx.player->AddComponent<Climber>();
  auto* animator = ctx.player->GetComponent<engine::Animator>();
  const std::string name = "WallClimbController_Standalone.";
  ctx.WatchBool(name + "currentlyClimbingWall", [c] { return c->currentlyClimbingWall; });
  ctx.WatchBool(name + "noSurfaceAbove", [c] { return c->noSurfaceAbove; });
  ctx.WatchBool(name + "noSurfaceBelow", [c] { return c->noSurfaceBelow; });
  ctx.WatchBool(name + "noSurfaceOnLeft", [c] { return c->noSurfaceOnLeft; });
  ctx.WatchBool(name + "noSurfaceOnRight", [c] { return c->noSurfaceOnRight; });
  ctx.WatchBool(name + "topEdgeReached", [c] { return c->topEdgeReached; });
  ctx.WatchBool(name + "turnBack", [c] { return c->turnBack; });
  ctx.WatchBool(name + "back2", [c] { return c->back2; });
  ctx.WatchFloat("Animator.climbState", [animator] { return animator->GetFloat("climbState"); });
  ctx.WatchBool("PlayerController.enabled", [walker] { return walker->Enabled(); });
  return c;
}

Climber* ClimberOf(KitRunContext& ctx) {
  return ctx.player->GetComponent<Climber>();
}

float Yaw(const KitRunContext& ctx) {
  return ctx.player->GetTransform().EulerAngles().y;
}

constexpr float kW2Top = 2.0f;          // m above the area's floor
constexpr float kStandingSlack = 0.2f;  // m between the feet and the top they stand on
constexpr float kYawSlack = 10.0f;      // degrees

}  // namespace

void AddWallClimbKitScenarios(std::vector<KitScenario>& scenarios) {
  scenarios.push_back(
      {.name = "wall-climb",
       .description = "walks into the W2 wall, climbs it and pulls up onto its top",
       .area = "W2",
       .input = "0:Vertical=1,1.6:Vertical=0",
       .seconds = 3,
       .expectation = "stands on the top of the wall, no longer climbing, PlayerController on",
       .setup = [](KitRunContext& ctx) { WallClimber(ctx); },
       .met =
           [](KitRunContext& ctx) {
             const engine::Vector3 p = ctx.player->GetTransform().Position() - ctx.Origin();
             const Climber* c = ClimberOf(ctx);
             return !c->currentlyClimbingWall && !c->pullingUp &&
                    std::fabs(p.y - kW2Top) < kStandingSlack && p.z > 0.4f &&
                    ctx.player->GetBehaviourByName("PlayerController")->Enabled();
           }});
  scenarios.push_back(
      {.name = "wall-climb-corner",
       .description = "climbs the W2 wall sideways into the inside corner with the second wall",
       .area = "W2-corner",
       // Times on whole frames at one and at two steps a frame, well short of the top.
       .input = "0:Vertical=1,0.24:Vertical=0,0.24:Horizontal=1,1.8:Horizontal=0",
       .seconds = 2.4f,
       .expectation = "has turned about 90 degrees to the second wall and still climbs",
       // A thin skin lets the capsule's centre come within the side probes' third of a metre.
       .setup = [](KitRunContext& ctx) { WallClimber(ctx, 0.02f); },
       .met =
           [](KitRunContext& ctx) {
             return ClimberOf(ctx)->currentlyClimbingWall && std::fabs(Yaw(ctx) - 90) < kYawSlack;
           }});
  // Sideways to the right-hand end of a 4 m wide face, stopAtSides on. The side casts look
  // outward past the end from in front of the face: off W2's thin plate they meet nothing, so the
  // climber stops; off W1's 0.5 m block they meet the block's own tagged side, which counts as
  // surface, so the climber slides on past the end.
  scenarios.push_back(
      {.name = "wall-climb-side-thin",
       .description = "climbs W2's thin face sideways to its right-hand end (stopAtSides on)",
       .area = "W2",
       .input = "0:Vertical=1,0.08:Vertical=0,0.2:Horizontal=1,3.2:Horizontal=0",
       .seconds = 3.4f,
       .expectation = "stops at the end (noSurfaceOnRight) still climbing, its centre on the "
                      "face (x between 1 and 2)",
       .setup = [](KitRunContext& ctx) { WallClimber(ctx); },
       .met =
           [](KitRunContext& ctx) {
             const float x = ctx.player->GetTransform().Position().x - ctx.Origin().x;
             const Climber* c = ClimberOf(ctx);
             return c->currentlyClimbingWall && c->noSurfaceOnRight && x > 1 && x < 2;
           }});
  {
    auto furthest = std::make_shared<float>(0.0f);  // the largest x while climbing
    scenarios.push_back(
        {.name = "wall-climb-side-thick",
         .description = "climbs W1's 0.5 m thick face sideways to its right-hand end "
                        "(stopAtSides on)",
         .area = "W1",
         .input = "0:Vertical=1,0.08:Vertical=0,0.2:Horizontal=1,3.2:Horizontal=0",
         .seconds = 3.4f,
         .expectation = "climbs on past the end (x beyond 2.1 while climbing): the side casts "
                        "hit the block's own tagged side, so no side edge stops it",
         .setup =
             [furthest](KitRunContext& ctx) {
               Climber* c = WallClimber(ctx);
               *furthest = 0;
               ctx.WatchFloat(
                   "furthest x climbing (from the area's origin)",
                   [c, furthest, &ctx] {
                     const float x = ctx.player->GetTransform().Position().x - ctx.Origin().x;
                     if (c->currentlyClimbingWall) *furthest = std::max(*furthest, x);
                     return *furthest;
                   },
                   1);
             },
         .met = [furthest](KitRunContext&) { return *furthest > 2.1f; }});
  }
  scenarios.push_back({.name = "wall-climb-walk-off",
                       .description = "walks off the top of W3 and grabs back on to its face",
                       .area = "W3",
                       .input = "0:Vertical=1,0.4:Vertical=0",
                       .seconds = 2,
                       .expectation = "hangs on the face below the edge, climbing, facing it (-z)",
                       .setup = [](KitRunContext& ctx) { WallClimber(ctx); },
                       .met =
                           [](KitRunContext& ctx) {
                             const engine::Vector3 f = ctx.player->GetTransform().Forward();
                             const engine::Vector3 p =
                                 ctx.player->GetTransform().Position() - ctx.Origin();
                             return ClimberOf(ctx)->currentlyClimbingWall && f.z < -0.99f &&
                                    p.y < kW2Top && p.z > 0.6f;
                           }});
}

}  // namespace content
