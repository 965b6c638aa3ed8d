// The scenarios of the camera rig, hearts, items and enemies: the kit character walks the
// "pickups", "camera" and "yard" areas with Health and ItemManager on it.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "kit/course/Fixtures.h"
#include "kit/course/Run.h"
#include "kit/extras/CameraController.h"
#include "kit/extras/EnemyAI.h"
#include "kit/extras/Health.h"
#include "kit/extras/ItemManager.h"
#include "kit/movement/PlayerController.h"

using engine::Vector3;

namespace content {

namespace {

// Non-owning pointers into the scene of the current run, shared by a scenario's setup and met.
// SpawnRig fills all but cameraRig, which stays null until AddCameraRig runs.
struct Rig {
  engine::GameObject* camera = nullptr;
  PlayerController* pc = nullptr;
  Health* health = nullptr;
  ItemManager* items = nullptr;
  CameraController* cameraRig = nullptr;
};

// The kit character with hearts and a coin counter at a spawn, a main camera behind it.
Rig SpawnRig(KitRunContext& ctx, std::string_view spawn = {}) {
  Rig rig;
  rig.camera = ctx.Scene().CreateGameObject("Main Camera");
  rig.camera->SetTag("MainCamera");
  rig.camera->AddComponent<engine::Camera>();
  // The offset is along the world axes and isn't turned by the spawn's yaw: 3 m back along z is
  // behind the character for a yaw of 0, which the spawns of these areas have.
  rig.camera->GetTransform().SetPosition(ctx.SpawnPosition(spawn) + Vector3{0, 2, -3});
  ctx.player = KitFixtures::Character(
      ctx.Scene(), {.feet = ctx.SpawnPosition(spawn), .yaw = ctx.SpawnYaw(spawn), .drawn = true});
  rig.pc = ctx.player->AddComponent<PlayerController>();
  rig.pc->playerCamera = &rig.camera->GetTransform();
  rig.health = ctx.player->AddComponent<Health>();
  for (int i = 0; i < 5; ++i)
    rig.health->health.healthUI.heartSprites[i] = engine::MakeSprite("heart" + std::to_string(i));
  rig.items = ctx.player->AddComponent<ItemManager>();
  rig.items->itemList[0].itemUI = engine::MakeSprite("coin");
  // The watch copies the component pointer, since rig is a local returned by value and a reference
  // to it would dangle once this function ends.
  Health* h = rig.health;
  ctx.Watch("Health.currentHealth", [h] { return std::to_string(h->currentHealth); });
  return rig;
}

// Reads the count from the interface text, not from the item data, so a check on it covers the
// display too. Gives an empty string while the slot has no text object or that object has no Text
// component.
std::string CountShown(const ItemManager* items) {
  const auto* t = items->itemList[0].text.Get();
  const auto* text = t ? t->GetComponent<engine::Text>() : nullptr;
  return text ? text->text() : std::string();
}

// The yard's "Enemy" chasing the rig's player, with its state, health and bar fill watched.
EnemyAI* WatchedEnemy(KitRunContext& ctx, const Rig& rig) {
  // The area's build makes this object without any EnemyAI, so the area must be built first.
  // Without an "Enemy" nothing is watched and the caller gets null.
  engine::GameObject* go = ctx.Scene().Find("Enemy");
  if (!go) return nullptr;
  auto* e = go->AddComponent<EnemyAI>();
  e->player = ctx.player;
  (void)rig;
  ctx.WatchBool("EnemyAI.playerNoticed", [e] { return e->playerNoticed; });
  ctx.WatchBool("EnemyAI.isDead", [e] { return e->isDead; });
  ctx.WatchFloat(
      "EnemyAI.damageTaken", [e] { return e->damageTaken; }, 0);
  // The bar object's local x scale is its fill, so a hit that takes one of three health leaves
  // 0.67. The -1 stands for a bar that doesn't exist, which 0 could not tell from an empty one.
  ctx.WatchFloat(
      "EnemyAI.barFill",
      [e] { return e->healthObject ? e->healthObject->GetTransform().LocalScale().x : -1.0f; }, 2);
  return e;
}

// The rig's view by its priority: death, lock-on, first person, orbit, follow.
std::string ViewName(const CameraController* rig, const Health* h) {
  // The tests run from the highest priority down and the first match wins, so a dead player gives
  // "death" even while locked on. A null h skips this test; rig must not be null.
  if (h && h->currentHealth <= 0) return "death";
  if (rig->lockedOn && rig->lockingOn.allowLockingOn) return "lock-on";
  if (rig->inFirstPersonMode) return "first person";
  // alwaysFollow keeps alwaysMouseOrbit from choosing the orbit, but mouseOrbitActive chooses it
  // whatever those two settings are.
  if ((!rig->follow.alwaysFollow && rig->mouseOrbit.alwaysMouseOrbit) || rig->mouseOrbitActive)
    return "orbit";
  return "follow";
}

// The camera rig on the rig's camera, its view and position watched.
CameraController* AddCameraRig(KitRunContext& ctx, Rig& rig) {
  // SpawnRig must have run: the rig's camera and ctx.player are used here without a null test.
  auto* c = rig.camera->AddComponent<CameraController>();
  c->player = ctx.player;
  rig.camera->GetComponent<engine::Camera>()->nearClipPlane = 0.1f;
  // From the start position, 2 m up and 3 m back, a target 1 m above the feet tilts the camera
  // about 18 degrees down.
  rig.camera->GetTransform().LookAt(ctx.player->GetTransform().Position() + Vector3{0, 1, 0});
  rig.cameraRig = c;
  const Health* h = rig.health;
  ctx.Watch("CameraController.view", [c, h] { return ViewName(c, h); });
  return c;
}

}  // namespace

// Each block appends one scenario with state of its own. The closures hold that state by
// shared_ptr, so it outlives this function; setup refills it for a run and met judges it
// afterwards. Since met dereferences what setup stored, it can't be called first.
void AddExtrasKitScenarios(std::vector<KitScenario>& scenarios) {
  {
    auto rig = std::make_shared<Rig>();
    scenarios.push_back(
        {.name = "health",
         .description = "walks through a \"Heart\" at full health and a \"Hurt\" item",
         .area = "pickups",
         .input = "0.2:Vertical=1,2.2:Vertical=0",
         .seconds = 3,
         .expectation = "the heart is used up without raising the full health (120); the hurt "
                        "item takes 2 quarters (currentHealth 100)",
         .setup = [rig](KitRunContext& ctx) { *rig = SpawnRig(ctx); },
         .met =
             [rig](KitRunContext& ctx) {
               // Two quarters are 20 points, so 120 - 20 = 100. A heart that raised the full
               // health would leave more than 100, and an unused one would still be found by its
               // tag, so both tests are needed. The heart stands at z = 4, before the hurt item at
               // z = 6; in the other order it could restore the loss.
               return rig->health->currentHealth == 100 &&
                      ctx.Scene().FindGameObjectsWithTag("Heart").empty();
             }});
  }
  {
    auto rig = std::make_shared<Rig>();
    scenarios.push_back(
        {.name = "items",
         .description = "walks over two \"Coin\" triggers",
         .area = "pickups",
         .input = "0.2:Vertical=1,1.4:Vertical=0",
         .seconds = 2,
         .expectation = "both coins are counted once each: the count text shows \"02\"",
         .setup =
             [rig](KitRunContext& ctx) {
               *rig = SpawnRig(ctx);
               ItemManager* items = rig->items;
               // The coins at z = 2 and z = 3 bring the text to "02"; one counted twice would give
               // "03" and fail the check in met.
               ctx.Watch("ItemManager.CoinText", [items] { return CountShown(items); });
             },
         .met = [rig](KitRunContext&) { return CountShown(rig->items) == "02"; }});
  }
  {
    auto rig = std::make_shared<Rig>();
    auto enemy = std::make_shared<EnemyAI*>(nullptr);
    auto died = std::make_shared<bool>(false);
    scenarios.push_back(
        {.name = "enemy",
         .description = "an enemy notices and chases the player, who hits it three times",
         .area = "yard",
         .input = "1.0:Mouse0,1.8:Mouse0,2.6:Mouse0,3.4:Mouse0,4.2:Mouse0",
         .seconds = 5,
         .expectation = "the enemy notices the player and hurts it by touching it (currentHealth "
                        "below 120); each hit takes one health (bar fill 0.67, 0.33) and the "
                        "third kills it (isDead)",
         .setup =
             [rig, enemy, died](KitRunContext& ctx) {
               *rig = SpawnRig(ctx);
               *died = false;  // a scenario may be run more than once in a process
               *enemy = WatchedEnemy(ctx, *rig);
               EnemyAI* e = *enemy;
               // Reports and latches at once: the assignment binds last, so a null enemy counts as
               // false, and a death seen once keeps the flag true for met. The flag changes only
               // when this watch is read.
               ctx.WatchBool("died", [e, died] { return *died |= e && e->isDead; });
             },
         .met =
             [rig, died](KitRunContext&) {
               return *died && rig->health->currentHealth < 120;  // three full hearts
             }});
  }
  {
    auto rig = std::make_shared<Rig>();
    // 1.35 is the wall's near face: its centre at x = 1.5 less half its 0.3 thickness. Starting
    // from 0 means that only positions on the wall's side of the origin are recorded.
    auto worst = std::make_shared<float>(0.0f);  // the camera's largest x (the wall is at 1.35)
    scenarios.push_back(
        {.name = "camera-follow",
         .description = "walks along a wall with the camera rig following",
         .area = "camera",
         .input = "0.5:Vertical=1,0.6:Horizontal=0.3,0.9:Horizontal=0,1.7:Vertical=0",
         .seconds = 4,
         .expectation = "the follow view stays about 2.95 behind the player (between 2.2 and 3.6 "
                        "along z at the end) and never enters the wall (x below 1.35)",
         .setup =
             [rig, worst](KitRunContext& ctx) {
               *rig = SpawnRig(ctx);
               *worst = 0;
               CameraController* c = AddCameraRig(ctx, *rig);
               engine::Transform* cam = &rig->camera->GetTransform();
               // In the whole course this area's origin is at x = 100, so a camera at 101.2 gives
               // 1.2, which can be held against 1.35 wherever the area is built.
               const float originX = ctx.Origin().x;
               // Reading this watch also raises worst, so met judges the closest approach over all
               // readings and not just the final position.
               ctx.WatchFloat(
                   "camera.x (from the area's origin)",
                   [cam, worst, originX] {
                     *worst = std::max(*worst, cam->Position().x - originX);
                     return cam->Position().x - originX;
                   },
                   1);
               // Positive while the camera is on the player's -z side, as the walk goes along +z.
               ctx.WatchFloat(
                   "camera behind",
                   [cam, c] { return c->player->GetTransform().Position().z - cam->Position().z; },
                   1);
             },
         .met =
             [rig, worst](KitRunContext& ctx) {
               // Measured again from the transforms, as the watch stores no distance. The forward
               // input ends at 1.7 s of 4, which leaves the follow view over 2 s to settle.
               const float behind = ctx.player->GetTransform().Position().z -
                                    rig->camera->GetTransform().Position().z;
               return ViewName(rig->cameraRig, rig->health) == "follow" && behind > 2.2f &&
                      behind < 3.6f && *worst < 1.35f;
             }});
  }
  {
    auto rig = std::make_shared<Rig>();
    scenarios.push_back(
        {.name = "lock-on",
         .description = "holds the lock-on button with an \"Enemy\" 5 m ahead",
         .area = "camera",
         .input = "0.5:Fire2+,0.5:Fire2=1",
         .seconds = 2,
         .expectation = "the view turns to lock-on, the enemy becomes the locked target and the "
                        "letterbox bars come in (barOffset near 151.2 on the 1080 canvas)",
         .setup =
             [rig](KitRunContext& ctx) {
               *rig = SpawnRig(ctx);
               CameraController* c = AddCameraRig(ctx, *rig);
               c->lockingOn.barSprite = engine::MakeSprite("bar");
               ctx.Watch("CameraController.lockOnTarget", [c] {
                 return c->lockOnTarget ? c->lockOnTarget->Name() : std::string("none");
               });
               ctx.WatchBool("CameraController.targetLocked", [c] { return c->targetLocked; });
               ctx.WatchFloat(
                   "CameraController.barOffset", [c] { return c->barOffset; }, 0);
             },
         .met =
             [rig](KitRunContext&) {
               const CameraController* c = rig->cameraRig;
               // With half the canvas height at 540, the bars' goal is 540 * 0.28 = 151.2, and an
               // offset less than 1 away passes. ViewName tests the lock-on flags but not whether
               // a target was locked, so targetLocked is asked for as well.
               return ViewName(c, rig->health) == "lock-on" && c->targetLocked &&
                      std::fabs(c->barOffset - c->halfScreenHeight * 0.28f) < 1;
             }});
  }
}

}  // namespace content
