// Render stand-ins: shared and per-renderer materials, particle lifetimes, cameras, primitives.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/core/DebugDraw.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// A material is held through a shared pointer, so a change made after it was assigned reaches
// every renderer that holds it. The first half relies on this by setting texture, offset and
// colour only once both renderers have the skin.
TEST(MaterialTest, SharedChangesReachEveryUserAndOwnCopiesStayLocal) {
  Scene scene;
  MaterialPtr skin = MakeMaterial("Skin", Color::Red());
  auto* a = scene.CreateGameObject("a")->AddComponent<MeshRenderer>();
  auto* b = scene.CreateGameObject("b")->AddComponent<SkinnedMeshRenderer>();
  a->SetSharedMaterial(skin);
  // Skin must stay first in this list: the checks below read it back through SharedMaterial(),
  // which gives the first entry.
  b->SetSharedMaterials({skin, MakeMaterial("Eyes")});

  const TexturePtr tex = MakeTexture("shirt_03", 256, 256);
  skin->SetMainTexture(tex);
  skin->SetMainTextureOffset({0.25f, 0});
  skin->SetColor("_EmissionColor", Color::Blue());
  EXPECT_EQ(b->SharedMaterial()->MainTexture(), tex);
  EXPECT_EQ(b->SharedMaterial()->MainTextureOffset(), Vector2(0.25f, 0));
  EXPECT_EQ(b->SharedMaterial()->GetColor("_EmissionColor"), Color::Blue());
  EXPECT_EQ(a->SharedMaterial()->GetColor("_Color"), Color::Red());  // same as GetColor()

  // A renderer's own material starts as a copy and no longer follows the shared one.
  a->GetMaterial()->SetColor(Color::Green());
  // The call above took a's copy after the texture was set and before this change, so the copy
  // keeps tex and its own green while b turns black.
  skin->SetColor(Color::Black());
  EXPECT_EQ(a->GetMaterial()->GetColor(), Color::Green());
  EXPECT_EQ(a->GetMaterial()->MainTexture(), tex);
  EXPECT_EQ(b->SharedMaterial()->GetColor(), Color::Black());
  // Asking for an own material also replaces what SharedMaterial() returns on that renderer.
  EXPECT_NE(a->SharedMaterial(), skin);

  // Reading a colour that was never set gives white instead of failing; only HasProperty tells it
  // from a real white.
  EXPECT_EQ(skin->GetColor("_Unset"), Color::White());
  EXPECT_FALSE(skin->HasProperty("_Unset"));
  a->SetEnabled(false);
  EXPECT_FALSE(a->IsVisible());
}

class ParticleTest : public ::testing::Test {
 protected:
  // An eighth of a second is exact in binary, so eight steps add up to exactly 1 s and the checks
  // at time limits don't hang on rounding.
  ParticleTest() { scene.Settings().frameTime = kFrame; }
  static constexpr float kFrame = 0.125f;
  Scene scene;
};

TEST_F(ParticleTest, OneShotEffectLivesForDurationPlusLifetimeThenDestroysItsObject) {
  GameObject* go = scene.CreateGameObject("puff");
  auto* fx = go->AddComponent<ParticleSystem>();
  fx->main.duration = 1.0f;
  fx->main.loop = false;
  fx->main.startLifetime = 0.5f;
  fx->main.stopAction = ParticleStopAction::Destroy;
  fx->emission.bursts = {{0, 30}};
  // The last step destroys the object, after which go and fx dangle; the handle can still be asked
  // and then reads false.
  Handle<GameObject> handle(go);
  scene.Step();
  EXPECT_TRUE(fx->IsPlaying());
  // 10/s for 0.125 s is 1.25 particles, of which only the whole one is out yet.
  EXPECT_EQ(fx->ParticleCount(), 30 + 1);  // the burst and 10/s for 0.125 s
  scene.Step(7);                           // 1 s: emission is over, particles still live
  EXPECT_TRUE(fx->IsAlive());
  EXPECT_FALSE(fx->IsEmitting());
  scene.Step(4);  // 1.5 s: the last particle is gone
  EXPECT_FALSE(handle);
}

