// Static events: order, removal during a raise, idempotent member subscriptions, owner death.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/core/Static.h"

namespace engine {
namespace {

// Pushes id * 100 + v, so one number tells who was called and with what: id 2 raised with 7 gives
// 207. out is borrowed and must outlive the raises.
struct Listener {
  std::vector<int>* out;
  int id;
  void On(int v) { out->push_back(id * 100 + v); }
};

class OwnerComp : public Behaviour {
  ENGINE_COMPONENT(OwnerComp)
 public:
  int calls = 0;
  void On(int) { ++calls; }
};

TEST(EventTest, RaisesInOrderAndMemberSubscriptionIsIdempotent) {
  Event<int> e;
  std::vector<int> out;
  Listener a{&out, 1}, b{&out, 2};
  e.Add(&a, &Listener::On);
  e.Add(&b, &Listener::On);
  e.Add(&a, &Listener::On);  // already there
  e.Raise(7);
  EXPECT_EQ(out, (std::vector<int>{107, 207}));
  e.Remove(&a, &Listener::On);
  e.Raise(1);
  EXPECT_EQ(out, (std::vector<int>{107, 207, 201}));
  EXPECT_TRUE(e.HasSubscribers());
  e.Remove(&b, &Listener::On);
  EXPECT_FALSE(e.HasSubscribers());
}

TEST(EventTest, RemovalAndAdditionDuringARaiseAreSafe) {
  Event<> e;
  std::vector<int> out;
  // Captured by reference because the first handler is added before the second one has an id; the
  // handler reads it only when raised.
  SubscriptionId second = 0;
  e.Add([&] {
    out.push_back(1);
    e.Remove(second);
    e.Add([&] { out.push_back(3); });
  });
  second = e.Add([&] { out.push_back(2); });
  e.Raise();
  EXPECT_EQ(out, (std::vector<int>{1}));  // removed before its turn; the new one waits
  e.Raise();
  EXPECT_EQ(out, (std::vector<int>{1, 1, 3}));
}

Event<int> g_sceneEvent;
Static<int> g_tunable{5};

TEST(EventTest, OwnerDeathDetachesAndTeardownClears) {
  {
    Scene scene;
    auto* c = scene.CreateGameObject("o")->AddComponent<OwnerComp>();
    g_sceneEvent.Add(c, &OwnerComp::On);
    g_sceneEvent.Raise(1);
    // Read while the component is alive: c must not be used after DestroyImmediate.
    EXPECT_EQ(c->calls, 1);
    scene.DestroyImmediate(&c->GetGameObject());
    EXPECT_FALSE(g_sceneEvent.HasSubscribers());
    // No owner stands behind this lambda, so the check after the block passes only if tearing down
    // the scene clears the event itself.
    g_sceneEvent.Add([](int) {});
    // Differs from the initial 5, which must be back once the scene is gone.
    g_tunable = 9;
  }
  EXPECT_FALSE(g_sceneEvent.HasSubscribers());
  EXPECT_EQ(static_cast<int>(g_tunable), 5);
}

}  // namespace
}  // namespace engine
