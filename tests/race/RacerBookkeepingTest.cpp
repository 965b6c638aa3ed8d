// The racer's race bookkeeping: skins, the director's events, laps and teleporting finishes,
// elimination, finishing with its self-stopping routine, and the reset every exit ends in.
#include <algorithm>
#include <string>
#include <vector>

#include "RaceSceneFixture.h"
#include "engine/core/Format.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "race/CharacterBase.h"
#include "race/FirebaseController.h"
#include "race/IDeviceControl.h"
#include "race/IRaceDirector.h"
#include "race/LevelFinish.h"
#include "race/RacerHooks.h"

// Stand-in for the game's level, which the racers know only by name and through the director.
class Level {
 public:
  // FakeDirector hands this back from GetLevelStartDirection. The event test turns it to -x,
  // because a runner already faces +x before the events and an unchanged direction would prove
  // nothing.
  engine::Vector3 startDirection{1, 0, 0};
};

namespace race_test {
namespace {

using engine::Vector3;

// Answers the racers' questions from plain fields, so a test can change the mode or a flag between
// two raised events and see the next answer follow.
class FakeDirector : public engine::Behaviour, public IRaceDirector {
  ENGINE_COMPONENT(FakeDirector)
 public:
  GameMode mode = GameMode::battleRoyale;
  int live = 4;
  bool bonus = false;
  bool record = false;
  // The id the win and lose hooks must receive, as in "win 7" and "lose 7".
  int levelId = 7;
  // The total shown beside the player's lap count, as in the pair {2, 3}.
  int laps = 3;

  void Awake() override { IRaceDirector::Register(*this); }
  GameMode GetCurrentGameMode() const override { return mode; }
  int GetLivePlayerCount() const override { return live; }
  bool IsInBonusMode() const override { return bonus; }
  bool IsInRecordMode() const override { return record; }
  int GetCurrentLevelID() const override { return levelId; }
  int GetRaceLapCount() const override { return laps; }
  Vector3 GetLevelStartDirection(const Level& level) const override { return level.startDirection; }
};

// A device control that records the order in which resets stop it.
class RecordingDevice : public engine::Behaviour, public IDeviceControl {
  ENGINE_COMPONENT(RecordingDevice)
 public:
  // Belongs to the test and is shared by its devices, so the entries show the order across them.
  // It must be set before a reset, since StopControl writes through it unchecked.
  std::vector<std::string>* stops = nullptr;
  std::string label;
  void StopControl() override { stops->push_back(label); }
};

// Gives a runner a brain without letting it act: MyUpdate is empty, so the checks see the racer's
// own behaviour.
class NamedBrain : public engine::Behaviour, public IRacerBrain {
  ENGINE_COMPONENT(NamedBrain)
 public:
  // Stays at -1 until a level arrives, so a hardness that was never passed on can't look like a
  // real one.
  int hardness = -1;
  void MyUpdate() override {}
  void SetAIHardnessLevel(int level) override { hardness = level; }
};

// The reset test raises each of these and expects it lowered again. A flag left out of this list
// is not covered there.
constexpr const char* kAnimatorFlags[] = {"OnGround",  "OnWall",         "isJumped",  "OnZipline",
                                          "isSliding", "OnPole",         "OnLadder",  "OnRope",
                                          "OnSwing",   "isFlipPlatform", "OnAirBoots"};

struct Bookkeeping : RaceScene {
  FakeDirector* director = nullptr;

  // The base set-up comes first because it prepares the scene's settings and the seed. The
  // director follows before a test adds its first runner.
  void SetUp() override {
    RaceScene::SetUp();
    director = scene.CreateGameObject("director")->AddComponent<FakeDirector>();
  }

  // Counts what the current animator has recorded since its last ClearCalls. The racer must have
  // an animator, and after a change of skin the count comes from the new skin's one.
  int Calls(const Controller* c, std::string_view op, std::string_view name) const {
    return c->GetCurrentAnim()->CountCalls(op, name);
  }

  // The fixture's model: the runner's first child (the racer takes it when the scene loads).
  static engine::Transform* Model(Controller* c) { return c->GetTransform().GetChild(0); }

