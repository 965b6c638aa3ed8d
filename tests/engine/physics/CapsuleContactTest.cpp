// Capsule contacts: the exact points against boxes and triangles, and bodies that rest, climb,
// stop and pass through triggers with them.
#include <cmath>

#include "PhysicsTestUtil.h"
#include "engine/physics/CapsuleContacts.h"

namespace engine::test {
namespace {
using detail::CapsuleContact;
using detail::kMaxCapsuleContacts;

constexpr float kReach = 0.02f;  // m; contacts kept up to this separation, as in the world
constexpr float kExact = 1e-5f;

btTransform At(float x, float y, float z, btQuaternion q = btQuaternion::getIdentity()) {
  return btTransform(q, btVector3(x, y, z));
}
btQuaternion AboutZ(float degrees) {
  return btQuaternion(btVector3(0, 0, 1), degrees * kDeg2Rad);
}

void ExpectVec(const btVector3& a, const btVector3& b, float tol) {
  EXPECT_NEAR(a.x(), b.x(), tol);
  EXPECT_NEAR(a.y(), b.y(), tol);
  EXPECT_NEAR(a.z(), b.z(), tol);
}

struct BoxCase {
  const char* name;
  btTransform capsule;
  int axis;
  float halfSegment, radius;
  btTransform box;
  btVector3 half;
  int count;
  btVector3 normal;  // of every contact, from the box to the capsule
  float deepest;     // least separation
};

// A unit-high slab whose top is y = 0 over x <= 0 (its edge runs along z at x = 0).
const btTransform kSlab = At(-1, -0.5f, 0);
const btVector3 kSlabHalf(1, 0.5f, 1);
const float kRamp = 30;  // degrees

// The segment from (-0.5, 0.9) to (1.5, 0.1) in x-y passes nearest the slab's edge, 0.6499 m
// from it, along the normal (0.3714, 0.9285).
const btVector3 kLeanDir = btVector3(2, -0.8f, 0).normalized();
const float kLeanDist = std::sqrt(0.24138f * 0.24138f + 0.60345f * 0.60345f);

const BoxCase kBoxCases[] = {
    {"UprightJustAboveATopFace",
     At(-0.3f, 1.01f, 0.4f),
     1,
     0.5f,
     0.5f,
     kSlab,
     kSlabHalf,
     1,
     {0, 1, 0},
     0.01f},
    {"LyingOnATopFaceTouchesWithBothCaps",
     At(-1, 0.3f, 0),
     0,
     0.6f,
     0.3f,
     kSlab,
     kSlabHalf,
     2,
     {0, 1, 0},
     0},
    {"OnARampTakesTheRampsNormal", At(0, 0, 0, AboutZ(kRamp)), 1, 0.5f, 0.5f,
     btTransform(AboutZ(kRamp)) * At(0, -1.51f, 0), btVector3(3, 0.5f, 3), 1,
     btVector3(0, 1, 0).rotate(btVector3(0, 0, 1), kRamp* kDeg2Rad), 0.01f},
    {"LeaningOverAnEdgeTouchesWithTheSegment",
     At(0.5f, 0.5f, 0, btQuaternion(btVector3(0, 0, 1), std::atan2(-0.8f, 2.0f))), 0,
     std::sqrt(1.0f + 0.16f), kLeanDist - 0.01f, kSlab, kSlabHalf, 1,
     btVector3(0.24138f, 0.60345f, 0) / kLeanDist, 0.01f},
    {"SunkIntoTheTopIsPushedOutUpward",
     At(-1, 0.3f, 0.2f),
     1,
     0.5f,
     0.5f,
     kSlab,
     kSlabHalf,
     1,
     {0, 1, 0},
     -0.7f},
    {"ThroughAThinWallLeavesByTheShortestWay",
     At(0, 0.3f, 0),
     0,
     1,
     0.5f,
     At(0, 0, 0),
     btVector3(0.05f, 1, 1),
     1,
     {0, 1, 0},
     -1.2f},
    {"SphereOnAFace", At(-1, 0.25f, 0), 1, 0, 0.25f, kSlab, kSlabHalf, 1, {0, 1, 0}, 0},
    {"FarAbove", At(-1, 2, 0), 1, 0.5f, 0.5f, kSlab, kSlabHalf, 0, {0, 1, 0}, 0},
};

class CapsuleBox : public ::testing::TestWithParam<BoxCase> {};

TEST_P(CapsuleBox, ContactsAreExact) {
  const BoxCase& c = GetParam();
  CapsuleContact out[kMaxCapsuleContacts];
  const int n = detail::CapsuleBoxContacts(c.capsule, c.axis, c.halfSegment, c.radius, c.box,
                                           c.half, kReach, out);
  ASSERT_EQ(n, c.count);
  float deepest = BT_LARGE_FLOAT;
  for (int i = 0; i < n; ++i) {
    ExpectVec(out[i].normal, c.normal, kExact);
    deepest = std::min(deepest, out[i].separation);
    // The point lies on the box's surface.
    const btVector3 q = c.box.invXform(out[i].pointOnOther);
    float outside = 0, inside = BT_LARGE_FLOAT;
    for (int j = 0; j < 3; ++j) {
      outside = std::max(outside, std::fabs(q[j]) - c.half[j]);
      inside = std::min(inside, c.half[j] - std::fabs(q[j]));
    }
    EXPECT_LT(outside, kExact);
    EXPECT_LT(inside, kExact);
  }
  if (n > 0) {
    EXPECT_NEAR(deepest, c.deepest, 1e-4f);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CapsuleBox, ::testing::ValuesIn(kBoxCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct TriangleCase {
  const char* name;
  btTransform capsule;
  int axis;
  float halfSegment, radius;
  int count;
  btVector3 normal;
  float deepest;
};

// A wide triangle in the plane y = 0, front face up.
const btVector3 kTriangle[3] = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}};

const TriangleCase kTriangleCases[] = {
    {"UprightJustAbove", At(-2, 1.01f, 1), 1, 0.5f, 0.5f, 1, {0, 1, 0}, 0.01f},
    {"BelowTheBackFace", At(-2, -1.01f, 1), 1, 0.5f, 0.5f, 1, {0, -1, 0}, 0.01f},
    {"LyingOnTheFace", At(-2, 0.3f, 2), 0, 1, 0.3f, 2, {0, 1, 0}, 0},
    {"PiercingIsPushedToTheCentresSide",
     At(-2, 0.2f, 2, AboutZ(45)),
     0,
     1,
     0.3f,
     2,
     {0, 1, 0},
     0.2f - std::sqrt(0.5f) - 0.3f},
    {"BesideTheDiagonalEdgeTouchesIt", At(1.01f, 0, -1.01f), 1, 0.5f,
     std::sqrt(2.0f) * 1.01f - 0.005f, 1, btVector3(1, 0, -1).normalized(), 0.005f},
};

class CapsuleTriangle : public ::testing::TestWithParam<TriangleCase> {};

TEST_P(CapsuleTriangle, ContactsAreExact) {
  const TriangleCase& c = GetParam();
  CapsuleContact out[kMaxCapsuleContacts];
  const btTransform pose = At(0, 0, 0);
  const int n = detail::CapsuleTriangleContacts(c.capsule, c.axis, c.halfSegment, c.radius, pose,
                                                kTriangle, kReach, out);
  ASSERT_EQ(n, c.count);
  float deepest = BT_LARGE_FLOAT;
  for (int i = 0; i < n; ++i) {
    ExpectVec(out[i].normal, c.normal, kExact);
    deepest = std::min(deepest, out[i].separation);
    EXPECT_NEAR(out[i].pointOnOther.y(), 0, kExact);  // on the triangle's plane
  }
  if (n > 0) {
    EXPECT_NEAR(deepest, c.deepest, 1e-4f);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CapsuleTriangle, ::testing::ValuesIn(kTriangleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A runner as the game drives one: pressed down by a steady force, its run speed set each step.
class Runner : public Behaviour {
  ENGINE_COMPONENT(Runner)
 public:
  float force = 40;      // N
  float runSpeed = 8;    // m/s along x
  float maxUpSpeed = 0;  // m/s, the largest vertical speed seen after a step
  void FixedUpdate() override {
    auto* body = GetComponent<Rigidbody>();
    maxUpSpeed = std::max(maxUpSpeed, std::fabs(body->Velocity().y));
    body->AddForce(Vector3{0, -force, 0}, ForceMode::Force);
    body->SetVelocity({runSpeed, body->Velocity().y, 0});
  }
};

class CapsuleBodyTest : public PhysicsTest {
 protected:
  // A frictionless runner capsule (radius 0.5, height 2) standing on y = 0 at x.
  Rigidbody* MakeRunner(float x, CapsuleDirection dir = CapsuleDirection::Y) {
    GameObject* go = Object("Runner", {x, dir == CapsuleDirection::Y ? 1.0f : 0.5f, 0});
    auto* c = go->AddComponent<CapsuleCollider>();
    c->SetRadius(0.5f);
    c->SetHeight(2.0f);
    c->SetDirection(dir);
    c->SetMaterial(PhysicMaterial::Frictionless());
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
    go->AddComponent<Runner>();
    return rb;
  }
  // Boxes 2 m long, edge to edge along x from x0, tops at y = top.
  void Tiles(float x0, int count, float top = 0) {
    for (int i = 0; i < count; ++i) Box("Tile", {x0 + 2 * i + 1, top - 0.5f, 0}, {2, 1, 6});
  }
  void Run(int steps) {
    for (int i = 0; i < steps; ++i) scene.Step();
  }
};

TEST_F(CapsuleBodyTest, LyingRunnerSlidesOverSeamsWithoutBumps) {
  Rigidbody* rb = MakeRunner(0, CapsuleDirection::X);  // made before the ground this time
  Tiles(-2, 30);
  Run(200);
  EXPECT_GT(rb->Position().x, 30.0f);
  EXPECT_NEAR(rb->Position().y, 0.5f, 0.02f);
  EXPECT_LT(rb->GetComponent<Runner>()->maxUpSpeed, 0.1f);
}

TEST_F(CapsuleBodyTest, CompoundRunnerStaysOnTheGround) {
  Tiles(-2, 30);
  Rigidbody* rb = MakeRunner(0);
  // A second collider makes the body a compound: its capsule shares the compound's contacts.
  Box("Head", {0, 2.3f, 0}, {0.4f, 0.4f, 0.4f}, &rb->GetTransform());
  Run(200);
  EXPECT_GT(rb->Position().x, 30.0f);
  EXPECT_NEAR(rb->Position().y, 1.0f, 0.02f);
  EXPECT_LT(rb->GetComponent<Runner>()->maxUpSpeed, 0.1f);
}

TEST_F(CapsuleBodyTest, RealLedgeIsClimbedAndAWallStops) {
  constexpr float kLedge = 0.1f;  // m, well below the capsule's radius
  Tiles(-2, 3);
  Tiles(4, 4, kLedge);
  Box("Wall", {13, 1, 0}, {2, 4, 6});  // its face at x = 12
  Rigidbody* rb = MakeRunner(0);
  for (int i = 0; i < 150; ++i) {
    scene.Step();
    const Vector3 p = rb->Position();
    if (p.x > 4.5f) {
      EXPECT_GT(p.y, 1 + kLedge - 0.02f) << "sunk into the ledge at x " << p.x;
    }
    // Contacts are found at the start of a step, so the step that reaches the wall may sink in
    // by up to that step's travel; it is pushed back out afterwards.
    EXPECT_LT(p.x, 11.5f + 8 * kStep) << "through the wall";
  }
  EXPECT_NEAR(rb->Position().x, 11.5f, 0.02f);
  EXPECT_NEAR(rb->Position().y, 1 + kLedge, 0.02f);
}

TEST_F(CapsuleBodyTest, CapsuleThroughATriggerStaysInsideUntilItLeaves) {
  Box("Gate", {5, 1, 0}, {4, 4, 4})->SetIsTrigger(true);
  Tiles(-2, 10);
  Rigidbody* rb = MakeRunner(0);
  auto* log = rb->GetGameObject().AddComponent<ContactLog>();
  Run(100);  // 16 m: in at x = 2.5, wholly inside over 3.5 .. 6.5, out at 7.5
  int enters = 0, exits = 0;
  bool inside = false;
  for (const std::string& e : log->events) {
    if (e.rfind("Trigger", 0) != 0) continue;
    if (e == "TriggerEnter:Gate") ++enters, inside = true;
    if (e == "TriggerExit:Gate") ++exits, inside = false;
    if (e == "TriggerStay:Gate") {
      EXPECT_TRUE(inside);
    }
  }
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(exits, 1);
  EXPECT_GE(log->Count("TriggerStay"), 25);
}

}  // namespace
}  // namespace engine::test
