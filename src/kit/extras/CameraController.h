// The kit's camera rig. For now it holds only the settings and state the player controller
// reads from the camera object.
#pragma once

#include <string>

#include "engine/core/Component.h"

class CameraController : public engine::Behaviour {
  ENGINE_COMPONENT(CameraController)
 public:
  struct MouseOrbit {
    bool startOffMouseOrbitingForSwitching = false;
  };
  struct FirstPerson {
    struct MouseOrbiting {
      bool mouseOrbitInFirstPersonMode = true;
    };
    bool alwaysUseFirstPerson = false;
    bool switchToFirstPersonIfInputButtonPressed = false;
    std::string firstPersonInputButton = "Fire3";
    bool startOffInFirstPersonModeForSwitching = false;
    MouseOrbiting mouseOrbiting;
  };

  MouseOrbit mouseOrbit;
  FirstPerson firstPerson;
  // Set while the rig has run its first-person mouse look this frame.
  bool goneThroughFirstPersonUpdate = false;
  float yFpDeg2 = 0;  // first-person pitch, degrees
};
