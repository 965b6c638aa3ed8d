// The app's scene list: loading by index from inside a frame happens once the frame is over,
// with the old scene torn down and the target built afresh.
#include "engine/core/SceneList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Static.h"

namespace engine {
namespace {

Static<int> g_counter{0};  // a static the scene teardown puts back

std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

// Asks for a load in its Update; records its LateUpdate and OnDestroy.
class Loader : public Behaviour {
  ENGINE_COMPONENT(Loader)
 public:
  int target = -1;
  std::string tag;
  void Update() override {
    g_counter = g_counter + 1;
    if (target >= 0) LoadScene(target);
  }
  void LateUpdate() override { Calls().push_back(tag + " late"); }
  void OnDestroy() override { Calls().push_back(tag + " destroyed"); }
};

struct SceneListTest : ::testing::Test {
  SceneListTest() { Calls().clear(); }
  LogCapture log;
  SceneList scenes;
  int builds[2] = {0, 0};
  int loaderTarget = -1;

  void AddScenes() {
    for (int i = 0; i < 2; ++i)
      scenes.Add("scene" + std::to_string(i), [this, i](Scene& s) {
        ++builds[i];
        auto* loader = s.CreateGameObject("loader")->AddComponent<Loader>();
        loader->tag = "s" + std::to_string(i) + "#" + std::to_string(builds[i]);
        loader->target = i == 0 ? loaderTarget : -1;
      });
  }
};

TEST_F(SceneListTest, ALoadAskedInAFrameRebuildsTheTargetOnceTheFrameIsOver) {
  loaderTarget = 0;  // scene 0 reloads itself every frame
  AddScenes();
  ASSERT_TRUE(scenes.Open(0));
  scenes.Step();
  // The asking frame ran to its end before the old scene went; then a fresh build.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"s0#1 late", "s0#1 destroyed"}));
  EXPECT_EQ(builds[0], 2);
  EXPECT_EQ(scenes.LoadCount(), 2);
  EXPECT_FALSE(scenes.LoadPending());
  EXPECT_EQ(scenes.ActiveIndex(), 0);
  ASSERT_NE(scenes.Active(), nullptr);
  EXPECT_NE(scenes.Active()->FindObjectOfType<Loader>()->tag, "s0#1");
  EXPECT_EQ(Scene::Current(), scenes.Active());
  EXPECT_EQ(g_counter, 0);  // statics went back with the old scene
}

TEST_F(SceneListTest, LoadsAnotherSceneByIndexAndTheLastRequestOfAFrameWins) {
  AddScenes();
  ASSERT_TRUE(scenes.Open(1));
  scenes.Step(3);
  EXPECT_EQ(scenes.LoadCount(), 1);  // nobody asked
  EXPECT_TRUE(LoadScene(1));
  EXPECT_TRUE(LoadScene(0));
  EXPECT_TRUE(scenes.LoadPending());
  EXPECT_EQ(scenes.ActiveIndex(), 1);  // not before the frame is over
  scenes.Step();
  EXPECT_EQ(scenes.ActiveIndex(), 0);
  EXPECT_EQ(builds[0], 1);
  EXPECT_EQ(builds[1], 1);
  EXPECT_EQ(ActiveSceneIndex(), 0);
}

TEST_F(SceneListTest, UnknownIndexesAndMissingListsAreRefusedWithAWarning) {
  AddScenes();
  ASSERT_TRUE(scenes.Open(0));
  EXPECT_FALSE(scenes.Open(2));
  EXPECT_EQ(scenes.ActiveIndex(), 0);
  for (int bad : {-1, 2}) {
    log.Clear();
    EXPECT_FALSE(LoadScene(bad)) << bad;
    EXPECT_TRUE(log.ContainsSubstring("is not in the scene list")) << bad;
  }
  scenes.Step();
  EXPECT_EQ(scenes.LoadCount(), 1);
}

TEST(SceneListAbsentTest, LoadSceneWithoutAListIsRefused) {
  LogCapture log;
  ASSERT_EQ(SceneList::Current(), nullptr);
  EXPECT_FALSE(LoadScene(0));
  EXPECT_EQ(ActiveSceneIndex(), -1);
  EXPECT_TRUE(log.ContainsSubstring("runs no scene list"));
}

}  // namespace
}  // namespace engine
