// Counts the kit player's pickups: each entry names a tag; touching an object with it destroys
// the object and adds one to the entry's count, shown under the scene object "Canvas" as a
// picture with the (zero-padded, limited) count beside it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"

namespace engine {
class GameObject;
class Transform;
class Collider;
}  // namespace engine

class ItemManager : public engine::Behaviour {
  ENGINE_COMPONENT(ItemManager)
 public:
  struct ItemList {
    std::string itemTag = "Coin";
    engine::SpritePtr itemUI;
    engine::Vector3 uIPosition{7, 163, 1};
    engine::Vector2 uIScale{60, 60};
    engine::FontAssetPtr font;
    int fontSize = 72;
    int outlineSize = 19;
    engine::Color fontColor{1, 1, 1, 1};
    engine::Color outlineColor{0, 0, 0, 1};
    std::string itemCountPrefix;
    std::string itemCountSuffix;
    bool useItemLimit = true;
    int maximumItemLimit = 99;
    bool addZerosBeforeItemCount = true;
    engine::Vector2 uITextPosition{82, -3};
    int currentValue = 0;
    std::string itemCount;
    engine::Handle<engine::GameObject> item;
    engine::Handle<engine::GameObject> text;
    float textValueX = 0, textValueY = 0, textValueX2 = 0, textValueY2 = 0;
    engine::Vector3 textPos;
    engine::Handle<engine::GameObject> itemHolder;
    engine::Vector2 anchorMin{};
  };

  engine::Transform* playerCamera = nullptr;
  std::vector<ItemList> itemList = std::vector<ItemList>(1);
  engine::Handle<engine::GameObject> canvas;

  void AutoAnchor(int index);
  // The count as shown: the value, zero-padded to the width of the limit when both are on.
  static std::string CountText(const ItemList& entry);

  void Start() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnCollisionEnter(const engine::Collision& c) override;
  void OnCollisionStay(const engine::Collision& c) override;
  void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override;

 private:
  void DisplayPass(int index);
  void Contact(engine::GameObject& other);
};
