// The traversal scenarios: the kit character with its PlayerController jumps off a wall, swims
// and walks out of the pool, climbs a ladder and pulls up over it, drops or jumps off it, is
// snapped to its centre, and walks off a ledge onto the ladder below its edge.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "kit/course/Fixtures.h"
#include "kit/course/Run.h"
#include "kit/ledge/LedgeClimbController.h"
#include "kit/movement/PlayerController.h"

using engine::Vector3;

namespace content {

namespace {

// What a run has seen; each setup starts it afresh, as a scenario may run more than once in a
// process.
struct Record {
  // Stage flags that build on each other: `launched` needs `caught`, and the landing needs
  // `launched`. Each setup decides what a stage is; on a ladder `caught` means climbing and
  // `launched` a pull-up or a let-go.
  bool caught = false, launched = false, landedAfterLaunch = false;
  bool swam = false, walkedOut = false, ledgeOffInWater = false, ledgeOnAfter = false;
  // The hanging ladder's scenario compares this with 0.5 to tell a let-go at the ladder's lower
  // end from one at the floor.
  float letGoHeight = 0;  // m above the floor where a climb let go
};

// The kit character at a spawn with a camera behind it, its detectors reaching 0.5 beyond the
// capsule, and a LedgeClimbController for the scripts that are switched off in water and on
// ladders.
PlayerController* SpawnPlayer(KitRunContext& ctx, std::string_view spawn = {}) {
  // The offset is in world axes and is not turned by the spawn's yaw: a spawn at (0, 0, 0) puts
  // the camera at (0, 3, -6).
  engine::GameObject* camera = ctx.Scene().CreateGameObject("Camera");
  camera->GetTransform().SetPosition(ctx.SpawnPosition(spawn) + Vector3{0, 3, -6});
  ctx.player = KitFixtures::Character(
      ctx.Scene(), {.feet = ctx.SpawnPosition(spawn), .yaw = ctx.SpawnYaw(spawn)});
  // Setups fetch this component from ctx.player after SpawnPlayer and call Enabled() on it without
  // a null check, so it has to be added here.
  ctx.player->AddComponent<LedgeClimbController>();
  auto* pc = ctx.player->AddComponent<PlayerController>();
  pc->playerCamera = &camera->GetTransform();
  pc->wallJumping.spaceOnWallNeededToWallJumpLength = 0.5f;
  ctx.WatchBool("PlayerController.currentlyGrounded",
                [pc] { return pc->grounded.currentlyGrounded; });
  return pc;
}

// Reads 0 when there is no Animator. The wall jump takes a "wallState" of 0 as landed, so in that
// case its other conditions decide.
float AnimatorFloat(const PlayerController* pc, const char* name) {
  const auto* a = pc->GetComponent<engine::Animator>();
  return a ? a->GetFloat(name) : 0.0f;
}

// The last watch does the judging: sampling it moves the record on through caught, launched and
// landed, and the scenario's `met` just reads the result.
void WallJumpSetup(KitRunContext& ctx, const std::shared_ptr<Record>& rec) {
  *rec = Record{};
  PlayerController* pc = SpawnPlayer(ctx);
  ctx.WatchBool("PlayerController.currentlyOnWall", [pc] { return pc->currentlyOnWall; });
  ctx.WatchBool("PlayerController.inWallJump", [pc] { return pc->inWallJump; });
  ctx.WatchFloat(
      "Animator.wallState", [pc] { return AnimatorFloat(pc, "wallState"); }, 0);
  ctx.WatchBool("caught, launched, landed", [pc, rec] {
    // Updated in this order so that one sample can pass several stages, while a wall jump seen
    // before the first catch does not count.
    rec->caught |= pc->currentlyOnWall;
    rec->launched |= rec->caught && pc->inWallJump;
    // The character also stands on the ground before its run, so being grounded has to wait for
    // the launch to count.
    rec->landedAfterLaunch |=
        rec->launched && pc->grounded.currentlyGrounded && AnimatorFloat(pc, "wallState") == 0;
    return rec->landedAfterLaunch;
  });
}

void SwimSetup(KitRunContext& ctx, const std::shared_ptr<Record>& rec) {
  *rec = Record{};
  PlayerController* pc = SpawnPlayer(ctx, "dive");
  auto* ledge = ctx.player->GetComponent<LedgeClimbController>();
  ctx.WatchBool("PlayerController.inWater", [pc] { return pc->inWater; });
  ctx.WatchBool("PlayerController.atWaterSurface", [pc] { return pc->atWaterSurface; });
  ctx.WatchBool("LedgeClimbController.enabled", [ledge] { return ledge->Enabled(); });
  ctx.WatchBool("swam, walked out, ledge climber off in water and back on", [pc, ledge, rec] {
    rec->swam |= pc->inWater;
    if (pc->inWater && !ledge->Enabled()) rec->ledgeOffInWater = true;
    // Being out of the water counts after a swim and not before, as the drop into the pool begins
    // out of it too.
    if (rec->swam && !pc->inWater) rec->walkedOut = true;
    // Assigned, not latched: going back into the water or losing the controller again turns it
    // false.
    rec->ledgeOnAfter = rec->walkedOut && !pc->inWater && ledge->Enabled();
    return rec->swam && rec->walkedOut && rec->ledgeOffInWater && rec->ledgeOnAfter;
  });
}

void LadderSetup(KitRunContext& ctx, const std::shared_ptr<Record>& rec) {
  *rec = Record{};
  PlayerController* pc = SpawnPlayer(ctx);
  // Needs a first entry in `climbing`; the other ladder setups rely on it in the same way.
  pc->climbing[0].climbingSurfaceDetectorsLength = 0.5f;
  auto* ledge = ctx.player->GetComponent<LedgeClimbController>();
  ctx.WatchBool("PlayerController.currentlyClimbingWall",
                [pc] { return pc->currentlyClimbingWall; });
  ctx.WatchBool("PlayerController.wallIsClimbable", [pc] { return pc->wallIsClimbable; });
  ctx.WatchBool("PlayerController.pullingUp", [pc] { return pc->pullingUp; });
  ctx.WatchBool("PlayerController.blockedAbove", [pc] { return pc->blockedAbove; });
  ctx.Watch("PlayerController.climbableTag2", [pc] { return pc->climbableTag2; });
  ctx.WatchBool("LedgeClimbController.enabled", [ledge] { return ledge->Enabled(); });
  ctx.WatchBool("climbed, pulled up, standing on top", [pc, rec, &ctx] {
    rec->caught |= pc->currentlyClimbingWall;
    rec->launched |= rec->caught && pc->pullingUp;
    // Taken from the area's origin, so the test does not depend on where the area lies in the
    // course.
    const float y = pc->GetTransform().Position().y - ctx.Origin().y;
    // Not latched, so the character must still stand there when the result is read. A height of
    // 3.9 is 0.1 from the slab's 4 and passes, 3.8 is 0.2 off and fails.
    rec->landedAfterLaunch = rec->launched && !pc->currentlyClimbingWall && !pc->pullingUp &&
                             pc->grounded.currentlyGrounded && std::fabs(y - 4) < 0.15f;
    return rec->landedAfterLaunch;
  });
}

// On the ladder, then off it: the first flag is set by the climb, the second once it let go and
// stands on the floor again, at least `back` m behind where it last climbed, with the
// LedgeClimbController on again.
void LetGoSetup(KitRunContext& ctx, const std::shared_ptr<Record>& rec, float back,
                std::string_view spawn = {}) {
  *rec = Record{};
  PlayerController* pc = SpawnPlayer(ctx, spawn);
  pc->climbing[0].climbingSurfaceDetectorsLength = 0.5f;
  pc->climbing[0].dropOffAtBottom = true;
  ctx.WatchBool("PlayerController.blockedBelow", [pc] { return pc->blockedBelow; });
  auto* ledge = ctx.player->GetComponent<LedgeClimbController>();
  ctx.WatchBool("PlayerController.currentlyClimbingWall",
                [pc] { return pc->currentlyClimbingWall; });
  ctx.WatchBool("PlayerController.inJump", [pc] { return pc->inJump; });
  ctx.WatchBool("LedgeClimbController.enabled", [ledge] { return ledge->Enabled(); });
  // Shared storage, because a lambda that is not mutable cannot assign to its own copy and the
  // value must survive from sample to sample.
  auto climbZ = std::make_shared<float>(0.0f);
  ctx.WatchBool("climbed, let go, back on the floor", [pc, rec, climbZ, ledge, back, &ctx] {
    const engine::Vector3 p = pc->GetTransform().Position() - ctx.Origin();
    if (pc->currentlyClimbingWall) {
      rec->caught = true;
      *climbZ = p.z;
    }
    // Runs once, at the first sample off the ladder, since `launched` then blocks it; the fall
    // that follows does not lower the height.
    if (rec->caught && !rec->launched && !pc->currentlyClimbingWall) {
      rec->launched = true;
      rec->letGoHeight = p.y;
    }
    // Back means toward -z: with `back` 0.3 and a last climbing sample at z = 1.0 the character
    // must stand below z = 0.7. The height limit of 0.2 rules out standing on something higher.
    rec->landedAfterLaunch = rec->launched && !pc->currentlyClimbingWall &&
                             pc->grounded.currentlyGrounded && p.y < 0.2f && p.z < *climbZ - back &&
                             ledge->Enabled();
    return rec->landedAfterLaunch;
  });
}

// The centre snap: grabbed 0.3 m to the side of the ladder's centre, it is drawn onto the
// centre line (x = 0) while it climbs.
void SnapSetup(KitRunContext& ctx, const std::shared_ptr<Record>& rec) {
  *rec = Record{};
  PlayerController* pc = SpawnPlayer(ctx, "off-centre");
  pc->climbing[0].climbingSurfaceDetectorsLength = 0.5f;
  ctx.WatchBool("PlayerController.currentlyClimbingWall",
                [pc] { return pc->currentlyClimbingWall; });
  ctx.WatchBool("PlayerController.snappingToCenter", [pc] { return pc->snappingToCenter; });
  ctx.WatchFloat(
      "x (from the ladder's centre)",
      [pc, &ctx] { return pc->GetTransform().Position().x - ctx.Origin().x; }, 2);
  ctx.WatchBool("climbing on the centre line", [pc, rec, &ctx] {
    // Seeing the snap is required, so a character that climbs on the centre line from the start
    // does not pass.
    rec->caught |= pc->snappingToCenter;
    const float x = pc->GetTransform().Position().x - ctx.Origin().x;
    // Assigned afresh at each sample: x = 0.015 passes, 0.03 does not, and drifting off the line
    // or letting go makes it false again.
    rec->launched = rec->caught && pc->currentlyClimbingWall && std::fabs(x) < 0.02f;
    return rec->launched;
  });
}

// Passes once the character has turned back and then climbs facing -z, within about 8 degrees. The
// result is latched, so what happens afterwards does not undo it.
void WalkOffSetup(KitRunContext& ctx, const std::shared_ptr<Record>& rec) {
  *rec = Record{};
  PlayerController* pc = SpawnPlayer(ctx, "top");
  pc->climbing[0].climbingSurfaceDetectorsLength = 0.5f;
  auto* ledge = ctx.player->GetComponent<LedgeClimbController>();
  ctx.WatchBool("PlayerController.turnBack", [pc] { return pc->turnBack; });
  ctx.WatchBool("PlayerController.currentlyClimbingWall",
                [pc] { return pc->currentlyClimbingWall; });
  ctx.Watch("PlayerController.climbableTag2", [pc] { return pc->climbableTag2; });
  ctx.WatchBool("LedgeClimbController.enabled", [ledge] { return ledge->Enabled(); });
  ctx.WatchBool("turned back onto the face", [pc, rec] {
    rec->caught |= pc->turnBack;
    rec->launched |=
        rec->caught && pc->currentlyClimbingWall && pc->GetTransform().Forward().z < -0.99f;
    return rec->launched;
  });
}

}  // namespace

// Each scenario owns one Record, held by shared_ptr in both its `setup` and its `met`: the setup
// resets it in place and its watch fills it, so `met` sees the current run.
void AddTraversalKitScenarios(std::vector<KitScenario>& scenarios) {
  {
    // Forward is held from 0.3 to 0.9 s, so the first Jump at 0.4 comes during the run-up. The
    // second, at 1.4, leaves 1.6 s to fly and land.
    auto rec = std::make_shared<Record>();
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
    // The stick stays back until 2.2 s, so that after letting go the character walks on backwards
    // to cover the 0.3 m LetGoSetup is given.
    auto rec = std::make_shared<Record>();
    scenarios.push_back(
        {.name = "ladder-drop-off",
         .description = "walks into the ladder, climbs a little, then climbs down with the "
                        "stick held back and drops off at its bottom edge",
         .area = "ladders",
         .input = "0.2:Vertical=1,0.9:Vertical=-1,2.2:Vertical=0",
         .seconds = 3,
         .expectation = "currentlyClimbingWall, then let go at the floor and walked back 0.3 m or "
                        "more, standing with the LedgeClimbController on again",
         .setup = [rec](KitRunContext& ctx) { LetGoSetup(ctx, rec, 0.3f); },
         .met = [rec](KitRunContext&) { return rec->landedAfterLaunch; }});
  }
  {
    // The height test already tells this let-go from climbing down to the floor, so the distance
    // asked for can be a small 0.03 m.
    auto rec = std::make_shared<Record>();
    scenarios.push_back(
        {.name = "ladder-bottom-drop-off",
         .description = "jumps onto the ladder that hangs 1 m above the floor, climbs it, then "
                        "climbs down past its lower end with the stick held back",
         .area = "ladders",
         .input = "0.2:Vertical=1,0.3:Jump,1.4:Vertical=-1,3.0:Vertical=0",
         .seconds = 4,
         .expectation = "currentlyClimbingWall, blockedBelow at the lower end, then let go there "
                        "(dropOffAtBottom) 0.5 m or more above the floor, landing on it with the "
                        "LedgeClimbController on again",
         .setup = [rec](KitRunContext& ctx) { LetGoSetup(ctx, rec, 0.03f, "hanging"); },
         .met =
             [rec](KitRunContext&) { return rec->landedAfterLaunch && rec->letGoHeight > 0.5f; }});
  }
  {
    // The stick is at 0 from 1.0 s, before the Jump at 1.2, so the way back comes from the
    // push-off. Its 0.05 m or so clears the 0.03 limit and would miss the 0.3 of the drop-off.
    auto rec = std::make_shared<Record>();
    scenarios.push_back(
        {.name = "ladder-jump-off",
         .description = "climbs the ladder a little way and jumps off it",
         .area = "ladders",
         .input = "0.2:Vertical=1,1.0:Vertical=0,1.2:Jump",
         .seconds = 3,
         .expectation = "currentlyClimbingWall, then a jump (inJump) with the push-off (about "
                        "0.05 m back), landing on the floor with the LedgeClimbController on again",
         .setup = [rec](KitRunContext& ctx) { LetGoSetup(ctx, rec, 0.03f); },
         .met = [rec](KitRunContext&) { return rec->landedAfterLaunch; }});
  }
  {
    // This run ends on the ladder, so `met` reads `launched`, the last stage that SnapSetup sets.
    auto rec = std::make_shared<Record>();
    scenarios.push_back(
        {.name = "ladder-snap",
         .description = "walks into the ladder 0.3 m to the side of its centre and climbs",
         .area = "ladders",
         .input = "0.2:Vertical=1,1.6:Vertical=0",
         .seconds = 2,
         .expectation = "snappingToCenter, then climbing on the ladder's centre line (x within "
                        "0.02)",
         .setup = [rec](KitRunContext& ctx) { SnapSetup(ctx, rec); },
         .met = [rec](KitRunContext&) { return rec->launched; }});
  }
  {
    auto rec = std::make_shared<Record>();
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
    // Jump is held from 3.3 to 4.2 s with the stick at 0, then forward stays on for the remaining
    // 1.8 s to reach the shore and walk out.
    auto rec = std::make_shared<Record>();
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
               return rec->swam && rec->walkedOut && rec->ledgeOffInWater && rec->ledgeOnAfter;
             }});
  }
}

}  // namespace content
