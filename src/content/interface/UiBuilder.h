// What the interface builders share: objects on the UI layer with a rect of their own, labels,
// pictures and green buttons. Each screen keeps its own label width and font size.
#pragma once

#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"

namespace content {

struct LabelStyle {
  float width = 800;  // reference pixels; the height follows the font size
  float fontSize = 48;
};

class UiBuilder {
 public:
  explicit UiBuilder(engine::Scene& scene, LabelStyle labels = {})
      : scene(scene), labels_(labels) {}

  engine::Scene& scene;

  engine::GameObject* Element(const std::string& name, engine::GameObject* parent,
                              engine::Vector2 position = {}, engine::Vector2 size = {100, 100});
  // Fills its parent.
  engine::GameObject* FullScreen(const std::string& name, engine::GameObject* parent);
  // Not a raycast target, so that taps reach the control below. The font size defaults to the
  // style's.
  engine::Text* Label(const std::string& name, engine::GameObject* parent, engine::Vector2 position,
                      std::string text = {}, std::optional<float> fontSize = {});
  engine::Image* Picture(const std::string& name, engine::GameObject* parent,
                         engine::Vector2 position, engine::Vector2 size,
                         engine::Color color = engine::Color::White());
  // A green button without a label.
  engine::Button* Button(const std::string& name, engine::GameObject* parent,
                         engine::Vector2 position, engine::Vector2 size);

 private:
  LabelStyle labels_;
};

}  // namespace content
