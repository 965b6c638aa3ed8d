// Asks the player to rate the app in the store, on every ratingFreq-th completed season.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Static.h"

class QuarnRatingController : public engine::Behaviour {
  ENGINE_COMPONENT(QuarnRatingController)

 public:
  static engine::Singleton<QuarnRatingController> instance;
  // Calls of ShowRatingDialog since the last prompt; not saved, so each launch starts at 0.
  static engine::Static<int> RatingPromptCounter;

  int ratingFreq = 2;  // calls of ShowRatingDialog needed per prompt

  void Awake() override;
  // Counts a completed season; asks for the prompt when due and the store allows it.
  void ShowRatingDialog();
  // A rate button: asks at once, without counting or checking.
  void RatingBtnClicked();
};
