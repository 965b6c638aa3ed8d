// The race scene through a window's eyes: which colour each runner's capsule is drawn in, with
// one look kept across start requests and a shirt put on between them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "content/scene/RaceLook.h"
#include "content/scene/RaceScene.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "race/CharacterBase.h"
#include "ui/SearchingPlayer.h"

namespace {

// `drawn` is `own` itself, or `own` darkened (each channel scaled alike) or lightened (each
// channel's distance to white scaled alike).
bool ShadeOf(engine::Color drawn, engine::Color own) {
  const auto alike = [](float a0, float b0, float a1, float b1, float a2, float b2) {
    constexpr float kEps = 1e-3f;
    return std::fabs(a0 * b1 - a1 * b0) < kEps && std::fabs(a0 * b2 - a2 * b0) < kEps;
  };
  return alike(drawn.r, own.r, drawn.g, own.g, drawn.b, own.b) ||
         alike(1 - drawn.r, 1 - own.r, 1 - drawn.g, 1 - own.g, 1 - drawn.b, 1 - own.b);
}

// The race scene after its first frame, as a window first sees it; the log stays off the error
// stream while a test runs.
class RaceLookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEchoToStderr(false);
    engine::Prefs::UseMemoryOnly();
    content::UseRaceFrames(scene);
    race = content::BuildRaceScene(scene);
    scene.Step();
  }
  void TearDown() override { engine::Log::SetEchoToStderr(true); }

  engine::Scene scene{"race"};
  content::RaceScene race;
};

TEST_F(RaceLookTest, ThePlayerWearsItsShirtsColourAndAiRunnersTheirSkinsOrAShadeOfIt) {
  // One look for the whole session, as a window keeps it: taken before the skins are on.
  const engine::RenderFrameSettings look = content::RaceLook(race);
  const engine::Camera& camera = *scene.FindObjectOfType<engine::Camera>();
  engine::RenderFrame frame = engine::BuildRenderFrame(scene, camera, look);
  const auto colourOf = [&](const Controller* racer) -> std::optional<engine::Color> {
    for (const engine::RenderItem& item : frame.items)
      if (item.object == &racer->GetGameObject()) return item.color;
    return std::nullopt;
  };
  EXPECT_EQ(colourOf(race.Player()), content::kPlayerColor) << "the default shirt";
  // A shirt put on at the menu is worn from then on.
  engine::Prefs::SetInt("StoreItemInUse_Tshirt", 3);
  frame = engine::BuildRenderFrame(scene, camera, look);
  EXPECT_EQ(colourOf(race.Player()), engine::TextureColor("blue"));
  engine::Prefs::DeleteKey("StoreItemInUse_Tshirt");

  race.director->LoadingFinished();
  int ai = 0, left = 0;
  // Each start request dresses the AI runners anew; the same look follows.
  for (int start = 0; start < 8; ++start) {
    SCOPED_TRACE("start request " + std::to_string(start + 1));
    race.director->StartSearching();
    scene.Step(200);  // the search is over and the skins are on
    frame = engine::BuildRenderFrame(scene, camera, look);
    EXPECT_EQ(colourOf(race.Player()), content::kPlayerColor);
    for (const Controller* racer : race.racers) {
      if (racer == race.Player() || !racer->GetGameObject().ActiveInHierarchy()) continue;
      if (!racer->PlayerIsActive()) {
        // Left out of the race, its skin hidden: nothing of it shows.
        EXPECT_EQ(colourOf(racer), std::nullopt) << racer->GetGameObject().Name();
        ++left;
        continue;
      }
      ASSERT_NE(racer->activeCharacter, nullptr);
      const engine::MaterialPtr skin = racer->activeCharacter->GetSkinRenderer()->SharedMaterial();
      ASSERT_NE(skin, nullptr);
      ASSERT_NE(skin->MainTexture(), nullptr);  // the AI skins are coloured textures
      const std::optional<engine::Color> drawn = colourOf(racer);
      ASSERT_TRUE(drawn);
      const engine::Color own = engine::FlatColor(*skin);
      EXPECT_TRUE(ShadeOf(*drawn, own)) << racer->GetGameObject().Name();
      EXPECT_NE(drawn, content::kPlayerColor);
      if (*drawn == own) ++ai;
    }
  }
  EXPECT_GT(ai, 0) << "most AI runners keep their skin's own colour";
  EXPECT_GT(left, 0) << "some runners sit out each race";
}

// The stand's bodies take their runners' colours, and so does a body its model gets after the
// look's first frame.
TEST_F(RaceLookTest, TheSearchStandFollowsItsModelsBodies) {
  const engine::RenderFrameSettings look = content::RaceLook(race);
  const engine::Camera& camera = *scene.FindObjectOfType<engine::Camera>();
  race.ui.searchPlatform->SetActive(true);
  const GameUI::SearchingPlayer& slot = *race.ui.slots.at(0);
  ASSERT_EQ(slot.playerMotor, race.Player());
  CharacterBase& model = *slot.characters.at(0);
  model.GetGameObject().SetActive(true);
  const auto colourOf = [&](const engine::GameObject* go) -> std::optional<engine::Color> {
    for (const engine::RenderItem& item : engine::BuildRenderFrame(scene, camera, look).items)
      if (item.object == go) return item.color;
    return std::nullopt;
  };
  const engine::GameObject* first = &model.GetTransform().Children().at(0)->GetGameObject();
  EXPECT_EQ(colourOf(first), content::kPlayerColor);

  engine::GameObject* body = scene.CreateGameObject("body", &model.GetTransform());
  body->AddComponent<engine::MeshFilter>(engine::PrimitiveMesh(engine::PrimitiveType::Capsule));
  auto material = std::make_shared<engine::Material>();
  material->SetColor(engine::Color{0.1f, 0.9f, 0.1f, 1});
  body->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
  EXPECT_EQ(colourOf(body), content::kPlayerColor);
}

}  // namespace
