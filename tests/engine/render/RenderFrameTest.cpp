// The headless frame: what a window would draw, read as data.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/input/Screen.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

void ExpectMatrixNear(const Matrix4x4& a, const Matrix4x4& b) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], 1e-5f) << "element " << i;
}

const RenderItem* ItemOf(const RenderFrame& f, const GameObject* go) {
  for (const RenderItem& item : f.items)
    if (item.object == go) return &item;
  return nullptr;
}

class RenderFrameTest : public ::testing::Test {
 protected:
  RenderFrameTest() {
    Screen::SetResolution(1280, 720);
    GameObject* cam = scene.CreateGameObject("camera");
    cam->GetTransform().SetPosition({0, 2, -10});
    camera = cam->AddComponent<Camera>();
    camera->backgroundColor = {0.1f, 0.2f, 0.3f, 1};

    ground = scene.CreateGameObject("ground");
    ground->GetTransform().SetPosition({5, -2, 0});
    auto* box = ground->AddComponent<BoxCollider>();
    box->SetSize({10, 4, 6});
    box->SetCenter({0, 0.5f, 0});

    trigger = scene.CreateGameObject("zone");
    trigger->AddComponent<BoxCollider>()->SetIsTrigger(true);

    body = scene.CreateGameObject("body");
    body->GetTransform().SetPosition({1, 1, 0});
    auto* capsule = body->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.5f);
    capsule->SetHeight(2);

    sign = CreatePrimitive(scene, PrimitiveType::Cube, "sign");
    sign->GetTransform().SetPosition({3, 4, 1});
    sign->GetTransform().SetLocalScale({2, 1, 1});
    sign->GetComponent<MeshRenderer>()->SetSharedMaterial(MakeMaterial("signs", Color::Red()));
    scene.Load();
  }
  ~RenderFrameTest() override { Screen::Reset(); }

  Scene scene;
  Camera* camera = nullptr;
  GameObject *ground = nullptr, *trigger = nullptr, *body = nullptr, *sign = nullptr;
};

TEST_F(RenderFrameTest, BoxCapsuleAndMeshDrawWithTheirMatricesAndColoursTriggersDoNot) {
  const RenderFrame f = BuildRenderFrame(scene, *camera);
  ASSERT_EQ(f.items.size(), 3u);
  EXPECT_EQ(ItemOf(f, trigger), nullptr);

  const RenderItem* g = ItemOf(f, ground);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->kind, RenderItemKind::Box);
  EXPECT_EQ(g->color, kColliderPalette.box);
  // The unit cube stretched to the collider and moved to its centre.
  ExpectMatrixNear(g->world, Matrix4x4::TRS({5, -1.5f, 0}, Quaternion(), {10, 4, 6}));

  const RenderItem* b = ItemOf(f, body);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->kind, RenderItemKind::Capsule);
  EXPECT_EQ(b->color, kColliderPalette.capsule);
  ExpectMatrixNear(b->world, Matrix4x4::Translate({1, 1, 0}));
  EXPECT_NEAR(b->mesh->bounds.Size().y, 2.0f, 1e-4f);
  EXPECT_NEAR(b->mesh->bounds.Size().x, 1.0f, 1e-4f);

  const RenderItem* s = ItemOf(f, sign);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->kind, RenderItemKind::Mesh);
  EXPECT_EQ(s->color, Color::Red());
  EXPECT_EQ(s->mesh, PrimitiveMesh(PrimitiveType::Cube));
  ExpectMatrixNear(s->world, Matrix4x4::TRS({3, 4, 1}, Quaternion(), {2, 1, 1}));

  EXPECT_EQ(f.background, camera->backgroundColor);

  // Asked for, the trigger shows as a wireframe in the trigger colour.
  RenderFrameSettings withTriggers;
  withTriggers.showTriggers = true;
  const RenderFrame all = BuildRenderFrame(scene, *camera, withTriggers);
  const RenderItem* t = ItemOf(all, trigger);
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->wireframe);
  EXPECT_EQ(t->color, kColliderPalette.trigger);
}

