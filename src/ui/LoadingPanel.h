// The start-up loading screen: "loading" with growing dots for three seconds of game time, then
// it tells the race director that loading has finished, fades out and removes itself.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Graphic.h"

namespace GameUI {

class LoadingPanel : public engine::Behaviour {
  ENGINE_COMPONENT(LoadingPanel)
 public:
  static constexpr float kDotTime = 1.0f;  // s of game time per dot
  static constexpr int kDots = 3;
  static constexpr float kFadeTime = 0.3f;  // s

  engine::Image* bgColor = nullptr;  // the full-screen background
  engine::Text* loadingText = nullptr;
  bool isFinished = false;

  void Start() override;
  void DestroyPanel();

 private:
  engine::Routine LoadingRoutine();
};

}  // namespace GameUI
