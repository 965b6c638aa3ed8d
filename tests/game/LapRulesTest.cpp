// The lap rules of both modes over racers whose laps are completed by hand, in a given order:
// who drops out when, who finishes, which ending each plays, and the result the player gets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/RaceFlowFixture.h"
#include "game/RaceInterfaceHooks.h"
#include "game/RecordKeeper.h"

namespace {

using race_flow::RaceWorld;

struct LapRuleCase {
  const char* name;
  GameMode mode;
  int racers;  // the player's first
  int lapCount;
  bool bonus;
  // Racers completing a lap, in order, each with the racers alive right after it ("PABC", a
  // dash for a racer out of the race).
  std::vector<std::pair<int, std::string>> laps;
  std::vector<int> finished;  // finishedPlayers at the end
  int place;                  // the player's place in GameFinishedEvent
  bool won;                   // a win announces the place 2.5 s after landing, a loss at once
  std::vector<int> criers;    // computer-driven racers that play the loser's ending
  std::vector<int> winners;   // computer-driven racers that play the winner's ending
};

constexpr int P = 0, A = 1, B = 2, C = 3;

// A race scene whose racers stand still on a plain ground; a finish line that never teleports
// is handed to their lap handling.
struct LapWorld : RaceWorld {
  LevelFinish* line = nullptr;

  explicit LapWorld(const LapRuleCase& c) {
    Build(std::vector<float>(c.racers, 0.0f));  // standing still: laps come by hand
    auto* ground = scene.CreateGameObject("ground");
    ground->SetLayer(race_flow::kGroundLayer);
    ground->GetTransform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->SetSize({100, 1, 6});
    line = scene.CreateGameObject("line")->AddComponent<LevelFinish>();
    director->gameMode = c.mode;
    director->lapCount = c.lapCount;
    director->activePlayerCount = c.racers;
    director->bonusMode = c.bonus;
    for (Controller* r : racers) {
      r->SetActivePlayer();
      r->isGamePlaying = true;
    }
    RecordKeeper::Instance().StartRaceTimer();
    scene.Step(5);  // settle on the ground
  }

