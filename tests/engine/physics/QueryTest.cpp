// Query rules: what a cast reports, what it skips, and what a miss leaves behind.
#include <cmath>
#include <limits>

#include "PhysicsTestUtil.h"

namespace engine::test {
namespace {

// Checks the physics queries against small scenes whose distances can be worked out by hand. Each
// test builds its objects through the PhysicsTest helpers and mostly queries without a step in
// between, so a query has to pick up new, moved or relayered colliders by itself. The tests of bad
// input fill the hit record through Garbage first and pass it to ExpectZero after the miss. Later
// tests cover filters, result order, moved transforms and the cast recorder.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// For rays and exact values. Sweeps are mostly checked to 1e-2 instead, though a box cast with no
// extent at all is held to this one.
constexpr float kTol = 1e-4f;

// A record with leftovers in it, so that a miss which leaves the caller's record untouched shows
// up in ExpectZero.
RaycastHit Garbage() {
  RaycastHit h;
  h.point = {1, 2, 3};
  h.normal = {0, 1, 0};
  h.distance = 7;
  h.triangleIndex = 3;
  // Made-up addresses, there only to be non-null. They may be compared but must not be
  // dereferenced.
  h.collider = reinterpret_cast<Collider*>(0x10);
  h.gameObject = reinterpret_cast<GameObject*>(0x20);
  return h;
}

// Compares exactly and field by field, so a failure names the field that kept its old value.
void ExpectZero(const RaycastHit& h) {
  EXPECT_EQ(h.point.x, 0);
  EXPECT_EQ(h.point.y, 0);
  EXPECT_EQ(h.point.z, 0);
  EXPECT_EQ(h.normal.x, 0);
  EXPECT_EQ(h.normal.y, 0);
  EXPECT_EQ(h.normal.z, 0);
  EXPECT_EQ(h.distance, 0);
  EXPECT_EQ(h.triangleIndex, 0);
  EXPECT_EQ(h.collider, nullptr);
  EXPECT_EQ(h.rigidbody, nullptr);
  EXPECT_EQ(h.gameObject, nullptr);
}

using QueryTest = PhysicsTest;

// Distances run to the near surface: the box centred at z = 10 with edge 2 is met at 9, the
// capsule of radius 0.5 at 9.5. From above, the capsule of height 3 tops out at y = 1.5, so a ray
// from y = 10 travels 8.5.
TEST_F(QueryTest, RayHitsEachPrimitiveExactly) {
  Box("Box", {0, 0, 10}, {2, 2, 2});
  Sphere("Sphere", {5, 0, 10}, 1.0f);
  Capsule("Capsule", {-5, 0, 10}, 0.5f, 3.0f);
  Box("Turned", {0, 10, 10}, {2, 2, 2})->GetTransform().SetRotation(Quaternion::Euler(0, 45, 0));
  struct Case {
    const char* name;
    Vector3 origin, dir;
    float distance;
    Vector3 normal;
  };
  // Half the diagonal of the 2 by 2 box. Turned by 45 degrees, its nearest edge is at z = 10 -
  // 1.414 = 8.586 for x = 0. The faces fall back at 45 degrees, so the ray at x = -0.3 goes 0.3
  // further, to 8.886.
  const float diag = std::sqrt(2.0f);
  const Case cases[] = {
      {"Box", {0, 0, 0}, {0, 0, 1}, 9.0f, {0, 0, -1}},
      {"Box", {0, 0.5f, 0}, {0, 0, 2}, 9.0f, {0, 0, -1}},  // direction need not be unit
      {"Sphere", {5, 0, 0}, {0, 0, 1}, 9.0f, {0, 0, -1}},
      {"Capsule", {-5, 0, 0}, {0, 0, 1}, 9.5f, {0, 0, -1}},
      {"Capsule", {-5, 10, 10}, {0, -1, 0}, 8.5f, {0, 1, 0}},  // onto the top cap
      {"Turned", {-0.3f, 10, 0}, {0, 0, 1}, 10.0f - diag + 0.3f, {-0.7071068f, 0, -0.7071068f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    // The assert leaves the test on a miss, before the null collider of an empty record would be
    // used below.
    ASSERT_TRUE(Physics::Raycast(c.origin, c.dir, hit));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), c.name);
    EXPECT_NEAR(hit.distance, c.distance, kTol);
    EXPECT_NEAR(hit.normal.x, c.normal.x, kTol);
    EXPECT_NEAR(hit.normal.y, c.normal.y, kTol);
    EXPECT_NEAR(hit.normal.z, c.normal.z, kTol);
    // Distance is in world units, not in multiples of the direction: the case with direction (0,
    // 0, 2) still expects 9, so the direction is normalized here.
    const Vector3 expected = c.origin + c.dir.Normalized() * c.distance;
    EXPECT_NEAR((hit.point - expected).Magnitude(), 0, kTol);
  }
}

TEST_F(QueryTest, ColliderContainingTheStartIsSkippedForTheNextOne) {
  // Each shape sits around the ray's start; a wall stands behind it.
  Box("Wall", {0, 0, 20}, {40, 40, 1});
  Box("Box", {-10, 0, 0}, {2, 2, 2});
  Sphere("Sphere", {0, 0, 0}, 1.5f);
  Capsule("Capsule", {10, 0, 0}, 0.75f, 3.0f);
  for (float x : {-10.0f, 0.0f, 10.0f}) {
    SCOPED_TRACE(x);
    RaycastHit hit;
    // The start is inside the shape but off its centre. The wall's front face is at 20 - 0.5 =
    // 19.5, which leaves 19.4 from z = 0.1, and 19.15 for the sphere of radius 0.25 below.
    ASSERT_TRUE(Physics::Raycast({x, 0.2f, 0.1f}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "Wall");
    EXPECT_NEAR(hit.distance, 19.5f - 0.1f, kTol);
    // A sweep whose start overlaps the shape skips it as well.
    ASSERT_TRUE(Physics::SphereCast({x, 0.2f, 0.1f}, 0.25f, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "Wall");
    EXPECT_NEAR(hit.distance, 19.5f - 0.1f - 0.25f, 1e-2f);
  }
}

// The box stands on the +z axis with its face at z = 4, so a sound cast that way would hit. The
// misses therefore come from the bad values and not from an empty scene; only the last case simply
// points away.
TEST_F(QueryTest, DegenerateCastsMissAndZeroTheRecord) {
  Box("Box", {0, 0, 5}, {2, 2, 2});
  struct Case {
    const char* name;
    Vector3 origin, dir;
    float distance;
  };
  const Case cases[] = {
      {"zero direction", {0, 0, 0}, {0, 0, 0}, 100},
      {"zero distance", {0, 0, 0}, {0, 0, 1}, 0},
      {"negative distance", {0, 0, 0}, {0, 0, 1}, -1},
      {"NaN distance", {0, 0, 0}, {0, 0, 1}, kNaN},
      {"NaN origin", {kNaN, 0, 0}, {0, 0, 1}, 100},
      {"NaN direction", {0, 0, 0}, {0, kNaN, 1}, 100},
      {"infinite origin", {0, 0, kInfinity}, {0, 0, -1}, 100},
      {"miss", {0, 0, 0}, {0, 0, -1}, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Refilled before each cast; otherwise the zeros left by the previous miss would satisfy
    // ExpectZero.
    RaycastHit hit = Garbage();
    EXPECT_FALSE(Physics::Raycast(c.origin, c.dir, hit, c.distance));
    ExpectZero(hit);
    hit = Garbage();
    EXPECT_FALSE(Physics::SphereCast(c.origin, 0.5f, c.dir, hit, c.distance));
    ExpectZero(hit);
    hit = Garbage();
    EXPECT_FALSE(Physics::BoxCast(c.origin, {0.5f, 0.5f, 0.5f}, c.dir, hit, Quaternion::Identity(),
                                  c.distance));
    ExpectZero(hit);
    hit = Garbage();
    EXPECT_FALSE(
        Physics::CapsuleCast(c.origin, c.origin + Vector3{0, 1, 0}, 0.5f, c.dir, hit, c.distance));
    ExpectZero(hit);
  }
  // Equal end points give a line with no direction, which counts as a miss like the zero direction
  // above.
  RaycastHit hit = Garbage();
  EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 0}, hit));
  ExpectZero(hit);
  EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, kNaN, {0, 0, 1}, hit));
  EXPECT_FALSE(Physics::BoxCast({0, 0, 0}, {kNaN, 1, 1}, {0, 0, 1}, hit));
  std::vector<Collider*> found;
  EXPECT_EQ(Physics::OverlapSphere({kNaN, 0, 0}, 1, found), 0);
  // The centre is the box's own, so a sphere of valid radius would find it; the NaN radius has to
  // be what empties the result.
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 5}, kNaN, found), 0);
}

