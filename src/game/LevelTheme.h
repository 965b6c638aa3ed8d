// Looks the theme switcher puts on a level: plain records, listed in the switcher's settings.
#pragma once

#include "engine/math/Color.h"
#include "engine/render/Texture.h"

// The textured style.
struct LevelTheme {
  engine::TexturePtr sideTexture;
  engine::TexturePtr groundTexture;
  engine::TexturePtr bgTexture;
  engine::Color onlyOneColor = engine::Color::White();
  engine::Color gradientTopColor = engine::Color::White();
  engine::Color gradientBottomColor = engine::Color::White();
};

// The newer, flat-coloured style.
struct LevelNewTheme {
  engine::Color groundColor = engine::Color::White();
  engine::Color sideLineColor = engine::Color::White();
  engine::Color capsuleColor = engine::Color::White();
  engine::TexturePtr bgTexture;
  engine::Color onlyOneColor = engine::Color::White();
  engine::Color gradientTopColor = engine::Color::White();
  engine::Color gradientBottomColor = engine::Color::White();
};
