// The race scene through a window's eyes: which colour each runner's capsule is drawn in.
#include <gtest/gtest.h>

#include "content/scene/RaceLook.h"
#include "content/scene/RaceScene.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "race/CharacterBase.h"

namespace {

TEST(RaceLookTest, ThePlayerHasItsOwnColourAndAiRunnersWearTheirSkinsColour) {
  engine::Log::SetEchoToStderr(false);
  engine::Prefs::UseMemoryOnly();
  engine::Scene scene("race");
  content::UseRaceFrames(scene);
  content::RaceScene race = content::BuildRaceScene(scene);
  scene.Step();
  race.director->LoadingFinished();
  race.director->StartSearching();
  scene.Step(200);  // the search is over and the skins are on

  const engine::RenderFrame frame = engine::BuildRenderFrame(
      scene, *scene.FindObjectOfType<engine::Camera>(), content::RaceLook(race));
  const auto colourOf = [&](const Controller* racer) -> std::optional<engine::Color> {
    for (const engine::RenderItem& item : frame.items)
      if (item.object == &racer->GetGameObject()) return item.color;
    return std::nullopt;
  };
  EXPECT_EQ(colourOf(race.Player()), content::kPlayerColor);
  int ai = 0, left = 0;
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
    EXPECT_EQ(colourOf(racer), engine::FlatColor(*skin)) << racer->GetGameObject().Name();
    EXPECT_NE(colourOf(racer), content::kPlayerColor);
    ++ai;
  }
  EXPECT_GT(ai, 0);
  EXPECT_GT(left, 0);
  engine::Log::SetEchoToStderr(true);
}

}  // namespace
