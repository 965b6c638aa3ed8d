// Ropes: the chain built from the template, the grab and climb, and the exit.
#include <string>
#include <vector>

#include "RaceSceneFixture.h"
#include "engine/physics/Joint.h"
#include "race/Rope.h"
#include "race/RopeControl.h"
#include "race/RopeExit.h"
#include "race/RopeSpawn.h"

namespace race_test {
namespace {

using engine::Vector3;

struct RopeScene : RaceScene {
  static constexpr float kRopeX = 10;
  static constexpr float kPartMass = 10;  // an arrival's push adds 1 unit/s
  static constexpr float kTopY = 9;       // "rope_platform"; the top part hangs 1 below it

  RopeSpawn* spawn = nullptr;
  Rope* templateRope = nullptr;

  // A rope of half length `distance` whose parts are `scale` high, built in z = 2 so the move to
  // depth 0 shows.
  RopeSpawn* AddRope(float distance, float scale, float drag, const std::string& name = "rope",
                     float x = kRopeX) {
    engine::Scene::BuildScope build(scene);
    auto* root = scene.CreateGameObject(name);
    root->GetTransform().SetPosition({x, 0, 2});
    auto* platform = scene.CreateGameObject(RopeSpawn::kPlatformName, &root->GetTransform());
    platform->SetLayer(kDeviceLayer);
    platform->GetTransform().SetLocalPosition({0, kTopY, 0});
    auto* box = platform->AddComponent<engine::BoxCollider>();
    box->SetSize({1, 1, 1});
    box->SetIsTrigger(true);
    templateRope = platform->AddComponent<Rope>();
    templateRope->exitForce = {6, 10, 0};
    templateRope->exitDirection = {1, 0, 0};
    templateRope->ropeMultiplier = 1;
    auto* end = scene.CreateGameObject("rope_end", &root->GetTransform());
    end->GetTransform().SetLocalPosition({0, kTopY - 1 - 2 * distance, 0});
    spawn = root->AddComponent<RopeSpawn>();
    spawn->ropeFinishPosition = &end->GetTransform();
    spawn->ropePartTemplate = MakeRopePartTemplate(kDeviceLayer, drag, scale, kPartMass);
    return spawn;
  }
};

TEST_F(RopeScene, PartCountAndDragTaper) {
  struct Case {
    float distance, scale, drag;
    int parts;
    int taperFrom;  // first part whose drag is lowered
    bool clamped;
  };
  const std::vector<Case> cases = {
      {2.5f, 1, 5, 3, 2, false},  // whole part of 2.5, plus 1
      {9, 1, 5, 10, 7, false},    // parts 7-9 lose 0.7-0.9
      {29, 1, 5, 30, 23, false},  // 30 x 0.3 = 9 > 7: the last seven
      {9, 1, 0.5f, 10, 7, true},  // too little drag for the taper: held at 0
      {3, 0.5f, 5, 7, 4, false},  // spacing follows the template's scale
  };
  int built = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.distance);
    log.Clear();
    RopeSpawn* rope = AddRope(k.distance, k.scale, k.drag, "rope" + std::to_string(built++));
    scene.Step();
    ASSERT_EQ(static_cast<int>(rope->ropeParts.size()), k.parts);
    EXPECT_FLOAT_EQ(rope->ropeDistance, k.distance);
    for (int i = 0; i < k.parts; ++i) {
      const engine::Rigidbody* part = rope->ropeParts[static_cast<size_t>(i)];
      const float want = i < k.taperFrom ? k.drag : std::max(0.0f, k.drag - 0.1f * i);
      EXPECT_NEAR(part->Drag(), want, 1e-5f) << i;
      EXPECT_EQ(part->IsKinematic(), i == 0) << i;
      const Rope* r = part->GetComponent<Rope>();
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(r->GetParentRope(), templateRope);
      EXPECT_EQ(r->exitForce, templateRope->exitForce);
    }
    EXPECT_EQ(log.ContainsSubstring("drag too low"), k.clamped);
    EXPECT_FALSE(templateRope->GetComponent<engine::BoxCollider>()->Enabled());
  }
}

TEST_F(RopeScene, ChainHangsJoinedFromAFixedTopInDepthZero) {
  RopeSpawn* rope = AddRope(3, 0.5f, 2);
  scene.Step();
  const Vector3 top = rope->ropeParts[0]->GetTransform().Position();
  EXPECT_EQ(top, (Vector3{kRopeX, kTopY - 1, 0}));
  EXPECT_EQ(rope->GetStartPosition(), top);
  float swing = 0;
  for (int frame = 0; frame < 150; ++frame) {
    scene.Step();
    swing = std::max(swing, rope->ropeParts.back()->GetTransform().Position().x - kRopeX);
  }
  EXPECT_GT(swing, 0.01f);  // the start push set it swinging towards +x
  EXPECT_EQ(rope->ropeParts[0]->GetTransform().Position(), top);
  for (size_t i = 1; i < rope->ropeParts.size(); ++i) {
    const Vector3 a = rope->ropeParts[i - 1]->GetTransform().Position();
    const Vector3 b = rope->ropeParts[i]->GetTransform().Position();
    EXPECT_NEAR(Vector3::Distance(a, b), 1.0f, 0.05f) << i;
    EXPECT_NEAR(b.z, 0, 1e-4f) << i;
    // The body and its transform agree: the world writes the joint-driven pose back.
    EXPECT_EQ(rope->ropeParts[i]->Position(), b) << i;
  }
}