TEST_F(QueryTest, MeshBackFacesAreNotHit) {
  // A square in the y = 0 plane whose front faces up.
  auto* mesh = Object("Mesh", {0, 0, 0})->AddComponent<MeshCollider>();
  // Both triangles are wound so that the cross product of their first two edges points to +y: for
  // 0, 1, 2 that is (0, 0, 2) x (2, 0, 2) = (0, 4, 0). Reversing the index order would turn the
  // front face down and swap the hits and misses below.
  mesh->SetMesh({{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}}, {0, 1, 2, 0, 2, 3});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0.2f, 5, 0.3f}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.distance, 5, kTol);
  EXPECT_NEAR(hit.normal.y, 1, kTol);
  EXPECT_EQ(hit.collider, mesh);
  EXPECT_FALSE(Physics::Raycast({0.2f, -5, 0.3f}, {0, 1, 0}, hit));
  ASSERT_TRUE(Physics::SphereCast({0.2f, 5, 0.3f}, 0.5f, {0, -1, 0}, hit));
  // The centre stops one radius above the plane: 5 - 0.5.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-2f);
  EXPECT_FALSE(Physics::SphereCast({0.2f, -5, 0.3f}, 0.5f, {0, 1, 0}, hit));
}

// The trigger stands in front of the solid box, so the name of the first hit tells whether
// triggers counted. The world setting decides only under UseGlobal; Ignore and Collide give the
// same answer with it on or off.
TEST_F(QueryTest, TriggersFollowTheWorldSettingAndTheOverride) {
  Box("Trigger", {0, 0, 5}, {2, 2, 2})->SetIsTrigger(true);
  Box("Solid", {0, 0, 10}, {2, 2, 2});
  using Q = QueryTriggerInteraction;
  struct Case {
    bool worldHits;
    Q q;
    const char* expected;
  };
  const Case cases[] = {
      {true, Q::UseGlobal, "Trigger"}, {true, Q::Ignore, "Solid"},  {true, Q::Collide, "Trigger"},
      {false, Q::UseGlobal, "Solid"},  {false, Q::Ignore, "Solid"}, {false, Q::Collide, "Trigger"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.expected) + (c.worldHits ? " world on" : " world off"));
    Physics::SetQueriesHitTriggers(c.worldHits);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, kInfinity,
                                 Physics::kDefaultRaycastLayers, c.q));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), c.expected);
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.2f, {0, 0, 1}, hit, kInfinity,
                                    Physics::kDefaultRaycastLayers, c.q));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), c.expected);
    std::vector<Collider*> found;
    // The sphere reaches only the trigger, as the solid box starts at z = 9. The list is thus the
    // trigger alone or empty.
    Physics::OverlapSphere({0, 0, 5}, 0.5f, found, Physics::kAllLayers, c.q);
    EXPECT_EQ(found.size(), std::string(c.expected) == "Trigger" ? 1u : 0u);
  }
  // The last row turned the world setting off, and its Collide override must not have written it
  // back.
  EXPECT_TRUE(Physics::QueriesHitTriggers() == false);
}

