#include "content/interface/Store.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/interface/PlayerColor.h"
#include "content/interface/UiBuilder.h"
#include "engine/anim/Animator.h"
#include "engine/math/Vector.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "race/CharacterBase.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using GameUI::StoreItemType;

constexpr Color kStoreBackground{0.12f, 0.1f, 0.22f, 1};
// The cards take their colour from their sprite: dark, so the white "Use" reads on it, and
// brighter for the selected one.
constexpr const char* kUnselectedCard = "store card blue 2";
constexpr const char* kSelectedCard = "store card blue";
constexpr float kItemNameSize = 32;
// The tabs' words, in the order of their item types. The interface texts have no keys for them.
constexpr const char* kTabWords[] = {"Shirts", "Dances", "Runners"};
constexpr engine::Vector3 kPreviewPosition{0, 0, -60};  // away from the courses and the stand
// The preview's picture: right of the cards, above the buy button.
constexpr Vector2 kPicturePosition{600, 90};
constexpr float kCapsuleWidth = 170, kCapsuleHeight = 380;
constexpr int kCapStrips = 8;  // per rounded end

struct StoreBuilder : UiBuilder {
  explicit StoreBuilder(engine::Scene& scene) : UiBuilder(scene, {.width = 300, .fontSize = 40}) {}

  GameObject* Panel(const std::string& name, GameObject* parent, Vector2 position, Vector2 size,
                    Color color) {
    return &Picture(name, parent, position, size, color)->GetGameObject();
  }

  engine::Button* Button(const std::string& name, GameObject* parent, Vector2 position) {
    return UiBuilder::Button(name, parent, position, {360, 110});
  }

  GameUI::StoreItemScript* Item(const StoreItemData& d, GameObject* content, int index) {
    // Rows of three cards from the content's top, which the tab's scroll keeps in view.
    const Vector2 at{static_cast<float>(index % 3 - 1) * 320,
                     -static_cast<float>(index / 3) * 340 - 180};
    GameObject* go = Element("Item" + std::to_string(d.id), content, {}, {300, 320});
    engine::RectTransform& rect = engine::EnsureRectTransform(*go);
    rect.SetAnchors({0.5f, 1}, {0.5f, 1});
    rect.SetAnchoredPosition(at);
    auto* item = go->AddComponent<GameUI::StoreItemScript>();
    item->itemId = d.id;
    item->itemType = d.type;
    item->price = d.price;
    item->defaultItem = d.isDefault;
    item->background = go->AddComponent<engine::Image>();
    item->selectedItemSprite =
        engine::MakeSprite("storeItemSelected", engine::MakeTexture(kSelectedCard));
    item->unselectedItemSprite =
        engine::MakeSprite("storeItemUnselected", engine::MakeTexture(kUnselectedCard));
    item->background->sprite = item->unselectedItemSprite;
    item->itemTexture = Element("Picture", go, {0, 40}, {220, 220})->AddComponent<engine::Image>();
    item->itemTexture->sprite = engine::MakeSprite(std::string(d.name));
    item->itemTexture->raycastTarget = false;
    // Sprites carry no pixels: a shirt shows its colour, and every picture its item's name (over
    // the lock in its middle).
    const bool shirt = d.type == StoreItemType::Tshirt;
    item->itemTexture->color = shirt ? ShirtColor(d.name) : Color::Clear();
    engine::Text* name = Label("Name", &item->itemTexture->GetGameObject(), {0, 75});
    name->SetText(std::string(d.name));
    name->fontSize = kItemNameSize;
    name->GetRectTransform().SetSizeDelta({220, kItemNameSize * 1.5f});
    name->color = shirt ? Color::Black() : Color::White();
    item->useText = Label("Use", go, {0, -120});
    item->pricePanel = Panel("Price", go, {0, -120}, {240, 60}, Color::Yellow());
    item->priceText = Label("Text", item->pricePanel, {0, 0});
    item->priceText->color = Color::Black();
    item->lockedPanel = Panel("Locked", go, {0, 40}, {220, 220}, Color{0, 0, 0, 0.5f});
    item->lockIcon = Panel("Lock", item->lockedPanel, {0, 0}, {80, 80}, Color::White());
    switch (d.type) {
      case StoreItemType::Tshirt:
        item->tshirtTexture = engine::MakeTexture(std::string(d.name));
        break;
      case StoreItemType::Animation:
        item->animationClipId = d.payload;
        break;
      case StoreItemType::Character:
        item->characterModelId = d.payload;
        break;
    }
    return item;
  }

  GameUI::StoreModelScript* Preview() {
    GameObject* go = scene.CreateGameObject("StorePreview");
    go->GetTransform().SetPosition(kPreviewPosition);
    auto* model = go->AddComponent<GameUI::StoreModelScript>();
    model->material = engine::MakeMaterial("store preview");
    for (const StoreItemData& d : kStoreItems) {
      if (d.type != StoreItemType::Character) continue;
      GameObject* skin = scene.CreateGameObject(std::string(d.name), &go->GetTransform());
      skin->AddComponent<engine::Animator>();
      scene.CreateGameObject("mesh", &skin->GetTransform())
          ->AddComponent<engine::SkinnedMeshRenderer>();
      auto* character = skin->AddComponent<CharacterBase>();
      character->id = d.payload;
      model->characters.push_back(character);
    }
    model->activeCharacter = model->characters.empty() ? nullptr : model->characters.front();
    go->SetActive(false);  // shown while the store is
    return model;
  }