  std::string Alive() const {
    std::string out;
    for (size_t i = 0; i < racers.size(); ++i) out += racers[i]->IsPlayerAlive() ? "PABCD"[i] : '-';
    return out;
  }
};

TEST(LapRules, EliminationsFinishersEndingsAndThePlayersPlace) {
  const std::vector<LapRuleCase> cases = {
      {"battleRoyale: the player survives to its final lap and wins",
       GameMode::battleRoyale,
       4,
       3,
       false,
       {{A, "PABC"},
        {P, "PABC"},
        {B, "PAB-"},  // two still short of lap 1: nobody out yet
        {P, "PAB-"},
        {A, "PA--"},
        {P, "----"}},  // lap 3 = 4 - 1: the player's final lap; the rest drop out, it dances
       {C, B, A, P},
       1,
       true,
       {},
       {}},
      {"battleRoyale: the rival completes the final lap first",
       GameMode::battleRoyale,
       4,
       3,
       false,
       {{A, "PABC"}, {P, "PABC"}, {B, "PAB-"}, {P, "PAB-"}, {A, "PA--"}, {A, "-A--"}},
       {C, B, P, A},
       2,
       false,
       {},
       {A}},
      {"battleRoyale: a one-racer run is won on its first lap",
       GameMode::battleRoyale,
       1,
       3,
       false,
       {{P, "-"}},
       {P},
       1,
       true,
       {},
       {}},
      {"fixedLap: finishing order A, B, P",
       GameMode::fixedLap,
       4,
       3,
       false,
       {{A, "PABC"},
        {A, "PABC"},
        {A, "PABC"},
        {B, "PABC"},
        {B, "PABC"},
        {B, "PABC"},
        {P, "PABC"},
        {P, "PABC"},
        {P, "-ABC"}},
       {A, B, P},
       3,
       false,
       {B},
       {A}},
      {"fixedLap: the player completes 3 laps first",
       GameMode::fixedLap,
       4,
       3,
       false,
       {{P, "PABC"}, {P, "PABC"}, {P, "-ABC"}, {A, "-ABC"}, {A, "-ABC"}, {A, "-ABC"}},
       {P, A},
       1,
       true,
       {A},
       {}},
      {"bonus level: one racer, one lap",
       GameMode::fixedLap,
       1,
       1,
       true,
       {{P, "-"}},
       {P},
       1,
       true,
       {},
       {}},
  };
  for (const LapRuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    LapWorld t(c);  // a scene of its own per case
    for (const auto& [racer, alive] : c.laps) {
      t.racers[racer]->OnLapFinished(*t.line);
      EXPECT_EQ(t.Alive(), alive) << "after a lap of racer " << racer;
    }
    EXPECT_EQ(t.Finished(), c.finished);
    EXPECT_FALSE(RecordKeeper::Instance().isRunning) << "the player's end stops the race timer";

    if (c.won) {
      // The winner's sequence: dance at once, the result after the celebration.
      EXPECT_TRUE(t.results.empty());
      EXPECT_TRUE(t.Triggered(t.racers[P], "Dance"));
      t.scene.Step(t.Frames(GameManager::kWinCelebrationTime) - 2);
      EXPECT_TRUE(t.results.empty());
      t.scene.Step(4);
    } else {
      EXPECT_FALSE(t.Triggered(t.racers[P], "Dance"));
    }
    ASSERT_EQ(t.results.size(), 1u);
    EXPECT_EQ(t.results[0], std::make_pair(c.mode, c.place));

    t.scene.Step(t.Frames(1.0f));  // the computer-driven finishers play their endings
    for (int i : c.criers) EXPECT_TRUE(t.Triggered(t.racers[i], "Cry")) << "racer " << i;
    for (int i : c.winners) EXPECT_FALSE(t.Triggered(t.racers[i], "Cry")) << "racer " << i;
    EXPECT_EQ(t.results.size(), 1u) << "the result is announced once";
  }
}

TEST(LapRules, EliminatedRacersTakeTheirPlaceInRanksAndRows) {
  LapWorld w({"", GameMode::battleRoyale, 4, 3, false, {}, {}, 0, false, {}, {}});
  auto& racers = w.racers;
  RankingManager* ranking = w.ranking;
  LevelFinish* line = w.line;
  ranking->ResetRanking();
  for (int i = 0; i < 4; ++i) racers[i]->SetPlayerRank(i + 1);
  ranking->SetRanking();
  for (int r : {A, P, B}) racers[r]->OnLapFinished(*line);  // C drops out with place 4
  EXPECT_EQ(racers[C]->GetPlayerRank(), 4);
  RankItem* row = ranking->rankItems[3];
  EXPECT_TRUE(row->isEliminated);
  EXPECT_TRUE(row->eliminatedRed->ActiveSelf());
  EXPECT_EQ(row->playerName->text(), "4. Bot3");
  for (int r : {P, A}) racers[r]->OnLapFinished(*line);  // B drops out with place 3
  EXPECT_EQ(racers[B]->GetPlayerRank(), 3);
  EXPECT_TRUE(ranking->rankItems[2]->isEliminated);
  EXPECT_EQ(ranking->rankItems[2]->playerName->text(), "3. Bot2");
  EXPECT_FALSE(ranking->rankItems[1]->isEliminated);
}

TEST(LapRules, AfterThePlayersRaceTheComputerDrivenRacersRaceOn) {
  // battleRoyale: the player is out on lap 1; the rule goes on until one is left.
  LapWorld w({"", GameMode::battleRoyale, 3, 3, false, {}, {}, 0, false, {}, {}});
  int fills = 0;
  RaceInterfaceHooks hooks;
  hooks.fillFromLastPlace = [&] { ++fills; };
  RaceInterfaceHooks::current = hooks;
  for (int r : {A, B}) w.racers[r]->OnLapFinished(*w.line);
  ASSERT_EQ(w.results.size(), 1u);
  EXPECT_EQ(w.results[0].second, 3);
  EXPECT_TRUE(w.director->raceOver);
  EXPECT_EQ(fills, 0) << "the leaderboard is not up while the player races";
  w.racers[A]->OnLapFinished(*w.line);  // B is the one left behind: out, and A wins
  EXPECT_FALSE(w.racers[B]->IsPlayerAlive());
  EXPECT_EQ(w.Finished(), (std::vector<int>{P, B, A}));
  EXPECT_EQ(fills, 2) << "refilled for the elimination and for the winner";
  w.scene.Step(w.Frames(1.0f));
  EXPECT_FALSE(w.Triggered(w.racers[A], "Cry"));
  EXPECT_EQ(w.results.size(), 1u);
}

TEST(LapRules, EveryFixedLapFinisherFillsTheLeaderboardFromTheTop) {
  LapWorld w({"", GameMode::fixedLap, 3, 1, false, {}, {}, 0, false, {}, {}});
  int fills = 0;
  RaceInterfaceHooks hooks;
  hooks.fillFromFirstPlace = [&] { ++fills; };
  RaceInterfaceHooks::current = hooks;
  for (int r : {A, P, B}) w.racers[r]->OnLapFinished(*w.line);
  EXPECT_EQ(fills, 3);
  EXPECT_EQ(w.Finished(), (std::vector<int>{A, P, B}));
  ASSERT_EQ(w.results.size(), 1u);
  EXPECT_EQ(w.results[0], std::make_pair(GameMode::fixedLap, 2));
}

}  // namespace
