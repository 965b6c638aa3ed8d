// The scenarios of the camera rig, hearts, items and enemies: the kit character walks the
// "pickups", "camera" and "yard" areas with Health and ItemManager on it.
#include <memory>
#include <string>
#include <vector>

#include "content/KitFixtures.h"
#include "content/KitRun.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "kit/extras/EnemyAI.h"
#include "kit/extras/Health.h"
#include "kit/extras/ItemManager.h"
#include "kit/movement/PlayerController.h"

using engine::Vector3;

namespace content {

namespace {

// What a scenario's setup hands on to its watches and its met check. The pointers are null until
// SpawnRig has run, and the scene's objects are not owned here.
struct Rig {
  engine::GameObject* camera = nullptr;
  PlayerController* pc = nullptr;
  Health* health = nullptr;
  ItemManager* items = nullptr;
};

// The kit character with hearts and a coin counter at a spawn, a main camera behind it.
Rig SpawnRig(KitRunContext& ctx, std::string_view spawn = {}) {
  Rig rig;
  rig.camera = ctx.Scene().CreateGameObject("Main Camera");
  rig.camera->SetTag("MainCamera");
  rig.camera->AddComponent<engine::Camera>();
  // The offset is along the world axes and ignores the spawn's yaw: 2 up and 3 towards -Z, which
  // is behind the character only when it faces +Z.
  rig.camera->GetTransform().SetPosition(ctx.SpawnPosition(spawn) + Vector3{0, 2, -3});
  ctx.player = KitFixtures::Character(
      ctx.Scene(), {.feet = ctx.SpawnPosition(spawn), .yaw = ctx.SpawnYaw(spawn)});
  rig.pc = ctx.player->AddComponent<PlayerController>();
  rig.pc->playerCamera = &rig.camera->GetTransform();
  rig.health = ctx.player->AddComponent<Health>();
  for (int i = 0; i < 5; ++i)
    rig.health->health.healthUI.heartSprites[i] = engine::MakeSprite("heart" + std::to_string(i));
  rig.items = ctx.player->AddComponent<ItemManager>();
  rig.items->itemList[0].itemUI = engine::MakeSprite("coin");
  // The watch outlives the local rig, so it captures the component pointer by value.
  Health* h = rig.health;
  ctx.Watch("Health.currentHealth", [h] { return std::to_string(h->currentHealth); });
  return rig;
}

// Gives an empty string while the counter has no text object or no Text on it. That never equals
// "02", so the items scenario simply stays unmet instead of reading through null.
std::string CountShown(const ItemManager* items) {
  const auto* t = items->itemList[0].text.Get();
  const auto* text = t ? t->GetComponent<engine::Text>() : nullptr;
  return text ? text->text() : std::string();
}

// The yard's "Enemy" chasing the rig's player, with its state, health and bar fill watched.
EnemyAI* WatchedEnemy(KitRunContext& ctx, const Rig& rig) {
  // Without an "Enemy" in the scene nothing is watched and the caller gets null, which it has to
  // test for.
  engine::GameObject* go = ctx.Scene().Find("Enemy");
  if (!go) return nullptr;
  auto* e = go->AddComponent<EnemyAI>();
  // ctx.player is set by SpawnRig, so the rig must be spawned before this runs.
  e->player = ctx.player;
  (void)rig;
  ctx.WatchBool("EnemyAI.playerNoticed", [e] { return e->playerNoticed; });
  ctx.WatchBool("EnemyAI.isDead", [e] { return e->isDead; });
  ctx.WatchFloat(
      "EnemyAI.damageTaken", [e] { return e->damageTaken; }, 0);
  // -1 stands for a missing bar, so that it cannot be mistaken for an emptied one at 0. With three
  // health, one hit leaves 2/3, shown as 0.67, and two leave 1/3, shown as 0.33.
  ctx.WatchFloat(
      "EnemyAI.barFill",
      [e] { return e->healthObject ? e->healthObject->GetTransform().LocalScale().x : -1.0f; }, 2);
  return e;
}

}  // namespace

// Setup and met are separate closures that run after this function has returned. Each block
// therefore keeps their common state in a shared_ptr that both capture by value.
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
               // Both halves are needed: 120 less 2 quarters of 10 gives 100 whether or not the
               // heart was picked up, so the heart's absence from the scene is checked on its own.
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
               // Read only after SpawnRig has filled the rig; before that the pointer would be
               // null.
               ItemManager* items = rig->items;
               ctx.Watch("ItemManager.CoinText", [items] { return CountShown(items); });
             },
         .met = [rig](KitRunContext&) { return CountShown(rig->items) == "02"; }});
  }
  {
    auto rig = std::make_shared<Rig>();
    auto enemy = std::make_shared<EnemyAI*>(nullptr);
    // Latches the death, so met stays true whatever isDead reads later.
    auto died = std::make_shared<bool>(false);
    // Five presses, 0.8 seconds apart, are scripted although three hits kill, so the scenario can
    // still be met when two of them miss.
    scenarios.push_back(
        {.name = "enemy",
         .description = "an enemy notices and chases the player, who hits it three times",
         .area = "yard",
         .input = "1.0:Mouse0,1.8:Mouse0,2.6:Mouse0,3.4:Mouse0,4.2:Mouse0",
         .seconds = 5,
         .expectation = "the enemy notices the player, each hit takes one health (bar fill 0.67, "
                        "0.33) and the third kills it (isDead)",
         .setup =
             [rig, enemy, died](KitRunContext& ctx) {
               *rig = SpawnRig(ctx);
               *enemy = WatchedEnemy(ctx, *rig);
               EnemyAI* e = *enemy;
               // This watch also does the recording: met only reads the flag, so without the watch
               // the scenario could never be met. The test of e covers a scene without an enemy.
               ctx.WatchBool("died", [e, died] { return *died |= e && e->isDead; });
             },
         .met = [died](KitRunContext&) { return *died; }});
  }
}

}  // namespace content
