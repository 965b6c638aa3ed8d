// Colour textures paired with the colour they show, as one data asset.
#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Texture.h"

struct MatColorPair {
  engine::TexturePtr texture;
  engine::Color color = engine::Color::White();
};

struct MaterialColorPair {
  std::vector<MatColorPair> colors;
};
