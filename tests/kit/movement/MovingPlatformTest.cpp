// Riding moving platforms: the connector, letting go, scale compensation, the platform's wait.
#include <cmath>

#include "KitSceneFixture.h"
#include "kit/movement/MovingPlatform.h"
#include "kit/movement/MovingPlatformController_Standalone.h"
#include "kit/movement/PlatformConnector.h"

using namespace engine;

namespace kit_test {
namespace {

class PlatformTest : public KitSceneTest {
 protected:
  // A platform tagged "Platform", top at y = 0, moving along x from 0 to 10.
  MovingPlatform* Platform(float speed = 1) {
    GameObject* go = Box("Lift", {0, -0.25f, 0}, {3, 0.5f, 3}, {}, "Platform");
    auto* mp = go->AddComponent<MovingPlatform>();
    mp->movement.startPosition = {0, -0.25f, 0};
    mp->movement.endPosition = {10, -0.25f, 0};
    mp->movement.movementSpeed = speed;
    mp->movement.waitingTimeBeforeMoving = 0.2f;
    return mp;
  }
  Transform* Parent() const { return player->GetTransform().Parent(); }
};

TEST_F(PlatformTest, TheRiderHangsUnderTheConnectorAndMovesWithThePlatform) {
  MovingPlatform* lift = Platform();
  Player({0, 0.1f, 0});
  Frames(30);
  ASSERT_NE(Parent(), nullptr);
  EXPECT_EQ(Parent()->GetGameObject().Name(), "PlatformPlayerConnector");
  EXPECT_EQ(Parent()->Parent(), &lift->GetTransform());
  const float offset = Position().x - lift->GetTransform().Position().x;
  Frames(50);
  EXPECT_GT(lift->GetTransform().Position().x, 0.5f);
  EXPECT_NEAR(Position().x - lift->GetTransform().Position().x, offset, 0.05f);
}

TEST_F(PlatformTest, FiveStepsAfterSteppingOffTheRiderHasNoParent) {
  struct Case {
    const char* name;
    bool parentBefore;  // the player hung under another object before the ride
    bool otherChild;    // something else hangs on the connector
  };
  const Case cases[] = {
      {"plain", false, false},
      {"had a parent before the ride", true, false},
      {"connector holds another object", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rebuild();
    Platform(0);
    Box("Ground", {20, -0.5f, 0}, {6, 1, 6});
    GameObject* holder = scene->CreateGameObject("Holder");
    Player({0, 0.1f, 0});
    if (c.parentBefore) player->GetTransform().SetParent(&holder->GetTransform(), true);
    Frames(10);
    GameObject* connector = player->emptyObject.Get();
    ASSERT_NE(connector, nullptr);
    ASSERT_EQ(Parent(), &connector->GetTransform());
    if (c.otherChild) scene->CreateGameObject("Crate", &connector->GetTransform());

    player->GetTransform().SetPosition({20, 0.1f, 0});  // off the platform, onto the ground
    Frames(4);
    EXPECT_EQ(Parent(), &connector->GetTransform());
    Frames(1);
    EXPECT_EQ(Parent(), nullptr);
    EXPECT_EQ(PlatformConnector::Alive(player->emptyObject) != nullptr, c.otherChild);
    Frames(1);
    EXPECT_EQ(scene->Find("Lift/PlatformPlayerConnector") != nullptr, c.otherChild);
  }
}

// A platform sinking under the rider: the step moves it before the rider's probes look, so the
// probes must start where the rider is at that step, not where it was at the frame's start.
TEST_F(PlatformTest, ARiderOnASinkingPlatformStaysGroundedAndCanJump) {
  for (const float speed : {1.0f, 3.0f, 5.0f}) {
    SCOPED_TRACE(testing::Message() << speed << " m/s down");
    Rebuild();
    MovingPlatform* lift = Platform(speed);
    lift->movement.endPosition = {0, -40.25f, 0};
    lift->movement.waitingTimeBeforeMoving = 0.6f;
    lift->movement.startMovingImmediately = false;
    Player({0, 0.1f, 0});
    Frames(25);  // lands and rides, the platform still waiting
    ASSERT_NE(Parent(), nullptr);
    ASSERT_TRUE(player->grounded.currentlyGrounded);
    int airborne = 0;
    for (int f = 0; f < 50; ++f) {
      Frames(1);
      if (!player->grounded.currentlyGrounded) ++airborne;
    }
    EXPECT_EQ(airborne, 0);
    ASSERT_LT(lift->GetTransform().Position().y, -0.25f - speed * 0.5f);  // it went down
    const float below = lift->GetTransform().Position().y;
    Tap("Jump");
    EXPECT_TRUE(player->inJump);
    Frames(10);
    const float top = lift->GetTransform().Position().y + 0.25f;
    EXPECT_GT(Position().y - top, 0.5f) << "jumped at " << below;
  }
}

TEST_F(PlatformTest, TheConnectorUndoesThePlatformScale) {
  struct Case {
    Vector3 platformScale, connectorScale;
  };
  const Case cases[] = {
      {{2, 1, 0.5f}, {0.5f, 1, 2}},
      {{0, 1, 4}, {1, 1, 0.25f}},  // a flat axis keeps its scale rather than dividing by zero
  };
  for (const Case& c : cases) {
    Rebuild();
    GameObject* lift = Box("Lift", {0, -0.25f, 0}, {3, 0.5f, 3}, {}, "Platform");
    Player({0, 0.1f, 0});
    Frames(10);
    lift->GetTransform().SetLocalScale(c.platformScale);
    Frames(1);
    ASSERT_NE(player->emptyObject.Get(), nullptr);
    const Vector3 s = player->emptyObject->GetTransform().LocalScale();
    EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(s.z));
    EXPECT_EQ(s, c.connectorScale);
  }
}

TEST_F(PlatformTest, ThePlatformWaitsTheArrivalStepAndFortyNineMore) {
  GameObject* go = scene->CreateGameObject("Lift");
  auto* mp = go->AddComponent<MovingPlatform>();
  mp->movement.endPosition = {1, 0, 0};
  mp->movement.movementSpeed = 100;  // reaches each end in one step
  Frames(1);
  EXPECT_EQ(go->GetTransform().LocalPosition(), (Vector3{1, 0, 0}));
  int still = 0;
  while (go->GetTransform().LocalPosition() == Vector3{1, 0, 0} && still < 100) {
    Frames(1);
    ++still;
  }
  EXPECT_EQ(still, 51);  // the arrival step, 49 more, then the step that leaves
  EXPECT_EQ(go->GetTransform().LocalPosition(), Vector3::Zero());
}

TEST_F(PlatformTest, TheStandaloneRiderRidesAndLetsGo) {
  Platform();
  Box("Ground", {20, -0.5f, 0}, {6, 1, 6});
  GameObject* go = scene->CreateGameObject("Rider");
  go->SetLayer(kit::kCharacterLayer);
  CharacterControllerSettings s;
  s.center = {0, 1, 0};
  auto* cc = go->AddComponent<CharacterController>(s);
  auto* rider = go->AddComponent<MovingPlatformController_Standalone>();
  go->GetTransform().SetPosition({0, 0.1f, 0});
  for (int i = 0; i < 10; ++i) {
    cc->Move({0, -0.05f, 0});
    Frames(1);
  }
  ASSERT_NE(go->GetTransform().Parent(), nullptr);
  EXPECT_EQ(go->GetTransform().Parent()->GetGameObject().Name(), "PlatformPlayerConnector");
  go->GetTransform().SetPosition({20, 0.1f, 0});
  Frames(5);
  EXPECT_EQ(go->GetTransform().Parent(), nullptr);
  EXPECT_EQ(PlatformConnector::Alive(rider->emptyObject), nullptr);
}

}  // namespace
}  // namespace kit_test
