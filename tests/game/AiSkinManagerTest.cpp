// AI skins: textures that differ from the player's shirt and from one another, special skins
// and models by season, and a texture list too short (or empty) that never stalls a start.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/math/Random.h"
#include "game/AiSkinManager.h"
#include "game/GameManager.h"
#include "game/SeasonProgress.h"
#include "race/RacerHooks.h"

namespace {

using engine::TexturePtr;

std::vector<TexturePtr> Textures(const std::string& prefix, int count) {
  std::vector<TexturePtr> out;
  for (int i = 0; i < count; ++i) out.push_back(engine::MakeTexture(prefix + std::to_string(i)));
  return out;
}

struct AiSkins : ::testing::Test {
  engine::Scene scene;
  engine::LogCapture log;
  AiSkinManager* skins = nullptr;
  TexturePtr shirt;

  void SetUp() override {
    engine::Log::SetEchoToStderr(false);
    engine::Prefs::UseMemoryOnly();
    engine::Random::InitState(7);
    engine::Scene::BuildScope build(scene);
    skins = scene.CreateGameObject("aiSkins")->AddComponent<AiSkinManager>();
    for (int i = 0; i < 4; ++i)
      skins->aiMaterials.push_back(engine::MakeMaterial("ai" + std::to_string(i)));
    skins->colors = Textures("color", 6);
    skins->skins = Textures("skin", 6);
    shirt = skins->colors[2];  // the player wears one of the plain colours
    AiSkinManager::tshirtInUse = [this] { return shirt; };
  }
  void TearDown() override { engine::Log::SetEchoToStderr(true); }

