// A trigger volume that moves a racer to a target and sets its direction of travel, keeping its
// speed.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"

class Controller;

class Teleport : public engine::Behaviour {
  ENGINE_COMPONENT(Teleport)
 public:
  engine::GameObject* teleportPosition = nullptr;  // the target
  engine::Vector3 exitDirection{1, 0, 0};          // direction of travel after the teleport

  void Start() override;
  // A teleport without a target only sets the direction.
  void TeleportPlayer(Controller& racer) const;
};
