// The screens round the races: the start-up loading screen's timeline, the bonus loading
// screen's bar, end call and title tweens (a second run included), and the bonus finish screen
// with its rewarded race-again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/interface/InterfaceFixture.h"
#include "engine/core/Time.h"
#include "ui/AnimationScript.h"
#include "ui/InterfaceTexts.h"

namespace {

using interface_test::InterfaceScene;
using interface_test::kFrame;

// Build takes a different argument from test to test, and the Turkish test has to set the language
// before it, so building cannot happen in a shared SetUp.
struct ScreensScene : InterfaceScene {
  void SetUp() override {}  // each test builds the scene it needs
};

TEST_F(ScreensScene, LoadingScreenCountsDotsThenTellsTheDirectorAndGoes) {
  Build(false);
  int finished = 0;
  GameManager::LoadingFinishedEvent.Add([&] { ++finished; });
  engine::GameObject* panel = &ui->loading->GetGameObject();
  // The loop steps past the panel's destruction. The handle tells when that happens, and the plain
  // text pointer is read only while the handle is still good.
  const engine::Handle<engine::GameObject> alive(panel);
  const std::string label = GameUI::GetText("loading");
  const engine::Text* text = ui->loading->loadingText;

  // Frame times at which each change was first seen.
  std::vector<std::pair<std::string, float>> seen;
  float told = -1, gone = -1;
  std::string last;
  // The cap keeps a panel that never goes from looping for ever: gone then stays at -1 and the
  // last check fails.
  for (int f = 0; f < 300 && gone < 0; ++f) {
    scene->Step();
    const float now = engine::Time::Now();
    // The assignment inside the call stores the new label and records it at once, so a label is
    // noted only in the frame it changes. An empty last makes the first label count as a change.
    if (alive && text->text() != last) seen.emplace_back(last = text->text(), now);
    if (finished && told < 0) told = now;
    if (!alive) gone = now;
  }
  // Times are measured from the first label: the second dot comes at 1 s, the third at 2 s, the
  // event at 3 s, and the panel goes 0.3 s after that. The margins allow for changes being seen
  // only at whole frames.
  ASSERT_EQ(seen.size(), 3u);
  const float start = seen[0].second;
  EXPECT_EQ(seen[0].first, label + ".");
  EXPECT_EQ(seen[1].first, label + "..");
  EXPECT_NEAR(seen[1].second - start, 1.0f, 1.5f * kFrame);
  EXPECT_EQ(seen[2].first, label + "...");
  EXPECT_NEAR(seen[2].second - start, 2.0f, 1.5f * kFrame);
  EXPECT_NEAR(told - start, 3.0f, 1.5f * kFrame);
  EXPECT_EQ(finished, 1);
  EXPECT_NEAR(gone - told, 0.3f, 2 * kFrame);
}

TEST_F(ScreensScene, LoadingScreenHoldsWhileTimeIsStopped) {
  Build(false);
  int finished = 0;
  GameManager::LoadingFinishedEvent.Add([&] { ++finished; });
  // One step at normal speed brings up the first dot before time stops, and that label must
  // survive the 400 stopped steps.
  scene->Step();
  engine::Time::SetTimeScale(0);
  scene->Step(400);
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(ui->loading->loadingText->text(), GameUI::GetText("loading") + ".");
  // Normal speed comes back to show that the countdown was only held: the event must still arrive
  // within 200 steps.
  engine::Time::SetTimeScale(1);
  EXPECT_TRUE(scene->StepUntil([&] { return finished == 1; }, 200));
}

TEST_F(ScreensScene, BonusLoadingFillsTheBarThenEndsAndPopsTheTitleIn) {
  Build(true);
  GameUI::BonusLoadingUi& screen = *ui->bonusLoading;
  // The second pass starts the same screen again without rebuilding it, so anything the first run
  // left behind shows up in these checks.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "first run" : "second run");
    float ended = -1, full = -1;
    const float start = engine::Time::Now();
    screen.StartLoading([&] { ended = engine::Time::Now(); });
    EXPECT_TRUE(screen.GetGameObject().ActiveSelf());
    // Counted right after the start: if the first run's pair had stayed, the second pass would
    // find four.
    EXPECT_EQ(screen.GetGameObject().GetComponents<ToolScripts::AnimationScript>().size(), 2u)
        << "the last run's tweens are gone";
    const ToolScripts::AnimationScript& letters = *screen.LettersTween();
    ASSERT_EQ(letters.animations.size(), screen.bonusLetters.size());
    EXPECT_FLOAT_EQ(letters.animations[2].delayOnStart, 1.2f) << "the third English letter";
    engine::Transform* last = screen.bonusLetters.back();
    // Delays are stored in scaled time, so dividing by the speed factor gives seconds: at a factor
    // of 2, a delay of 1.2 lasts 0.6 s.
    const float lastDelay = letters.animations.back().delayOnStart / letters.speedFactor;
    for (int f = 0; f < 240 && ended < 0; ++f) {
      scene->Step();
      const float now = engine::Time::Now() - start;
      if (full < 0 && Width(screen.loadingBar) >= screen.barFullWidth) full = now;
      // The check stops one frame short of the delay's end, so rounding in the last step cannot
      // fail it.
      if (now < lastDelay - kFrame) {
        ASSERT_EQ(last->LocalScale(), engine::Vector3::Zero()) << "through its delay, at " << now;
      }
    }
    EXPECT_NEAR(full, 1.0f, 2 * kFrame);
    EXPECT_NEAR(ended - start, 2.0f, 2 * kFrame);
    EXPECT_FLOAT_EQ(screen.loadingBar->GetRect().height, screen.barHeight);
    // The end call comes before the title tweens are sure to be over, so another 2.5 s are played
    // before the final poses are read and the next run starts.
    scene->Step(static_cast<int>(2.5f / kFrame));
    EXPECT_NEAR(last->LocalScale().x, 1, 1e-4f) << "popped in";
    EXPECT_NEAR(screen.levelText->GetTransform().Position().y, screen.GetTransform().Position().y,
                0.5f)
        << "the level label flew in";
  }
}

