// The race camera on the scene's main camera: follows the player's runner from the side.
#pragma once

#include "engine/core/Component.h"

class Controller;

class CameraFollower : public engine::Behaviour {
  ENGINE_COMPONENT(CameraFollower)
 public:
  Controller* player = nullptr;  // the runner followed
  float zDistance = 0;           // how far the camera sits back along -Z

  // Takes effect from the next frame.
  void ChangeZDistance(float distance) { zDistance = distance; }
};
