// What an interface element shows: a coloured rectangle (Graphic), a sprite (Image) or a text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "engine/ui/RichText.h"

namespace engine {

class RectTransform;
class GameObject;

// The object's RectTransform, added when it has none.
RectTransform& EnsureRectTransform(GameObject& go);

// Switched off (SetEnabled(false)) it neither draws nor takes hits.
class Graphic : public Behaviour {
  ENGINE_COMPONENT(Graphic)
 public:
  Color color = Color::White();
  // Pointer hits stop at it (and go to the controls on it or above it).
  bool raycastTarget = true;

  void Awake() override;                    // adds the RectTransform when missing
  RectTransform& GetRectTransform() const;  // added when missing
};

enum class ImageType {
  Simple,  // the whole sprite
  Filled,  // the left `fillAmount` of the width (horizontal fill from the left)
};

class Image : public Graphic {
  ENGINE_COMPONENT(Image)
 public:
  SpritePtr sprite;
  ImageType type = ImageType::Simple;
  float fillAmount = 1.0f;  // 0..1, used when Filled

  // The rectangle takes the sprite's pixel size (nothing changes without a sprite).
  void SetNativeSize();
};

// An interface text. Its string may hold colour markup (see RichText.h): text() is the string as
// set, PlainText() what a reader sees, Runs() the coloured pieces.
class Text : public Graphic {
  ENGINE_COMPONENT(Text)
 public:
  FontAssetPtr font;               // null: the default font
  MaterialPtr fontSharedMaterial;  // the font material (its role: plain, outline, title...)
  float fontSize = 36.0f;          // reference pixels
  TextAnchor alignment = TextAnchor::MiddleCenter;

  const std::string& text() const { return text_; }
  void SetText(std::string text);
  const std::string& PlainText() const { return parsed_.plain; }
  const std::vector<TextRun>& Runs() const { return parsed_.runs; }

 private:
  std::string text_;
  RichText parsed_;
};

}  // namespace engine