TEST_F(RenderFrameTest, ADrawnLookHidesTheSolidStandInButNotTheTriggerAskedFor) {
  // A level piece with a solid and a trigger, drawn by a look on a child, and a trigger that
  // draws a mesh of its own.
  GameObject* piece = scene.CreateGameObject("piece");
  piece->AddComponent<BoxCollider>();
  piece->AddComponent<BoxCollider>()->SetIsTrigger(true);
  GameObject* look = CreatePrimitive(scene, PrimitiveType::Cube, "look");
  look->GetTransform().SetParent(&piece->GetTransform(), false);
  sign->AddComponent<BoxCollider>()->SetIsTrigger(true);
  const auto count = [](const RenderFrame& f, const GameObject* go, bool wireframe) {
    int n = 0;
    for (const RenderItem& item : f.items) n += item.object == go && item.wireframe == wireframe;
    return n;
  };
  const RenderFrame plain = BuildRenderFrame(scene, *camera);
  EXPECT_EQ(count(plain, piece, false), 0);
  EXPECT_EQ(count(plain, piece, true), 0);
  EXPECT_EQ(count(plain, look, false), 1);
  EXPECT_EQ(count(plain, sign, true), 0);

  RenderFrameSettings withTriggers;
  withTriggers.showTriggers = true;
  const RenderFrame all = BuildRenderFrame(scene, *camera, withTriggers);
  EXPECT_EQ(count(all, piece, false), 0);
  EXPECT_EQ(count(all, piece, true), 1);
  EXPECT_EQ(count(all, look, false), 1);
  EXPECT_EQ(count(all, sign, false), 1);
  EXPECT_EQ(count(all, sign, true), 1);
}

TEST_F(RenderFrameTest, ProjectionTimesViewAgreesWithTheCameraAndColoursFollowSharedMaterials) {
  // A point the camera puts at a known pixel lands there through the frame's matrices too.
  const Vector3 p{2, 3, 4};
  const RenderFrame f = BuildRenderFrame(scene, *camera);
  const Vector3 ndc = (f.projection * f.view).MultiplyPoint(p);
  const Vector3 screen = camera->WorldToScreenPoint(p);
  EXPECT_NEAR((ndc.x + 1) * 0.5f * f.width, screen.x, 1e-2f);
  EXPECT_NEAR((ndc.y + 1) * 0.5f * f.height, screen.y, 1e-2f);
  EXPECT_GT(ndc.z, -1.0f);
  EXPECT_LT(ndc.z, 1.0f);

  // A theme recolours the shared ground material: the next frame shows the new colour, and a
  // texture stands for the colour its name says.
  MaterialPtr groundMaterial = MakeMaterial("ground", Color::Green());
  scene.DestroyImmediate(ground->GetComponent<BoxCollider>());
  auto* renderer = ground->AddComponent<MeshRenderer>();
  ground->AddComponent<MeshFilter>(PrimitiveMesh(PrimitiveType::Cube));
  renderer->SetSharedMaterial(groundMaterial);
  EXPECT_EQ(ItemOf(BuildRenderFrame(scene, *camera), ground)->color, Color::Green());
  groundMaterial->SetColor({0.9f, 0.8f, 0.1f, 1});
  EXPECT_EQ(ItemOf(BuildRenderFrame(scene, *camera), ground)->color, (Color{0.9f, 0.8f, 0.1f, 1}));
  groundMaterial->SetColor(Color::White());
  groundMaterial->SetMainTexture(MakeTexture("ground_blue"));
  EXPECT_EQ(ItemOf(BuildRenderFrame(scene, *camera), ground)->color, TextureColor("blue"));
  EXPECT_EQ(TextureColor("stripes"), TextureColor("stripes"));
  EXPECT_NE(TextureColor("stripes"), TextureColor("stars"));

  // A level piece with its look on a child draws the look alone, not its collider too.
  GameObject* wall = scene.CreateGameObject("wall");
  wall->AddComponent<BoxCollider>();
  GameObject* look = CreatePrimitive(scene, PrimitiveType::Cube, "look");
  look->GetTransform().SetParent(&wall->GetTransform());
  // The background shader's gradient: its top and bottom colours, not the main one.
  auto sky = std::make_shared<Material>("sky", "Background/Gradient");
  sky->SetColor(kGradientTopProperty, Color::Blue());
  sky->SetColor(kGradientBottomProperty, Color::White());
  look->GetComponent<MeshRenderer>()->SetSharedMaterial(sky);
  const RenderFrame withWall = BuildRenderFrame(scene, *camera);
  EXPECT_EQ(ItemOf(withWall, wall), nullptr);
  ASSERT_NE(ItemOf(withWall, look), nullptr);
  EXPECT_EQ(ItemOf(withWall, look)->color, Color::Blue());
  EXPECT_EQ(ItemOf(withWall, look)->gradientBottom, Color::White());
  EXPECT_EQ(ItemOf(withWall, sign)->gradientBottom, std::nullopt);

  // The game picks a stand-in's colour (a runner); the rest keep the palette's.
  RenderFrameSettings s;
  s.colliderColor = [this](const GameObject& go) -> std::optional<Color> {
    if (&go == body) return Color::Magenta();
    return std::nullopt;
  };
  EXPECT_EQ(ItemOf(BuildRenderFrame(scene, *camera, s), body)->color, Color::Magenta());
}

