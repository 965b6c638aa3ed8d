// The racer's contact routing: the first row of each table whose component is present and whose
// condition holds acts, and nothing after it; a few routes also run end to end through physics.
#include <algorithm>
#include <functional>
#include <string>

#include "RaceSceneFixture.h"
#include "race/BreakForce.h"
#include "race/CollisionManager.h"
#include "race/DirectionCheck.h"
#include "race/FlipPlatform.h"
#include "race/ForceArea.h"
#include "race/ICollectible.h"
#include "race/LevelFinish.h"
#include "race/Ramp.h"
#include "race/RootMotionManager.h"
#include "race/SpeedArea.h"
#include "race/Teleport.h"
#include "race/Trampoline.h"

namespace race_test {
namespace {

using engine::GameObject;
using engine::Vector3;

// Calls CollisionManager's Route methods by hand on objects built in the test, then reads the
// effect back from the racer's Controller. The table test often puts a second component on the
// object as a witness: if routing went past the first acting row, the second one's effect would
// show. Outside a race the router passes contacts to root motion alone, so a test has to call
// StartRace or set isGamePlaying before it expects more. The last test makes no Route calls and
// lets stepped physics produce the contacts.
class FakeCoin : public engine::Behaviour, public ICollectible {
  ENGINE_COMPONENT(FakeCoin)
 public:
  int pooled = 0;
  void PoolCoin() override { ++pooled; }
};

// Replaces the motion handling with a counter, so a test can see how often the router reached it.
class CountingMotion : public RootMotionManager {
  ENGINE_COMPONENT(CountingMotion)
 public:
  int calls = 0;
  void MotionCollision(GameObject&) override { ++calls; }
};

// Gives the AI runner a brain that decides nothing, so no AI choices disturb the checks.
class NoBrain : public engine::Behaviour, public IRacerBrain {
  ENGINE_COMPONENT(NoBrain)
 public:
  void MyUpdate() override {}
  void SetAIHardnessLevel(int) override {}
};

struct Routing : RaceScene {
  Controller* player = nullptr;
  Controller* ai = nullptr;

