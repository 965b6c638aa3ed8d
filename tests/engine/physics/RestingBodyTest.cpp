// A body pressed onto the ground by a steady force must stay on it, step after step: runners
// read "in the air" from their vertical speed, so a one-step rebound would count as a jump.
#include <ostream>
#include <string>
#include <tuple>

#include "PhysicsTestUtil.h"

namespace engine::test {
namespace {

class PushDown : public Behaviour {
  ENGINE_COMPONENT(PushDown)
 public:
  float force = 40;
  float runSpeed = 0;  // set each step, as a runner's controller does
  void FixedUpdate() override {
    auto* body = GetComponent<Rigidbody>();
    body->AddForce(Vector3{0, -force, 0}, ForceMode::Force);
    const Vector3 v = body->Velocity();
    body->SetVelocity({runSpeed, v.y, 0});
  }
};

// The flat ground the runner crosses, top at y = 0.
enum class Ground {
  OneBox,      // a single long box
  TiledBoxes,  // 2 m boxes edge to edge: a seam every 2 m
  Mesh,        // a grid of 1 m triangle pairs: inner triangle edges everywhere
};

std::string GroundName(Ground g) {
  switch (g) {
    case Ground::OneBox:
      return "OneBox";
    case Ground::TiledBoxes:
      return "TiledBoxes";
    case Ground::Mesh:
      return "Mesh";
  }
  return "?";
}

constexpr float kGroundStart = -2;  // m, x where the tiled grounds begin
constexpr float kGroundEnd = 60;    // m; 200 steps at 12 m/s end at x = 48
constexpr float kGroundWidth = 6;   // m, along z

// The runner's shape, resting on y = 0.
enum class Shape {
  Capsule,  // radius 0.5, height 2: centre 1 m up
  Sphere,   // radius 0.5: centre 0.5 m up
};

class RestingBody : public PhysicsTest,
                    public ::testing::WithParamInterface<std::tuple<Shape, Ground, float>> {
 protected:
  void MakeGround(Ground g) {
    switch (g) {
      case Ground::OneBox:
        Box("Ground", {0, -0.5f, 0}, {400, 1, kGroundWidth});
        break;
      case Ground::TiledBoxes:
        for (float x = kGroundStart; x < kGroundEnd; x += 2)
          Box("Tile", {x + 1, -0.5f, 0}, {2, 1, kGroundWidth});
        break;
      case Ground::Mesh: {
        std::vector<Vector3> verts;
        std::vector<int> tris;
        const int nx = static_cast<int>(kGroundEnd - kGroundStart);
        const int nz = static_cast<int>(kGroundWidth);
        for (int i = 0; i <= nx; ++i)
          for (int k = 0; k <= nz; ++k)
            verts.push_back({kGroundStart + i, 0, -0.5f * kGroundWidth + k});
        auto at = [&](int i, int k) { return i * (nz + 1) + k; };
        for (int i = 0; i < nx; ++i)
          for (int k = 0; k < nz; ++k)  // both triangles face up
            tris.insert(tris.end(), {at(i, k), at(i, k + 1), at(i + 1, k + 1), at(i, k),
                                     at(i + 1, k + 1), at(i + 1, k)});
        Object("Ground", {0, 0, 0})->AddComponent<MeshCollider>()->SetMesh(verts, tris);
        break;
      }
    }
  }
};

TEST_P(RestingBody, HeldDownByAForceStaysOnTheGround) {
  const auto [shape, ground, speed] = GetParam();
  MakeGround(ground);
  const float restY = shape == Shape::Capsule ? 1.0f : 0.5f;
  GameObject* runner = Object("Runner", {0, restY, 0});
  if (shape == Shape::Capsule) {
    auto* capsule = runner->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.5f);
    capsule->SetHeight(2.0f);
    capsule->SetMaterial(PhysicMaterial::Frictionless());
  } else {
    auto* sphere = runner->AddComponent<SphereCollider>();
    sphere->SetRadius(0.5f);
    sphere->SetMaterial(PhysicMaterial::Frictionless());
  }
  auto* body = runner->AddComponent<Rigidbody>();
  body->SetMass(1);
  body->SetUseGravity(false);
  body->SetConstraints(RigidbodyConstraints::FreezeRotation);
  runner->AddComponent<PushDown>()->runSpeed = speed;
  scene.Step();
  for (int step = 0; step < 200; ++step) {
    scene.Step();
    ASSERT_LT(std::abs(body->Velocity().y), 0.1f) << "step " << step;
    ASSERT_NEAR(runner->GetTransform().Position().y, restY, 0.02f) << "step " << step;
  }
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<Shape, Ground, float>>& info) {
  const auto [shape, ground, speed] = info.param;
  return std::string(shape == Shape::Capsule ? "Capsule_" : "Sphere_") + GroundName(ground) + "_" +
         std::to_string(static_cast<int>(speed));
}

INSTANTIATE_TEST_SUITE_P(RunSpeeds, RestingBody,
                         ::testing::Combine(::testing::Values(Shape::Capsule, Shape::Sphere),
                                            ::testing::Values(Ground::OneBox, Ground::TiledBoxes,
                                                              Ground::Mesh),
                                            ::testing::Values(0.0f, 4.0f, 8.0f, 12.0f)),
                         CaseName);

}  // namespace
}  // namespace engine::test
