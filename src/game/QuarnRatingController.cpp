/*
 * Turns calls of the rating dialog into store review requests once enough have been counted, and
 * lets a button request one directly. Awake keeps a single controller by destroying any later
 * one's whole object.
 */
#include "game/QuarnRatingController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/services/Platform.h"

using engine::PlatformServices;

engine::Singleton<QuarnRatingController> QuarnRatingController::instance;
engine::Static<int> QuarnRatingController::RatingPromptCounter{0};

void QuarnRatingController::Awake() {
  if (instance && !(instance == this)) {
    engine::Destroy(&GetGameObject());
    return;
  }
  instance = this;
}

void QuarnRatingController::ShowRatingDialog() {
  // With ratingFreq 2, the first call only counts 1; the second reaches 2 and may ask.
  RatingPromptCounter = RatingPromptCounter + 1;
  engine::IStoreReview& review = PlatformServices::StoreReview();
  // A refusal keeps the count, so the next call asks again.
  if (RatingPromptCounter >= ratingFreq && review.CanRequestReview()) {
    review.RequestReview();
    RatingPromptCounter = 0;
  }
}

void QuarnRatingController::RatingBtnClicked() {
  PlatformServices::StoreReview().RequestReview();
}
