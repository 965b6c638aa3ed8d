// Root-motion moves: the body waits while the model's animation carries the model through the
// stretch, then catches up with it and races on.
#include <string>
#include <vector>

#include "RaceSceneFixture.h"
#include "race/RacerTemplate.h"
#include "race/RootMotionManager.h"

namespace race_test {
namespace {

using engine::Vector3;

struct MotionScene : RaceScene {
  static constexpr float kStartX = 6;
  static constexpr float kEndX = kStartX + 6;
  Controller* c = nullptr;
  RootMotionManager* motion = nullptr;
  engine::Transform* model = nullptr;

  engine::GameObject* Volume(const std::string& name, float x, float width) {
    auto* go = AddBox(name, {x, 1.5f, 0}, {width, 3, 2}, kDeviceLayer, true);
    go->SetTag(CollisionManager::kRootMotionTag);
    return go;
  }
  void Build(float startWidth = 0.5f) {
    Volume("motionStart", kStartX, startWidth);
    Volume("motionEnd", kEndX, 0.5f);
    c = AddRunner({0, kStandingY, 0});
    model = c->GetTransform().GetChild(0);
    motion = model->GetGameObject().AddComponent<RootMotionManager>();
    StartRace();
    c->animator = model->GetGameObject().GetComponent<engine::Animator>();
  }
  std::vector<std::string> MotionLog() const {
    std::vector<std::string> out;
    for (const auto& line : log.Lines())
      if (line.text.find("Motion") != std::string::npos) out.push_back(line.text);
    return out;
  }
  // Steps until the move has begun; returns false when it never does.
  bool RunToTheMove() {
    for (int i = 0; i < 200 && !motion->inMotion; ++i) scene.Step();
    return motion->inMotion;
  }
};

TEST_F(MotionScene, TheModelCarriesTheMoveAndTheBodyCatchesUpOnce) {
  Build();
  const Vector3 offset = Position(c) - model->Position();
  ASSERT_TRUE(RunToTheMove());
  EXPECT_FALSE(c->isGamePlaying);
  const Vector3 stopped = Position(c);
  const PlayerState state = c->GetState();
  bool tapped = false;
  Vector3 modelEnd;
  for (int i = 0; i < 200 && motion->MoveRunning(); ++i) {
    if (i % 10 == 5) {
      Tap();
      tapped = true;
    } else {
      scene.Step();
    }
    if (motion->MoveRunning()) {
      // Taps do nothing: the body holds still and keeps its state.
      EXPECT_NEAR(Vector3::Distance(Position(c), stopped), 0, 1e-4f);
      EXPECT_EQ(c->GetState(), state);
      modelEnd = model->Position();
    }
  }
  ASSERT_TRUE(tapped);
  ASSERT_FALSE(motion->MoveRunning());
  EXPECT_GT(modelEnd.x, kEndX - 1.5f);
  EXPECT_NEAR(Position(c).x, modelEnd.x + offset.x, 0.15f);  // plus one frame of the move
  EXPECT_NEAR(Position(c).y, stopped.y, 1e-4f);
  EXPECT_EQ(model->LocalPosition(), Vector3::Zero());  // back in its place on the body
  EXPECT_TRUE(c->isGamePlaying);
  EXPECT_NEAR(Velocity(c).x, c->moveSpeed, 1e-4f);
  EXPECT_EQ(Velocity(c).y, 0);
  scene.Step(60);  // on past the end volume, which the body was put into
  EXPECT_EQ(MotionLog(),
            (std::vector<std::string>{"StartRootMotion", "EndMotion", "ExitRootMotion"}));
  EXPECT_GT(Position(c).x, kEndX + 5);
}

// Moves start whether or not the runner races; one that was out of the race stays out after.
TEST_F(MotionScene, ARunnerThatWasNotRacingIsNotPutBackToRacingByAMove) {
  Build();
  // Out of the race just before the start volume: the body slides on into it.
  for (int i = 0; i < 200 && Position(c).x < kStartX - 1; ++i) scene.Step();
  c->isGamePlaying = false;
  ASSERT_TRUE(RunToTheMove());
  for (int i = 0; i < 300 && motion->MoveRunning(); ++i) scene.Step();
  ASSERT_FALSE(motion->MoveRunning());
  EXPECT_EQ(MotionLog(),
            (std::vector<std::string>{"StartRootMotion", "EndMotion", "ExitRootMotion"}));
  EXPECT_FALSE(c->isGamePlaying);
}

TEST_F(MotionScene, AStartVolumeTheModelIsStillInAtTheWatchEndsTheMoveEarly) {
  Build(4);  // 0.3 s of the move covers 1.5 of its 4 units
  ASSERT_TRUE(RunToTheMove());
  const float start = model->Position().x;
  for (int i = 0; i < 100 && motion->MoveRunning(); ++i) scene.Step();
  EXPECT_FALSE(motion->MoveRunning());
  EXPECT_LT(model->Position().x - start, 5 * 0.4f);
  EXPECT_EQ(MotionLog(),
            (std::vector<std::string>{"StartRootMotion", "EndMotion", "ExitRootMotion"}));
}

TEST_F(MotionScene, AResetMidMoveLeavesTheManagerIdleAndTheNextPassWorks) {
  Build();
  ASSERT_TRUE(RunToTheMove());
  scene.Step(10);
  c->ResetRacer();
  EXPECT_FALSE(motion->inMotion);
  EXPECT_FALSE(motion->MoveRunning());
  EXPECT_EQ(model->LocalPosition(), Vector3::Zero());
  scene.Step(30);
  EXPECT_EQ(MotionLog(), (std::vector<std::string>{"StartRootMotion"}));
  EXPECT_NE(c->animator->GetCurrentAnimatorStateInfo(0).IsName("Motion"), true);

  // Back before the stretch and racing again: a whole move as before.
  log.Clear();
  c->GetRigidbody()->SetPosition({0, kStandingY, 0});
  c->GetTransform().SetPosition({0, kStandingY, 0});
  c->isGamePlaying = true;
  ASSERT_TRUE(RunToTheMove());
  for (int i = 0; i < 200 && motion->MoveRunning(); ++i) scene.Step();
  EXPECT_EQ(MotionLog(),
            (std::vector<std::string>{"StartRootMotion", "EndMotion", "ExitRootMotion"}));
  EXPECT_TRUE(c->isGamePlaying);
}

TEST_F(MotionScene, AModelWithNoRacerAboveStaysIdle) {
  auto* go = scene.CreateGameObject("loneModel");
  go->AddComponent<engine::Animator>(RacerAnimatorController());
  auto* lone = go->AddComponent<RootMotionManager>();
  auto* volume = Volume("motionStart", 3, 1);
  scene.Step();
  lone->MotionCollision(*volume);
  scene.Step(20);
  EXPECT_FALSE(lone->inMotion);
  EXPECT_TRUE(MotionLog().empty());
  EXPECT_EQ(go->GetTransform().Position(), Vector3::Zero());
}

}  // namespace
}  // namespace race_test