// The collider sits on a child while the body sits on the root. The hit names the child's collider
// but the body's object and transform; without a body, the object is the collider's own.
TEST_F(QueryTest, HitObjectIsTheBodysObject) {
  GameObject* root = Object("Racer", {0, 0, 5});
  auto* body = root->AddComponent<Rigidbody>();
  body->SetIsKinematic(true);
  BoxCollider* part = Box("Part", {0, 0, 5}, Vector3::One(), &root->GetTransform());
  part->GetGameObject().SetTag("PartTag");
  BoxCollider* loose = Box("Loose", {3, 0, 5});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, part);
  EXPECT_EQ(hit.rigidbody, body);
  EXPECT_EQ(hit.gameObject, root);
  EXPECT_EQ(hit.GetTransform(), &root->GetTransform());
  EXPECT_EQ(part->AttachedRigidbody(), body);
  ASSERT_TRUE(Physics::Raycast({3, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, loose);
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_EQ(hit.gameObject, &loose->GetGameObject());
}

TEST_F(QueryTest, LayerMasksAndTheIgnoreRaycastLayer) {
  BoxCollider* hidden = Box("Hidden", {0, 0, 5}, {2, 2, 2});
  hidden->GetGameObject().SetLayer(kIgnoreRaycastLayer);
  BoxCollider* ground = Box("Ground", {0, 0, 10}, {2, 2, 2});
  ground->GetGameObject().SetLayer(8);
  RaycastHit hit;
  // With no mask given, the ignore-raycast layer is left out, so the ray passes the nearer box.
  // Asking for all layers brings that box back.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, ground);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, kInfinity, Physics::kAllLayers));
  EXPECT_EQ(hit.collider, hidden);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, kInfinity, LayerMask::Of(3)));
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, kInfinity, LayerMask::Of({3, 8})));
  // A layer changed at run time is seen by the next query.
  ground->GetGameObject().SetLayer(3);
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, kInfinity, LayerMask::Of(3)));
  LayerMask::SetLayerName(8, "Ground");
  EXPECT_EQ(LayerMask::NameToLayer("Ground"), 8);
  // A name without a layer adds no bit, and Default is layer 0: 256 | 1 = 257.
  EXPECT_EQ(LayerMask::GetMask({"Ground", "Nothing", "Default"}), (1u << 8) | 1u);
}

