// Enemies: noticing and chasing, edge stops, contact damage, hits and knock-back, death and
// respawn, and the health bar.
#include <cmath>
#include <functional>
#include <vector>

#include "ExtrasFixture.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Renderer.h"
#include "kit/course/Course.h"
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
  // The frames, counted from the first, after which the player's health had dropped.
  std::vector<int> HurtFrames(int frames, const std::function<void(int)>& eachFrame = {}) {
    std::vector<int> at;
    for (int f = 0; f < frames; ++f) {
      const int before = health->currentHealth;
      if (eachFrame) eachFrame(f);
      Frames(1);
      if (health->currentHealth < before) at.push_back(f);
    }
    return at;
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

// An enemy moved by a character capsule in place of a rigid body: it hurts through its own
// move hits.
GameObject* CapsuleEnemy(Scene& scene, Vector3 feet, float yaw) {
  GameObject* go = scene.CreateGameObject("Enemy");
  go->SetTag("Enemy");
  go->GetTransform().SetPositionAndRotation(feet, Quaternion::Euler(0, yaw, 0));
  CharacterControllerSettings s;
  s.radius = 0.4f;
  s.height = 1.8f;
  s.center = {0, 0.9f, 0};
  go->AddComponent<CharacterController>(s);
  return go;
}

TEST_F(EnemyTest, AnEnemyRunningIntoTheStandingPlayerHurtsItOnceAHurtTime) {
  for (const bool capsule : {false, true}) {
    SCOPED_TRACE(capsule ? "capsule enemy" : "rigid-body enemy");
    RebuildWithCanvas();
    drawnCharacter = true;  // so that the hurt time reopens the gates while it stays in reach
    Floor();
    health = PlayerWithHealth();
    enemyObject = capsule ? CapsuleEnemy(*scene, {0, 0, 4}, 180)
                          : content::BuildKitEnemy(*scene, {0, 0, 4}, 180);
    auto* e = enemyObject->AddComponent<EnemyAI>();
    e->player = &player->GetGameObject();
    e->attack.attackPower = 3;
    // 1.5 s: about one hurt time of touching after it arrives (4 m at 2.5 m/s).
    const std::vector<int> hurt = HurtFrames(75);
    ASSERT_EQ(hurt.size(), 1u);
    EXPECT_GT(hurt[0], 50);  // it had to arrive first
    EXPECT_EQ(health->currentHealth, 90);
    EXPECT_LT(enemyObject->GetTransform().Position().z, 1.0f);
    // Still touching: hurt again once the hurt time (1 s) is over.
    const std::vector<int> again = HurtFrames(60);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_NEAR(again[0] + 75 - hurt[0], 50, 2);
  }
}

TEST_F(EnemyTest, ThePlayerWalkingIntoAStandingEnemyIsHurt) {
  drawnCharacter = true;
  EnemyAI* e = Setup({0, 0, 3}, 180);
  e->attack.attackPower = 3;
  e->movement.distanceToChasePlayerFrom = 0;  // stands still
  Frames(40);                                 // past the start's attack protection
  ASSERT_EQ(health->currentHealth, 120);
  Input::SimulateAxis("Vertical", 1);
  const std::vector<int> hurt = HurtFrames(60);
  Input::SimulateAxis("Vertical", 0);
  ASSERT_FALSE(hurt.empty());
  EXPECT_EQ(health->currentHealth, 90);
  EXPECT_NEAR(enemyObject->GetTransform().Position().z, 3, 0.05f);  // it did not come
  EXPECT_GT(player->GetTransform().Position().z, 1.5f);             // the player went to it
}

// The player's own attack closes the second gate while the enemy is in reach: the enemy touching
// it is held off for the protection's time (0.7 s), then hurts. Only a drawn body reopens the
// gate while the enemy stays in reach (with none, the enemy must leave reach first).
TEST_F(EnemyTest, AttackProtectionHoldsATouchingEnemyOffForItsTime) {
  for (const bool drawn : {true, false}) {
    SCOPED_TRACE(drawn ? "drawn body" : "no drawn body");
    RebuildWithCanvas();
    drawnCharacter = drawn;
    EnemyAI* e = Setup({0, 0, 2}, 180);  // in reach, not touching
    e->attack.attackPower = 3;
    e->movement.distanceToChasePlayerFrom = 0;
    e->damage.damageRadius = 0;  // the player's swing misses: no knock-back
    Frames(60);                  // past the start's protection and hurt time
    Press();
    // Two frames after the swing the enemy comes into touch, and stays.
    Rigidbody* body = enemyObject->GetComponent<Rigidbody>();
    const std::vector<int> hurt = HurtFrames(100, [body](int f) {
      if (f == 2) body->SetPosition({0, 0, 0.95f});
    });
    if (drawn) {
      ASSERT_FALSE(hurt.empty());
      EXPECT_NEAR(hurt[0], 0.7f / kFrame, 2);
    } else {
      EXPECT_TRUE(hurt.empty()) << hurt[0];
    }
  }
}

// Health comes back once the regain time has run out, and then in every step: the timer is not
// started again by a regain.
TEST_F(EnemyTest, OnceItsTimeRanOutTheEnemyRegainsEveryStep) {
  EnemyAI* e = Setup({0, 0, 8}, 0);  // facing away, out of reach: it stays put
  e->health.healthToRegain = 0.5f;
  e->health.timeNeededToRegainHealth = 0.2f;
  Frames(2);
  e->damageTaken = 2;
  e->regainTimer = 0;
  Frames(static_cast<int>(0.2f / kFrame) - 1);
  EXPECT_EQ(e->damageTaken, 2);
  ASSERT_TRUE(FramesUntil([&] { return e->damageTaken < 2; }, 5));
  EXPECT_EQ(e->damageTaken, 1.5f);
  Frames(1);
  EXPECT_EQ(e->damageTaken, 1);
  Frames(1);
  EXPECT_EQ(e->damageTaken, 0.5f);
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
