// The in-race display: the lap block and banner by mode and bonus settings, the banner's timer,
// the elimination line's markup, and the record-mode timer with its one handler.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/interface/InterfaceFixture.h"
#include "engine/core/Time.h"
#include "game/RecordKeeper.h"
#include "race/FirebaseController.h"
#include "race/RacerHooks.h"
#include "ui/InterfaceTexts.h"

namespace {

using GameUI::PanelType;
using interface_test::InterfaceScene;
using interface_test::kFrame;

// Fixture for the in-race display. Both helpers go through ui each time, so after a new Build they
// reach the current objects, not ones fetched earlier.
struct GamePlayScene : InterfaceScene {
  GameUI::GamePlayUi& play() { return *ui->gamePlay; }
  ToolScripts::AnimationScript* Banner() { return play().finalLapTextAnim->tween; }
};

TEST_F(GamePlayScene, LapBlockTextsAndBannerFollowModeAndBonusSettings) {
  // Looked up rather than spelled out, so the cases hold in whatever language the scene uses.
  const std::string finalLap = GameUI::GetText("finalLap");
  struct Case {
    const char* name;
    GameMode mode;
    bool showLapOnBR;
    bool bonus;
    int lapCountOnBonus;
    int laps;
    bool blockShown;
    // The text after the panel switch and after each completed lap, and whether the banner
    // started at that moment.
    std::vector<std::string> texts;
    // Indexed together with texts, so both need the same length: one entry for the panel switch
    // and one for each lap.
    std::vector<bool> banner;
  };
  // The final-lap text comes once laps - 1 are completed: after lap 2 of 3, or at the panel switch
  // in a race of one lap. The banner starts at that moment only and not again at the finish. A
  // hidden block does not silence it in battleRoyale, but a bonus race of one lap has neither
  // block nor banner.
  const Case cases[] = {
      {"fixedLap, three laps",
       GameMode::fixedLap,
       false,
       false,
       2,
       3,
       true,
       {"1/3", "2/3", finalLap, finalLap},
       {false, false, true, false}},
      {"battleRoyale without the lap block",
       GameMode::battleRoyale,
       false,
       false,
       2,
       3,
       false,
       {"1/3", "2/3", finalLap, finalLap},
       {false, false, true, false}},
      {"battleRoyale with the lap block",
       GameMode::battleRoyale,
       true,
       false,
       2,
       3,
       true,
       {"1/3", "2/3", finalLap, finalLap},
       {false, false, true, false}},
      {"one lap",
       GameMode::fixedLap,
       false,
       false,
       2,
       1,
       true,
       {finalLap, finalLap},
       {true, false}},
      {"bonus of one lap",
       GameMode::fixedLap,
       false,
       true,
       1,
       1,
       false,
       {finalLap, finalLap},
       {false, false}},
      {"bonus of two laps",
       GameMode::fixedLap,
       false,
       true,
       2,
       2,
       true,
       {"1/2", finalLap, finalLap},
       {false, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    director->gameMode = c.mode;
    director->bonusMode = c.bonus;
    director->lapCount = c.laps;
    // The mode and settings go in before ShowPanel, because the switch decides whether the block
    // is shown.
    FirebaseController::ShowLapOnBR = c.showLapOnBR;
    FirebaseController::LapCountOnBonus = c.lapCountOnBonus;
    Banner()->ResetAnimation();

    ui->manager->ShowPanel(PanelType::GamePlay);
    EXPECT_EQ(play().lapGo->ActiveSelf(), c.blockShown);
    for (size_t lap = 0; lap < c.texts.size(); ++lap) {
      SCOPED_TRACE(lap);
      if (lap > 0) {
        // No frames pass between laps, so a banner started on one lap would still read as playing
        // on the next. The reset ties isPlaying to this lap alone.
        Banner()->ResetAnimation();
        RacerHooks::current->setLapCount(static_cast<int>(lap), c.laps);  // as the racer reports
      }
      EXPECT_EQ(Text(play().lapText), c.texts[lap]);
      EXPECT_EQ(Banner()->isPlaying, c.banner[lap]);
    }
  }
}

TEST_F(GamePlayScene, TheBannerGoesAfterItsPopInAndTwoSeconds) {
  GameUI::FinalLapTextAnim& anim = *play().finalLapTextAnim;
  ASSERT_TRUE(anim.isEnglish);
  ASSERT_EQ(anim.letters.size(), 8u);
  struct Case {
    bool english;
    float resetAfter;  // s
  };
  // Two seconds of each time are the hold, which leaves 0.84 s for the letters to pop in and 0.1 s
  // for the single foreign piece.
  for (Case c : {Case{true, 2.84f}, Case{false, 2.1f}}) {
    SCOPED_TRACE(c.english ? "English" : "foreign");
    anim.isEnglish = c.english;
    const float start = engine::Time::Now();
    anim.StartAnimation();
    // The limit of 400 frames is well beyond either time, so reaching it means the banner never
    // stopped.
    ASSERT_TRUE(scene->StepUntil([&] { return !Banner()->isPlaying; }, 400));
    // The end is only noticed at a frame boundary, hence a tolerance of one and a half frames.
    EXPECT_NEAR(engine::Time::Now() - start, c.resetAfter, 1.5f * kFrame);
    for (engine::Transform* letter : anim.letters)
      EXPECT_EQ(letter->LocalScale(), engine::Vector3::Zero()) << "back to scale zero";
  }
  anim.isEnglish = true;
  anim.StartAnimation();
  // 1.2 s falls after the pop-in, over at 0.84 s, and before the reset at 2.84 s, so all letters
  // should stand at full size.
  scene->Step(static_cast<int>(1.2f / kFrame));
  for (engine::Transform* letter : anim.letters)
    EXPECT_NEAR(letter->LocalScale().x, 1, 1e-4f) << "every letter popped in";
}

TEST_F(GamePlayScene, InTurkishTheBannerIsOnePieceAtHalfSpeed) {
  // Must come before Build, since the banner's variant is settled while the scene is built.
  engine::PlatformServices::SetSystemLanguage("Turkish");
  Build(true);
  GameUI::FinalLapTextAnim& anim = *play().finalLapTextAnim;
  EXPECT_FALSE(anim.isEnglish);
  ASSERT_EQ(Banner()->animations.size(), 1u);
  EXPECT_FLOAT_EQ(Banner()->speedFactor, anim.animationSpeed * 0.5f);
  EXPECT_EQ(ui->finalLapForeign->text(), "Son Tur");
  const float start = engine::Time::Now();
  anim.StartAnimation();
  ASSERT_TRUE(scene->StepUntil([&] { return !Banner()->isPlaying; }, 400));
  // The same 2.1 s as the foreign case above, here reached through a scene built in that language.
  EXPECT_NEAR(engine::Time::Now() - start, 2.1f, 1.5f * kFrame);
}

TEST_F(GamePlayScene, TheEliminationLineNamesTheRunnerInItsColour) {
  EXPECT_EQ(GameUI::ColoredName("Ann", engine::Color::Red()), "<color=#FF0000>Ann</color>");
  EXPECT_EQ(GameUI::ReplaceStars("* is out", GameUI::ColoredName("Ann", engine::Color::Red())),
            "<color=#FF0000>Ann</color> is out");
  // A sentence without a star comes back unchanged, and the name is not appended.
  EXPECT_EQ(GameUI::ReplaceStars("someone is out", "<color=#FF0000>Ann</color>"), "someone is out");
  // 0.5 * 255 = 127.5, which rounds to the even 128, or 80 in hex. The alpha of 0.2 leaves no
  // trace in the tag.
  EXPECT_EQ(GameUI::ColoredName("Bo", {1.0f, 0.5f, 0.0f, 0.2f}), "<color=#FF8000>Bo</color>")
      << "halves to even, alpha ignored";

  ui->manager->ShowPanel(PanelType::GamePlay);
  EXPECT_FALSE(play().eliminateGo->ActiveSelf());
  RacerHooks::current->setEliminatePlayer(3, "Ann", engine::Color::Red());
  EXPECT_TRUE(play().eliminateGo->ActiveSelf());
  // The expected text is built with the same helper, which the literal strings above have already
  // pinned down.
  EXPECT_EQ(Text(play().eliminateText),
            GameUI::ReplaceStars(GameUI::GetText("eliminateText"), "<color=#FF0000>Ann</color>"));
  RacerHooks::current->hideEliminateNotice();
  EXPECT_FALSE(play().eliminateGo->ActiveSelf());
}

TEST_F(GamePlayScene, TheRecordTimerShowsOnlyInRecordModeWithOneHandler) {
  engine::Event<float>& tick = RecordKeeper::Instance().onTimerTick;
  director->recordMode = true;
  // The order is Empty, GamePlay, Empty, GamePlay, Empty. The play panel is entered twice, so
  // attaching on each entry without detaching would leave two handlers.
  for (int i = 0; i < 5; ++i)
    ui->manager->ShowPanel(i % 2 ? PanelType::GamePlay : PanelType::Empty);
  EXPECT_TRUE(play().timePanel->ActiveSelf());
  EXPECT_EQ(Text(play().timeText), "00.00");
  EXPECT_EQ(tick.Count(), 1) << "attached once over five switches";
  tick.Raise(7.5f);
  EXPECT_EQ(Text(play().timeText), "07.50");
  // The format pads to two whole digits but does not cut longer numbers, and the third decimal is
  // rounded: 123.456 becomes 123.46.
  tick.Raise(123.456f);
  EXPECT_EQ(Text(play().timeText), "123.46");

  director->recordMode = false;
  // Changing the flag is followed by another switch, as that is when the timer is hidden and its
  // handler removed.
  ui->manager->ShowPanel(PanelType::GamePlay);
  EXPECT_FALSE(play().timePanel->ActiveSelf());
  EXPECT_EQ(tick.Count(), 0) << "detached entirely";
  // With no handler left the tick changes nothing, and the text keeps its last value.
  tick.Raise(9.0f);
  EXPECT_EQ(Text(play().timeText), "123.46");
}

}  // namespace