TEST_F(ScreensScene, InTurkishTheBonusTitleAndLabelAreTextsAtTheirOwnPace) {
  // Set before Build, so that the screen is built with the language already in place.
  engine::PlatformServices::SetSystemLanguage("Turkish");
  Build(true);
  GameUI::BonusLoadingUi& screen = *ui->bonusLoading;
  engine::Transform& title = screen.bonusTextForeign->GetTransform();
  engine::Transform& label = screen.levelTextForeign->GetTransform();
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "first run" : "second run");
    const float start = engine::Time::Now();
    screen.StartLoading({});
    EXPECT_FALSE(screen.isEnglish);
    EXPECT_TRUE(screen.bonusTextForeign->GetGameObject().ActiveSelf());
    EXPECT_TRUE(screen.levelTextForeign->GetGameObject().ActiveSelf());
    EXPECT_FALSE(screen.levelText->GetGameObject().ActiveSelf());
    EXPECT_EQ(screen.bonusTextForeign->GetComponent<engine::Text>()->text(),
              GameUI::GetText("bonus"));
    EXPECT_FLOAT_EQ(screen.LettersTween()->speedFactor, screen.animationSpeed * 0.5f);
    // Read after StartLoading and before any step, so it is the label's starting height. On the
    // second run this also proves the label was put back: one still resting on the screen would
    // not rise, and flies would stay at -1.
    const float below = label.Position().y;
    float grows = -1, flies = -1;
    for (int f = 0; f < 600 && flies < 0; ++f) {
      scene->Step();
      const float now = engine::Time::Now() - start;
      if (grows < 0 && title.LocalScale().x > 0) grows = now;
      if (flies < 0 && label.Position().y > below + 1e-4f) flies = now;
    }
    // Delays count scaled steps: the title's 0.2 at half the screen's speed and the label's 1.5
    // at the screen's own speed (2) take 0.2 s and 0.75 s of game time. The first move shows up
    // to four frames later: the tween starts in the next frame, and the delay's last step and
    // the start step come before it.
    EXPECT_NEAR(grows, 0.2f / (screen.animationSpeed * 0.5f) + 2 * kFrame, 2 * kFrame);
    EXPECT_NEAR(flies, 1.5f / screen.animationSpeed + 2 * kFrame, 2 * kFrame);
    scene->Step(static_cast<int>(2.0f / kFrame));
    EXPECT_NEAR(label.Position().y, screen.GetTransform().Position().y, 0.5f)
        << "the label lands on the screen, the second time too";
  }
}

TEST_F(ScreensScene, BonusFinishShowsTheCoinsAndGrantsARaceAgainOnlyForAWatchedVideo) {
  Build(true);
  AddServices();
  GameUI::BonusFinishUi& screen = *ui->bonusFinish;

  // Called before any placement is marked ready, which gives the case with the button hidden.
  screen.SetupPanel(37);
  EXPECT_TRUE(screen.GetGameObject().ActiveSelf());
  EXPECT_EQ(Text(screen.goldCount), "37");
  EXPECT_FALSE(screen.raceAgainButton->ActiveSelf()) << "no video ready";

  struct Case {
    engine::AdShowResult result;
    bool granted;
  };
  for (Case c :
       {Case{engine::AdShowResult::Skipped, false}, Case{engine::AdShowResult::Finished, true}}) {
    SCOPED_TRACE(engine::ToString(c.result));
    // Without clearing, the click logged in the skipped case would satisfy the same check in the
    // finished one.
    log.Clear();
    director->bonusReplay = false;
    // The placement has to be ready before SetupPanel runs, because the button's visibility is
    // checked straight after that call, with no step between.
    ads->ready.insert(AdsController::kRewardedPlacement);
    ads->autoResult = c.result;
    screen.SetupPanel(5);
    ASSERT_TRUE(screen.raceAgainButton->ActiveSelf());
    ASSERT_TRUE(engine::UiSystem::Press(ui->bonusRaceAgain));
    // A few steps let the video's result and the restart it may trigger come through before the
    // outcome is read.
    scene->Step(3);
    EXPECT_TRUE(log.Contains("Analytic BonusRewardedButtonClicked"));
    EXPECT_EQ(log.Contains("Analytic BonusRewardedButtonCompleted"), c.granted);
    EXPECT_EQ(director->bonusReplay, c.granted) << "RestartBonusLevel ran";
    EXPECT_EQ(screen.GetGameObject().ActiveSelf(), !c.granted) << "the restart hides the screen";
  }
}

}  // namespace
