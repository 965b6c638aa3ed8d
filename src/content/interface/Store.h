// The gold store's scene data and objects: a tab each of shirts, dances and characters, the buy
// and free-gold buttons, and the preview model with one visual per racer skin. Built under the
// main menu, closed until the menu opens it: "Canvas/MainMenu/Store/Tabs/Character",
// "Canvas/MainMenu/Store/Buy", "Canvas/MainMenu/Store/Items1/Content/Item2", and the preview's
// picture "Canvas/MainMenu/Store/Preview".
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "content/interface/PlayerColor.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "ui/StoreManager.h"
#include "ui/StoreModelScript.h"

namespace content {

struct StoreItemData {
  GameUI::StoreItemType type;
  int id;
  int price;
  bool isDefault;
  std::string_view name;  // the picture's sprite; a shirt's texture; a character's skin
  int payload;            // a dance's clip, a character's model id
};

// The default shirt is a texture no computer runner wears, so the AI draws stay as they were
// until the player picks another; the other shirts are the AI skin textures.
inline constexpr std::array<StoreItemData, 16> kStoreItems = {{
    {GameUI::StoreItemType::Tshirt, 0, 0, true, kDefaultShirt, 0},
    {GameUI::StoreItemType::Tshirt, 1, 0, false, "white", 0},
    {GameUI::StoreItemType::Tshirt, 2, 100, false, "red", 0},
    {GameUI::StoreItemType::Tshirt, 3, 150, false, "blue", 0},
    {GameUI::StoreItemType::Tshirt, 4, 250, false, "stripes", 0},
    {GameUI::StoreItemType::Tshirt, 5, 400, false, "flames", 0},
    {GameUI::StoreItemType::Animation, 0, 0, true, "danceWave", 0},
    {GameUI::StoreItemType::Animation, 1, 120, false, "danceSpin", 1},
    {GameUI::StoreItemType::Animation, 2, 200, false, "danceHop", 2},
    {GameUI::StoreItemType::Animation, 3, 300, false, "danceFloss", 3},
    // Ids are the skins' indices, so opening the tab and picking an item preview alike.
    {GameUI::StoreItemType::Character, 0, 0, true, "Runner", 0},
    {GameUI::StoreItemType::Character, 1, 300, false, "Ninja", 1},
    {GameUI::StoreItemType::Character, 2, 300, false, "Robot", 2},
    {GameUI::StoreItemType::Character, 3, 500, false, "Fox", 3},
    {GameUI::StoreItemType::Character, 4, 500, false, "Knight", 4},
    {GameUI::StoreItemType::Character, 5, 800, false, "Diver", 5},
}};

// The colour the player's runner is drawn in: the shirt in use's, the default shirt's orange
// while the store has no shirts (it finds its items at its start) or there is no store.
engine::Color WornShirtColor(const GameUI::StoreManager* store);

// The preview model as the store shows it, in its right half: a capsule of the character shown,
// in the colour the player's runner is drawn in (the shirt in use), with the character's name.
class StorePreviewPicture : public engine::Behaviour {
  ENGINE_COMPONENT(StorePreviewPicture)
 public:
  const GameUI::StoreModelScript* model = nullptr;
  const GameUI::StoreManager* store = nullptr;
  std::vector<engine::Image*> capsule;  // its strips, top to bottom
  engine::Text* name = nullptr;

  void OnEnable() override { Refresh(); }
  void LateUpdate() override { Refresh(); }
  void Refresh();
};

// Builds the store under `parent` (inside the caller's build scope, if any); the main menu opens
// and closes it.
GameUI::StoreManager* BuildStore(engine::Scene& scene, engine::GameObject* parent);

}  // namespace content
