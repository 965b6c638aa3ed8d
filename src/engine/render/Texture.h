// Textures and sprites as named handles: no pixels, just what game code and a viewer need to
// tell them apart and to lay sprites out.
#pragma once

#include <memory>
#include <string>

#include "engine/math/Geometry.h"
#include "engine/math/Vector.h"

namespace engine {

struct Texture {
  std::string name;
  int width = 0;   // pixels
  int height = 0;  // pixels
};
using TexturePtr = std::shared_ptr<const Texture>;

inline TexturePtr MakeTexture(std::string name, int width = 0, int height = 0) {
  return std::make_shared<const Texture>(Texture{std::move(name), width, height});
}

struct Sprite {
  std::string name;
  TexturePtr texture;
  Rect rect;                  // pixels within the texture
  Vector2 pivot{0.5f, 0.5f};  // normalised within rect
  float pixelsPerUnit = 100.0f;
  // What a picture that stands for words says (a title, a countdown's "3"): with no pixels to
  // show, it is drawn as these words. Empty for any other picture.
  std::string words;
};
using SpritePtr = std::shared_ptr<const Sprite>;

inline SpritePtr MakeSprite(std::string name, TexturePtr texture = nullptr, Rect rect = {}) {
  Sprite s;
  s.name = std::move(name);
  s.texture = std::move(texture);
  s.rect = rect;
  return std::make_shared<const Sprite>(std::move(s));
}

// A picture of `size` pixels (at 100 a world unit) that stands for `words`.
inline SpritePtr MakeWordsSprite(std::string name, std::string words, Vector2 size) {
  Sprite s;
  s.name = std::move(name);
  s.rect = {0, 0, size.x, size.y};
  s.words = std::move(words);
  return std::make_shared<const Sprite>(std::move(s));
}

}  // namespace engine
