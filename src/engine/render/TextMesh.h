// A text label placed in the 3D scene (name tags, rank labels).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};
enum class TextAlignment { Left, Center, Right };

class TextMesh : public Component {
  ENGINE_COMPONENT(TextMesh)
 public:
  std::string text;
  FontAssetPtr font;               // null: the default font
  MaterialPtr fontSharedMaterial;  // the font material (its role: plain, outline, title...)
  Color color = Color::White();
  int fontSize = 0;            // 0: the font's own size
  float characterSize = 1.0f;  // world units per character height at font size 10
  float lineSpacing = 1.0f;
  TextAnchor anchor = TextAnchor::UpperLeft;
  TextAlignment alignment = TextAlignment::Left;
};

}  // namespace engine
