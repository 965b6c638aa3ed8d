/*
 * Every control starts in Element, which creates the object under its parent and gives it its
 * layer and rect. Label, Picture and Button then add their graphics to that object, and FullScreen
 * restretches its rect. The scene reference is held, not owned, so the scene must outlive the
 * builder.
 */
#include "content/interface/UiBuilder.h"

#include <utility>

#include "engine/ui/RectTransform.h"

namespace content {

using engine::GameObject;
using engine::Vector2;

GameObject* UiBuilder::Element(const std::string& name, GameObject* parent, Vector2 position,
                               Vector2 size) {
  // The parent is dereferenced here, so it must not be null.
  GameObject* go = scene.CreateGameObject(name, &parent->GetTransform());
  go->SetLayer(engine::kUILayer);
  engine::RectTransform& rect = engine::EnsureRectTransform(*go);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  return go;
}

GameObject* UiBuilder::FullScreen(const std::string& name, GameObject* parent) {
  GameObject* go = Element(name, parent);
  engine::RectTransform& rect = engine::EnsureRectTransform(*go);
  rect.SetAnchors({0, 0}, {1, 1});
  // With the anchors at the parent's corners the size is an addition to the parent's, so Element's
  // default of 100 by 100 has to be cleared.
  rect.SetSizeDelta({0, 0});
  rect.SetAnchoredPosition({0, 0});
  return go;
}

engine::Text* UiBuilder::Label(const std::string& name, GameObject* parent, Vector2 position,
                               std::string text, std::optional<float> fontSize) {
  const float size = fontSize.value_or(labels_.fontSize);
  // At the default font size of 48 the box is 800 wide and 72 high.
  auto* t =
      Element(name, parent, position, {labels_.width, size * 1.5f})->AddComponent<engine::Text>();
  t->fontSize = size;
  t->raycastTarget = false;
  t->SetText(std::move(text));
  return t;
}

engine::Image* UiBuilder::Picture(const std::string& name, GameObject* parent, Vector2 position,
                                  Vector2 size, engine::Color color) {
  auto* image = Element(name, parent, position, size)->AddComponent<engine::Image>();
  image->color = color;
  image->raycastTarget = false;
  return image;
}

engine::Button* UiBuilder::Button(const std::string& name, GameObject* parent, Vector2 position,
                                  Vector2 size) {
  GameObject* go = Element(name, parent, position, size);
  // Unlike in Label and Picture, raycastTarget is left at its default here.
  go->AddComponent<engine::Image>()->color = engine::Color::Green();
  return go->AddComponent<engine::Button>();
}

}  // namespace content