TEST_F(RopeScene, ArrivalPushesOnlyASlowPart) {
  for (float speed : {1.0f, 2.0f}) {
    auto* go = scene.CreateGameObject("part");
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    auto* part = go->AddComponent<Rope>();
    scene.Step();
    body->SetVelocity({speed, 0, 0});
    part->AddForce({1, 0, 0});
    scene.Step();
    const float pushed = speed > Rope::kMaxPushSpeed ? speed : speed + 500 * kStep;
    EXPECT_NEAR(body->Velocity().x, pushed, 1e-4f) << speed;
  }
}

// A runner running into a rope from either side, climbing it to the exit near its top.
TEST_F(RopeScene, GrabSideFollowsTheDirectionAndTheClimbEasesUpToTheExit) {
  struct Side {
    float dir;  // direction of travel
    float ropeX;
    Controller* c = nullptr;
  };
  // One after the other, far apart: the first runs on away from the second rope.
  std::vector<Side> sides = {{1, kRopeX}, {-1, kRopeX - 60}};
  for (Side& k : sides) {
    SCOPED_TRACE(k.dir);
    AddRope(3.5f, 0.5f, 2, "rope" + std::to_string(k.dir), k.ropeX);
    AddBox("ropeExit", {k.ropeX, kTopY, 0}, {4, 1.5f, 2}, kDeviceLayer, true)
        ->AddComponent<RopeExit>();
    Controller* c = k.c = AddRunner({k.ropeX - k.dir * 5, kStandingY, 0});
    scene.Step();
    c->isGamePlaying = true;
    c->SetMoveDirection({k.dir, 0, 0});
    auto* control = c->GetGameObject().GetComponent<RopeControl>();
    int frame = 0;
    while (c->GetState() != PlayerState::OnRope && frame++ < 100) scene.Step();
    ASSERT_EQ(c->GetState(), PlayerState::OnRope);
    EXPECT_EQ(c->GetLastPlatform(), control->activeRope->GetParentRope());
    EXPECT_EQ(Position(c).z, 0);

    std::vector<float> ys{Position(c).y};
    float side = 0;  // summed offset from the held part while the runner follows it
    bool exited = false;
    for (frame = 0; frame < 300 && !exited; ++frame) {
      scene.Step();
      if (c->GetState() == PlayerState::OnRope) {
        ys.push_back(Position(c).y);
        if (frame >= 10 && frame < 30)
          side += Position(c).x - control->activeRope->GetTransform().Position().x;
      } else {
        exited = true;
      }
    }
    ASSERT_TRUE(exited);
    ASSERT_GT(ys.size(), 30u);
    EXPECT_NEAR(side / 20, -k.dir * control->ropeOffset.x, 0.1f);
    // Climbs every frame, faster and faster, from about a fifth of the full speed towards it.
    EXPECT_LT(ys[1] - ys[0], c->moveSpeed * 0.3f * kStep);
    for (size_t i = 2; i < ys.size(); ++i) EXPECT_GT(ys[i] - ys[i - 1], ys[i - 1] - ys[i - 2]) << i;
    EXPECT_LT(ys.back() - ys[ys.size() - 2], c->moveSpeed * kStep);
    // Thrown off with the exit impulse in the exit direction; no jump in the air before landing.
    EXPECT_EQ(c->GetState(), PlayerState::OnAir);
    EXPECT_EQ(c->GetMoveDirection(), (Vector3{1, 0, 0}));
    EXPECT_TRUE(c->IsDoubleJumped());
    scene.Step();  // the impulse acts in the next step
    const float vy = Velocity(c).y;
    EXPECT_GT(vy, 7);
    Tap();
    EXPECT_LT(Velocity(c).y, vy);
    // It falls back past the rope without taking it again, and lands.
    for (frame = 0; frame < 200 && c->GetState() != PlayerState::OnGround; ++frame) {
      scene.Step();
      EXPECT_NE(c->GetState(), PlayerState::OnRope);
    }
    EXPECT_EQ(c->GetState(), PlayerState::OnGround);
  }
}

// A rope volume with no parts to hold on to (no rope built under it) takes nobody, also a
// runner that flies into it off another device.
TEST_F(RopeScene, ARopeWithNoPartsTakesNobody) {
  Controller* c = AddRunner({0, kStandingY, 0});
  AddBox("lonelyRope", {6, 3, 0}, {1, 2, 2}, kDeviceLayer, true)->AddComponent<Rope>();
  Rope* before =
      AddBox("lastDevice", {-40, 3, 0}, {1, 1, 1}, kDeviceLayer, true)->AddComponent<Rope>();
  StartRace();
  c->GetRigidbody()->SetPosition({3, 3, 0});
  c->GetRigidbody()->SetVelocity({8, 4, 0});
  c->UpdateState(PlayerState::OnAir);
  c->SetLastPlatform(before);
  for (int i = 0; i < 30; ++i) {
    scene.Step();
    ASSERT_NE(c->GetState(), PlayerState::OnRope) << i;
  }
  EXPECT_GT(Position(c).x, 7.0f) << "flew on through it";
}

TEST_F(RopeScene, AnExitVolumeOffTheRopeDoesNothing) {
  Controller* c = AddRunner({0, kStandingY, 0});
  StartRace();
  scene.Step(60);  // at full speed
  const Vector3 v = Velocity(c);
  AddBox("ropeExit", {Position(c).x + 1.5f, 1, 0}, {1, 2, 2}, kDeviceLayer, true)
      ->AddComponent<RopeExit>();
  scene.Step(20);
  EXPECT_EQ(c->GetState(), PlayerState::OnGround);
  EXPECT_GE(Velocity(c).x, v.x);  // still speeding up, not thrown
}

}  // namespace
}  // namespace race_test