  // Quads are all a window draws, so the capsule is a stack of strips: the rounded ends in rows
  // as wide as the circle is at their middle, the straight part between them.
  StorePreviewPicture* PreviewPicture(GameObject* store, const GameUI::StoreModelScript* model,
                                      const GameUI::StoreManager* manager) {
    GameObject* go = Element("Preview", store, kPicturePosition, {kCapsuleWidth, kCapsuleHeight});
    auto* picture = go->AddComponent<StorePreviewPicture>();
    picture->model = model;
    picture->store = manager;
    const float r = kCapsuleWidth * 0.5f, straight = kCapsuleHeight - kCapsuleWidth;
    const float row = r / kCapStrips;
    const auto strip = [&](const std::string& name, float y, float width, float height) {
      picture->capsule.push_back(Picture(name, go, {0, y}, {width, height + 0.5f}));
    };
    for (int end : {1, -1})
      for (int i = 0; i < kCapStrips; ++i) {
        const int k = end > 0 ? kCapStrips - 1 - i : i;  // top to bottom
        const float h = (static_cast<float>(k) + 0.5f) * row;
        const float width = 2 * std::sqrt(std::max(r * r - h * h, 0.0f));
        strip((end > 0 ? "Top" : "Bottom") + std::to_string(k),
              static_cast<float>(end) * (straight * 0.5f + h), width, row);
        if (end > 0 && i == kCapStrips - 1) strip("Body", 0, kCapsuleWidth, straight);
      }
    picture->name = Label("Name", go, {0, -kCapsuleHeight * 0.5f - 40});
    return picture;
  }
};

}  // namespace

Color WornShirtColor(const GameUI::StoreManager* store) {
  if (!store) return kPlayerColor;
  for (const GameUI::ItemTypeData& tab : store->typeDatas)
    if (tab.type == StoreItemType::Tshirt)
      return tab.Items.empty() ? kPlayerColor : ShirtColor(store->TshirtInUse());
  return kPlayerColor;
}

void StorePreviewPicture::Refresh() {
  const Color color = WornShirtColor(store);
  for (engine::Image* part : capsule)
    if (part) part->color = color;
  const CharacterBase* shown = model ? model->activeCharacter : nullptr;
  const std::string words = shown ? shown->GetGameObject().Name() : std::string();
  if (name && name->text() != words) name->SetText(words);
}

GameUI::StoreManager* BuildStore(engine::Scene& scene, GameObject* parent) {
  StoreBuilder b{scene};
  GameObject* go = b.Element("Store", parent);
  engine::RectTransform& rect = engine::EnsureRectTransform(*go);
  rect.SetAnchors({0, 0}, {1, 1});
  rect.SetSizeDelta({0, 0});
  // Built active, so the store takes its place and answers the race from the start; the main
  // menu switches it off at its own start and on while the player shops.
  auto* background = go->AddComponent<engine::Image>();
  background->color = kStoreBackground;

  auto* store = go->AddComponent<GameUI::StoreManager>();
  GameObject* tabs = b.Element("Tabs", go, {0, 420}, {1000, 140});
  const StoreItemType types[] = {StoreItemType::Tshirt, StoreItemType::Animation,
                                 StoreItemType::Character};
  for (int t = 0; t < 3; ++t) {
    GameUI::ItemTypeData data;
    data.type = types[t];
    GameObject* tab = b.Element(std::string(GameUI::StoreItemTypeName(types[t])), tabs,
                                {static_cast<float>(t - 1) * 320, 0}, store->unselectedTabSize);
    tab->AddComponent<engine::Image>()->color = store->unselectedTabColor;
    b.Label("Label", tab, {0, 0}, kTabWords[t])->color = Color::Black();
    data.tab = tab->AddComponent<engine::PointerEventTrigger>();
    data.itemContainer = b.Element("Items" + std::to_string(t), go, {-300, -60}, {1000, 700});
    data.itemContainer->AddComponent<engine::ScrollRect>();
    // Along the container's top, as the tab's scroll back to the top expects.
    GameObject* content = b.Element("Content", data.itemContainer);
    engine::RectTransform& contentRect = engine::EnsureRectTransform(*content);
    contentRect.SetAnchors({0, 1}, {1, 1});
    contentRect.SetPivot({0.5f, 1});
    contentRect.SetSizeDelta({0, 700});
    contentRect.SetAnchoredPosition({0, 0});
    int index = 0;
    for (const StoreItemData& d : kStoreItems)
      if (d.type == types[t]) b.Item(d, content, index++);
    store->typeDatas.push_back(std::move(data));
  }
  store->buyButton = b.Button("Buy", go, {600, -300});
  store->buyButtonPriceText = b.Label("Price", &store->buyButton->GetGameObject(), {0, 0});
  store->coinRewardButton = b.Button("FreeGold", go, {600, -440});
  store->storeModel = b.Preview();
  b.PreviewPicture(go, store->storeModel, store);
  return store;
}

}  // namespace content
