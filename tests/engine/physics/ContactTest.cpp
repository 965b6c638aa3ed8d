// Trigger and collision calls: sequences, recipients, and what ends a contact.
#include <algorithm>
#include <utility>

#include "PhysicsTestUtil.h"

namespace engine::test {
namespace {

class ContactTest : public PhysicsTest {
 protected:
  // A trigger box at x = 5 and a ball body moving through it along +x at 10 m/s.
  void SetUpPass() {
    trigger = Box("Gate", {5, 0, 0}, {1, 2, 2});
    trigger->SetIsTrigger(true);
    gateLog = trigger->GetGameObject().AddComponent<ContactLog>();
    ball = Object("Ball", {0, 0, 0});
    ball->AddComponent<SphereCollider>()->SetRadius(0.25f);
    body = ball->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    ballLog = ball->AddComponent<ContactLog>();
    body->SetVelocity({10, 0, 0});
  }
  BoxCollider* trigger = nullptr;
  ContactLog* gateLog = nullptr;
  GameObject* ball = nullptr;
  Rigidbody* body = nullptr;
  ContactLog* ballLog = nullptr;
};

TEST_F(ContactTest, BodyPassingThroughATriggerEntersStaysAndExits) {
  SetUpPass();
  std::vector<std::string> gateSeq;
  for (int i = 0; i < 60; ++i) StepPhysics();
  // The ball overlaps the gate while its centre is in [4.25, 5.75] (0.2 m per step).
  ASSERT_FALSE(ballLog->events.empty());
  EXPECT_EQ(ballLog->events.front(), "TriggerEnter:Gate");
  EXPECT_EQ(ballLog->events.back(), "TriggerExit:Gate");
  EXPECT_EQ(ballLog->Count("TriggerEnter"), 1);
  EXPECT_EQ(ballLog->Count("TriggerExit"), 1);
  EXPECT_GE(ballLog->Count("TriggerStay"), 5);
  EXPECT_LE(ballLog->Count("TriggerStay"), 8);
  for (size_t i = 1; i + 1 < ballLog->events.size(); ++i)
    EXPECT_EQ(ballLog->events[i], "TriggerStay:Gate");
  // The gate sees the same sequence with the ball as the other side.
  ASSERT_EQ(gateLog->events.size(), ballLog->events.size());
  EXPECT_EQ(gateLog->events.front(), "TriggerEnter:Ball");
  EXPECT_EQ(gateLog->events.back(), "TriggerExit:Ball");
}

TEST_F(ContactTest, SwitchedOffComponentsStillGetCallsInactiveObjectsDoNot) {
  SetUpPass();
  ballLog->SetEnabled(false);
  StepPhysics(25);  // well inside
  EXPECT_EQ(ballLog->Count("TriggerEnter"), 1);
  EXPECT_GT(ballLog->Count("TriggerStay"), 0);
  // Deactivating the ball inside the gate ends the contact: the gate hears the exit at once,
  // the inactive ball nothing.
  const size_t before = ballLog->events.size();
  ball->SetActive(false);
  EXPECT_EQ(gateLog->events.back(), "TriggerExit:Ball");
  StepPhysics(3);
  EXPECT_EQ(ballLog->events.size(), before);
  EXPECT_EQ(gateLog->events.back(), "TriggerExit:Ball");
  // Back on inside the gate: a fresh enter.
  body->SetPosition({5, 0, 0});
  ball->SetActive(true);
  StepPhysics();
  EXPECT_EQ(gateLog->events.back(), "TriggerEnter:Ball");
}

TEST_F(ContactTest, DestroyedObjectSendsExit) {
  SetUpPass();
  StepPhysics(25);
  EXPECT_EQ(gateLog->events.back(), "TriggerStay:Ball");
  scene.Destroy(ball);
  scene.Step();
  EXPECT_EQ(gateLog->events.back(), "TriggerExit:Ball");
  const size_t n = gateLog->events.size();
  StepPhysics(3);
  EXPECT_EQ(gateLog->events.size(), n);
}

TEST_F(ContactTest, KinematicBodiesAndCharactersFireTriggersStaticsDoNot) {
  BoxCollider* gate = Box("Gate", {0, 0, 0}, {2, 2, 2});
  gate->SetIsTrigger(true);
  auto* log = gate->GetGameObject().AddComponent<ContactLog>();
  GameObject* k = Object("Kinematic", {0, 0, 0});
  k->AddComponent<SphereCollider>();
  k->AddComponent<Rigidbody>()->SetIsKinematic(true);
  Box("Static", {0.5f, 0, 0});
  Object("Character", {0, -1, 0})->AddComponent<CharacterController>();
  StepPhysics();
  EXPECT_EQ(log->Count("TriggerEnter"), 2);
  EXPECT_EQ(log->events[0], "TriggerEnter:Kinematic");
  EXPECT_EQ(log->events[1], "TriggerEnter:Character");
}

TEST_F(ContactTest, TriggerOnADynamicBodyFiresAgainstStaticsInColliderOrder) {
  Box("Second", {0, 0, 0}, {2, 2, 2});
  Box("First", {0, 0, 0}, {2, 2, 2});  // made later, so it comes later
  GameObject* probe = Object("Probe", {0, 0, 0});
  probe->AddComponent<SphereCollider>()->SetIsTrigger(true);
  probe->AddComponent<Rigidbody>()->SetUseGravity(false);
  auto* log = probe->AddComponent<ContactLog>();
  StepPhysics();
  EXPECT_EQ(log->events, (std::vector<std::string>{"TriggerEnter:Second", "TriggerEnter:First"}));
  StepPhysics();
  EXPECT_EQ(log->events.size(), 4u);
  EXPECT_EQ(log->events[2], "TriggerStay:Second");
  EXPECT_EQ(log->events[3], "TriggerStay:First");
}

TEST_F(ContactTest, CollisionEnterStayExitWithContacts) {
  Floor();
  auto* floorLog = scene.Find("Floor")->AddComponent<ContactLog>();
  GameObject* crate = Object("Crate", {0, 1, 0});
  crate->AddComponent<BoxCollider>();
  auto* rb = crate->AddComponent<Rigidbody>();
  auto* log = crate->AddComponent<ContactLog>();
  int steps = 0;
  while (log->events.empty() && steps < 100) {
    StepPhysics();
    ++steps;
  }
  ASSERT_EQ(log->events.size(), 1u);
  EXPECT_EQ(log->events[0], "CollisionEnter:Floor");
  const Collision& enter = log->collisions[0];
  EXPECT_EQ(enter.gameObject->Name(), "Floor");
  EXPECT_EQ(enter.rigidbody, nullptr);
  EXPECT_GT(enter.relativeVelocity.y, 1.0f);  // the floor comes up at the falling crate
  ASSERT_GT(enter.contactCount, 0);
  for (const ContactPoint& c : enter.Contacts()) {
    EXPECT_NEAR(c.normal.y, 1, 1e-3f);  // from the floor towards the crate
    EXPECT_NEAR(c.point.y, 0, 0.02f);
    EXPECT_EQ(c.thisCollider, crate->GetComponent<Collider>());
  }
  EXPECT_EQ(floorLog->events[0], "CollisionEnter:Crate");
  EXPECT_NEAR(floorLog->collisions[0].Contacts()[0].normal.y, -1, 1e-3f);
  EXPECT_EQ(floorLog->collisions[0].rigidbody, rb);
  StepPhysics(10);
  EXPECT_EQ(log->Count("CollisionStay"), 10);
  rb->SetPosition({0, 5, 0});
  StepPhysics();
  EXPECT_EQ(log->events.back(), "CollisionExit:Floor");
  EXPECT_EQ(floorLog->events.back(), "CollisionExit:Crate");
}

// A rigid body and a character capsule: the body hears the touch as a collision, whether it runs
// into the standing capsule or the capsule's move runs into it; the capsule keeps its move hits.
TEST_F(ContactTest, RigidBodyTouchingACharacterCapsuleHearsACollision) {
  struct Case {
    const char* name;
    bool kinematic;
    bool bodyMoves;  // else the capsule walks into the standing body
  };
  const Case cases[] = {{"dynamic body runs in", false, true},
                        {"kinematic body runs in", true, true},
                        {"capsule walks into a dynamic body", false, false},
                        {"capsule walks into a kinematic body", true, false}};
  Floor(100);
  float x = 0;  // each case in a lane of its own
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    x += 10;
    GameObject* player = Object("Player", {x, 0, 0});
    CharacterControllerSettings s;
    s.center = {0, 1, 0};
    auto* cc = player->AddComponent<CharacterController>(s);
    auto* playerLog = player->AddComponent<ContactLog>();
    for (int i = 0; i < 5; ++i) cc->Move({0, -0.5f, 0});
    GameObject* enemy = Object("Enemy", {x, 0.9f, 3});
    enemy->AddComponent<CapsuleCollider>()->SetHeight(1.8f);
    auto* rb = enemy->AddComponent<Rigidbody>();
    rb->SetFreezeRotation(true);
    rb->SetIsKinematic(k.kinematic);
    auto* enemyLog = enemy->AddComponent<ContactLog>();
    auto withPlayer = [&] {
      std::vector<size_t> at;  // the calls about the player, the floor's left out
      for (size_t i = 0; i < enemyLog->events.size(); ++i)
        if (enemyLog->events[i].ends_with(":Player")) at.push_back(i);
      return at;
    };
    for (int i = 0; i < 100 && withPlayer().empty(); ++i) {
      if (k.bodyMoves)
        rb->MovePosition(rb->Position() + Vector3{0, 0, -0.05f});
      else
        cc->Move({0, -0.01f, 0.05f});
      StepPhysics();
    }
    ASSERT_EQ(withPlayer().size(), 1u);
    EXPECT_EQ(enemyLog->events[withPlayer()[0]], "CollisionEnter:Player");
    const Collision& enter = enemyLog->collisions[withPlayer()[0]];
    EXPECT_EQ(enter.gameObject, player);
    EXPECT_EQ(enter.rigidbody, nullptr);
    ASSERT_GT(enter.contactCount, 0);
    EXPECT_GT(enter.Contacts()[0].normal.z, 0.9f);  // from the capsule towards the body
    EXPECT_EQ(enter.Contacts()[0].thisCollider, enemy->GetComponent<Collider>());
    StepPhysics(3);  // resting against each other: still touching
    ASSERT_EQ(withPlayer().size(), 4u);
    EXPECT_EQ(enemyLog->events[withPlayer()[3]], "CollisionStay:Player");
    EXPECT_TRUE(playerLog->events.empty());  // the capsule's side has its move hits
    rb->SetPosition({x, 0.9f, 6});
    StepPhysics();
    ASSERT_EQ(withPlayer().size(), 5u);
    EXPECT_EQ(enemyLog->events[withPlayer()[4]], "CollisionExit:Player");
    EXPECT_TRUE(playerLog->events.empty());
  }
}

TEST_F(ContactTest, CallsReachTheBodyObjectFromAChildCollider) {
  GameObject* gate = Object("Gate", {0, 0, 0});
  gate->AddComponent<BoxCollider>()->SetIsTrigger(true);
  GameObject* runner = Object("Runner", {0, 0, 0});
  runner->AddComponent<Rigidbody>()->SetIsKinematic(true);
  auto* runnerLog = runner->AddComponent<ContactLog>();
  GameObject* foot = Object("Foot", {0, 0, 0}, &runner->GetTransform());
  foot->AddComponent<SphereCollider>();
  auto* footLog = foot->AddComponent<ContactLog>();
  StepPhysics();
  EXPECT_EQ(runnerLog->events, std::vector<std::string>{"TriggerEnter:Gate"});
  EXPECT_EQ(footLog->events, std::vector<std::string>{"TriggerEnter:Gate"});
}

// The layer rule of pairs holds through changes made while the world runs: layers ignored or met
// again, objects moved to another layer, and a body whose collider sits on a layer other than
// the body's own (the body's layer is the one the rule reads).
TEST_F(ContactTest, LayerRulesChangedAtRunTimeHoldForCollisionsAndTriggers) {
  constexpr int kFloor = 9, kBody = 10, kChild = 11, kGate = 12, kBall = 13, kAway = 14,
                kDrifter = 15;
  Physics::IgnoreLayerCollision(kChild, kFloor);
  Physics::IgnoreLayerCollision(kAway, kFloor);
  Physics::IgnoreLayerCollision(kAway, kGate);
  Physics::IgnoreLayerCollision(kBall, kGate);
  Physics::IgnoreLayerCollision(kDrifter, kFloor);
  Floor()->GetGameObject().SetLayer(kFloor);
  auto crate = [&](const std::string& name, float x) {
    GameObject* go = Object(name, {x, 1, 0});
    go->SetLayer(kBody);
    auto* rb = go->AddComponent<Rigidbody>();
    Box("Box", {x, 1, 0}, Vector3::One(), &go->GetTransform())->GetGameObject().SetLayer(kChild);
    return std::pair{rb, go->AddComponent<ContactLog>()};
  };
  const auto [first, firstLog] = crate("First", -3);
  const auto [second, secondLog] = crate("Second", -6);
  BoxCollider* gate = Box("Gate", {5, 1, 0}, {2, 2, 2});
  gate->SetIsTrigger(true);
  gate->GetGameObject().SetLayer(kGate);
  auto* gateLog = gate->GetGameObject().AddComponent<ContactLog>();
  GameObject* ball = Object("Ball", {5, 1, 0});
  ball->SetLayer(kBall);
  ball->AddComponent<SphereCollider>()->SetRadius(0.25f);
  ball->AddComponent<Rigidbody>()->SetUseGravity(false);
  Box("Post", {10, 1, 0})->GetGameObject().SetLayer(kFloor);
  GameObject* drifter = Object("Drifter", {10, 1, 0.6f});
  drifter->SetLayer(kDrifter);
  drifter->AddComponent<SphereCollider>()->SetRadius(0.25f);
  drifter->AddComponent<Rigidbody>()->SetUseGravity(false);
  auto* drifterLog = drifter->AddComponent<ContactLog>();

  // Both crates land on the floor by their body's layer; the ball sits unseen in the gate.
  StepPhysics(60);
  EXPECT_NEAR(first->Position().y, 0.5f, 0.02f);
  EXPECT_NEAR(second->Position().y, 0.5f, 0.02f);
  EXPECT_EQ(firstLog->Count("CollisionEnter"), 1);
  EXPECT_TRUE(gateLog->events.empty());
  EXPECT_TRUE(drifterLog->events.empty());

  // Met again: the gate hears the ball and the drifter hits the post at the next step.
  Physics::IgnoreLayerCollision(kBall, kGate, false);
  Physics::IgnoreLayerCollision(kDrifter, kFloor, false);
  StepPhysics();
  EXPECT_EQ(gateLog->events, std::vector<std::string>{"TriggerEnter:Ball"});
  EXPECT_EQ(drifterLog->events, std::vector<std::string>{"CollisionEnter:Post"});
  // Moved to a layer that ignores the gate, and back.
  ball->SetLayer(kAway);
  StepPhysics();
  EXPECT_EQ(gateLog->events.back(), "TriggerExit:Ball");
  ball->SetLayer(kBall);
  StepPhysics();
  EXPECT_EQ(gateLog->events.back(), "TriggerEnter:Ball");
  EXPECT_EQ(gateLog->Count("TriggerEnter"), 2);

  // The first crate's body moves to a layer that ignores the floor; then the floor is ignored by
  // the second crate's layer: each falls through in turn.
  first->GetGameObject().SetLayer(kAway);
  StepPhysics(30);
  EXPECT_LT(first->Position().y, -1.0f);
  EXPECT_NEAR(second->Position().y, 0.5f, 0.02f);
  Physics::IgnoreLayerCollision(kBody, kFloor);
  StepPhysics(30);
  EXPECT_LT(second->Position().y, -1.0f);
  EXPECT_EQ(secondLog->events.back(), "CollisionExit:Floor");
}

// Switches itself back on from a contact call, as some level objects do.
class Reenabler : public Behaviour {
  ENGINE_COMPONENT(Reenabler)