  // Skins below the runner's model, each with an animator and a skinned mesh.
  std::vector<CharacterBase*> AddSkins(Controller* c, int count, bool withAnimator = true) {
    // A skin's place in this vector is its index for the racer, so materials and expected ranges
    // use the same numbers. Call this before the step that starts the racers, which is when they
    // set their skins up.
    std::vector<CharacterBase*> skins;
    for (int i = 0; i < count; ++i) {
      auto* go = scene.CreateGameObject("skin" + std::to_string(i), Model(c));
      if (withAnimator) go->AddComponent<engine::Animator>(RacerAnimatorController());
      scene.CreateGameObject("mesh", &go->GetTransform())
          ->AddComponent<engine::SkinnedMeshRenderer>();
      auto* skin = go->AddComponent<CharacterBase>();
      skin->crown = scene.CreateGameObject("crown", &go->GetTransform());
      skin->skull = scene.CreateGameObject("skull", &go->GetTransform());
      skins.push_back(skin);
    }
    c->characters = skins;
    return skins;
  }
};

// All runners are built first and started by one shared step. Each case then sets the hook's
// answer and repeats the set-up through HandleStartSearching, so a single scene serves every row.
TEST_F(Bookkeeping, SkinsFollowTheStoreTheAINamesAndRefuseBadIndices) {
  struct Case {
    const char* name;
    bool player;
    bool ai;
    int storeChoice;  // what the store (or the AI skin manager) answers
    int lowest;       // the skin worn lies in lowest..highest
    int highest;
    const char* logged;  // a line the set-up must write, or ""
  };
  // With six skins, a choice of 9 ends at 5 and -2 ends at 0, while the logged line still quotes
  // the number asked for. The AI rows share the answer 0, so their different ranges come from the
  // names. A lowest of -1 marks a racer that must wear no skin.
  const Case cases[] = {
      {"Player", true, false, 3, 3, 3, ""},
      {"Player", true, false, 9, 5, 5, "skin index 9 of racer 'Player' out of range 0..5"},
      {"Player", true, false, -2, 0, 0, "skin index -2 of racer 'Player' out of range 0..5"},
      {"AIPlayer", false, true, 0, 0, 1, ""},
      {"AIPlayer (1)", false, true, 0, 2, 3, ""},
      {"AIPlayer (2)", false, true, 0, 4, 4, ""},
      {"AIPlayer (3)", false, true, 0, 5, 5, ""},
      {"Bot", false, false, 2, -1, -1, "ERROR! NEITHER PLAYER OR AI!!"},
  };
  // Filled in the order of the cases, so entry i belongs to case i.
  std::vector<std::pair<Controller*, std::vector<CharacterBase*>>> built;
  std::vector<std::vector<engine::MaterialPtr>> realMaterials, aiMaterials;
  for (const Case& k : cases) {
    // The brain is added through the callback because that runs before the Controller component
    // exists.
    Controller* c = AddRunner({0, kStandingY, 0}, k.name, [&](engine::GameObject& go) {
      if (k.ai) go.AddComponent<NamedBrain>();
    });
    c->isMainPlayer = k.player;
    c->isMyAIPlayer = k.ai;
    for (int i = 0; i < 6; ++i) {
      c->RealCharsMaterials.push_back(engine::MakeMaterial("real" + std::to_string(i)));
      c->AICharsMaterials.push_back(engine::MakeMaterial("ai" + std::to_string(i)));
    }
    built.push_back({c, AddSkins(c, 6)});
  }
  // Both hooks capture this by reference, so assigning it in the loop changes what they answer
  // without installing them again.
  int answer = 0;
  RacerHooks::current->characterInUse = [&] { return answer; };
  RacerHooks::current->aiCharacterId = [&] { return answer; };
  scene.Step();  // starts the racers and sets their skins up once

  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& k = cases[i];
    SCOPED_TRACE(std::string(k.name) + " choosing " + std::to_string(k.storeChoice));
    auto& [c, skins] = built[i];
    answer = k.storeChoice;
    // Cleared just before the set-up, so a line from the start or from an earlier case can't
    // satisfy the check.
    log.Clear();
    c->HandleStartSearching();  // the set-up a search runs again
    if (*k.logged) {
      EXPECT_TRUE(log.ContainsSubstring(k.logged));
    }
    // Neither player nor AI: every skin must be off, and there is no worn index for the checks
    // below.
    if (k.lowest < 0) {
      EXPECT_EQ(c->activeCharacter, nullptr);
      for (CharacterBase* s : skins) EXPECT_FALSE(s->GetGameObject().ActiveSelf());
      continue;
    }
    const int worn = c->characterIndex;
    EXPECT_GE(worn, k.lowest);
    EXPECT_LE(worn, k.highest);
    ASSERT_EQ(c->activeCharacter, skins[worn]);
    EXPECT_EQ(c->GetCurrentAnim(), skins[worn]->GetAnim());
    const auto& materials = k.player ? c->RealCharsMaterials : c->AICharsMaterials;
    EXPECT_EQ(skins[worn]->GetSkinRenderer()->SharedMaterial(), materials[worn]);
    // Exactly one skin may be showing; one left on from an earlier set-up fails here.
    for (int s = 0; s < 6; ++s) EXPECT_EQ(skins[s]->GetGameObject().ActiveSelf(), s == worn);
  }
}

TEST_F(Bookkeeping, ASkinWithoutAnimatorIsSkippedAndAnimationCallsDoNothing) {
  Controller* c = AddRunner({0, kStandingY, 0});
  c->isMainPlayer = true;
  // Only the skins' own objects may carry an animator here.
  engine::Destroy(Model(c)->GetGameObject().GetComponent<engine::Animator>());
  AddSkins(c, 1, false);
  StartRace();
  // The start may already have logged the missing animator, so the message has to come from the
  // call below.
  log.Clear();
  c->SetupCharacterSkin();
  EXPECT_EQ(c->GetCurrentAnim(), nullptr);
  EXPECT_TRUE(log.ContainsSubstring("racer 'Player' has no animator"));
  // There is nothing to compare from here on. The test holds if the reset, the finish and the
  // frames after them run through without an animator.
  c->ResetRacer();
  c->FinishRace(true);
  scene.Step(5);
}

// Every piece of state is moved away from its resting value first, so each later check shows that
// the reset put it back.
TEST_F(Bookkeeping, ResetStopsEveryDeviceInOrderClearsEveryFlagAndFreesTheRacer) {
  std::vector<std::string> stops;
  Controller* c = AddRunner({0, kStandingY, 0}, "Player", [&](engine::GameObject& go) {
    // Devices must be stopped in the order they were added, which the labels make visible.
    for (const char* label : {"first", "second"}) {
      auto* d = go.AddComponent<RecordingDevice>();
      d->stops = &stops;
      d->label = label;
    }
  });
  StartRace();
  scene.Step(20);
  engine::Animator* anim = c->GetCurrentAnim();
  for (const char* flag : kAnimatorFlags) anim->SetBool(flag, true);
  c->ApplyAreaForce(2, 1.5f, true);
  c->DisableMoveForce();
  c->SetInteractionState(false);
  c->lapsCompleted = 2;
  c->coinCount = 5;
  c->UpdateState(PlayerState::OnAirBoots);
  // Forgets the calls made so far, so the single Finish trigger counted below comes from the
  // reset.
  anim->ClearCalls();

  c->ResetRacer();
  EXPECT_EQ(stops, (std::vector<std::string>{"first", "second"}));
  for (const char* flag : kAnimatorFlags) EXPECT_FALSE(anim->GetBool(flag)) << flag;
  EXPECT_EQ(anim->GetFloat("JumpType"), 0.0f);
  EXPECT_EQ(Calls(c, "SetTrigger", "Finish"), 1);
  EXPECT_EQ(c->GetState(), PlayerState::OnGround);
  EXPECT_FALSE(c->IsAreaForceApplyed());
  EXPECT_FLOAT_EQ(c->GetSpeedMultiplier(), 1.0f);
  EXPECT_FLOAT_EQ(c->GetJumpPower(), 14.0f);  // the boost's factor divided out again
  EXPECT_FALSE(c->moveForceDisabled);
  EXPECT_FALSE(c->moveForceRoutine);
  EXPECT_TRUE(c->GetInteractionState());
  EXPECT_FALSE(c->IsPlayerAlive());
  EXPECT_EQ(c->GetLapCount(), 0);
  EXPECT_EQ(c->GetPlayerCoinCount(), 0);
  EXPECT_EQ(Velocity(c), Vector3::Zero());
}

// The finish routine resets the racer, and that reset stops the routine itself. The loser's Cry
// trigger comes from the same routine and must still be sent, while the winner gets none.
TEST_F(Bookkeeping, TheFinishRoutineStoppedByItsOwnResetStillCries) {
  Controller* loser = AddRunner({0, kStandingY, 0}, "Loser");
  Controller* winner = AddRunner({0, kStandingY, 1.5f}, "Winner");
  StartRace();
  for (Controller* c : {loser, winner}) c->moveSpeed = 0;  // standing: nothing to slow down
  scene.Step(10);
  ASSERT_TRUE(loser->IsOnGround());
  loser->FinishGame(false);
  winner->FinishGame(true);
  EXPECT_TRUE(loser->IsPlayerAlive());  // racing on until the routine resets it
  // 30 frames of 0.02 s make 0.6 s, well past the 0.34 s that the routine needs at most.
  scene.Step(30);                       // at most a frame, 0.3 s and a frame
  for (Controller* c : {loser, winner}) {
    SCOPED_TRACE(c->GetGameObject().Name());
    EXPECT_FALSE(c->IsPlayerAlive());
    EXPECT_EQ(Calls(c, "SetTrigger", "Finish"), 1);
  }
  EXPECT_EQ(Calls(loser, "SetTrigger", "Cry"), 1);
  const float cry = loser->GetCurrentAnim()->GetFloat("CryType");
  EXPECT_TRUE(cry == 0.0f || cry == 1.0f) << cry;
  EXPECT_EQ(Calls(winner, "SetTrigger", "Cry"), 0);
  scene.Step(30);  // the routine ended: nothing more happens
  EXPECT_EQ(Calls(loser, "SetTrigger", "Finish"), 1);
}

// The cruising speed is measured first, and the lowest speed before the reset is compared with it.
TEST_F(Bookkeeping, AFinishingRunnerSlowsDownOnTheGroundBeforeItStops) {
  Controller* c = AddRunner({0, kStandingY, 0});
  StartRace();
  // Two seconds of running, so that the speed has built up before it is taken as the reference.
  scene.Step(100);
  const float cruising = Velocity(c).x;
  c->FinishGame(true);
  float slowest = cruising;
  // Ends as soon as the routine has reset the runner, with 60 frames (1.2 s) as the limit if it
  // never does.
  for (int i = 0; i < 60 && c->IsPlayerAlive(); ++i) {
    scene.Step();
    // Asked again after the step, because the reset sets the velocity to zero. Counting that frame
    // would make the slowest speed 0 and break the last check.
    if (c->IsPlayerAlive()) slowest = std::min(slowest, Velocity(c).x);
  }
  EXPECT_FALSE(c->IsPlayerAlive());
  EXPECT_EQ(Velocity(c), Vector3::Zero());
  EXPECT_LT(slowest, cruising * 0.9f);
  EXPECT_GT(slowest, 0.0f);
}

// Takes two active runners and one benched runner through the events in race order: level created,
// game started, game finished. The benched one must ignore the first two.
TEST_F(Bookkeeping, DirectorEventsFreezeAtTheStartReleaseAtTheGoAndReportTheResult) {
  Controller* player = AddRunner({0, kStandingY, 0}, "Player");
  Controller* ai = AddRunner({0, kStandingY, 3}, "AIPlayer",
                             [](engine::GameObject& go) { go.AddComponent<NamedBrain>(); });
  Controller* benched = AddRunner({0, kStandingY, -3}, "Benched");
  std::vector<std::string> reports;
  RacerHooks::current->applyAIRaceResult = [&](int p) {
    reports.push_back("ai " + engine::ToText(p));
  };
  RacerHooks::current->gameWinEvent = [&](int id) {
    reports.push_back("win " + engine::ToText(id));
  };
  RacerHooks::current->gameLoseEvent = [&](int id) {
    reports.push_back("lose " + engine::ToText(id));
  };
  // Starts the racers before they are made active or benched and before the first event is raised.
  scene.Step();
  player->SetActivePlayer();
  ai->SetActivePlayer();
  benched->DeActivePlayer();

  Level level;
  level.startDirection = {-1, 0, 0};
  IRaceDirector::LevelCreatedEvent.Raise(&level);
  for (Controller* c : {player, ai}) {
    EXPECT_TRUE(c->GetRigidbody()->IsKinematic());
    EXPECT_EQ(c->GetMoveDirection(), level.startDirection);
    EXPECT_EQ(c->GetCurrentAnim()->LastCall("Play", "Idle")->layer, 0);
  }
  EXPECT_FALSE(benched->GetRigidbody()->IsKinematic());
  EXPECT_EQ(benched->GetMoveDirection(), Vector3(1, 0, 0));

  player->SetMoveDirection({1, 0, 0});  // the level's direction wins at the go
  IRaceDirector::GameStartedEvent.Raise(&level);
  for (Controller* c : {player, ai}) {
    EXPECT_TRUE(c->IsPlayerAlive());
    EXPECT_FALSE(c->GetRigidbody()->IsKinematic());
    EXPECT_EQ(c->GetRigidbody()->DetectionMode(), engine::CollisionDetectionMode::Continuous);
    EXPECT_EQ(Calls(c, "SetTrigger", "Start"), 1);
    EXPECT_EQ(c->GetMoveDirection(), level.startDirection);
  }
  EXPECT_FALSE(benched->IsPlayerAlive());

  // Only the player's racer reports, and not from a bonus or record race.
  IRaceDirector::GameFinishedEvent.Raise(GameMode::battleRoyale, 1);
  // The first result gives "ai 1" and a win, the second "ai 3" and a loss. Two runners are active,
  // so a doubled entry would mean that the AI's racer reported as well.
  IRaceDirector::GameFinishedEvent.Raise(GameMode::fixedLap, 3);
  director->bonus = true;
  IRaceDirector::GameFinishedEvent.Raise(GameMode::fixedLap, 2);
  // Switched off again so that the record flag alone has to hold back the last report.
  director->bonus = false;
  director->record = true;
  IRaceDirector::GameFinishedEvent.Raise(GameMode::fixedLap, 2);
  EXPECT_EQ(reports, (std::vector<std::string>{"ai 1", "win 7", "ai 3", "lose 7"}));

  // Gone racers hear nothing more.
  engine::Destroy(&player->GetGameObject());
  scene.Step();
  // Three runners were listening. The destroyed one is gone, and the benched one still counts
  // because benching doesn't unsubscribe it.
  EXPECT_EQ(IRaceDirector::LevelCreatedEvent.Count(), 2);
}

// Finishing a lap counts it, announces it, shows it and then teleports the runner. A listener may
// eliminate the runner during the announcement, and the teleport must then be left out.
TEST_F(Bookkeeping, LapsCountAnnounceAndTeleportOnlyARunnerStillRacing) {
  Controller* player = AddRunner({0, kStandingY, 0}, "Player");
  Controller* ai = AddRunner({0, kStandingY, 3}, "AIPlayer",
                             [](engine::GameObject& go) { go.AddComponent<NamedBrain>(); });
  auto* finishGo = scene.CreateGameObject("finish");
  auto* finish = finishGo->AddComponent<LevelFinish>();
  finish->isTeleportFinish = true;
  finish->teleportPosition = &scene.CreateGameObject("target")->GetTransform();
  finish->teleportPosition->SetPosition({-50, kStandingY, 0});
  finish->teleportDirection = {-1, 0, 0};
  StartRace();

  std::vector<std::pair<int, int>> shown;
  RacerHooks::current->setLapCount = [&](int laps, int total) { shown.push_back({laps, total}); };
  std::vector<std::pair<std::string, int>> announced;
  Controller* eliminate = nullptr;
  Controller::LapFinishedEvent.Add([&](Controller* c) {
    announced.push_back({c->GetGameObject().Name(), c->GetLapCount()});
    // Dies inside the announcement, so the elimination falls between the count and the teleport of
    // the same OnLapFinished call.
    if (c == eliminate) c->Die();
  });

  struct Case {
    GameMode mode;
    bool lapOnBR;
    bool eliminated;
    bool shows;  // the player's lap count reaches the interface
  };
  // A battle royale shows laps only when ShowLapOnBR is set, a fixed-lap race without it. The last
  // row shows the lap although the runner is eliminated.
  const Case cases[] = {
      {GameMode::fixedLap, false, false, true},
      {GameMode::battleRoyale, false, false, false},
      {GameMode::battleRoyale, true, false, true},
      {GameMode::fixedLap, false, true, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.mode == GameMode::fixedLap ? "fixedLap" : "battleRoyale") +
                 (k.eliminated ? " eliminated" : ""));
    director->mode = k.mode;
    FirebaseController::ShowLapOnBR = k.lapOnBR;
    for (Controller* c : {player, ai}) {
      // The previous case has moved the runners, raised their laps and perhaps ended their race,
      // so each case restores all of it. Starting from one lap, the finish must announce 2.
      c->isGamePlaying = true;
      c->lapsCompleted = 1;
      c->GetRigidbody()->SetPosition({10, kStandingY, 0});
      c->SetMoveDirection({1, 0, 0});
    }
    shown.clear();
    announced.clear();
    eliminate = k.eliminated ? player : nullptr;

    player->OnLapFinished(*finish);
    ai->OnLapFinished(*finish);
    EXPECT_EQ(announced,
              (std::vector<std::pair<std::string, int>>{{"Player", 2}, {"AIPlayer", 2}}));
    // Both runners finish, yet at most one entry appears, because the AI's laps are not shown.
    EXPECT_EQ(shown.size(), k.shows ? 1u : 0u);
    // The lap reached, also when the lap rule has reset the runner meanwhile.
    if (k.shows && !shown.empty()) {
      EXPECT_EQ(shown[0], (std::pair<int, int>{2, 3}));
    }
    // The AI is teleported in every case, also when the player has just been eliminated.
    EXPECT_EQ(Position(ai), Vector3(-50, kStandingY, 0));
    EXPECT_EQ(ai->GetMoveDirection(), Vector3(-1, 0, 0));
    if (k.eliminated) {
      // Still where the case put it, at x 10 and facing +x, so neither part of the teleport was
      // applied.
      EXPECT_EQ(Position(player), Vector3(10, kStandingY, 0));
      EXPECT_EQ(player->GetMoveDirection(), Vector3(1, 0, 0));
    } else {
      EXPECT_EQ(Position(player), Vector3(-50, kStandingY, 0));
    }
  }
}