TEST_F(RenderFrameTest, LabelsProjectLinesCloseTheirLoopAndTheSunLights) {
  GameObject* tag = scene.CreateGameObject("tag");
  tag->GetTransform().SetPosition({0, 2, 0});  // straight ahead, 10 units away
  auto* label = tag->AddComponent<TextMesh>();
  label->text = "Ann";
  label->characterSize = 0.5f;
  scene.CreateGameObject("behind")->GetTransform().SetPosition({0, 2, -20});
  scene.Find("behind")->AddComponent<TextMesh>()->text = "unseen";

  GameObject* sun = scene.CreateGameObject("sun");
  sun->GetTransform().SetRotation(Quaternion::Euler(90, 0, 0));
  sun->AddComponent<Light>()->intensity = 0.8f;

  auto* line = scene.CreateGameObject("path")->AddComponent<LineRenderer>();
  line->SetPositions({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  line->loop = true;
  scene.Step();

  const RenderFrame f = BuildRenderFrame(scene, *camera);
  ASSERT_EQ(f.texts.size(), 1u);
  EXPECT_EQ(f.texts[0].text, "Ann");
  EXPECT_NEAR(f.texts[0].screen.x, 640, 1e-2f);
  EXPECT_NEAR(f.texts[0].screen.y, 360, 1e-2f);
  // Half a unit at 10 units with a 60 degree view of 720 pixels.
  EXPECT_NEAR(f.texts[0].pixelSize, 0.5f / (2 * 10 * std::tan(30 * kDeg2Rad)) * 720, 1e-2f);

  ASSERT_EQ(f.lines.size(), 1u);
  EXPECT_EQ(f.lines[0].points.size(), 4u);
  EXPECT_EQ(f.lines[0].points.back(), Vector3(0, 0, 0));

  EXPECT_NEAR(f.light.direction.y, -1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(f.light.intensity, 0.8f);
}

TEST_F(RenderFrameTest, SpritesDrawAQuadFacingTheCameraAndPicturesOfWordsShowTheirWords) {
  // The camera turned a little, so that facing it differs from facing the world's -Z.
  camera->GetTransform().SetRotation(Quaternion::Euler(10, 20, 0));
  GameObject* badge = scene.CreateGameObject("badge");
  badge->GetTransform().SetPosition({1, 2, 3});
  badge->GetTransform().SetLocalScale({2, 2, 2});
  auto* plain = badge->AddComponent<SpriteRenderer>();
  plain->color = Color::Green();
  // 100 x 50 pixels at 100 a unit, scaled twice: 2 x 1 units, pivot at the bottom middle.
  Sprite art;
  art.name = "badge";
  art.rect = {0, 0, 100, 50};
  art.pivot = {0.5f, 0};
  plain->sprite = std::make_shared<const Sprite>(art);

  GameObject* title = scene.CreateGameObject("title");
  title->GetTransform().SetPosition({0, 2, 0});  // 10 units ahead of the camera's position
  auto* words = title->AddComponent<SpriteRenderer>();
  words->color = Color::Clear();  // the words alone, no box
  words->sprite = MakeWordsSprite("count3", "3", {300, 300});
  scene.Step();

  RenderFrame f = BuildRenderFrame(scene, *camera);
  const RenderItem* quad = ItemOf(f, badge);
  ASSERT_NE(quad, nullptr);
  EXPECT_EQ(quad->kind, RenderItemKind::Mesh);
  EXPECT_EQ(quad->mesh, PrimitiveMesh(PrimitiveType::Quad));
  EXPECT_EQ(quad->color, Color::Green());
  const Quaternion facing = camera->GetTransform().Rotation();
  ExpectMatrixNear(quad->world, Matrix4x4::TRS(Vector3(1, 2, 3) + facing * Vector3(0, 0.5f, 0),
                                               facing, {2, 1, 1}));
  EXPECT_EQ(ItemOf(f, title), nullptr);
  ASSERT_EQ(f.texts.size(), 1u);
  EXPECT_EQ(f.texts[0].text, "3");
  EXPECT_EQ(f.texts[0].anchor, TextAnchor::MiddleCenter);
  const Vector3 at = camera->WorldToScreenPoint({0, 2, 0});
  EXPECT_NEAR(f.texts[0].screen.x, at.x, 1e-2f);
  EXPECT_NEAR(f.texts[0].screen.y, at.y, 1e-2f);
  // As high on screen as the 3-unit picture.
  EXPECT_NEAR(f.texts[0].pixelSize,
              3.0f / (2 * at.z * std::tan(30 * kDeg2Rad)) * camera->PixelRect().height, 1e-2f);

  // A sprite renderer switched off, or without a sprite, draws nothing.
  words->SetEnabled(false);
  plain->sprite = nullptr;
  f = BuildRenderFrame(scene, *camera);
  EXPECT_EQ(ItemOf(f, badge), nullptr);
  EXPECT_TRUE(f.texts.empty());
}

TEST_F(RenderFrameTest, ASkinnedModelKeepsItsStandInUnderTheMeshesBesideItAndFrontObjectsComeLast) {
  // A runner: its capsule, a skinned model that is never drawn and a crown mesh beside it.
  GameObject* model = scene.CreateGameObject("model", &body->GetTransform());
  GameObject* skin = scene.CreateGameObject("skin", &model->GetTransform());
  scene.CreateGameObject("mesh", &skin->GetTransform())->AddComponent<SkinnedMeshRenderer>();
  GameObject* crown = CreatePrimitive(scene, PrimitiveType::Cube, "crown");
  crown->GetTransform().SetParent(&skin->GetTransform(), false);
  auto* name = scene.CreateGameObject("name", &body->GetTransform())->AddComponent<TextMesh>();
  name->text = "you";
  auto* other = scene.CreateGameObject("other")->AddComponent<TextMesh>();
  other->text = "them";
  // A level piece with its look on a child, as before, shows the look alone.
  GameObject* wall = scene.CreateGameObject("wall");
  wall->AddComponent<BoxCollider>();
  CreatePrimitive(scene, PrimitiveType::Cube, "look")
      ->GetTransform()
      .SetParent(&wall->GetTransform(), false);

  RenderFrameSettings s;
  s.inFront = [this](const GameObject& go) {
    return go.GetTransform().IsChildOf(body->GetTransform());
  };
  RenderFrame f = BuildRenderFrame(scene, *camera, s);
  EXPECT_EQ(ItemOf(f, wall), nullptr);
  const RenderItem* capsule = ItemOf(f, body);
  ASSERT_NE(capsule, nullptr);
  EXPECT_EQ(capsule->kind, RenderItemKind::Capsule);
  ASSERT_NE(ItemOf(f, crown), nullptr);
  // The runner's items close the list, marked in front; the rest are not; its label comes last.
  ASSERT_GE(f.items.size(), 2u);
  const std::vector<const GameObject*> last2{f.items[f.items.size() - 2].object,
                                             f.items.back().object};
  EXPECT_EQ(last2, (std::vector<const GameObject*>{body, crown}));
  for (const RenderItem& item : f.items)
    EXPECT_EQ(item.inFront, item.object == body || item.object == crown) << item.object->Name();
  ASSERT_EQ(f.texts.size(), 2u);
  EXPECT_EQ(f.texts.back().text, "you");

  // Its skins hidden (a runner left out of the race), nothing of it shows.
  skin->SetActive(false);
  EXPECT_EQ(ItemOf(BuildRenderFrame(scene, *camera), body), nullptr);
  skin->SetActive(true);
  scene.DestroyImmediate(skin->GetComponentInChildren<SkinnedMeshRenderer>());
  EXPECT_EQ(ItemOf(BuildRenderFrame(scene, *camera), body), nullptr);
}

}  // namespace
}  // namespace engine
