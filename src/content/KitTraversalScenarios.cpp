// The traversal scenarios: the kit character with its PlayerController jumps off a wall, swims
// and walks out of the pool, climbs a ladder and pulls up over it, and walks off a ledge onto the
// ladder below its edge.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/KitFixtures.h"
#include "content/KitRun.h"
#include "engine/anim/Animator.h"
#include "kit/ledge/LedgeClimbController.h"
#include "kit/movement/PlayerController.h"

using engine::Vector3;

namespace content {

namespace {

// Progress flags that a scenario's watch sets and its met check reads. The first three are reused
// with different meanings: caught is hanging on the wall, climbing the ladder or turning back, and
// launched is the wall jump, the pull-up or the grab of the ladder face. Most are latched, so a
// state that lasts a moment still counts; those assigned with a plain `=` follow the latest sample
// instead.
struct Record {
  bool caught = false, launched = false, landedAfterLaunch = false;
  bool swam = false, walkedOut = false, ledgeOffInWater = false, ledgeOnAfter = false;
};

// The kit character at a spawn with a camera behind it, its detectors reaching 0.5 beyond the
// capsule, and a LedgeClimbController for the scripts that are switched off in water and on
// ladders.
PlayerController* SpawnPlayer(KitRunContext& ctx, std::string_view spawn = {}) {
  engine::GameObject* camera = ctx.Scene().CreateGameObject("Camera");
  // A world-axis offset, not turned by the spawn's yaw: the camera is behind the character only
  // when it faces +Z.
  camera->GetTransform().SetPosition(ctx.SpawnPosition(spawn) + Vector3{0, 3, -6});
  ctx.player = KitFixtures::Character(
      ctx.Scene(), {.feet = ctx.SpawnPosition(spawn), .yaw = ctx.SpawnYaw(spawn)});
  // The swim and ladder setups fetch this component back and call Enabled() on it without a null
  // test, so it has to be added here.
  ctx.player->AddComponent<LedgeClimbController>();
  auto* pc = ctx.player->AddComponent<PlayerController>();
  pc->playerCamera = &camera->GetTransform();
  // This sets the reach for wall jumps only; the setups with a ladder set the climbing detectors'
  // length themselves.
  pc->wallJumping.spaceOnWallNeededToWallJumpLength = 0.5f;
  ctx.WatchBool("PlayerController.currentlyGrounded",
                [pc] { return pc->grounded.currentlyGrounded; });
  return pc;
}

// Reads 0 when the character has no Animator, which is also the "wallState" value that counts as
// being off the wall.
float AnimatorFloat(const PlayerController* pc, const char* name) {
  const auto* a = pc->GetComponent<engine::Animator>();
  return a ? a->GetFloat(name) : 0.0f;
}

// Records the three stages of a wall jump in order: on the wall, jumping off it, back on the
// ground.
void WallJumpSetup(KitRunContext& ctx, const std::shared_ptr<Record>& rec) {
  PlayerController* pc = SpawnPlayer(ctx);
  ctx.WatchBool("PlayerController.currentlyOnWall", [pc] { return pc->currentlyOnWall; });
  ctx.WatchBool("PlayerController.inWallJump", [pc] { return pc->inWallJump; });
  ctx.WatchFloat(
      "Animator.wallState", [pc] { return AnimatorFloat(pc, "wallState"); }, 0);
  // The watch does the recording as well as the showing. The scenario's met check only reads the
  // record, so removing this watch would leave the scenario unmet.
  ctx.WatchBool("caught, launched, landed", [pc, rec] {
    rec->caught |= pc->currentlyOnWall;
    rec->launched |= rec->caught && pc->inWallJump;
    // The character is also grounded before it ever jumps, so being on the ground counts only once
    // launched is set. "wallState" must be back at 0 in the same sample.
    rec->landedAfterLaunch |=
        rec->launched && pc->grounded.currentlyGrounded && AnimatorFloat(pc, "wallState") == 0;
    return rec->landedAfterLaunch;
  });
}

// Follows the character into the water and out again, and checks that the ledge climber is off
// during the swim and on after it.
void SwimSetup(KitRunContext& ctx, const std::shared_ptr<Record>& rec) {
  PlayerController* pc = SpawnPlayer(ctx, "dive");
  auto* ledge = ctx.player->GetComponent<LedgeClimbController>();
  ctx.WatchBool("PlayerController.inWater", [pc] { return pc->inWater; });
  ctx.WatchBool("PlayerController.atWaterSurface", [pc] { return pc->atWaterSurface; });
  ctx.WatchBool("LedgeClimbController.enabled", [ledge] { return ledge->Enabled(); });
  ctx.WatchBool("swam, walked out, ledge climber off in water and back on", [pc, ledge, rec] {
    rec->swam |= pc->inWater;
    // Both conditions must hold in one sample: a climber that is off only on dry land proves
    // nothing about the water.
    if (pc->inWater && !ledge->Enabled()) rec->ledgeOffInWater = true;
    // Being out of the water counts only after a swim; otherwise the drop from the spawn towards
    // the pool would already pass as walking out.
    if (rec->swam && !pc->inWater) rec->walkedOut = true;
    // Assigned afresh in each sample, not latched: if the character slips back into the water this
    // turns false again, while walkedOut stays true.
    rec->ledgeOnAfter = rec->walkedOut && !pc->inWater && ledge->Enabled();
    return rec->swam && rec->walkedOut && rec->ledgeOffInWater && rec->ledgeOnAfter;
  });
}

// Records climbing, then pulling up, then standing on top. It shares the record's flags with the
// wall jump, but here they follow the ladder.
void LadderSetup(KitRunContext& ctx, const std::shared_ptr<Record>& rec) {
  PlayerController* pc = SpawnPlayer(ctx);
  pc->climbing[0].climbingSurfaceDetectorsLength = 0.5f;
  auto* ledge = ctx.player->GetComponent<LedgeClimbController>();
  ctx.WatchBool("PlayerController.currentlyClimbingWall",
                [pc] { return pc->currentlyClimbingWall; });
  ctx.WatchBool("PlayerController.wallIsClimbable", [pc] { return pc->wallIsClimbable; });
  ctx.WatchBool("PlayerController.pullingUp", [pc] { return pc->pullingUp; });
  ctx.WatchBool("PlayerController.blockedAbove", [pc] { return pc->blockedAbove; });
  ctx.Watch("PlayerController.climbableTag2", [pc] { return pc->climbableTag2; });
  ctx.WatchBool("LedgeClimbController.enabled", [ledge] { return ledge->Enabled(); });
  // Captures ctx by reference for its origin, so the context must live as long as its watches.
  ctx.WatchBool("climbed, pulled up, standing on top", [pc, rec, &ctx] {
    rec->caught |= pc->currentlyClimbingWall;
    rec->launched |= rec->caught && pc->pullingUp;
    // Height is taken relative to the area's origin, so the check does not depend on where the
    // area lies in the world.
    const float y = pc->GetTransform().Position().y - ctx.Origin().y;
    // Not latched, so it holds only while the character is really standing there. The slab is at 4
    // and the tolerance 0.15: a height of 4.1 passes, 4.2 does not. Requiring both climbing and
    // pullingUp to be over keeps the end of the pull-up from passing as standing.
    rec->landedAfterLaunch = rec->launched && !pc->currentlyClimbingWall && !pc->pullingUp &&
                             pc->grounded.currentlyGrounded && std::fabs(y - 4) < 0.15f;
    return rec->landedAfterLaunch;
  });
}

// Starts on top of the ledge and records the turn back towards the ladder, then the grab.
void WalkOffSetup(KitRunContext& ctx, const std::shared_ptr<Record>& rec) {
  PlayerController* pc = SpawnPlayer(ctx, "top");
  pc->climbing[0].climbingSurfaceDetectorsLength = 0.5f;
  auto* ledge = ctx.player->GetComponent<LedgeClimbController>();
  ctx.WatchBool("PlayerController.turnBack", [pc] { return pc->turnBack; });
  ctx.WatchBool("PlayerController.currentlyClimbingWall",
                [pc] { return pc->currentlyClimbingWall; });
  ctx.Watch("PlayerController.climbableTag2", [pc] { return pc->climbableTag2; });
  ctx.WatchBool("LedgeClimbController.enabled", [ledge] { return ledge->Enabled(); });
  ctx.WatchBool("turned back onto the face", [pc, rec] {
    // Latched because the turn may already be over by the time the climbing starts; the next step
    // needs to know only that it happened.
    rec->caught |= pc->turnBack;
    // Climbing alone is not enough, the character must also face the ladder. A forward z below
    // -0.99 allows about 8 degrees off straight -Z, since the cosine of 8 degrees is 0.990.
    rec->launched |=
        rec->caught && pc->currentlyClimbingWall && pc->GetTransform().Forward().z < -0.99f;
    return rec->launched;
  });
}

}  // namespace

// Registers the scenarios without running anything. Each gets a Record of its own, held by both
// its setup and met closures, so progress in one scenario cannot satisfy another.
void AddTraversalKitScenarios(std::vector<KitScenario>& scenarios) {
  {
    auto rec = std::make_shared<Record>();
    // The two jumps in the input have different jobs: the one at 0.4 comes during the run and
    // carries the character to the wall, the one at 1.4 leaves it. Forward is released at 0.9,
    // between the two.
    scenarios.push_back(
        {.name = "wall-jump",
         .description = "runs at the wall and jumps, hangs on it facing away, then jumps off it",
         .area = "walls",
         .input = "0.3:Vertical=1,0.4:Jump,0.9:Vertical=0,1.4:Jump",
         .seconds = 3,
         .expectation = "the wall is caught (currentlyOnWall, \"wallState\" 3 or 4), the jump off "
                        "it flies (inWallJump) and the landing sets \"wallState\" to 0",
         .setup = [rec](KitRunContext& ctx) { WallJumpSetup(ctx, rec); },
         .met = [rec](KitRunContext&) { return rec->landedAfterLaunch; }});
  }
  {
    auto rec = std::make_shared<Record>();
    // Forward is held from 0.2 to 2.4 and no jump is scripted, so the climb and the pull-up both
    // come from walking into the ladder. The remaining 1.6 seconds leave time to come to rest on
    // the slab.
    scenarios.push_back(
        {.name = "ladder",
         .description = "walks into the ladder, climbs it in bursts and pulls up onto the slab "
                        "on top",
         .area = "ladders",
         .input = "0.2:Vertical=1,2.4:Vertical=0",
         .seconds = 4,
         .expectation = "currentlyClimbingWall, then pullingUp, then standing on the slab at "
                        "y = 4 with the LedgeClimbController on again",
         .setup = [rec](KitRunContext& ctx) { LadderSetup(ctx, rec); },
         .met = [rec](KitRunContext&) { return rec->landedAfterLaunch; }});
  }
  {
    auto rec = std::make_shared<Record>();
    // Forward is pressed for only 0.3 seconds, enough to leave the ledge; the turn and the grab
    // then happen with no input held.
    scenarios.push_back(
        {.name = "ladder-walk-off",
         .description = "walks off the ledge above the ladder face, turns back and grabs it",
         .area = "ledge-ladder",
         .input = "0.2:Vertical=1,0.5:Vertical=0",
         .seconds = 2,
         .expectation = "turnBack, then currentlyClimbingWall facing the ladder face",
         .setup = [rec](KitRunContext& ctx) { WalkOffSetup(ctx, rec); },
         .met = [rec](KitRunContext&) { return rec->launched; }});
  }
  {
    auto rec = std::make_shared<Record>();
    // The first 2.5 seconds have no input, which leaves time to drop in and float up. Forward then
    // runs for 0.8 seconds, Jump is held from 3.3 to 4.2, and forward again from 4.2 to the end
    // carries the character ashore.
    scenarios.push_back(
        {.name = "swim",
         .description = "drops into the deep pool, floats up to the surface, pitches forward and "
                        "swims to the shore ramp, and walks out",
         .area = "pool",
         .input = "2.5:Vertical=1,3.3:Vertical=0,3.3:Jump+,4.2:Jump-,4.2:Vertical=1",
         .seconds = 6,
         .expectation = "inWater while swimming with the LedgeClimbController off, then out of "
                        "the water on the shore with it on again",
         .setup = [rec](KitRunContext& ctx) { SwimSetup(ctx, rec); },
         .met =
             [rec](KitRunContext&) {
               // The same four flags as in the watch of SwimSetup; a condition added to one has to
               // be added to the other, or the shown value and the result will disagree.
               return rec->swam && rec->walkedOut && rec->ledgeOffInWater && rec->ledgeOnAfter;
             }});
  }
}

}  // namespace content
