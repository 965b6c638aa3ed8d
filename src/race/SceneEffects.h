// Small motions level props carry on their own: a scrolling texture, a constant spin, a pose
// holder and a one-shot particle effect that removes its object once played out.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace engine {
class Animator;
}

// Moves the main texture offset of the object's renderer, on the renderer's own material copy so
// other props sharing the material stay still.
class ScrollTexture : public engine::Behaviour {
  ENGINE_COMPONENT(ScrollTexture)
 public:
  float scrollSpeed = 0.05f;  // offset change per second
  bool scrollHorizontally = true;
  bool scrollVertically = true;

  void Update() override;
};

// Turns the object by `direction` (Euler degrees, own space) every frame, after every other
// update. The turn is per frame, not per second, so the spin follows the frame rate.
class ItemRotation : public engine::Behaviour {
  ENGINE_COMPONENT(ItemRotation)
 public:
  engine::Vector3 direction;

  // Last among the late updates, so it sees whatever else moved the object this frame.
  int ExecutionOrder() const override { return 1000000; }
  void LateUpdate() override;
};

// Holds the first animator on the object or below at one pose of its "Loop" state.
class AnimTest : public engine::Behaviour {
  ENGINE_COMPONENT(AnimTest)
 public:
  float testTime = 0;  // normalised time (0..1) of the pose

  void Start() override;
  void Update() override;

 private:
  engine::Handle<engine::Animator> animator_;
};

// Destroys its object once the object's particle system has no particles left and no longer
// emits; does nothing on an object without one.
class AutoDestroyParticleSystem : public engine::Behaviour {
  ENGINE_COMPONENT(AutoDestroyParticleSystem)
 public:
  void Update() override;
};