TEST_F(QueryTest, MaxDistanceAndRaycastAllOrder) {
  Box("Near", {0, 0, 5}, {1, 1, 1});
  Box("Far", {0, 0, 10}, {1, 1, 1});
  Sphere("Mid", {0, 0, 7}, 0.5f);
  // The near face is at 5 - 0.5 = 4.5, so the two lengths fall just short of it and just past it.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.49f));
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.51f));
  std::vector<RaycastHit> hits;
  // Hits come sorted by distance, at 4.5, 6.5 and 9.5, although Mid was created last. The limit of
  // 8 below then drops Far.
  ASSERT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, hits), 3);
  EXPECT_EQ(hits[0].collider->GetGameObject().Name(), "Near");
  EXPECT_EQ(hits[1].collider->GetGameObject().Name(), "Mid");
  EXPECT_EQ(hits[2].collider->GetGameObject().Name(), "Far");
  EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, hits, 8.0f), 2);
  RaycastHit hit;
  // Run backwards from z = 12, the line meets the rear face of Far at 10.5.
  ASSERT_TRUE(Physics::Linecast({0, 0, 12}, {0, 0, 0}, hit));
  EXPECT_EQ(hit.collider->GetGameObject().Name(), "Far");
  EXPECT_NEAR(hit.distance, 1.5f, kTol);
  EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 4.4f}));
}

