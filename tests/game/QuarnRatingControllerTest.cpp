// The rating prompt: every ratingFreq-th completed season, a refusal keeps the count.
#include "game/QuarnRatingController.h"

#include "ServicesFixture.h"

namespace {

struct RatingTest : ServicesFixture {
  QuarnRatingController* Add() {
    auto* r = scene->CreateGameObject("rating")->AddComponent<QuarnRatingController>();
    scene->Step();
    return r;
  }
};

TEST_F(RatingTest, PromptOnEverySecondCompletedSeason) {
  QuarnRatingController* rating = Add();
  std::vector<int> requestsAfterEachCall;
  for (int i = 0; i < 4; ++i) {
    rating->ShowRatingDialog();
    requestsAfterEachCall.push_back(review->requests);
  }
  EXPECT_EQ(requestsAfterEachCall, (std::vector<int>{0, 1, 1, 2}));
}

TEST_F(RatingTest, RefusedRequestIsTriedAgainOnTheNextCall) {
  QuarnRatingController* rating = Add();
  review->allowed = false;
  rating->ShowRatingDialog();
  rating->ShowRatingDialog();  // due but refused
  EXPECT_EQ(review->requests, 0);
  EXPECT_EQ(QuarnRatingController::RatingPromptCounter.Value(), 2);
  review->allowed = true;
  rating->ShowRatingDialog();  // the counter is 3, still due
  EXPECT_EQ(review->requests, 1);
  EXPECT_EQ(QuarnRatingController::RatingPromptCounter.Value(), 0);
}

TEST_F(RatingTest, EachLaunchCountsFromZeroAndTheButtonAsksAtOnce) {
  Add()->ShowRatingDialog();
  Relaunch();
  QuarnRatingController* rating = Add();
  rating->ShowRatingDialog();
  EXPECT_EQ(review->requests, 0);  // the first call of this launch
  review->allowed = false;
  rating->RatingBtnClicked();
  EXPECT_EQ(review->requests, 1);
  EXPECT_EQ(review->checks, 0);  // the button does not ask whether it may
}

TEST_F(RatingTest, SecondControllerRemovesItself) {
  QuarnRatingController* first = Add();
  Add();
  EXPECT_EQ(QuarnRatingController::instance.Get(), first);
  EXPECT_EQ(scene->FindObjectsOfType<QuarnRatingController>().size(), 1u);
}

}  // namespace
