// Direction arrows on a level: signs whose colour set is drawn at random for each level.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

// Which way an arrow points, counter-clockwise in 45-degree steps; the index of its sprite.
enum class ArrowDirection { cc0, cc45, cc90, cc135, cc180, cc225, cc270, cc315 };

class DirectionArrow : public engine::Behaviour {
  ENGINE_COMPONENT(DirectionArrow)
 public:
  ArrowDirection direction = ArrowDirection::cc0;
  engine::SpriteRenderer* spriteRenderer = nullptr;

  void Start() override { FindRenderer(); }
  // Works before the arrow's own start: the level's manager may run first.
  void SetArrowSprite(engine::SpritePtr sprite) {
    FindRenderer();
    if (spriteRenderer) spriteRenderer->sprite = std::move(sprite);
  }

 private:
  void FindRenderer() {
    if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
  }
};

class DirectionArrowManager : public engine::Behaviour {
  ENGINE_COMPONENT(DirectionArrowManager)
 public:
  static constexpr int kColourCount = 3;  // green, blue, red
  static constexpr int kDirectionCount = 8;

  std::vector<DirectionArrow*> arrows;

  void Start() override;
};