 public:
  int calls = 0;
  void OnTriggerEnter(Collider&) override {
    ++calls;
    SetEnabled(true);
  }
};

TEST_F(ContactTest, DisabledComponentCanSwitchItselfOn) {
  SetUpPass();
  auto* r = ball->AddComponent<Reenabler>();
  r->SetEnabled(false);
  StepPhysics(25);
  EXPECT_EQ(r->calls, 1);
  EXPECT_TRUE(r->Enabled());
}

// The world passes over components whose class leaves a contact call to the default, learnt
// from the default body running. Each class below writes "<class>.<call>" to one shared log.
std::vector<std::string>* g_heard = nullptr;
class Deaf : public Behaviour {  // no contact calls of its own
  ENGINE_COMPONENT(Deaf)
};
class HearsEnter : public Behaviour {
  ENGINE_COMPONENT(HearsEnter)

 public:
  void OnTriggerEnter(Collider&) override { g_heard->push_back("HearsEnter.Enter"); }
  void OnCollisionEnter(const Collision&) override { g_heard->push_back("HearsEnter.Enter"); }
};
class HearsStay : public Behaviour {
  ENGINE_COMPONENT(HearsStay)

 public:
  int contacts = -1;
  void OnTriggerStay(Collider&) override { g_heard->push_back("HearsStay.Stay"); }
  void OnCollisionStay(const Collision& c) override {
    g_heard->push_back("HearsStay.Stay");
    contacts = c.contactCount;
  }
};
// Adds a HearsStay to its own object from its first stay call.
class AddsListener : public Behaviour {
  ENGINE_COMPONENT(AddsListener)