  void SetUp() override {
    RaceScene::SetUp();
    player = AddRunner({0, kStandingY, 0}, "Player");
    // The runners stand 1.5 apart in z. The table test puts them back to x 0 but keeps the z of
    // each.
    ai = AddRunner({0, kStandingY, 1.5f}, "AIPlayer",
                   [](GameObject& go) { go.AddComponent<NoBrain>(); });
  }
  // The component is dereferenced unchecked, so the runner passed in must carry a
  // CollisionManager.
  static CollisionManager& Router(Controller* c) { return *c->GetComponent<CollisionManager>(); }
};

TEST_F(Routing, TriggerEntryActsOnTheFirstMatchingRowOnly) {
  struct Case {
    const char* what;
    bool onAi;
    // Holds during the routing call only; the loop puts the racer back on the ground before the
    // check.
    PlayerState state;
    std::function<void(GameObject&)> build;
    std::function<void(Controller&, GameObject&)> check;
  };
  constexpr float kSpeedFactor = 2.0f;
  // The witness row. After routing, a multiplier of 2 means the router got as far as the speed
  // area, and 1 means an earlier row ended it.
  const auto speedArea = [=](GameObject& go) {
    go.AddComponent<SpeedArea>()->speedMultiplier = kSpeedFactor;
  };
  const Case cases[] = {
      {"a force area comes before a teleport", false, PlayerState::OnGround,
       [](GameObject& go) {
         auto* area = go.AddComponent<ForceArea>();
         area->speedMultiplier = 1.5f;
         area->jumpMultiplier = 2;
         auto* teleport = go.AddComponent<Teleport>();
         teleport->teleportPosition = go.GetScene().CreateGameObject("far");
         // Far from the racer's x of 0, so if the teleport row acted too, the check for x below 50
         // would fail.
         teleport->teleportPosition->GetTransform().SetPosition({100, 5, 0});
         teleport->exitDirection = {-1, 0, 0};
       },
       [](Controller& c, GameObject&) {
         EXPECT_TRUE(c.IsAreaForceApplyed());
         EXPECT_FLOAT_EQ(c.GetSpeedMultiplier(), 1.5f);
         EXPECT_LT(c.GetTransform().Position().x, 50.0f);
         EXPECT_EQ(c.GetMoveDirection(), Vector3(1, 0, 0));
       }},
      {"a finish crossed against its direction passes on to the next row", false,
       PlayerState::OnGround,
       [=](GameObject& go) {
         // The racer runs towards +x, so the component is present but its condition fails. A row
         // counts as matched only when both hold.
         go.AddComponent<LevelFinish>()->finishDirection = {-1, 0, 0};
         speedArea(go);
       },
       [=](Controller& c, GameObject&) {
         EXPECT_EQ(c.GetLapCount(), 0);
         EXPECT_FLOAT_EQ(c.GetSpeedMultiplier(), kSpeedFactor);
       }},
      {"a finish crossed along its direction counts a lap and nothing else", false,
       PlayerState::OnGround,
       [=](GameObject& go) {
         go.AddComponent<LevelFinish>()->finishDirection = {1, 0, 0};
         speedArea(go);
       },
       [](Controller& c, GameObject&) {
         EXPECT_EQ(c.GetLapCount(), 1);
         EXPECT_FLOAT_EQ(c.GetSpeedMultiplier(), 1.0f);
       }},
      {"the player's racer takes a coin", false, PlayerState::OnGround,
       [=](GameObject& go) {
         go.AddComponent<FakeCoin>();
         speedArea(go);
       },
       [](Controller& c, GameObject& go) {
         // The count on the racer and the pooling of the coin are separate effects, so both are
         // checked.
         EXPECT_EQ(c.GetPlayerCoinCount(), 1);
         EXPECT_EQ(go.GetComponent<FakeCoin>()->pooled, 1);
         EXPECT_FLOAT_EQ(c.GetSpeedMultiplier(), 1.0f);
       }},
      {"an AI racer passes through a coin", true, PlayerState::OnGround,
       [=](GameObject& go) {
         go.AddComponent<FakeCoin>();
         speedArea(go);
       },
       [=](Controller& c, GameObject& go) {
         // Same object as in the case above; only the racer differs, and the coin must stay
         // unpooled for the player to take.
         EXPECT_EQ(c.GetPlayerCoinCount(), 0);
         EXPECT_EQ(go.GetComponent<FakeCoin>()->pooled, 0);
         EXPECT_FLOAT_EQ(c.GetSpeedMultiplier(), kSpeedFactor);
       }},
      {"a direction check turns the racer", false, PlayerState::OnGround,
       [=](GameObject& go) {
         go.AddComponent<DirectionCheck>()->MoveDirection = {-1, 0, 0};
         speedArea(go);
       },
       [](Controller& c, GameObject&) {
         EXPECT_EQ(c.GetMoveDirection(), Vector3(-1, 0, 0));
         EXPECT_FLOAT_EQ(c.GetSpeedMultiplier(), 1.0f);
       }},
      {"a direction check leaves a racer on a zipline alone", false, PlayerState::OnZipline,
       [=](GameObject& go) {
         // Same volume as in the case above, so the zipline state alone makes the row fail and
         // lets the speed area act.
         go.AddComponent<DirectionCheck>()->MoveDirection = {-1, 0, 0};
         speedArea(go);
       },
       [=](Controller& c, GameObject&) {
         EXPECT_EQ(c.GetMoveDirection(), Vector3(1, 0, 0));
         EXPECT_FLOAT_EQ(c.GetSpeedMultiplier(), kSpeedFactor);
       }},
      {"a break force changes the velocity at once", false, PlayerState::OnGround,
       [](GameObject& go) {
         auto* brake = go.AddComponent<BreakForce>();
         brake->breakDirection = {-1, 0.5f, 0};
         brake->breakPower = 4;
       },
       [](Controller& c, GameObject&) {
         // Read after routing but before the step, so the difference below holds just what that
         // one step did.
         const Vector3 before = c.GetRigidbody()->Velocity();
         c.GetGameObject().GetScene().Step();  // the change acts in the physics step
         // Upwards the push is 0.5 * 4 = 2, taken directly as a change of speed, less one step of
         // gravity.
         EXPECT_NEAR(c.GetRigidbody()->Velocity().y - before.y, 2.0f - c.gravity * kStep, 0.05f);
       }},
      {"a teleport moves the racer and keeps its speed", false, PlayerState::OnGround,
       [](GameObject& go) {
         auto* teleport = go.AddComponent<Teleport>();
         teleport->teleportPosition = go.GetScene().CreateGameObject("target");
         teleport->teleportPosition->GetTransform().SetPosition({-20, kStandingY, 0});
         teleport->exitDirection = {-1, 0, 0};
       },
       [](Controller& c, GameObject&) {
         // No step has run since the routing, so the position is exactly the target's.
         EXPECT_EQ(c.GetTransform().Position(), Vector3(-20, kStandingY, 0));
         EXPECT_EQ(c.GetMoveDirection(), Vector3(-1, 0, 0));
         // The velocity still points to +x although the move direction is now -x: the teleport
         // turns the direction, not the motion already there.
         EXPECT_GT(c.GetRigidbody()->Velocity().x, 1.0f);
       }},
  };

  StartRace();
  scene.Step(20);  // up to speed
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Controller* c = k.onAi ? ai : player;
    // The reset comes first, so it cannot undo the position, velocity, direction and state set
    // below. It clears what the previous case left, such as a lap, a coin or a multiplier.
    c->ResetRacer();
    c->isGamePlaying = true;
    c->GetRigidbody()->SetPosition({0, kStandingY, c->GetTransform().Position().z});
    c->GetRigidbody()->SetVelocity({c->moveSpeed, 0, 0});
    c->SetMoveDirection({1, 0, 0});
    c->UpdateState(k.state);
    // No collider is added here, so the direct call below is what stands for the contact.
    GameObject* volume = scene.CreateGameObject(k.what);
    k.build(*volume);
    Router(c).RouteTriggerEnter(*volume);
    // Put back before the check because a check may step the scene, which should then run with an
    // ordinary ground state.
    c->UpdateState(PlayerState::OnGround);
    k.check(*c, *volume);
    engine::Destroy(volume);
  }
}

// Root motion is not one of the rows that end the routing: in a race it is called and the speed
// area still acts.
TEST_F(Routing, NothingButRootMotionIsRoutedOutsideARace) {
  auto* motion =
      scene.CreateGameObject("motion", &player->GetTransform())->AddComponent<CountingMotion>();
  scene.Step();
  player->animator = motion->GetGameObject().AddComponent<engine::Animator>();
  GameObject* volume = scene.CreateGameObject("volume");
  // The tag and the speed area sit on one object, so a single call shows which of the two routes
  // is open.
  volume->SetTag(CollisionManager::kRootMotionTag);
  volume->AddComponent<SpeedArea>()->speedMultiplier = 3;
  Router(player).RouteTriggerEnter(*volume);
  Router(player).RouteTriggerStay(*volume);
  // Entry and stay were both routed, yet the count is 1: only one of them passes the object on to
  // root motion.
  EXPECT_EQ(motion->calls, 1);
  EXPECT_FLOAT_EQ(player->GetSpeedMultiplier(), 1.0f);

  player->isGamePlaying = true;
  Router(player).RouteTriggerEnter(*volume);
  EXPECT_EQ(motion->calls, 2);
  EXPECT_FLOAT_EQ(player->GetSpeedMultiplier(), 3.0f);
}

TEST_F(Routing, TrampolineBouncesOnlyPastTheJumpTimeAndMayStopTheForwardDrift) {
  StartRace();
  scene.Step(20);
  GameObject* pad = scene.CreateGameObject("pad");
  auto* trampoline = pad->AddComponent<Trampoline>();
  // With a power of 12 the throw is (-3.6, 12, 0), the source of the speeds expected below.
  trampoline->jumpDirection = {-0.3f, 1, 0};
  trampoline->jumpPower = 12;
  engine::Animator* anim = player->GetCurrentAnim();

  player->UpdateLastJumpTime();  // a jump just now
  scene.Step(4);                 // 0.08 s later
  anim->ClearCalls();
  // Refused at 0.08 s and accepted at 0.12 s, so the limit lies between the two. A change to it or
  // to the step length can break this test.
  Router(player).RouteTriggerEnter(*pad);
  EXPECT_EQ(anim->CountCalls("Play", "Jump Start"), 0);
  EXPECT_EQ(player->GetState(), PlayerState::OnGround);

  scene.Step(2);  // 0.12 s after the jump
  Router(player).RouteTriggerEnter(*pad);
  EXPECT_EQ(anim->CountCalls("Play", "Jump Start"), 1);
  EXPECT_EQ(player->GetMoveDirection(), Vector3(1, 0, 0));  // drift kept without the flag
  EXPECT_FALSE(player->moveForceDisabled);
  scene.Step();
  EXPECT_NEAR(Velocity(player).y, 12 - player->gravity * kStep, 0.05f);

  trampoline->disabledXVelocity = true;
  // Another 0.2 s, so the second bounce is past the jump time even if the first one counted as a
  // jump.
  scene.Step(10);
  Router(player).RouteTriggerEnter(*pad);
  // With the flag set, the racer takes the side the throw leans to, here -x.
  EXPECT_EQ(player->GetMoveDirection(), Vector3(-1, 0, 0));
  EXPECT_EQ(player->GetState(), PlayerState::OnAir);
  EXPECT_TRUE(player->moveForceDisabled);
  scene.Step();
  // -0.3 * 12 = -3.6. The running speed it had towards +x must be gone, or it would show in this
  // sum.
  EXPECT_NEAR(Velocity(player).x, -3.6f, 0.05f);  // the throw alone, no forward drift
}

// The contacts overlap: 0.8 * 2.5 = 2, then 2 * 1 for the broken one. Ending them divides by 1 and
// by 2.5, which gives back 0.8, the value from before and not a fixed 1.
TEST_F(Routing, FlipPlatformsMultiplyOnContactAndDivideWhenItEnds) {
  GameObject* flip = scene.CreateGameObject("flip");
  flip->AddComponent<FlipPlatform>()->speedMultiplier = 2.5f;
  GameObject* broken = scene.CreateGameObject("broken");
  broken->AddComponent<FlipPlatform>()->speedMultiplier = 0;
  StartRace();
  player->SetSpeedMultiplier(0.8f);
  Router(player).RouteContactBegin(*flip);
  EXPECT_FLOAT_EQ(player->GetSpeedMultiplier(), 2.0f);
  Router(player).RouteContactBegin(*broken);  // treated as 1, never divided by 0
  Router(player).RouteContactEnd(*broken);
  Router(player).RouteContactEnd(*flip);
  EXPECT_FLOAT_EQ(player->GetSpeedMultiplier(), 0.8f);
  EXPECT_TRUE(log.ContainsSubstring("speedMultiplier of flip platform 'broken' is 0"));

  // A ramp contact turns the racer up its slope.
  GameObject* rampGo = scene.CreateGameObject("ramp");
  // A tilt of 30 degrees rises by tan 30 = 0.57735 for one unit along x.
  rampGo->GetTransform().SetLocalEulerAngles({0, 0, 30});
  rampGo->AddComponent<Ramp>();
  Router(player).RouteContactBegin(*rampGo);
  EXPECT_NEAR(player->GetMoveDirection().y, 0.57735f, 1e-4f);
}

TEST_F(Routing, ForceAreaStaysAppliedOnceAndComesBackAfterALandingEndedIt) {
  GameObject* volume = scene.CreateGameObject("area");
  auto* area = volume->AddComponent<ForceArea>();
  area->speedMultiplier = 2;
  area->jumpMultiplier = 1.5f;
  StartRace();
  // Stay is reported again and again while the racer is inside. Multiplying on every call would
  // give 2 * 2 * 2 = 8 instead of 2.
  for (int i = 0; i < 3; ++i) Router(player).RouteTriggerStay(*volume);
  EXPECT_FLOAT_EQ(player->GetSpeedMultiplier(), 2.0f);
  EXPECT_FLOAT_EQ(player->GetJumpPower(), 14.0f * 1.5f);
  player->ResetAreaForce();  // as a landing on other ground does
  // The racer is still inside after the reset, so the next stay has to apply the area again. The
  // result is 2 and not 4, which shows that the reset had taken the first factor out.
  Router(player).RouteTriggerStay(*volume);
  EXPECT_TRUE(player->IsAreaForceApplyed());
  EXPECT_FLOAT_EQ(player->GetSpeedMultiplier(), 2.0f);
}

// End to end through the physics contacts.

TEST_F(Routing, ARunnerMeetsATrampolineAndAFlipPlatformThroughPhysics) {
  // A flip platform that the player lands on from just above it, then runs off.
  auto* flip = AddBox("flip", {0, 0.5f, 0}, {10, 1, 1});
  flip->AddComponent<FlipPlatform>()->speedMultiplier = 2;
  // The platform's top is at y 1, so the racer starts 0.3 above it and its landing makes the
  // contact. The platform is 1 deep, which leaves the AI runner's lane at z 1.5 clear of it.
  player->GetTransform().SetPosition({0, 1 + kStandingY + 0.3f, 0});
  // A trampoline on the ground in the AI runner's way.
  auto* pad = AddBox("pad", {12, 0.5f, 1.5f}, {1, 1, 1}, kDeviceLayer, true);
  auto* trampoline = pad->AddComponent<Trampoline>();
  trampoline->jumpDirection = {0, 1, 0};
  trampoline->jumpPower = 15;
  StartRace();

  scene.Step(20);
  EXPECT_FLOAT_EQ(player->GetSpeedMultiplier(), 2.0f);
  float highest = 0;
  for (int i = 0; i < 100; ++i) {
    scene.Step();
    // The peak is tracked at every step because the AI runner may be down again when the loop
    // ends.
    highest = std::max(highest, Position(ai).y);
  }
  EXPECT_GT(Position(player).x, 10.0f);
  // The platform ends at x 5, so past x 10 its contact is over and the factor of 2 has been
  // divided out.
  EXPECT_FLOAT_EQ(player->GetSpeedMultiplier(), 1.0f);
  EXPECT_GT(highest, kStandingY + 2.0f);
}

}  // namespace
}  // namespace race_test