TEST_F(ParticleTest, StopAndClearEndsAtOnceAndLoopingKeepsGoing) {
  // Looping is left at its default here, and the four bursts counted below depend on it.
  auto* loop = scene.CreateGameObject("loop")->AddComponent<ParticleSystem>();
  loop->main.duration = 0.5f;
  // At 0.25 s into each 0.5 s cycle, the bursts fall at 0.25, 0.75, 1.25 and 1.75 s.
  loop->emission.bursts = {{0.25f, 2}};
  auto* once = scene.CreateGameObject("once")->AddComponent<ParticleSystem>();
  once->main.playOnAwake = false;
  once->main.stopAction = ParticleStopAction::Disable;
  scene.Step(16);  // 2 s: four cycles, four bursts
  EXPECT_TRUE(loop->IsAlive());
  // The sum is everything emitted in 2 s, so it holds only while no particle has yet dropped out
  // of the count.
  EXPECT_EQ(loop->ParticleCount(), 20 + 4 * 2);
  EXPECT_FALSE(once->IsAlive());

  once->Play();
  scene.Step(2);
  EXPECT_TRUE(once->IsAlive());
  once->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  scene.Step();
  EXPECT_FALSE(once->IsAlive());
  // The Disable action switches off the whole object, not just the component, and unlike Destroy
  // leaves both pointers usable.
  EXPECT_FALSE(once->GetGameObject().ActiveSelf());
}

class CameraTest : public ::testing::Test {
 protected:
  CameraTest() {
    Screen::SetResolution(800, 600);
    GameObject* go = scene.CreateGameObject("cam");
    go->SetTag(std::string(kMainCameraTag));
    cam = go->AddComponent<Camera>();
    go->GetTransform().SetPosition({0, 0, -10});
  }
  // The resolution is static state that outlives the scene, so it is put back for the tests that
  // follow.
  ~CameraTest() override { Screen::Reset(); }
  Scene scene;
  Camera* cam = nullptr;
};

TEST_F(CameraTest, MainCameraIsTheEnabledTaggedOne) {
  auto* other = scene.CreateGameObject("other")->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(), cam);
  cam->SetEnabled(false);
  // The other camera is enabled but has no tag, so there is no fallback to it.
  EXPECT_EQ(Camera::Main(), nullptr);
  EXPECT_EQ(Camera::AllCameras(), std::vector<Camera*>{other});
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTripForBothProjections) {
  for (bool ortho : {false, true}) {
    cam->orthographic = ortho;
    EXPECT_EQ(cam->WorldToScreenPoint({0, 0, 0}), Vector3(400, 300, 10));
    // Each point lies in front of the camera at z = -10, with depths of 13, 30 and 11. The screen
    // point's z carries that distance in world units, and the way back needs it.
    for (Vector3 p : {Vector3{1, 2, 3}, Vector3{-4, 0.5f, 20}, Vector3{0, -3, 1}}) {
      const Vector3 s = cam->WorldToScreenPoint(p);
      const Vector3 back = cam->ScreenToWorldPoint(s);
      EXPECT_NEAR((back - p).Magnitude(), 0.0f, 1e-4f) << "ortho " << ortho;
    }
    // The centre pixel is used because its ray runs straight ahead in both projections; in
    // perspective another pixel's ray would tilt.
    const Ray r = cam->ScreenPointToRay({400, 300, 0});
    EXPECT_EQ(r.direction, Vector3(0, 0, 1));
  }
  // Orthographic size is half the view height: y = size sits on the top edge.
  cam->orthographicSize = 4;
  // The loop ended with the orthographic case, so the camera is still in that mode here.
  EXPECT_NEAR(cam->WorldToViewportPoint({0, 4, 0}).y, 1.0f, 1e-6f);
  // Half the width is half the height times the aspect: 4 * 800 / 600 = 5.33.
  EXPECT_NEAR(cam->WorldToViewportPoint({4 * 800.0f / 600.0f, 0, 0}).x, 1.0f, 1e-6f);
  // Perspective: at distance d the top edge is d * tan(fov / 2) up.
  cam->orthographic = false;
  EXPECT_NEAR(cam->WorldToViewportPoint({0, 10 * std::tan(30 * kDeg2Rad), 0}).y, 1.0f, 1e-5f);
}

