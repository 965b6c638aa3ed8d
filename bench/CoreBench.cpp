// One headless frame of a scene of 1,000 objects carrying a few components each.
#include <benchmark/benchmark.h>

#include "engine/core/Scene.h"

namespace {

using namespace engine;

class Spinner : public Behaviour {
  ENGINE_COMPONENT(Spinner)
 public:
  void Update() override { GetTransform().Rotate(Vector3{0, 90.0f * Time::DeltaTime(), 0}); }
};

class Mover : public Behaviour {
  ENGINE_COMPONENT(Mover)
 public:
  void FixedUpdate() override {
    Transform& t = GetTransform();
    t.SetPosition(t.Position() + Vector3{Time::DeltaTime(), 0, 0});
  }
};

// Overrides no callback, so it adds a component to each object without any update work of its own.
class Idle : public Behaviour {
  ENGINE_COMPONENT(Idle)
};

void BM_FrameOf1000Objects(benchmark::State& state) {
  Scene scene;
  scene.Settings().physicsStepsPerFrame = 1;
  GameObject* root = scene.CreateGameObject("root");
  for (int i = 0; i < 1000; ++i) {
    // Every tenth object (i = 0, 10, 20...) gets no parent, so 100 sit at the top level and 900
    // under root, whose transform has 900 direct children.
    GameObject* go = scene.CreateGameObject("o", i % 10 == 0 ? nullptr : &root->GetTransform());
    go->AddComponent<Spinner>();
    go->AddComponent<Mover>();
    go->AddComponent<Idle>();
  }
  // One frame runs before timing, which keeps first-frame work on the new components out of the
  // measurement.
  scene.Step();
  for (auto _ : state) scene.Step();
  // An item is one whole frame, not one object.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameOf1000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
