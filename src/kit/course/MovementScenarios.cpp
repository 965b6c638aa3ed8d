// The kit movement scenarios: the kit character with its PlayerController walks, jumps,
// crouches under a ceiling, slides down a steep slope, rides a platform and attacks.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "kit/course/Fixtures.h"
#include "kit/course/Run.h"
#include "kit/movement/PlatformConnector.h"
#include "kit/movement/PlayerController.h"

using engine::Vector3;

namespace content {

namespace {

// What a scenario remembers across frames, filled by the watch reads after every frame.
struct Record {
  // Kept unrounded, as the jumps scenario compares them exactly. The crouch and slope scenarios
  // need this list to stay empty, which is how they prove a jump was refused.
  std::vector<float> takeOffs;  // vertical speeds at each jump and double jump
  // An entry is added when the attack timer restarts, so the same number twice in a row would give
  // two entries.
  std::vector<int> attacks;     // currentAttackNumber after each change
  // This and the two fields below hold the previous read's values. The watches compare against
  // them to find the frame in which something changed.
  bool wasInJump = false;
  float lastVy = 0;
  float lastAttackTimer = 0;
  bool slid = false;
  // Set when the character is still crouched under the ceiling after both presses. The crouch
  // scenario's own watch fills it.
  bool refusedUnderCeiling = false;
  bool rode = false;
  // World x at the first and the latest frame under the connector, valid only once rode is true.
  float rideStartX = 0, rideEndX = 0;
  bool crouchAttack = false;
};

// For display only: speeds are rounded to whole numbers, so 6 and 8 give "6 8", and an empty list
// gives "none". A speed of 5.9 would show as 6 and still fail the exact comparison in the jumps
// check.
std::string Join(const std::vector<float>& v) {
  std::string s;
  for (float f : v) s += (s.empty() ? "" : " ") + std::to_string(static_cast<int>(std::lround(f)));
  return s.empty() ? "none" : s;
}
std::string Join(const std::vector<int>& v) {
  std::string s;
  for (int i : v) s += (s.empty() ? "" : " ") + std::to_string(i);
  return s.empty() ? "none" : s;
}

// Gives "none" for a root object. The platform scenario compares the result with the connector's
// name to tell whether the character is riding.
std::string ParentName(const engine::GameObject& go) {
  const engine::Transform* p = go.GetTransform().Parent();
  return p ? p->GetGameObject().Name() : "none";
}

// The kit character at the area's spawn, with a camera looking along +z, and the watches every
// movement scenario reports.
PlayerController* SpawnPlayer(KitRunContext& ctx, const std::shared_ptr<Record>& rec,
                              std::string_view spawn = {}) {
  engine::GameObject* camera = ctx.Scene().CreateGameObject("Camera");
  camera->GetTransform().SetPosition(ctx.SpawnPosition(spawn) + Vector3{0, 3, -6});
  // Sets ctx.player, which the watches below and every check but the attacks one depend on. Feet
  // and yaw come from the same named spawn, so "uphill" also fixes the facing.
  ctx.player = KitFixtures::Character(
      ctx.Scene(), {.feet = ctx.SpawnPosition(spawn), .yaw = ctx.SpawnYaw(spawn)});
  auto* pc = ctx.player->AddComponent<PlayerController>();
  pc->playerCamera = &camera->GetTransform();

  ctx.WatchBool("PlayerController.currentlyGrounded",
                [pc] { return pc->grounded.currentlyGrounded; });
  ctx.WatchBool("PlayerController.inJump", [pc] { return pc->inJump; });
  ctx.Watch("PlayerController.currentJumpNumber",
            [pc] { return std::to_string(pc->currentJumpNumber); });
  ctx.WatchBool("PlayerController.crouching", [pc] { return pc->crouching; });
  ctx.WatchBool("PlayerController.slidingDownSlope", [pc] { return pc->slidingDownSlope; });
  ctx.WatchBool("PlayerController.wedgedBetweenSteepSlopes",
                [pc] { return pc->wedgedBetweenSteepSlopes; });
  ctx.Watch("PlayerController.attackState", [pc] { return std::to_string(pc->attackState); });
  ctx.Watch("PlayerController.currentAttackNumber",
            [pc] { return std::to_string(pc->currentAttackNumber); });
  engine::GameObject* go = ctx.player;
  ctx.Watch("Player.parent", [go] { return ParentName(*go); });
  // Take-offs: a jump starting, or the vertical speed jumping up in the air (a double jump).
  ctx.Watch("take-off speeds", [pc, rec] {
    const float vy = pc->moveVelocity.y;
    // In the air gravity only lowers the vertical speed, so a rise of more than 1 between two
    // reads must be a new push. Falling from 0.5 to 0.2 adds nothing; going from 0.2 to 7 in the
    // same jump records the double jump.
    if (pc->inJump && (!rec->wasInJump || vy > rec->lastVy + 1)) rec->takeOffs.push_back(vy);
    // The previous values are updated only after the comparison. Done earlier, a take-off would be
    // compared with itself and never be found.
    rec->wasInJump = pc->inJump;
    rec->lastVy = vy;
    return Join(rec->takeOffs);
  });
  ctx.Watch("attack numbers", [pc, rec] {
    // Playing an attack restarts the attack timer.
    if (pc->attackTimer < rec->lastAttackTimer) {
      // The timer otherwise counts up, so a smaller value than at the last read marks a new
      // attack. With attacks 0.3 s apart it falls back from about 0.3, and the number at that
      // moment is stored.
      rec->attacks.push_back(pc->currentAttackNumber);
      if (pc->attackState == 2) rec->crouchAttack = true;
    }
    rec->lastAttackTimer = pc->attackTimer;
    return Join(rec->attacks);
  });
  return pc;
}

bool StandingStill(const PlayerController& pc) {
  // The speed must be exactly 0, with no tolerance, so a character that is still slowing down does
  // not count as standing.
  return pc.grounded.currentlyGrounded && !pc.inJump && pc.moveSpeed == 0;
}

}  // namespace

void AddMovementKitScenarios(std::vector<KitScenario>& scenarios) {
  // Scenario state lives from set-up to the check; each run builds its own.
  auto record = std::make_shared<std::shared_ptr<Record>>();

  scenarios.push_back(
      {.name = "walk",
       .description = "the kit character walks forward, then sideways, and stops",
       .area = "flat",
       .input = "0.5:Vertical=1,1.7:Vertical=0,1.7:Horizontal=1,2.7:Horizontal=0",
       .seconds = 3.5f,
       .expectation = "walks 5 m or more along +z and 2.5 m or more along +x, then stands still",
       .setup =
           [record](KitRunContext& ctx) {
             *record = std::make_shared<Record>();
             SpawnPlayer(ctx, *record);
           },
       .met =
           [](KitRunContext& ctx) {
             const auto* pc = ctx.player->GetComponent<PlayerController>();
             const Vector3 moved = ctx.player->GetTransform().Position() - ctx.SpawnPosition();
             // The stick is forward for 1.2 s and sideways for 1.0 s, so the distances ask for
             // mean speeds of roughly 4.2 and 2.5 m/s. Standing still at the end also proves that
             // releasing the stick stops the character.
             return StandingStill(*pc) && moved.z >= 5 && moved.x >= 2.5f;
           }});

  scenarios.push_back(
      {.name = "jumps",
       .description = "three jumps of the sequence, a fourth that starts it again, and a double "
                      "jump at the top of the fourth",
       .area = "flat",
       .input = "0.8:Jump,1.5:Jump,2.4:Jump,3.7:Jump,3.9:Jump",
       .seconds = 5,
       .expectation = "take-off speeds 6 8 12 6 and a double jump of 7, then back on the floor",
       .setup =
           [record](KitRunContext& ctx) {
             *record = std::make_shared<Record>();
             SpawnPlayer(ctx, *record);
           },
       .met =
           [record](KitRunContext& ctx) {
             const auto* pc = ctx.player->GetComponent<PlayerController>();
             // Compares the whole list, so a missing, extra or misplaced take-off fails the run.
             // The fourth entry, 6, shows the sequence starting again, and the 7 is the press 0.2
             // s later, in the air.
             return (*record)->takeOffs == std::vector<float>{6, 8, 12, 6, 7} &&
                    pc->grounded.currentlyGrounded && !pc->inJump;
           }});

  scenarios.push_back(
      {.name = "crouch",
       .description = "crouches, walks under a low ceiling, cannot stand up or jump there, backs "
                      "out and stands up",
       .area = "ceiling",
       .input = "0.3:LeftControl,0.5:Vertical=1,2.3:Vertical=0,2.6:LeftControl,2.8:Jump,"
                "3.2:Vertical=-1,5.4:Vertical=0,5.8:LeftControl",
       .seconds = 6.5f,
       .expectation = "stays crouched under the ceiling through a crouch press and a jump press, "
                      "then stands up in the open",
       .setup =
           [record](KitRunContext& ctx) {
             *record = std::make_shared<Record>();
             // A copy of the inner pointer, so the watch below holds this run's record and not the
             // shared slot.
             auto rec = *record;
             PlayerController* pc = SpawnPlayer(ctx, rec);
             const Vector3 origin = ctx.Origin();
             engine::Scene* scene = &ctx.Scene();
             // The reported value is canCrouchToAction, but the read is also where the refusal
             // under the ceiling is noticed, since the final check comes after the character has
             // already left.
             ctx.WatchBool("PlayerController.canCrouchToAction", [pc, rec, origin, scene] {
               // Measured from the area's origin, where the ceiling covers z from 3 to 9. The
               // stick is pulled back only from 3.2 s, so just after 3.0 s the character should
               // still be past 3.
               const float z = pc->GetTransform().Position().z - origin.z;
               // After the presses under the ceiling (2.6 s and 2.8 s) it must still crouch.
               if (scene->GetTime().time > 3.0 && z > 3 && pc->crouching && !pc->inJump)
                 rec->refusedUnderCeiling = true;
               return pc->canCrouchToAction;
             });
           },
       .met =
           [record](KitRunContext& ctx) {
             const auto* pc = ctx.player->GetComponent<PlayerController>();
             const float z = ctx.player->GetTransform().Position().z - ctx.Origin().z;
             // An empty take-off list means the jump press had no effect in the whole run. The
             // height of exactly 2 shows that the capsule is back at full size, not just that the
             // crouching flag was cleared.
             return (*record)->refusedUnderCeiling && (*record)->takeOffs.empty() &&
                    !pc->crouching && z < 3 && pc->characterCapsule->Height() == 2;
           }});

  scenarios.push_back(
      {.name = "slope",
       .description = "placed facing uphill on a 40-degree slope: slides down, a jump press is "
                      "refused, and it comes to rest on the floor below",
       .area = "slope40",
       .input = "0.4:Jump",
       .seconds = 4,
       .expectation = "slides (no jump while facing uphill) and ends standing below the slope",
       .setup =
           [record](KitRunContext& ctx) {
             *record = std::make_shared<Record>();
             auto rec = *record;
             PlayerController* pc = SpawnPlayer(ctx, rec, "uphill");
             ctx.WatchBool("PlayerController.facingUphill", [pc, rec] {
               // Latched here because the slide is over by the time the check runs. Without this
               // watch the scenario could not pass.
               if (pc->slidingDownSlope) rec->slid = true;
               return pc->facingUphill;
             });
           },
       .met =
           [record](KitRunContext& ctx) {
             const auto* pc = ctx.player->GetComponent<PlayerController>();
             const Vector3 p = ctx.player->GetTransform().Position() - ctx.Origin();
             // The slope's foot is at the origin and the floor runs from there toward -z. The
             // start 8 m up the slope is at about z = 6.1, y = 5.4, so z below 0 with y within 0.1
             // of the floor means the whole slope was left behind.
             return (*record)->slid && (*record)->takeOffs.empty() && !pc->slidingDownSlope &&
                    pc->grounded.currentlyGrounded && p.z < 0 && std::fabs(p.y) < 0.1f;
           }});

  scenarios.push_back(
      {.name = "platform",
       .description = "rides a moving platform 10 m along +x, walks off onto the far floor and "
                      "is let go",
       .area = "platform",
       .input = "3.8:Horizontal=1,4.4:Horizontal=0",
       .seconds = 5,
       .expectation = "rides under \"PlatformPlayerConnector\" for 9 m or more, then ends on "
                      "the far floor with no parent and no connector",
       .setup =
           [record](KitRunContext& ctx) {
             *record = std::make_shared<Record>();
             auto rec = *record;
             PlayerController* pc = SpawnPlayer(ctx, rec);
             ctx.WatchFloat(
                 "PlayerController.stepsSincePlatformContact",
                 [pc, rec] {
                   const float x = pc->GetTransform().Position().x;
                   // Being a child of the connector is what counts as riding; merely standing on
                   // the platform does not.
                   if (ParentName(pc->GetGameObject()) == PlatformConnector::kName) {
                     // The start is taken only on the first riding frame, while the end is
                     // overwritten on each one. If the character is let go and picked up again,
                     // the distance still runs from the first contact.
                     if (!rec->rode) rec->rideStartX = x;
                     rec->rode = true;
                     rec->rideEndX = x;
                   }
                   // Capped at 5, so the reported value settles soon after the character leaves
                   // the platform instead of changing for the rest of the run.
                   return std::fmin(pc->stepsSincePlatformContact, 5.0f);
                 },
                 0);
           },
       .met =
           [record](KitRunContext& ctx) {
             const auto* pc = ctx.player->GetComponent<PlayerController>();
             const float x = ctx.player->GetTransform().Position().x - ctx.Origin().x;
             // The platform travels 10 m and the ride must cover at least 9 of them. Its far edge
             // stops at 10 + 1.5 = 11.5, where the landing floor begins, so x above 11.5 means the
             // character really stepped off. The push to the right starts at 3.8 s, after the trip
             // of about 3.3 s.
             return (*record)->rode && (*record)->rideEndX - (*record)->rideStartX >= 9 &&
                    ctx.player->GetTransform().Parent() == nullptr &&
                    !PlatformConnector::Alive(pc->emptyObject) && x > 11.5f &&
                    pc->grounded.currentlyGrounded;
           }});

  scenarios.push_back(
      {.name = "attacks",
       .description = "a ground combo of three attacks and a fourth that starts a new one, then "
                      "a crouch attack",
       .area = "flat",
       // "Fire1" is also the left Control key, the crouch key: attack with the mouse button.
       .input = "0.8:Mouse0,1.1:Mouse0,1.4:Mouse0,1.7:Mouse0,2.0:LeftControl,2.8:Mouse0",
       .seconds = 3.5f,
       .expectation = "attack numbers 1 2 3 1, then a crouch attack (attackState 2) as number 2",
       .setup =
           [record](KitRunContext& ctx) {
             *record = std::make_shared<Record>();
             SpawnPlayer(ctx, *record);
           },
       .met =
           [record](KitRunContext&) {
             // The fourth attack goes back to 1, and the crouch attack carries on from it as 2.
             // The numbers alone cannot tell a crouch attack from a standing one, so the flag
             // taken from attackState is needed as well.
             return (*record)->attacks == std::vector<int>{1, 2, 3, 1, 2} &&
                    (*record)->crouchAttack;
           }});
}

}  // namespace content