TEST_F(CameraTest, FrustumPlanesFaceInwardsAndCullBoxes) {
  const FrustumPlanes planes = cam->CalculateFrustumPlanes();
  const Vector3 ahead{0, 0, 0};
  for (const Plane& p : planes) EXPECT_GT(p.GetDistanceToPoint(ahead), 0.0f);
  EXPECT_LT(planes[kFrustumLeft].GetDistanceToPoint({-100, 0, 0}), 0.0f);
  EXPECT_LT(planes[kFrustumRight].GetDistanceToPoint({100, 0, 0}), 0.0f);
  EXPECT_LT(planes[kFrustumBottom].GetDistanceToPoint({0, -100, 0}), 0.0f);
  EXPECT_LT(planes[kFrustumTop].GetDistanceToPoint({0, 100, 0}), 0.0f);
  EXPECT_TRUE(Camera::TestPlanesAABB(planes, {{0, 0, 0}, {1, 1, 1}}));
  EXPECT_FALSE(Camera::TestPlanesAABB(planes, {{0, 0, -20}, {1, 1, 1}}));  // behind
  // The box is given as centre and half size, so it spans x from 5 to 55. The view's right edge is
  // at about 7.7 at this depth, so the box must be kept although its centre is outside.
  EXPECT_TRUE(Camera::TestPlanesAABB(planes, {{30, 0, 0}, {25, 1, 1}}));   // straddles an edge
}

TEST(PrimitiveTest, ShapesHaveTheirSizesAndOutwardNormals) {
  struct Case {
    PrimitiveType type;
    Vector3 size;
    bool closed;
  };
  for (const Case& c :
       {Case{PrimitiveType::Cube, {1, 1, 1}, true}, Case{PrimitiveType::Sphere, {1, 1, 1}, true},
        Case{PrimitiveType::Capsule, {1, 2, 1}, true},
        Case{PrimitiveType::Cylinder, {1, 2, 1}, true}, Case{PrimitiveType::Quad, {1, 1, 0}, false},
        Case{PrimitiveType::Plane, {10, 0, 10}, false}}) {
    const Mesh& m = *PrimitiveMesh(c.type);
    EXPECT_EQ(m.bounds.Size(), c.size) << m.name;
    EXPECT_EQ(m.bounds.center, Vector3::Zero()) << m.name;
    ASSERT_EQ(m.normals.size(), m.vertices.size());
    ASSERT_EQ(m.triangles.size() % 3, 0u);
    // A flat shape through the origin has normals at right angles to its vertices, so the product
    // below would be zero whichever way it faced. The quad's facing is checked on its own after
    // the loop.
    if (!c.closed) continue;
    for (size_t i = 0; i < m.vertices.size(); ++i)
      EXPECT_GE(Vector3::Dot(m.normals[i], m.vertices[i]), 0.0f) << m.name << " vertex " << i;
  }
  EXPECT_EQ(PrimitiveMesh(PrimitiveType::Quad)->normals[0], Vector3(0, 0, -1));

  Scene scene;
  GameObject* floor = CreatePrimitive(scene, PrimitiveType::Cube, "Floor");
  EXPECT_EQ(floor->Name(), "Floor");
  ASSERT_NE(floor->GetComponent<MeshFilter>(), nullptr);
  // Comparing pointers shows that primitives of one type share a single mesh, so editing it would
  // change every user.
  EXPECT_EQ(floor->GetComponent<MeshFilter>()->sharedMesh, PrimitiveMesh(PrimitiveType::Cube));
  EXPECT_EQ(floor->GetComponent<MeshRenderer>()->SharedMaterial(), Material::Default());
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(DebugDrawTest, LinesLastForTheirDurationInGameTime) {
  Scene scene;
  scene.Settings().frameTime = 0.25f;
  scene.Step();
  DebugDraw::Line({0, 0, 0}, {1, 0, 0}, Color::Red(), 0.5f);
  DebugDraw::Ray({0, 0, 0}, {0, 2, 0}, Color::Green());  // this frame only
  ASSERT_EQ(DebugDraw::Lines().size(), 2u);
  EXPECT_EQ(DebugDraw::Lines()[1].end, Vector3(0, 2, 0));
  scene.Step();
  ASSERT_EQ(DebugDraw::Lines().size(), 1u);
  EXPECT_EQ(DebugDraw::Lines()[0].color, Color::Red());
  // This reaches 0.75 s, clear of the line's 0.5 s, so the test doesn't settle what happens
  // exactly at the limit.
  scene.Step(2);
  EXPECT_TRUE(DebugDraw::Lines().empty());
}

}  // namespace
}  // namespace engine
