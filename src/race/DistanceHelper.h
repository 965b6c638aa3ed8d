// A level-design marker of a measured stretch; nothing in a race reads it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class DistanceHelper : public engine::Behaviour {
  ENGINE_COMPONENT(DistanceHelper)
 public:
  engine::GameObject* startPosition = nullptr;
  engine::GameObject* finishPosition = nullptr;
  float speedMultiplier = 1;
};
