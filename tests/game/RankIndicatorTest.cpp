// The crown, the skull and the elimination notice a racer shows after each re-ranking, as one
// table over the mode, the rank, the runners still racing and the switches that allow them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TextMesh.h"
#include "game/GameManager.h"
#include "race/CharacterBase.h"
#include "race/Controller.h"
#include "race/FirebaseController.h"
#include "race/RacerHooks.h"

namespace {

// Puts four racers into one scene, calls the first racer's UpdateRank by hand, then reads which of
// its skin's objects are active and which racer ids reached the elimination hook. The other three
// racers make up the live count. SetUp builds the scene, steps it once and then installs the hook
// that fills the notice list. The table test reuses that scene for each row, so each row sets the
// mode, switches, live flags and icons again before its call.
constexpr int kRacers = 4;

struct RankScene : ::testing::Test {
  engine::Scene scene;
  engine::LogCapture log;
  GameManager* director = nullptr;
  std::vector<Controller*> racers;
  CharacterBase* skin = nullptr;  // the first racer's
  std::vector<int> notices;       // racer ids the elimination notice was shown for

  void SetUp() override {
    engine::Log::SetEchoToStderr(false);
    engine::Prefs::UseMemoryOnly();
    {
      engine::Scene::BuildScope build(scene);
      director = scene.CreateGameObject("director")->AddComponent<GameManager>();
      for (int i = 0; i < kRacers; ++i) {
        auto* go = scene.CreateGameObject("racer" + std::to_string(i));
        go->AddComponent<engine::Rigidbody>();
        go->AddComponent<engine::CapsuleCollider>();
        auto* c = go->AddComponent<Controller>();
        c->isMainPlayer = i == 0;
        c->isMyAIPlayer = i != 0;
        // The skin sits two levels below the racer, under a model object, and both icons and the
        // rank text are children of the skin.
        auto* model = scene.CreateGameObject("model", &go->GetTransform());
        auto* s =
            scene.CreateGameObject("skin", &model->GetTransform())->AddComponent<CharacterBase>();
        s->crown = scene.CreateGameObject("crown", &s->GetTransform());
        s->skull = scene.CreateGameObject("skull", &s->GetTransform());
        s->rankField =
            scene.CreateGameObject("rank", &s->GetTransform())->AddComponent<engine::TextMesh>();
        c->characters = {s};
        if (i == 0) skin = s;
        // The director and the fixture hold the same pointers in the same order, so flags set
        // through racers also change what the director counts as live.
        director->players.push_back(c);
        racers.push_back(c);
      }
    }
    scene.Step();  // skins are set up at the end of the first frame
    // Only the id is kept, so comparing the list shows both whose notice came and how often.
    RacerHooks::current->setEliminatePlayer = [this](int id, const std::string&, engine::Color) {
      notices.push_back(id);
    };
  }
  void TearDown() override { engine::Log::SetEchoToStderr(true); }
};

TEST_F(RankScene, IndicatorsFollowModeRankLiveCountAndSwitches) {
  ASSERT_EQ(racers[0]->activeCharacter, skin);
  enum Icon { kNone, kCrown, kSkull };
  struct Panel {
    bool showIndicator;
    bool showEliminatePlayer;
  };
  struct Case {
    const char* name;
    GameMode mode;
    int rank;
    int live;
    bool indicatorOn = true;  // tunable values
    bool eliminateOn = true;
    bool bonus = false;
    bool record = false;
    // Empty means no panel is installed and the two tunables decide. A panel replaces both: with
    // tunables true and false and a panel of false and true, the icon stays hidden and the notice
    // is shown.
    std::optional<Panel> panel;
    Icon icon;
    bool notice;
  };
  const GameMode br = GameMode::battleRoyale, fl = GameMode::fixedLap;
  // Last place means the rank equals the live count, so rank 3 with 3 live gets the skull. With
  // rank 1 and 1 live the crown wins over the skull, yet the notice still comes.
  const std::vector<Case> cases = {
      {"leader", br, 1, 4, true, true, false, false, {}, kCrown, false},
      {"last", br, 4, 4, true, true, false, false, {}, kSkull, true},
      {"middle", br, 2, 4, true, true, false, false, {}, kNone, false},
      {"last of three left", br, 3, 3, true, true, false, false, {}, kSkull, true},
      {"alone: leader and last", br, 1, 1, true, true, false, false, {}, kCrown, true},
      {"indicators off, notice on", br, 4, 4, false, true, false, false, {}, kNone, true},
      {"notice off", br, 4, 4, true, false, false, false, {}, kSkull, false},
      {"bonus level", br, 1, 4, true, true, true, false, {}, kNone, false},
      {"record run", br, 1, 4, true, true, false, true, {}, kNone, false},
      {"panel ignores record mode", br, 1, 4, false, true, false, true, Panel{true, true}, kCrown,
       false},
      {"panel still hides in bonus", br, 4, 4, true, true, true, false, Panel{true, true}, kNone,
       true},
      {"panel hides, tunable would show", br, 4, 4, true, false, false, false, Panel{false, true},
       kNone, true},
      {"panel silences the notice", br, 4, 4, true, true, false, false, Panel{true, false}, kSkull,
       false},
      {"fixed lap leader", fl, 1, 4, true, true, false, false, {}, kCrown, false},
      {"fixed lap last: no skull, no notice", fl, 4, 4, true, true, false, false, {}, kNone, false},
      {"fixed lap middle", fl, 2, 4, true, true, false, false, {}, kNone, false},
      {"fixed lap bonus", fl, 1, 4, true, true, true, false, {}, kNone, false},
  };
  for (const Case& c : cases) {
    director->gameMode = c.mode;
    director->bonusMode = c.bonus;
    director->recordMode = c.record;
    FirebaseController::IndicatorOn = c.indicatorOn;
    FirebaseController::ShowEliminatePlayer = c.eliminateOn;
    // Without this, the panel of an earlier row would still override the tunables in the rows
    // after it.
    RacerHooks::current->debugSwitches = nullptr;
    if (c.panel) {
      RacerDebugSwitches s;
      s.showIndicator = c.panel->showIndicator;
      s.showEliminatePlayer = c.panel->showEliminatePlayer;
      // Captured by copy, because s is gone once this block ends.
      RacerHooks::current->debugSwitches = [s] { return s; };
    }
    // With 3 live, racers 0 to 2 race and racer 3 does not. The smallest count is 1, so the racer
    // under test is racing in each row.
    for (int i = 0; i < kRacers; ++i) racers[i]->isGamePlaying = i < c.live;
    ASSERT_EQ(director->GetLivePlayerCount(), c.live) << c.name;
    // Start from the opposite look so that every switch is seen to move.
    skin->SetCrownState(c.icon != kCrown);
    skin->SetSkullState(c.icon != kSkull);
    // Switched on so that the check below proves UpdateRank hides the rank text, even in rows
    // without an icon.
    skin->SetRankState(true);
    notices.clear();

    racers[0]->UpdateRank(c.rank);
    EXPECT_EQ(racers[0]->GetPlayerRank(), c.rank) << c.name;
    EXPECT_EQ(skin->crown->ActiveSelf(), c.icon == kCrown) << c.name;
    EXPECT_EQ(skin->skull->ActiveSelf(), c.icon == kSkull) << c.name;
    EXPECT_FALSE(skin->rankField->GetGameObject().ActiveSelf()) << c.name;
    // The whole list is compared, so a second notice for the same racer fails as well.
    EXPECT_EQ(notices, c.notice ? std::vector<int>{racers[0]->playerID} : std::vector<int>{})
        << c.name;
  }
}

TEST_F(RankScene, ARankArrivingAfterTheRacerLeftTheRaceIsIgnored) {
  racers[0]->isGamePlaying = false;
  // Stored directly while the racer is out, which gives the later check a value other than the
  // incoming rank 1.
  racers[0]->SetPlayerRank(2);
  skin->SetCrownState(false);
  racers[0]->UpdateRank(1);
  EXPECT_EQ(racers[0]->GetPlayerRank(), 2);
  EXPECT_FALSE(skin->crown->ActiveSelf());
  EXPECT_TRUE(notices.empty());
}

}  // namespace
