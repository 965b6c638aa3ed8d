// The computer-driven racer's brain, on the runner's object beside its Controller.
#pragma once

#include "engine/core/Component.h"
#include "race/IRacerBrain.h"

class AIPlayerNew : public engine::Behaviour, public IRacerBrain {
  ENGINE_COMPONENT(AIPlayerNew)
 public:
  // Reactions to the level's hint zones are decided here each frame.
  void MyUpdate() override {}
  void SetAIHardnessLevel(int level) override { hardnessLevel = static_cast<float>(level); }

  float hardnessLevel = 0;  // 0 (weakest) to 100 (strongest)
};