TEST_F(Bookkeeping, DeathHidesTheModelShowsTheEffectForTwoSecondsAndRacingStops) {
  Controller* c = AddRunner({0, kStandingY, 0});
  // A child of the runner and not of its model, because dying switches the model off and would
  // hide the effect with it.
  auto* fx = scene.CreateGameObject("dieFx", &c->GetTransform());
  auto* particles = fx->AddComponent<engine::ParticleSystem>();
  c->dieFx = fx;
  StartRace();
  scene.Step(10);
  c->Die();
  EXPECT_FALSE(c->IsPlayerAlive());
  EXPECT_FALSE(c->model->GetGameObject().ActiveSelf());
  EXPECT_TRUE(fx->ActiveSelf());
  EXPECT_TRUE(particles->IsPlaying());
  scene.Step(90);  // 1.8 s
  EXPECT_TRUE(fx->ActiveSelf());
  // 15 more frames make 2.1 s in all, just past the two seconds the effect lasts.
  scene.Step(15);
  EXPECT_FALSE(fx->ActiveSelf());
  // Making the racer active again must bring back the model that its death hid.
  c->SetActivePlayer();
  EXPECT_TRUE(c->model->GetGameObject().ActiveSelf());
}

TEST_F(Bookkeeping, HardnessReachesTheBrainAndAWinnerDancesFacingTheCamera) {
  Controller* player = AddRunner({0, kStandingY, 0});
  Controller* ai = AddRunner({0, kStandingY, 3}, "AIPlayer",
                             [](engine::GameObject& go) { go.AddComponent<NamedBrain>(); });
  bool noticeHidden = false;
  RacerHooks::current->hideEliminateNotice = [&] { noticeHidden = true; };
  RacerHooks::current->animationInUse = [] { return 2; };
  StartRace();
  ai->SetAIHardness(55);
  EXPECT_EQ(ai->GetComponent<NamedBrain>()->hardness, 55);
  // This runner has no brain, so the call has to end in a log line and not in a crash.
  player->SetAIHardness(55);
  EXPECT_TRUE(log.Contains("ai player script is null"));

  player->SetPlayer("Ada");
  EXPECT_EQ(player->GetPlayerName(), "Ada");
  player->FinishRace(true);
  EXPECT_TRUE(noticeHidden);
  EXPECT_EQ(player->GetCurrentAnim()->GetFloat("DanceType"), 2.0f);
  EXPECT_EQ(Calls(player, "SetTrigger", "Dance"), 1);
  EXPECT_NEAR(Vector3::Distance(player->model->Forward(), {0, 0, -1}), 0.0f, 1e-4f);
  EXPECT_FALSE(player->IsPlayerAlive());
  // Lowered again so that the loser's finish is judged by itself: it must neither hide the notice
  // nor dance.
  noticeHidden = false;
  ai->FinishRace(false);
  EXPECT_FALSE(noticeHidden);
  EXPECT_EQ(Calls(ai, "SetTrigger", "Dance"), 0);
}

}  // namespace
}  // namespace race_test
