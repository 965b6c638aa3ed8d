// What a layer mask leaves out of a query: probes that start inside their own runner's capsule,
// probes through a pack of runners on an excluded layer, and a body whose colliders sit on two
// layers. The excluded colliders must be as absent as if they were not there.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "PhysicsTestUtil.h"

namespace engine::test {
namespace {

constexpr int kRunnerLayer = 8;
constexpr int kGroundLayer = 9;
const uint32_t kRunners = LayerMask::Of(kRunnerLayer);
const uint32_t kGround = LayerMask::Of(kGroundLayer);
const uint32_t kBoth = kRunners | kGround;

enum class Kind { Ray, Sphere, Box, Capsule };

struct Probe {
  const char* what;
  Kind kind;
  Vector3 origin;
  uint32_t mask;
  const char* hit;  // object name of the collider hit; null for a miss
  float distance;
};

class QueryFilterTest : public PhysicsTest {
 protected:
  // The probing runner at the origin, two more ahead of it on +z, a wall behind them, and off
  // to the side a body of two boxes: "Near" on the ground layer, "Far" on the runners' layer.
  QueryFilterTest() {
    Runner("Self", {0, 1, 0});
    Runner("Ahead1", {0, 1, 2});
    Runner("Ahead2", {0, 1, 4});
    Box("Wall", {0, 1, 8}, {4, 4, 1})->GetGameObject().SetLayer(kGroundLayer);
    GameObject* body = Object("Mixed", {10, 1, 0});
    body->SetLayer(kRunnerLayer);
    body->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Box("Near", {10, 1, 2}, Vector3::One(), &body->GetTransform())
        ->GetGameObject()
        .SetLayer(kGroundLayer);
    Box("Far", {10, 1, 4}, Vector3::One(), &body->GetTransform())
        ->GetGameObject()
        .SetLayer(kRunnerLayer);
  }
  void Runner(const std::string& name, Vector3 pos) {
    GameObject* go = Object(name, pos);
    go->SetLayer(kRunnerLayer);
    go->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* c = go->AddComponent<CapsuleCollider>();
    c->SetRadius(0.5f);
    c->SetHeight(2.0f);
  }
  static bool Cast(const Probe& p, RaycastHit& hit) {
    const Vector3 dir = Vector3::Forward();
    switch (p.kind) {
      case Kind::Ray:
        return Physics::Raycast(p.origin, dir, hit, 20, p.mask);
      case Kind::Sphere:
        return Physics::SphereCast(p.origin, 0.25f, dir, hit, 20, p.mask);
      case Kind::Box:  // the runner's wall check: a box with no width or depth
        return Physics::BoxCast(p.origin, {0, 0.6f, 0}, dir, hit, Quaternion::Identity(), 20,
                                p.mask);
      case Kind::Capsule:
        return Physics::CapsuleCast(p.origin - Vector3{0, 0.3f, 0}, p.origin + Vector3{0, 0.3f, 0},
                                    0.25f, dir, hit, 20, p.mask);
    }
    return false;
  }
};

TEST_F(QueryFilterTest, CastsHitOnlyWhatTheMaskAllows) {
  constexpr float kThin = 1e-4f;  // the wall check box's least half extent
  const Vector3 self{0, 1, 0}, side{10, 1, -5};
  const Probe probes[] = {
      // From inside the probing runner's own capsule: it is never reported.
      {"ray, ground only", Kind::Ray, self, kGround, "Wall", 7.5f},
      {"ray, runners too", Kind::Ray, self, kBoth, "Ahead1", 1.5f},
      {"sphere, ground only", Kind::Sphere, self, kGround, "Wall", 7.25f},
      {"sphere, runners too", Kind::Sphere, self, kBoth, "Ahead1", 1.25f},
      {"box, ground only", Kind::Box, self, kGround, "Wall", 7.5f - kThin},
      {"box, runners too", Kind::Box, self, kBoth, "Ahead1", 1.5f - kThin},
      {"capsule, ground only", Kind::Capsule, self, kGround, "Wall", 7.25f},
      {"capsule, runners only", Kind::Capsule, self, kRunners, "Ahead1", 1.25f},
      // Through the two-layer body: each layer finds its own box.
      {"ray into the body, ground", Kind::Ray, side, kGround, "Near", 6.5f},
      {"ray into the body, runners", Kind::Ray, side, kRunners, "Far", 8.5f},
      {"sphere into the body, ground", Kind::Sphere, side, kGround, "Near", 6.25f},
      {"sphere into the body, runners", Kind::Sphere, side, kRunners, "Far", 8.25f},
      {"box into the body, ground", Kind::Box, side, kGround, "Near", 6.5f - kThin},
      {"box into the body, runners", Kind::Box, side, kRunners, "Far", 8.5f - kThin},
      {"capsule into the body, runners", Kind::Capsule, side, kRunners, "Far", 8.25f},
      {"box into the body, neither", Kind::Box, side, LayerMask::Of(3), nullptr, 0},
  };
  const bool print = std::getenv("RR_PRINT_QUERIES") != nullptr;
  for (const Probe& p : probes) {
    RaycastHit hit;
    const bool found = Cast(p, hit);
    if (print)
      std::printf("%-32s %-7s %a %a %a %a\n", p.what,
                  found ? hit.collider->GetGameObject().Name().c_str() : "-", hit.distance,
                  hit.point.z, hit.normal.z, hit.normal.y);
    if (!p.hit) {
      EXPECT_FALSE(found) << p.what;
      continue;
    }
    ASSERT_TRUE(found) << p.what;
    EXPECT_EQ(hit.collider->GetGameObject().Name(), p.hit) << p.what;
    EXPECT_NEAR(hit.distance, p.distance, 2e-3f) << p.what;
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f) << p.what;
  }
}

TEST_F(QueryFilterTest, OverlapsListOnlyWhatTheMaskAllows) {
  struct Case {
    const char* what;
    Vector3 centre;
    float radius;
    uint32_t mask;
    std::vector<std::string> names;  // oldest collider first
  };
  const Case cases[] = {
      {"the pack, runners", {0, 1, 1}, 1.2f, kRunners, {"Self", "Ahead1"}},
      {"the pack, ground", {0, 1, 1}, 1.2f, kGround, {}},
      {"both boxes, ground", {10, 1, 3}, 0.8f, kGround, {"Near"}},
      {"both boxes, runners", {10, 1, 3}, 0.8f, kRunners, {"Far"}},
      {"both boxes, both", {10, 1, 3}, 0.8f, kBoth, {"Near", "Far"}},
  };
  for (const Case& c : cases) {
    std::vector<Collider*> found;
    Physics::OverlapSphere(c.centre, c.radius, found, c.mask);
    std::vector<std::string> names;
    for (Collider* f : found) names.push_back(f->GetGameObject().Name());
    EXPECT_EQ(names, c.names) << c.what;
  }
}

// A layer changed at run time holds for the next query, both before a step has picked it up and
// after: a runner moved to the ground layer, the wall and one box of the body to a layer nothing
// was on before (so the body's colliders are on a new set of layers).
TEST_F(QueryFilterTest, ALayerChangedAtRunTimeHoldsForTheNextQuery) {
  constexpr float kThin = 1e-4f;
  const uint32_t kNew = LayerMask::Of(3);
  const Vector3 self{0, 1, 0}, side{10, 1, -5};
  StepPhysics();
  scene.Find("Ahead1")->SetLayer(kGroundLayer);
  scene.Find("Wall")->SetLayer(3);
  scene.Find("Mixed/Far")->SetLayer(3);
  const Probe probes[] = {
      {"ray, ground", Kind::Ray, self, kGround, "Ahead1", 1.5f},
      {"ray, runners", Kind::Ray, self, kRunners, "Ahead2", 3.5f},
      {"ray, new layer", Kind::Ray, self, kNew, "Wall", 7.5f},
      {"sphere, new layer", Kind::Sphere, self, kNew, "Wall", 7.25f},
      {"capsule, ground", Kind::Capsule, self, kGround, "Ahead1", 1.25f},
      {"ray into the body, new layer", Kind::Ray, side, kNew, "Far", 8.5f},
      {"capsule into the body, new layer", Kind::Capsule, side, kNew, "Far", 8.25f},
      {"sphere into the body, ground", Kind::Sphere, side, kGround, "Near", 6.25f},
      {"box into the body, runners", Kind::Box, side, kRunners, nullptr, 0},
      {"box into the body, new layer", Kind::Box, side, kNew, "Far", 8.5f - kThin},
  };
  for (const char* when : {"before a step", "after a step"}) {
    for (const Probe& p : probes) {
      RaycastHit hit;
      const bool found = Cast(p, hit);
      if (!p.hit) {
        EXPECT_FALSE(found) << p.what << ", " << when;
        continue;
      }
      ASSERT_TRUE(found) << p.what << ", " << when;
      EXPECT_EQ(hit.collider->GetGameObject().Name(), p.hit) << p.what << ", " << when;
      EXPECT_NEAR(hit.distance, p.distance, 2e-3f) << p.what << ", " << when;
    }
    std::vector<Collider*> found;
    Physics::OverlapSphere({10, 1, 3}, 0.8f, found, kNew);
    ASSERT_EQ(found.size(), 1u) << when;
    EXPECT_EQ(found[0]->GetGameObject().Name(), "Far") << when;
    EXPECT_EQ(Physics::OverlapSphere({10, 1, 3}, 0.8f, found, kRunners), 0) << when;
    StepPhysics();
  }
}

// The character capsule meets what its layer collides with: it walks through runners whose
// layer it ignores and stops at the wall, and at the two-layer body it stops at the box whose
// layer it collides with.
TEST_F(QueryFilterTest, CharacterCapsuleSkipsIgnoredLayersInsideABody) {
  constexpr int kWalkerLayer = 12;
  Physics::IgnoreLayerCollision(kWalkerLayer, kRunnerLayer);
  Physics::IgnoreLayerCollision(kWalkerLayer, kGroundLayer, false);
  struct Case {
    Vector3 feet;
    float wantZ;  // where the front of the capsule ends up (skin included)
  };
  const Case cases[] = {{{0, 0.05f, -2}, 7.5f}, {{10, 0.05f, -5}, 1.5f}};
  for (const Case& c : cases) {
    GameObject* go = Object("Walker", c.feet);
    go->SetLayer(kWalkerLayer);
    CharacterControllerSettings s;
    s.center = {0, 1, 0};
    s.stepOffset = 0;
    auto* cc = go->AddComponent<CharacterController>(s);
    for (int i = 0; i < 40; ++i) cc->Move({0, 0, 0.5f});
    const float front = go->GetTransform().Position().z + cc->Radius() + cc->SkinWidth();
    if (std::getenv("RR_PRINT_QUERIES")) std::printf("walker %a\n", front);
    EXPECT_NEAR(front, c.wantZ, 0.01f) << c.feet.x;
    EXPECT_NEAR(go->GetTransform().Position().x, c.feet.x, 1e-4f);
    scene.DestroyImmediate(go);
  }
}

// Ground probes through a moving pack of runners, which fills the broad phase's dynamic set, still
// find what is there on the ground layer: a platform at rest, the same platform just moved (by
// its transform, before any step), and a moving body whose box was moved to the ground layer and
// picked up without a step.
TEST_F(PhysicsTest, GroundProbesThroughAMovingPackFindWhatMovesOnTheGround) {
  for (int i = 0; i < 6; ++i) {
    GameObject* go = Object("Pack" + std::to_string(i), {20.0f + 0.2f * i, 1, -1});
    go->SetLayer(kRunnerLayer);
    go->AddComponent<CapsuleCollider>();
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetVelocity({0, 0, 1});
  }
  BoxCollider* platform = Box("Platform", {20, 0, 0}, {4, 1, 4});
  platform->GetGameObject().SetLayer(kGroundLayer);
  GameObject* carrier = Object("Carrier", {30, 0, 0});
  carrier->SetLayer(kRunnerLayer);
  auto* carried = carrier->AddComponent<Rigidbody>();
  carried->SetUseGravity(false);
  carried->SetVelocity({0, 0, 1});
  Box("Deck", {30, 0, 0}, {2, 1, 2}, &carrier->GetTransform())
      ->GetGameObject()
      .SetLayer(kRunnerLayer);
  StepPhysics(10);  // long enough for the platform to settle among the objects at rest

  auto down = [&](Vector3 from, const char* what, const char* name) {
    RaycastHit hit;
    if (!Physics::Raycast(from, Vector3::Down(), hit, 10, kGround)) {
      ADD_FAILURE() << what << ": no hit";
      return -1.0f;
    }
    EXPECT_EQ(hit.collider->GetGameObject().Name(), name) << what;
    return hit.distance;
  };
  EXPECT_NEAR(down({20, 5, 0}, "at rest", "Platform"), 4.5f, 1e-4f);
  platform->GetTransform().SetPosition({20, 2, 0});
  EXPECT_NEAR(down({20, 5, 0}, "just moved", "Platform"), 2.5f, 1e-4f);

  StepPhysics(3);  // at rest again
  const Vector3 above = carrier->GetTransform().Position() + Vector3{0, 5, 0};
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast(above, Vector3::Down(), hit, 10, kGround));
  scene.Find("Carrier/Deck")->SetLayer(kGroundLayer);
  Physics::SyncTransforms();
  EXPECT_NEAR(down(above, "deck on the ground layer", "Deck"), 4.5f, 1e-4f);
}

}  // namespace
}  // namespace engine::test