TEST_F(QueryTest, SweepsReportTheFirstContact) {
  Floor();
  Box("Wall", {0, 1, 10}, {10, 2, 1});
  RaycastHit hit;
  // Sphere of radius 0.5 from z = 0 meets the wall face at z = 9.5.
  ASSERT_TRUE(Physics::SphereCast({0, 1, 0}, 0.5f, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->GetGameObject().Name(), "Wall");
  // The distance is how far the centre travels, while the hit point lies on the wall, one radius
  // further on.
  EXPECT_NEAR(hit.distance, 9.0f, 1e-2f);
  EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
  EXPECT_NEAR(hit.point.z, 9.5f, 1e-2f);
  // A box cast with zero height sweeps a rectangle; zero in two axes a segment.
  ASSERT_TRUE(Physics::BoxCast({0, 1, 0}, {0.5f, 0, 0.5f}, {0, 0, 1}, hit));
  // BoxCast takes half extents, unlike SetSize, which takes full edge lengths. Half depths of 0.5,
  // 0.25 and 0 therefore stop at 9, 9.25 and 9.5.
  EXPECT_NEAR(hit.distance, 9.0f, 1e-2f);
  ASSERT_TRUE(Physics::BoxCast({0, 1, 0}, {0, 0, 0.25f}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 9.25f, 1e-2f);
  ASSERT_TRUE(Physics::BoxCast({0, 1, 0}, {0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 9.5f, kTol);
  // A turned box: 45 degrees about y puts a corner forward.
  ASSERT_TRUE(
      Physics::BoxCast({0, 1, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, hit, Quaternion::Euler(0, 45, 0)));
  // The leading corner is sqrt(0.25 + 0.25) = 0.707 ahead of the centre, so the sweep ends at
  // about 8.793.
  EXPECT_NEAR(hit.distance, 9.5f - std::sqrt(0.5f), 1e-2f);
  // Capsule lying along x, radius 0.25, dropped onto the floor from y = 3.
  ASSERT_TRUE(Physics::CapsuleCast({-1, 3, 0}, {1, 3, 0}, 0.25f, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider->GetGameObject().Name(), "Floor");
  EXPECT_NEAR(hit.distance, 2.75f, 1e-2f);
  EXPECT_NEAR(hit.normal.y, 1, 1e-3f);
  // Downward box onto the floor, resting start skipped: from exactly touching the floor the
  // sweep reports nothing below it.
  EXPECT_FALSE(Physics::BoxCast({20, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, {0, -1, 0}, hit));
}

TEST_F(QueryTest, OverlapsListEveryColliderOldestFirst) {
  BoxCollider* a = Box("A", {0, 0, 0}, {1, 1, 1});
  SphereCollider* b = Sphere("B", {1.2f, 0, 0}, 0.5f);
  CapsuleCollider* c = Capsule("C", {-1.2f, 0, 0}, 0.5f, 2.0f);
  Box("Far", {10, 0, 0});
  std::vector<Collider*> found;
  // B and C each come within 0.7 of the centre and Far starts at 9.5. The order follows creation,
  // not distance.
  ASSERT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f, found), 3);
  EXPECT_EQ(found[0], a);
  EXPECT_EQ(found[1], b);
  EXPECT_EQ(found[2], c);
  // The same vector is reused, and B must now be its first entry, so a query replaces the old
  // contents and does not append.
  EXPECT_EQ(Physics::OverlapBox({1.2f, 0, 0}, {0.1f, 0.1f, 0.1f}, found), 1);
  EXPECT_EQ(found[0], b);
  // The capsule C ends at y = 1. The query capsule reaches down to 3 - 0.2 = 2.8 here and to 0.8
  // in the next call, which therefore overlaps.
  EXPECT_EQ(Physics::OverlapCapsule({-1.2f, 3, 0}, {-1.2f, 5, 0}, 0.2f, found), 0);
  EXPECT_EQ(Physics::OverlapCapsule({-1.2f, 1, 0}, {-1.2f, 5, 0}, 0.2f, found), 1);
  EXPECT_TRUE(Physics::CheckSphere({10, 0, 0}, 0.1f));
  EXPECT_FALSE(Physics::CheckBox({5, 0, 0}, {0.5f, 0.5f, 0.5f}));
}

// No step runs in this test, so each move must reach the collider through the query itself. The
// old place is checked as well as the new one, because a stale shape left behind would still
// answer there.
TEST_F(QueryTest, MovedTransformsAreSeenByTheNextQuery) {
  // A static trigger on a child of a pivot, as a swing bar carries one.
  GameObject* pivot = Object("Pivot", {0, 0, 0});
  BoxCollider* bar = Box("Bar", {0, -3, 0}, {1, 1, 1}, &pivot->GetTransform());
  bar->SetIsTrigger(true);
  EXPECT_TRUE(Physics::CheckSphere({0, -3, 0}, 0.1f));
  pivot->GetTransform().SetRotation(Quaternion::Euler(0, 0, 90));  // -y turns to +x
  EXPECT_FALSE(Physics::CheckSphere({0, -3, 0}, 0.1f));
  EXPECT_TRUE(Physics::CheckSphere({3, 0, 0}, 0.1f));
  // Teleports of a body through its transform or through the body.
  GameObject* go = Object("Body", {0, 10, 0});
  go->AddComponent<SphereCollider>();
  auto* rb = go->AddComponent<Rigidbody>();
  EXPECT_TRUE(Physics::CheckSphere({0, 10, 0}, 0.1f));
  go->GetTransform().SetPosition({20, 10, 0});
  EXPECT_TRUE(Physics::CheckSphere({20, 10, 0}, 0.1f));
  EXPECT_FALSE(Physics::CheckSphere({0, 10, 0}, 0.1f));
  rb->SetPosition({-20, 10, 0});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({-20, 20, 0}, {0, -1, 0}, hit));
  // The top of the sphere of radius 0.5 is at y = 10.5; doubling the scale below raises it to 11
  // and shortens the ray to 9.
  EXPECT_NEAR(hit.distance, 9.5f, kTol);
  EXPECT_EQ(hit.rigidbody, rb);
  // Scale and size changes rebuild the shape.
  go->GetTransform().SetLocalScale({2, 2, 2});
  ASSERT_TRUE(Physics::Raycast({-20, 20, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.distance, 9.0f, kTol);
  EXPECT_NEAR(go->GetComponent<SphereCollider>()->GetBounds().extents.x, 1.0f, kTol);
}

// Only what moved is picked up: a move through any ancestor, after reparenting too, and a layer
// change are seen by the next query.
TEST_F(QueryTest, MovesThroughAncestorsAndLayerChangesAreSeenAfterReparenting) {
  GameObject* carrier = Object("Carrier", {0, 0, 0});
  GameObject* other = Object("Other", {0, 0, 0});
  GameObject* arm = Object("Arm", {0, 0, 0}, &carrier->GetTransform());
  BoxCollider* box = Box("Box", {0, 0, 5});  // registered while on its own
  GameObject* body = Object("Body", {5, 0, 5}, &arm->GetTransform());
  body->AddComponent<Rigidbody>()->SetIsKinematic(true);
  Box("Part", {5, 0, 5}, Vector3::One(), &body->GetTransform());
  // This query runs before any reparenting, so the colliders are already known in their first
  // places and the later moves are real updates.
  EXPECT_TRUE(Physics::CheckSphere({0, 0, 5}, 0.1f));
  box->GetTransform().SetParent(&arm->GetTransform());
  carrier->GetTransform().SetPosition({0, 10, 0});
  EXPECT_FALSE(Physics::CheckSphere({0, 0, 5}, 0.1f));
  EXPECT_TRUE(Physics::CheckSphere({0, 10, 5}, 0.1f));
  EXPECT_TRUE(Physics::CheckSphere({5, 10, 5}, 0.1f)) << "the body's part rides along";
  // Moved over to another carrier, the old one no longer moves it.
  arm->GetTransform().SetParent(&other->GetTransform());
  carrier->GetTransform().SetPosition({0, 20, 0});
  EXPECT_TRUE(Physics::CheckSphere({0, 10, 5}, 0.1f));
  // The arm keeps its offset of 10 from its new parent, so -10 brings the box and the part back to
  // y = 0, and -9 below puts them at y = 1.
  other->GetTransform().SetPosition({0, -10, 0});
  EXPECT_TRUE(Physics::CheckSphere({0, 0, 5}, 0.1f));
  EXPECT_TRUE(Physics::CheckSphere({5, 0, 5}, 0.1f));
  // Layer and position change together before one query, and neither update may hide the other.
  box->GetGameObject().SetLayer(8);
  other->GetTransform().SetPosition({0, -9, 0});
  EXPECT_FALSE(Physics::CheckSphere({0, 1, 5}, 0.1f, LayerMask::Of(0)));
  EXPECT_TRUE(Physics::CheckSphere({0, 1, 5}, 0.1f, LayerMask::Of(8)));
  StepPhysics();
  EXPECT_TRUE(Physics::CheckSphere({5, 1, 5}, 0.1f));
}

// Queries skip picking up transforms when none changed anywhere; any change must be seen.
TEST_F(QueryTest, QueriesSeeEveryTransformChange) {
  Transform& a = Object("A", {})->GetTransform();
  const uint64_t before = Transform::GlobalChangeStamp();
  a.SetLocalPosition({1, 0, 0});
  EXPECT_GT(Transform::GlobalChangeStamp(), before);
  // And a move right after a query is still seen by the next one.
  Box("Box", {0, 0, 5});
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
  // Nothing changed since the last cast, so this one may skip the pickup and must still hit. The
  // move after it puts the box's underside at y = 2.5, clear of the ray.
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
  scene.Find("Box")->GetTransform().SetPosition({0, 3, 5});
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
}

TEST_F(QueryTest, DisabledAndInactiveCollidersAreGone) {
  BoxCollider* box = Box("Box", {0, 0, 5});
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
  box->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
  box->SetEnabled(true);
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
  box->GetGameObject().SetActive(false);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
  // Made active again first, so that the miss at the end is due to the destruction and not to the
  // inactive state. The check comes only after a step has followed Destroy.
  box->GetGameObject().SetActive(true);
  scene.Destroy(&box->GetGameObject());
  scene.Step();
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
}

// Three casts run while recording is on; the fourth, after it is switched off, must add nothing,
// and the earlier records stay readable.
TEST_F(QueryTest, RecorderLogsEveryCast) {
  Box("Box", {0, 0, 5});
  CastRecorder::SetEnabled(true);
  Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10.0f, LayerMask::Of(0));
  Physics::Linecast({0, 0, 0}, {0, 0, -3});
  RaycastHit hit;
  Physics::SphereCast({0, 0, 0}, 0.1f, {0, 0, 2}, hit, 3.0f);
  CastRecorder::SetEnabled(false);
  Physics::Raycast({0, 0, 0}, {0, 0, 1});
  const auto& r = CastRecorder::Records();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].kind, CastKind::Ray);
  EXPECT_TRUE(r[0].hit);
  EXPECT_EQ(r[0].layerMask, 1u);
  // The end is where the cast would have finished, not where it hit: z = 10, with the hit at 4.5.
  EXPECT_NEAR(r[0].end.z, 10, kTol);
  EXPECT_NEAR(r[0].hitPoint.z, 4.5f, kTol);
  EXPECT_FALSE(r[1].hit);
  EXPECT_NEAR(r[1].end.z, -3, kTol);
  EXPECT_EQ(r[1].layerMask, Physics::kDefaultRaycastLayers);
  EXPECT_EQ(r[2].kind, CastKind::Sphere);
  EXPECT_FALSE(r[2].hit);
  // The direction (0, 0, 2) is normalized before the length of 3 is applied, so the end is z = 3
  // and not 6. That is short of the box, hence no hit.
  EXPECT_NEAR(r[2].end.z, 3, kTol);
}

}  // namespace
}  // namespace engine::test