  std::vector<TexturePtr> Worn() const {
    std::vector<TexturePtr> out;
    for (const auto& m : skins->aiMaterials) out.push_back(m->MainTexture());
    return out;
  }
};

TEST_F(AiSkins, NoRunnerWearsTheShirtOrAnotherRunnersTexture) {
  scene.Step();
  for (int season : {1, 7}) {
    SeasonProgress::GetInstance().SetCurrentSeason(season);
    for (int search = 0; search < 300; ++search) {
      GameManager::StartSearchingEvent.Raise();  // the manager listens from its start
      const std::vector<TexturePtr> worn = Worn();
      std::set<TexturePtr> distinct(worn.begin(), worn.end());
      ASSERT_EQ(distinct.size(), worn.size()) << "season " << season;
      ASSERT_EQ(distinct.count(shirt), 0u) << "season " << season;
      ASSERT_EQ(distinct.count(nullptr), 0u);
    }
  }
  // A shirt that is a different handle of the same texture counts as the same texture.
  const TexturePtr sameShirt = engine::MakeTexture(shirt->name);
  AiSkinManager::tshirtInUse = [&] { return sameShirt; };
  for (int search = 0; search < 100; ++search) {
    skins->RefreshAiTextures();
    for (const TexturePtr& t : Worn()) ASSERT_NE(t->name, shirt->name);
  }
  EXPECT_FALSE(log.ContainsSubstring("ai skins:"));
}

// Special skins and models are taken on draws up to the season's threshold out of 0..100.
TEST_F(AiSkins, SpecialSkinsAndModelsGrowMoreFrequentInLaterSeasons) {
  scene.Step();
  struct Case {
    int season, threshold;
  };
  for (const Case c : {Case{0, 0}, Case{1, 0}, Case{2, 0}, Case{3, 10}, Case{4, 15}, Case{5, 20},
                       Case{6, 25}, Case{40, 25}})
    EXPECT_EQ(AiSkinManager::SpecialSkinThreshold(c.season), c.threshold) << c.season;

  // The exact draw boundary, scripted: a draw of t takes a special skin, t + 1 a plain colour.
  SeasonProgress::GetInstance().SetCurrentSeason(3);
  skins->aiMaterials.resize(1);
  const auto drawOf = [](int r) { return (r + 0.5f) / 101.0f; };
  engine::Random::Script({drawOf(10), 0.0f});
  skins->RefreshAiTextures();
  EXPECT_EQ(Worn()[0]->name.rfind("skin", 0), 0u);
  engine::Random::Script({drawOf(11), 0.0f});
  skins->RefreshAiTextures();
  EXPECT_EQ(Worn()[0]->name.rfind("color", 0), 0u);
  engine::Random::Script({drawOf(10), 0.99f});
  EXPECT_EQ(skins->GetCharacterId(), AiSkinManager::kLastSpecialCharacter);
  engine::Random::Script({drawOf(11)});
  EXPECT_EQ(skins->GetCharacterId(), AiSkinManager::kStandardCharacter);

  // Seeded frequencies: about 1 in 101 in season 1, about 26 in 101 from season 6 on.
  constexpr int kDraws = 4000;
  for (const auto& [season, low, high] : {std::tuple{1, 0.0f, 0.03f}, std::tuple{7, 0.2f, 0.32f}}) {
    SeasonProgress::GetInstance().SetCurrentSeason(season);
    int special = 0, specialModels = 0;
    for (int i = 0; i < kDraws; ++i) {
      skins->RefreshAiTextures();
      special += Worn()[0]->name.rfind("skin", 0) == 0;
      const int id = skins->GetCharacterId();
      ASSERT_GE(id, AiSkinManager::kStandardCharacter);
      ASSERT_LE(id, AiSkinManager::kLastSpecialCharacter);
      specialModels += id != AiSkinManager::kStandardCharacter;
    }
    EXPECT_GE(special, low * kDraws) << season;
    EXPECT_LE(special, high * kDraws) << season;
    EXPECT_GE(specialModels, low * kDraws) << season;
    EXPECT_LE(specialModels, high * kDraws) << season;
  }
}

TEST_F(AiSkins, TooFewTexturesRepeatWithANoteAndNoneAtAllLeavesTheMaterials) {
  scene.Step();
  // Two plain colours but the shirt for four runners, no special skins: repeats, never the shirt.
  skins->colors = {shirt, engine::MakeTexture("red"), engine::MakeTexture("blue")};
  skins->skins.clear();
  skins->RefreshAiTextures();
  for (const TexturePtr& t : Worn()) {
    ASSERT_TRUE(t);
    EXPECT_NE(t, shirt);
  }
  EXPECT_TRUE(log.ContainsSubstring("is worn twice"));

  // A special skin drawn from an empty list falls back to the plain colours.
  skins->colors = Textures("color", 6);
  SeasonProgress::GetInstance().SetCurrentSeason(7);
  for (int i = 0; i < 50; ++i) skins->RefreshAiTextures();
  for (const TexturePtr& t : Worn()) EXPECT_EQ(t->name.rfind("color", 0), 0u);

  // Nothing to wear at all, or only the shirt: the start request still completes.
  const std::vector<TexturePtr> before = Worn();
  skins->colors.clear();
  skins->RefreshAiTextures();
  EXPECT_EQ(Worn(), before);
  EXPECT_TRUE(log.ContainsSubstring("it keeps its own"));
  skins->colors = {shirt};
  skins->RefreshAiTextures();
  EXPECT_EQ(Worn(), before);
}

TEST_F(AiSkins, RacersAskTheManagerForTheirModelWhileItLives) {
  scene.Step();
  SeasonProgress::GetInstance().SetCurrentSeason(1);
  ASSERT_TRUE(RacerHooks::current->aiCharacterId);
  engine::Random::Script({1.0f});  // draw 100, above the threshold of season 1
  EXPECT_EQ(RacerHooks::current->aiCharacterId(), AiSkinManager::kStandardCharacter);
  engine::Destroy(&skins->GetGameObject());
  scene.Step();
  EXPECT_FALSE(RacerHooks::current->aiCharacterId);
  EXPECT_FALSE(AiSkinManager::instance);
}

}  // namespace
