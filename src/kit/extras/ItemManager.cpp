/*
 * Contacts raise the counts, and two update passes draw them. The trigger, collision and
 * controller callbacks all lead to Contact, which raises currentValue on matching entries and asks
 * for the object's destruction. FixedUpdate then caps each value, turns it into itemCount and runs
 * DisplayPass; LateUpdate runs DisplayPass again with the text already stored. A pickup counted
 * between two fixed steps therefore shows only after the next FixedUpdate. DisplayPass builds the
 * holder, picture and text while their handles are empty and refreshes them otherwise.
 */
#include "kit/extras/ItemManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "kit/extras/AutoAnchor.h"
#include "kit/extras/DestroyRequests.h"

using engine::GameObject;
using engine::Vector3;

std::string ItemManager::CountText(const ItemList& e) {
  std::string count = std::to_string(e.currentValue);
  if (e.useItemLimit && e.addZerosBeforeItemCount) {
    // The width is the limit's number of digits: a value of 7 gives "07" for a limit of 99 and
    // "007" for 100. A value already that wide is never cut.
    const size_t width = std::to_string(e.maximumItemLimit).size();
    if (width > count.size()) count.insert(0, width - count.size(), '0');
  }
  return count;
}

void ItemManager::AutoAnchor(int index) {
  if (index < 0 || index >= static_cast<int>(itemList.size()) || !canvas) return;
  ItemList& e = itemList[index];
  if (!e.itemHolder) return;
  auto* rect = e.itemHolder->GetComponent<engine::RectTransform>();
  if (!rect) return;
  kit::AutoAnchor(*rect, *canvas, e.anchorMin, {e.uIPosition.x, e.uIPosition.y});
}

void ItemManager::Start() {
  if (!playerCamera)
    if (engine::Camera* main = engine::Camera::Main()) playerCamera = &main->GetTransform();
}

void ItemManager::FixedUpdate() {
  for (size_t i = 0; i < itemList.size(); ++i) {
    ItemList& e = itemList[i];
    // Contact adds without a cap, so the limit is enforced here, before the text is built: 100
    // with a limit of 99 becomes 99.
    if (e.useItemLimit && e.currentValue > e.maximumItemLimit) e.currentValue = e.maximumItemLimit;
    e.itemCount = CountText(e);
    DisplayPass(static_cast<int>(i));
  }
}

void ItemManager::LateUpdate() {
  for (size_t i = 0; i < itemList.size(); ++i) DisplayPass(static_cast<int>(i));
}

void ItemManager::DisplayPass(int index) {
  if (!canvas) canvas = GetScene().Find("Canvas");
  ItemList& e = itemList[index];
  if (!e.itemHolder) {
    GameObject* go = GetScene().CreateGameObject(e.itemTag + "Holder");
    go->SetLayer(engine::kUILayer);
    engine::EnsureRectTransform(*go);
    e.itemHolder = go;
  }
  engine::Transform& holder = e.itemHolder->GetTransform();
  if (canvas && holder.Parent() != &canvas->GetTransform())
    holder.SetParent(&canvas->GetTransform(), true);
  holder.SetLocalScale(Vector3::One());
  const int entries = static_cast<int>(itemList.size());
  // A new picture takes this branch from the next pass on, so its anchoring and sibling order
  // start one pass after its creation.
  if (GameObject* picture = e.item.Get()) {
    engine::EnsureRectTransform(*picture).SetSizeDelta(e.uIScale);
    if (auto* image = picture->GetComponent<engine::Image>()) image->sprite = e.itemUI;
    holder.SetSiblingIndex(static_cast<int>(e.uIPosition.z));
    AutoAnchor(index);
  } else if (e.itemUI && holder.ChildCount() < entries) {
    GameObject* go = GetScene().CreateGameObject(e.itemTag + "Image");
    go->SetLayer(engine::kUILayer);
    go->GetTransform().SetParent(&holder, true);
    go->AddComponent<engine::Image>()->sprite = e.itemUI;
    auto& rect = engine::EnsureRectTransform(*go);
    rect.SetSizeDelta(e.uIScale);
    go->GetTransform().SetLocalScale(Vector3::One());
    rect.SetAnchoredPosition({0, 0});
    e.item = go;
  }
  if (GameObject* t = e.text.Get()) {
    if (auto* text = t->GetComponent<engine::Text>()) {
      text->font = e.font;
      text->fontSize = static_cast<float>(e.fontSize);
      text->color = e.fontColor;
      text->SetText(e.itemCountPrefix + e.itemCount + e.itemCountSuffix);
      text->alignment = engine::TextAnchor::MiddleLeft;
    }
    if (auto* outline = t->GetComponent<engine::Outline>()) {
      outline->effectColor = e.outlineColor;
      // The size is given in tenths: 19 gives a distance of 1.9.
      const float d = static_cast<float>(e.outlineSize) / 10.0f;
      outline->effectDistance = {d, d};
    }
    engine::EnsureRectTransform(*t).SetAnchoredPosition(e.uITextPosition);
  } else if (holder.ChildCount() < entries + 1) {
    // The bound is one higher than the picture's: with one entry, a holder that just got its
    // picture has 1 child, and 1 < 2 lets the text be made in the same pass.
    GameObject* go = GetScene().CreateGameObject(e.itemTag + "Text");
    go->SetLayer(engine::kUILayer);
    go->GetTransform().SetParent(&holder, true);
    go->AddComponent<engine::Text>();
    go->AddComponent<engine::Outline>();
    go->GetTransform().SetLocalScale(Vector3::One());
    engine::EnsureRectTransform(*go).SetAnchoredPosition(e.uITextPosition);
    e.text = go;
  }
}

void ItemManager::Contact(GameObject& other) {
  // Enter and Stay can both report an object before it is gone; the request check keeps it from
  // being counted twice.
  if (!Enabled() || kit::DestroyRequested(other)) return;
  bool counted = false;
  // No early exit: two entries with the same tag each gain one from a single object.
  for (ItemList& e : itemList) {
    if (!other.CompareTag(e.itemTag)) continue;
    ++e.currentValue;
    counted = true;
  }
  if (counted) kit::RequestDestroy(other);
}

void ItemManager::OnTriggerEnter(engine::Collider& other) {
  Contact(other.GetGameObject());
}
void ItemManager::OnTriggerStay(engine::Collider& other) {
  Contact(other.GetGameObject());
}
void ItemManager::OnCollisionEnter(const engine::Collision& c) {
  if (c.gameObject) Contact(*c.gameObject);
}
void ItemManager::OnCollisionStay(const engine::Collision& c) {
  if (c.gameObject) Contact(*c.gameObject);
}
void ItemManager::OnControllerColliderHit(const engine::ControllerColliderHit& hit) {
  if (hit.gameObject) Contact(*hit.gameObject);
}
