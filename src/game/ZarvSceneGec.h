// A debug scene reloader: loads the game scene (build index 0) at start, and again whenever the
// L key goes down.
#pragma once

#include "engine/core/Component.h"

class ZarvSceneGec : public engine::Behaviour {
  ENGINE_COMPONENT(ZarvSceneGec)
 public:
  static constexpr int kTargetScene = 0;

  bool loadOnStart = true;

  // Only from another scene: loading the scene it already stands in would load it again at
  // every start, for ever.
  void Start() override;
  void Update() override;
};
