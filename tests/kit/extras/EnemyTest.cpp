// Enemies: noticing and chasing, edge stops, contact damage, hits and knock-back, death and
// respawn, and the health bar.
#include <cmath>

#include "ExtrasFixture.h"
#include "content/KitCourse.h"
#include "engine/render/Renderer.h"
#include "kit/extras/EnemyAI.h"

using namespace engine;

namespace kit_test {
namespace {

class EnemyTest : public ExtrasTest {
 protected:
  // The player at feet facing +z with hearts; an enemy at `at` turned to yaw.
  EnemyAI* Setup(Vector3 at, float yaw, Vector3 feet = {0, 0, 0}) {
    Floor();
    health = PlayerWithHealth(feet);
    enemyObject = content::BuildKitEnemy(*scene, at, yaw);
    auto* e = enemyObject->AddComponent<EnemyAI>();
    e->player = &player->GetGameObject();
    return e;
  }
  // The yaw that faces the player from p.
  static float YawTowardOrigin(Vector3 p) { return std::atan2(-p.x, -p.z) * 57.29578f; }
  // "Fire1" by its mouse button: its left Control binding would crouch.
  void Press(int frames = 1) {
    Input::SimulateKeyDown(KeyCode::Mouse0);
    Frames(frames);
    Input::SimulateKeyUp(KeyCode::Mouse0);
  }
  Health* health = nullptr;
  GameObject* enemyObject = nullptr;
};

TEST_F(EnemyTest, NoticeAndChaseTable) {
  struct Case {
    bool inCone;
    float distance, height;
    bool noticed, chased;
  };
  const Case cases[] = {
      {true, 4, 0, true, true},     {true, 7, 0, true, false},      {true, 12, 0, true, false},
      {true, 4, 3.5f, true, false}, {false, 4, 0, false, false},    {false, 7, 0, false, false},
      {false, 12, 0, false, false}, {false, 4, 3.5f, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "cone " << c.inCone << " distance " << c.distance << " height " << c.height);
    RebuildWithCanvas();
    if (c.height > 0) Box("Ledge", {0, c.height - 0.5f, 0}, {2, 1, 2});
    EnemyAI* e = Setup({0, 0, c.distance}, c.inCone ? 180.0f : 0.0f, {0, c.height, 0});
    Frames(15);
    EXPECT_EQ(e->playerNoticed, c.noticed);
    const float moved = c.distance - enemyObject->GetTransform().Position().z;
    EXPECT_EQ(moved > 0.1f, c.chased) << "moved " << moved;
  }
}

TEST_F(EnemyTest, StopsAtTheEdgeOfItsGround) {
  Box("Raised", {0, 0.5f, 6.5f}, {4, 1, 7});  // top at 1, from z = 3 to 10
  EnemyAI* e = Setup({0, 1, 5}, 180, {0, 0, 0.5f});
  Frames(150);
  const float z = enemyObject->GetTransform().Position().z;
  EXPECT_TRUE(e->playerNoticed);
  EXPECT_LT(z, 4.6f);   // it walked
  EXPECT_GT(z, 3.85f);  // and stopped about one unit short of the edge
  EXPECT_GT(enemyObject->GetTransform().Position().y, 0.9f);
}

TEST_F(EnemyTest, ContactPostsARequestAppliedNextFrameOnlyWithOpenGates) {
  // Out of the player's reach (3), so its attack protection does not close the second gate.
  EnemyAI* e = Setup({0, 0, 4}, 180);
  e->attack.attackPower = 3;
  e->movement.distanceToChasePlayerFrom = 0;
  Frames(2);
  Collision touch;
  touch.gameObject = &player->GetGameObject();
  e->OnCollisionStay(touch);
  EXPECT_TRUE(health->applyDamage);
  EXPECT_EQ(health->currentHealth, 120);
  Frames(1);
  EXPECT_EQ(health->currentHealth, 90);
  health->applyDamage = false;
  ASSERT_FALSE(health->canDamage);
  e->OnCollisionStay(touch);
  EXPECT_FALSE(health->applyDamage);
}

TEST_F(EnemyTest, APressHurtsOnceHoldingDoesNotRepeatAndThreeHitsKill) {
  EnemyAI* e = Setup({0, 0, 1.0f}, 180);
  Frames(40);  // past the player controller's first attack-state updates
  Press(30);
  EXPECT_EQ(e->damageTaken, 1);
  Frames(40);
  Press();
  Frames(40);
  EXPECT_EQ(e->damageTaken, 2);
  Press();
  Frames(2);
  EXPECT_TRUE(e->isDead);
  EXPECT_FALSE(enemyObject->GetComponent<CapsuleCollider>()->Enabled());
}

TEST_F(EnemyTest, RespawnsAfterThreeSecondsOnlyWhileThePlayerKeepsAway) {
  EnemyAI* e = Setup({0, 0, 2}, 180);
  Frames(2);
  e->damageTaken = 3;
  Frames(200);  // the player stands 2 from the respawn point: the wait does not count
  EXPECT_TRUE(e->isDead);
  player->GetTransform().SetPosition({0, 0, -8});
  int frames = 0;
  while (e->isDead && frames < 400) {
    Frames(1);
    ++frames;
  }
  EXPECT_FALSE(e->isDead);
  EXPECT_NEAR(frames, 150, 3);
  EXPECT_EQ(e->damageTaken, 0);
  EXPECT_TRUE(enemyObject->GetComponent<CapsuleCollider>()->Enabled());
}

TEST_F(EnemyTest, KnockBackDirectionByTheAngleOffThePlayersForward) {
  struct Case {
    float angle;
    bool backward;  // pushed back from its own facing; else along the player's forward
  };
  for (const Case c : {Case{30, true}, Case{70, false}}) {
    SCOPED_TRACE(c.angle);
    RebuildWithCanvas();
    const float a = c.angle / 57.29578f;
    const Vector3 at{std::sin(a) * 1.1f, 0, std::cos(a) * 1.1f};
    EnemyAI* e = Setup(at, YawTowardOrigin(at));
    e->movement.distanceToChasePlayerFrom = 0;  // stands still
    Frames(40);
    const Vector3 facing = enemyObject->GetTransform().Forward();
    Press();
    ASSERT_EQ(e->damageTaken, 1);
    const Vector3 expected = c.backward ? -facing : Vector3::Forward();
    EXPECT_NEAR(Vector3::Distance(e->knockBackVelocity, expected), 0, 1e-3f);
  }
}

TEST_F(EnemyTest, HealthBarFillScaleParentAndLifetime) {
  EnemyAI* e = Setup({0, 0, 6}, 180);
  Frames(1);
  ASSERT_TRUE(e->barRoot);
  // Built this step: its quads' shapes go at the end of the frame, so it has no parent yet.
  EXPECT_EQ(e->barRoot->GetTransform().Parent(), nullptr);
  EXPECT_EQ(e->greenQuad->Name(), "Green");
  Frames(1);
  EXPECT_EQ(e->barRoot->GetTransform().Parent(), &enemyObject->GetTransform());
  e->damageTaken = 1;
  Frames(1);
  EXPECT_NEAR(e->healthObject->GetTransform().LocalScale().x, 2.0f / 3.0f, 1e-5f);
  const Vector3 size1 = e->blackQuad->GetTransform().LossyScale();
  enemyObject->GetTransform().SetLocalScale({2, 2, 2});
  Frames(1);
  const Vector3 size2 = e->blackQuad->GetTransform().LossyScale();
  EXPECT_NEAR(Vector3::Distance(size1, size2), 0, 1e-4f);
  e->health.healthBar.showHealthBar = false;
  Frames(1);
  EXPECT_EQ(scene->Find("EnemyHealth"), nullptr);
  e->health.healthBar.showHealthBar = true;
  Frames(1);
  ASSERT_NE(scene->Find("EnemyHealth"), nullptr);
  e->SetEnabled(false);
  Frames(1);
  EXPECT_EQ(scene->Find("EnemyHealth"), nullptr);
}

TEST_F(EnemyTest, PlayerAtZeroHealthFreezesTheEnemy) {
  EnemyAI* e = Setup({0, 0, 3}, 180);
  Frames(2);
  health->health.numberOfHearts = 0;  // held at 0
  Frames(2);
  const Vector3 before = enemyObject->GetTransform().Position();
  Frames(20);
  EXPECT_TRUE(e->playerNoticed);
  EXPECT_NEAR(Vector3::Distance(enemyObject->GetTransform().Position(), before), 0, 1e-3f);
}

}  // namespace
}  // namespace kit_test
