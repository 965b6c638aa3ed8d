// A level's finish line: which way it counts a lap, and whether crossing it teleports the racer.
// It sits with the racers because their lap handling and contact routing read it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"

class LevelFinish : public engine::Behaviour {
  ENGINE_COMPONENT(LevelFinish)
 public:
  // --- Settings (level template data) ---
  bool isTeleportFinish = false;                  // crossing moves the racer to teleportPosition
  engine::Transform* teleportPosition = nullptr;  // where a teleporting finish puts the racer
  engine::Vector3 teleportDirection{1, 0, 0};     // direction of travel after the teleport
  // A lap counts when the racer's direction of travel has a positive dot product with this.
  engine::Vector3 finishDirection{1, 0, 0};

  void Start() override {
    if (isTeleportFinish && !teleportPosition)
      engine::Log::Warning("teleporting finish '" + GetGameObject().Name() +
                           "' has no teleport position; it counts laps without teleporting");
  }

  // A teleporting finish without a target teleports nowhere: the racer stays where it is.
  bool IsTeleportFinish() const { return isTeleportFinish && teleportPosition; }
  engine::Vector3 GetTeleportPosition() const {
    return teleportPosition ? teleportPosition->Position() : GetTransform().Position();
  }
  engine::Vector3 GetTeleportDirection() const { return teleportDirection; }
  engine::Vector3 GetFinishDirection() const { return finishDirection; }
  // The racer moving along `moveDirection` crosses the line the way that counts a lap.
  bool CountsLap(engine::Vector3 moveDirection) const {
    return engine::Vector3::Dot(moveDirection.Normalized(), finishDirection) > 0;
  }
};
