// The debug tools beside the settings panel: the scene reloader, the stopwatch and the path
// testers.
#include <gtest/gtest.h>

#include "engine/core/DebugDraw.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneList.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/ui/Graphic.h"
#include "game/GameManager.h"
#include "game/PathTesters.h"
#include "game/TimerZarv.h"
#include "game/ZarvSceneGec.h"

namespace {

using engine::Vector3;

// A 20 x 10 floor in the xz plane.
void AddFloor(engine::NavMeshSurface& surface) {
  const Vector3 corners[] = {{0, 0, 0}, {20, 0, 0}, {20, 0, 10}, {0, 0, 10}};
  surface.geometry.AddPolygon(corners);
}

// Scene 0, the game scene, and a second scene; both carry the reloader.
struct ReloaderTest : ::testing::Test {
  ReloaderTest() {
    engine::Input::ResetAll();
    for (int i = 0; i < 2; ++i)
      scenes.Add(i == 0 ? "game" : "other", [this, i](engine::Scene& s) {
        ++builds[i];
        s.CreateGameObject("reloader")->AddComponent<ZarvSceneGec>();
      });
  }
  ~ReloaderTest() override { engine::Input::ResetAll(); }
  engine::SceneList scenes;
  int builds[2] = {0, 0};
};

TEST_F(ReloaderTest, LoadOnStartInTheGameSceneDoesNotReloadItForEver) {
  ASSERT_TRUE(scenes.Open(0));
  scenes.Step(10);
  EXPECT_EQ(builds[0], 1);
  EXPECT_EQ(scenes.LoadCount(), 1);
}

TEST_F(ReloaderTest, LoadOnStartElsewhereGoesToTheGameSceneOnce) {
  ASSERT_TRUE(scenes.Open(1));
  scenes.Step();
  EXPECT_EQ(scenes.ActiveIndex(), 0);
  scenes.Step(10);
  EXPECT_EQ(builds[0], 1);
  EXPECT_EQ(scenes.LoadCount(), 2);
}

TEST_F(ReloaderTest, TheLKeyReloadsTheGameScene) {
  ASSERT_TRUE(scenes.Open(0));
  scenes.Step();
  engine::Input::SimulateKeyDown(engine::KeyCode::L);
  scenes.Step();
  EXPECT_EQ(builds[0], 2);
  engine::Input::SimulateKeyUp(engine::KeyCode::L);
  scenes.Step(5);
  EXPECT_EQ(builds[0], 2);  // only when the key goes down
}

TEST_F(ReloaderTest, TheDirectorsSceneChangeGoesThroughTheList) {
  ASSERT_TRUE(scenes.Open(0));
  auto* director = scenes.Active()->CreateGameObject("director")->AddComponent<GameManager>();
  scenes.Step();
  director->ChangeScene(1);
  EXPECT_EQ(scenes.ActiveIndex(), 0);  // once the frame is over
  scenes.Step();
  EXPECT_EQ(scenes.ActiveIndex(), 1);
}

TEST(StopwatchTest, CountsGameTimeIntoItsTextWhileRunning) {
  engine::Scene scene;
  scene.Settings().frameTime = 0.25f;
  engine::GameObject* go = scene.CreateGameObject("timer");
  auto* timer = go->AddComponent<TimerZarv>();
  timer->timerTxt = scene.CreateGameObject("text")->AddComponent<engine::Text>();
  scene.Step();
  EXPECT_EQ(TimerZarv::instance.Get(), timer);
  EXPECT_EQ(timer->timerTxt->text(), "");  // nothing to show before a start
  timer->StartTimer();
  EXPECT_EQ(timer->timerTxt->text(), "00.00");
  scene.Step(5);
  EXPECT_FLOAT_EQ(timer->elapsedTime, 1.25f);
  EXPECT_EQ(timer->timerTxt->text(), "01.25");
  timer->EndTimer();
  scene.Step(4);
  EXPECT_FLOAT_EQ(timer->elapsedTime, 1.25f);
  EXPECT_EQ(timer->timerTxt->text(), "01.25");
}

// A floor of 20 x 10 in the xz plane with a wall in the middle: a path round it has corners.
struct PathTesterTest : ::testing::Test {
  PathTesterTest() {
    engine::DebugDraw::Clear();
    auto* surface = scene.CreateGameObject("level")->AddComponent<engine::NavMeshSurface>();
    AddFloor(*surface);
    surface->geometry.AddBox(Vector3{10, 0, 3.5f}, Vector3{2, 4, 7});
    EXPECT_EQ(surface->Build(), engine::NavBuildStatus::Ok);
    player = scene.CreateGameObject("player");
    player->GetTransform().SetPosition({2, 0, 2});
    finish = scene.CreateGameObject("finish");
    finish->GetTransform().SetPosition({18, 0, 2});
    engine::GameObject* go = scene.CreateGameObject("tester");
    tester = go->AddComponent<test>();
    tester->agent = go->AddComponent<engine::NavMeshAgent>();
    tester->player = player;
    tester->finishPosition = &finish->GetTransform();
    scene.Settings().frameTime = 0.1f;
  }
  ~PathTesterTest() override { engine::DebugDraw::Clear(); }
  engine::Scene scene;
  engine::GameObject* player = nullptr;
  engine::GameObject* finish = nullptr;
  test* tester = nullptr;
};

TEST_F(PathTesterTest, AsksTwiceASecondFromWherePlayerStandsAndDrawsTheCorners) {
  scene.Step(2);  // asked in the first frame, answered at the start of the next
  ASSERT_GE(tester->path.size(), 3u) << "the wall bends the path";
  EXPECT_NEAR(tester->path.front().x, 2, 0.01f);
  EXPECT_NEAR(tester->path.back().x, 18, 0.01f);

  // Each corner but the last: a green sphere of three 12-segment circles and a black line on.
  engine::DebugDraw::Clear();
  tester->DrawPath();
  const size_t legs = tester->path.size() - 1;
  int black = 0, green = 0;
  for (const engine::DebugLine& l : engine::DebugDraw::Lines())
    (l.color == engine::Color::Black() ? black : green) += 1;
  EXPECT_EQ(black, static_cast<int>(legs));
  EXPECT_EQ(green, static_cast<int>(legs * 36));

  // The player moves past the wall: the next request starts from there.
  player->GetTransform().SetPosition({14, 0, 8});
  scene.Step(3);
  EXPECT_NEAR(tester->path.front().x, 2, 0.01f) << "not before half a second";
  scene.Step(3);
  EXPECT_NEAR(tester->path.front().x, 14, 0.01f);
  EXPECT_EQ(tester->path.size(), 2u);  // a straight run now
}

TEST_F(PathTesterTest, ARefusedRequestKeepsTheLastPath) {
  scene.Step(2);
  const auto before = tester->path;
  ASSERT_FALSE(before.empty());
  finish->GetTransform().SetPosition({60, 0, 60});  // far off the floor
  scene.Step(10);
  EXPECT_EQ(tester->path, before);
}

TEST(NavigationTesterTest, SendsItsOwnAgentToTheTargetAtStart) {
  engine::Scene scene;
  auto* surface = scene.CreateGameObject("level")->AddComponent<engine::NavMeshSurface>();
  AddFloor(*surface);
  ASSERT_EQ(surface->Build(), engine::NavBuildStatus::Ok);
  engine::GameObject* target = scene.CreateGameObject("target");
  target->GetTransform().SetPosition({15, 0, 5});
  engine::GameObject* go = scene.CreateGameObject("walker");
  go->GetTransform().SetPosition({2, 0, 2});
  auto* agent = go->AddComponent<engine::NavMeshAgent>();
  auto* nav = go->AddComponent<testNavigation>();
  nav->target = target;
  scene.Step(2);
  EXPECT_EQ(nav->agent, agent);
  ASSERT_TRUE(agent->HasPath());
  EXPECT_NEAR(agent->Destination().x, 15, 0.01f);
  EXPECT_NEAR(agent->Corners().back().z, 5, 0.01f);
}

}  // namespace
