/*
 * Stores changes to an object's layer, active flag and component list, then notifies the
 * transform, and for activation and new components also the scene. State is written before those
 * calls, so code they run sees the new values. The static lookups forward to the current scene and
 * find nothing without one.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Error("layer out of range 0..31: " + std::to_string(layer) + " on " + name_);
    return;
  }
  if (layer == layer_) return;
  layer_ = layer;
  transform_.NotifyOwnListeners();
}

bool GameObject::ActiveInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->Parent())
    if (!t->GetGameObject().activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Read before the flag flips, as it cannot be recomputed afterwards; under an inactive parent it
  // is false even when activeSelf_ was true.
  const bool wasActive = ActiveInHierarchy();
  activeSelf_ = active;
  transform_.SubtreeChanged();
  scene_->ActivationChanged(*this, wasActive);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // Set before the scene is told, because the component's own lookups dereference gameObject_
  // unchecked.
  raw->gameObject_ = this;
  components_.push_back(std::move(c));
  transform_.SubtreeChanged();
  scene_->OnComponentAttached(raw);
}

Component* GameObject::GetBehaviourByName(std::string_view typeName) const {
  for (const auto& c : components_)
    if (c->IsBehaviour() && c->TypeName() == typeName) return c.get();
  return nullptr;
}

GameObject* GameObject::Find(std::string_view name) {
  Scene* s = Scene::Current();
  return s ? s->Find(name) : nullptr;
}
GameObject* GameObject::FindWithTag(std::string_view tag) {
  Scene* s = Scene::Current();
  return s ? s->FindWithTag(tag) : nullptr;
}
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  Scene* s = Scene::Current();
  return s ? s->FindGameObjectsWithTag(tag) : std::vector<GameObject*>{};
}

}  // namespace engine
