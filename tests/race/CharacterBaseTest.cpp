// A racer's skin: what it looks up and hides at creation, showing and hiding it with its
// material, its icons, and turning the icons without turning the model.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "race/CharacterBase.h"

namespace {

using engine::Vector3;

struct SkinScene : ::testing::Test {
  engine::Scene scene;
  CharacterBase* skin = nullptr;
  engine::SkinnedMeshRenderer* body = nullptr;
  engine::GameObject* rankHolder = nullptr;

  void SetUp() override {
    engine::Scene::BuildScope build(scene);
    auto* go = scene.CreateGameObject("skin");
    go->AddComponent<engine::Animator>();
    auto* mesh = scene.CreateGameObject("mesh", &go->GetTransform());
    body = mesh->AddComponent<engine::SkinnedMeshRenderer>();
    auto* icons = scene.CreateGameObject("icons", &go->GetTransform());
    skin = go->AddComponent<CharacterBase>();
    skin->crown = scene.CreateGameObject("crown", &icons->GetTransform());
    skin->skull = scene.CreateGameObject("skull", &icons->GetTransform());
    skin->stepFx = scene.CreateGameObject("step", &go->GetTransform());
    skin->slideFx = scene.CreateGameObject("slide", &go->GetTransform());
    rankHolder = scene.CreateGameObject("rankHolder", &icons->GetTransform());
    skin->rankField = scene.CreateGameObject("rank", &rankHolder->GetTransform())
                          ->AddComponent<engine::TextMesh>();
  }
};

TEST_F(SkinScene, ANewSkinFindsItsAnimatorAndRendererAndShowsNeitherCrownNorSkull) {
  scene.Load();
  EXPECT_EQ(skin->GetAnim(), skin->GetComponent<engine::Animator>());
  EXPECT_EQ(skin->GetSkinRenderer(), body);
  EXPECT_FALSE(skin->crown->ActiveSelf());
  EXPECT_FALSE(skin->skull->ActiveSelf());
  EXPECT_TRUE(skin->rankField->GetGameObject().ActiveSelf());  // left to the rank display
}

TEST_F(SkinScene, ShowingWearsTheMaterialAndEveryIndicatorSwitchesItsOwnObject) {
  scene.Load();
  auto material = engine::MakeMaterial("red");
  skin->SetDisableCharacter();
  EXPECT_FALSE(skin->GetGameObject().ActiveSelf());
  skin->SetActiveCharacter(material);
  EXPECT_TRUE(skin->GetGameObject().ActiveSelf());
  EXPECT_EQ(body->SharedMaterial(), material);

  struct Switch {
    std::function<void(bool)> set;
    engine::GameObject* target;
  };
  CharacterBase* c = skin;
  const std::vector<Switch> switches = {
      {[c](bool on) { c->SetCrownState(on); }, skin->crown},
      {[c](bool on) { c->SetSkullState(on); }, skin->skull},
      {[c](bool on) { c->SetRankState(on); }, &skin->rankField->GetGameObject()},
      {[c](bool on) { c->SetStepState(on); }, skin->stepFx},
      {[c](bool on) { c->SetSlideState(on); }, skin->slideFx}};
  for (const Switch& s : switches) {
    ASSERT_NE(s.target, nullptr);
    s.set(true);
    EXPECT_TRUE(s.target->ActiveSelf()) << s.target->Name();
    s.set(false);
    EXPECT_FALSE(s.target->ActiveSelf()) << s.target->Name();
  }
  skin->UpdateRank(12);
  EXPECT_EQ(skin->rankField->text, "12");
}

TEST_F(SkinScene, IconsTurnToTheGivenRightAxisButTheModelDoesNot) {
  scene.Load();
  skin->GetTransform().SetEulerAngles({0, 90, 0});  // the runner faces +X
  const Vector3 modelForward = skin->GetTransform().Forward();
  skin->SetIconsDirection(Vector3::Right());
  for (engine::GameObject* icon : {skin->crown, skin->skull, rankHolder}) {
    const Vector3 r = icon->GetTransform().Right();
    EXPECT_NEAR(r.x, 1, 1e-5f) << icon->Name();
    EXPECT_NEAR(r.y, 0, 1e-5f) << icon->Name();
    EXPECT_NEAR(r.z, 0, 1e-5f) << icon->Name();
  }
  const Vector3 after = skin->GetTransform().Forward();
  EXPECT_NEAR(after.x, modelForward.x, 1e-6f);
  EXPECT_NEAR(after.z, modelForward.z, 1e-6f);
}

// Each call works the icons' rotation out from where their parents stand now, also when an icon
// set before turned the others' parent.
TEST_F(SkinScene, IconsFaceTheRightAxisAfterTheSkinTurnsAndUnderAnIconThatTurned) {
  scene.Load();
  auto faceRight = [](engine::GameObject* icon) {
    const Vector3 r = icon->GetTransform().Right();
    EXPECT_NEAR(r.x, 1, 1e-5f) << icon->Name();
    EXPECT_NEAR(r.y, 0, 1e-5f) << icon->Name();
    EXPECT_NEAR(r.z, 0, 1e-5f) << icon->Name();
  };
  skin->SetIconsDirection(Vector3::Right());
  skin->GetTransform().SetEulerAngles({0, 90, 0});
  skin->SetIconsDirection(Vector3::Right());
  for (engine::GameObject* icon : {skin->crown, skin->skull, rankHolder}) faceRight(icon);

  // The skull on its own at the top, above the holder that the crown and the rank share. The
  // crown, set first, is turned again with the skull (as with one SetRotation after another); the
  // rank, set after the skull, faces right.
  engine::Transform& holder = skin->crown->GetTransform().Parent()->GetGameObject().GetTransform();
  skin->skull->GetTransform().SetParent(nullptr);
  skin->skull->GetTransform().SetEulerAngles({0, -60, 0});
  holder.SetParent(&skin->skull->GetTransform());
  rankHolder->GetTransform().SetParent(&holder);
  skin->SetIconsDirection(Vector3::Right());
  for (engine::GameObject* icon : {skin->skull, rankHolder}) faceRight(icon);
}

TEST_F(SkinScene, ASkinWithoutIconsOrRendererIgnoresTheirSwitches) {
  engine::Scene bare;
  CharacterBase* plain = nullptr;
  {
    engine::Scene::BuildScope build(bare);
    plain = bare.CreateGameObject("plain")->AddComponent<CharacterBase>();
  }
  bare.Load();
  EXPECT_EQ(plain->GetAnim(), nullptr);
  plain->SetActiveCharacter(engine::MakeMaterial("m"));
  plain->SetCrownState(true);
  plain->SetRankState(true);
  plain->SetIconsDirection(Vector3::Right());
  plain->UpdateRank(3);
  EXPECT_TRUE(plain->GetGameObject().ActiveSelf());
}

}  // namespace