 public:
  void OnTriggerStay(Collider&) override { Add(); }
  void OnCollisionStay(const Collision&) override { Add(); }

 private:
  void Add() {
    g_heard->push_back("AddsListener.Stay");
    if (!added) added = GetGameObject().AddComponent<HearsStay>();
  }
  HearsStay* added = nullptr;
};

class LearntContactTest : public ContactTest, public ::testing::WithParamInterface<bool> {
 protected:
  LearntContactTest() { g_heard = &heard; }
  ~LearntContactTest() override { g_heard = nullptr; }
  std::vector<std::string> StepAndTake() {
    heard.clear();
    StepPhysics();
    return heard;
  }
  std::vector<std::string> heard;
};

// A body resting on a trigger pad (param true) or on a solid floor (false). The body's object
// and its child collider's object each carry components of several classes.
TEST_P(LearntContactTest, ACallIsSkippedOnlyForClassesThatLeaveItToTheDefault) {
  const bool trigger = GetParam();
  using V = std::vector<std::string>;
  BoxCollider* pad = Floor();
  pad->SetIsTrigger(trigger);
  GameObject* runner = Object("Runner", {0, 0.45f, 0});
  auto* rb = runner->AddComponent<Rigidbody>();
  rb->SetUseGravity(!trigger);
  rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
  runner->AddComponent<Deaf>();
  GameObject* foot = Object("Foot", {0, 0.45f, 0}, &runner->GetTransform());
  foot->AddComponent<SphereCollider>()->SetRadius(0.5f);
  foot->AddComponent<Deaf>();
  foot->AddComponent<HearsEnter>();
  auto* stopped = foot->AddComponent<HearsEnter>();
  stopped->SetEnabled(false);  // switched off: heard all the same
  EXPECT_EQ(StepAndTake(), (V{"HearsEnter.Enter", "HearsEnter.Enter"}));
  // Stays for a while: every class here learns it leaves the stay to the default.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(StepAndTake(), V{});

  // A class that does hear stays, put on the body's object and then on the collider's: called
  // from the next step on, collider's object first.
  runner->AddComponent<HearsStay>();
  EXPECT_EQ(StepAndTake(), V{"HearsStay.Stay"});
  auto* footStay = foot->AddComponent<HearsStay>();
  EXPECT_EQ(StepAndTake(), (V{"HearsStay.Stay", "HearsStay.Stay"}));
  if (!trigger) {
    EXPECT_GT(footStay->contacts, 0);
  }

  // One added from inside a stay call is not called for that contact, only from the next step.
  foot->AddComponent<AddsListener>();
  EXPECT_EQ(StepAndTake(), (V{"HearsStay.Stay", "AddsListener.Stay", "HearsStay.Stay"}));
  EXPECT_EQ(StepAndTake(),
            (V{"HearsStay.Stay", "AddsListener.Stay", "HearsStay.Stay", "HearsStay.Stay"}));

  // A second runner arrives: HearsEnter still hears enters, after a whole class learnt stays.
  GameObject* second = Object("Second", {3, 0.45f, 0});
  second->AddComponent<Rigidbody>()->SetUseGravity(!trigger);
  second->AddComponent<SphereCollider>()->SetRadius(0.5f);
  second->AddComponent<HearsEnter>();
  const V both = StepAndTake();
  EXPECT_EQ(std::count(both.begin(), both.end(), "HearsEnter.Enter"), 1);

  // A collider moved under another body, nothing attached meanwhile: the new body's object
  // hears it from the next step.
  auto body = [&](const char* name, Vector3 at) {
    GameObject* go = Object(name, at);
    auto* r = go->AddComponent<Rigidbody>();
    r->SetUseGravity(!trigger);
    r->SetFreezeRotation(true);
    return go;
  };
  GameObject* carrier = body("Carrier", {-3, 0.45f, 0});
  carrier->AddComponent<HearsStay>();
  GameObject* loose = body("Loose", {-3, 0.45f, 4});
  Object("Hand", {-3, 0.45f, 4}, &loose->GetTransform())
      ->AddComponent<SphereCollider>()
      ->SetRadius(0.5f);
  auto stays = [&] {
    const V got = StepAndTake();
    return std::count(got.begin(), got.end(), "HearsStay.Stay");
  };
  StepPhysics(2);
  EXPECT_EQ(stays(), 3);
  loose->GetTransform().GetChild(0)->SetParent(&carrier->GetTransform(), true);
  EXPECT_EQ(stays(), 4);
}
INSTANTIATE_TEST_SUITE_P(TriggerAndSolid, LearntContactTest, ::testing::Bool());

}  // namespace
}  // namespace engine::test
