// The screen after a bonus level: the coins collected, and the choice to run the level again for
// a rewarded video or to leave.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace GameUI {

class BonusFinishUi : public engine::Behaviour {
  ENGINE_COMPONENT(BonusFinishUi)
 public:
  engine::Text* goldCount = nullptr;
  engine::GameObject* raceAgainButton = nullptr;
  std::vector<engine::Image*> bonusLetters;  // the English title's letters
  engine::Image* levelImage = nullptr;       // the English level label
  engine::Text* bonusTextForeign = nullptr;
  engine::Text* levelTextForeign = nullptr;

  // Shows the screen with the coins; race-again only when a rewarded video is ready.
  void SetupPanel(int coins);
  // The level runs again once the video has been watched to its reward.
  void RaceAgainButtonClicked();
  void ExitButtonClicked();
};

}  // namespace GameUI
