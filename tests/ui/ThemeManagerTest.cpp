// Level themes: the order themes are applied in across races and styles, the background planes,
// and an empty theme list.
#include "ui/ThemeManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/math/Random.h"
#include "game/RaceInterfaceHooks.h"
#include "race/FirebaseController.h"

namespace GameUI {
namespace {

using engine::Color;

// Builds a ThemeManager with three recognisable themes per style, lets one frame start it, and
// then works out from the materials which theme was applied. The tests mostly drive it through the
// hooks it installs in RaceInterfaceHooks, as a race would. Both styles draw on one counter, so
// each expected index is the number of themes applied so far modulo the length of the list in use.
class ThemeTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::SetEchoToStderr(false); }
  void TearDown() override { engine::Log::SetEchoToStderr(true); }

  // Three themes of each style, told apart by texture names and colours; started.
  ThemeManager* Start(bool newStyle) {
    // Set before the frame below, because the manager picks the style of its first theme when it
    // starts. The flag is static and outlives a test, so each test states its own value here.
    FirebaseController::NewTheme = newStyle;
    auto* go = scene.CreateGameObject("themes");
    t = go->AddComponent<ThemeManager>();
    for (auto* m : {&t->groundMaterial, &t->sideMaterial, &t->bgMaterialTileTexture,
                    &t->bgMaterialOneColor, &t->bgMaterialGradient, &t->newGroundMaterial,
                    &t->newSideLineMaterial, &t->newCapsuleMaterial, &t->newBgMaterialTileTexture,
                    &t->newBgMaterialOneColor, &t->newBgMaterialGradient})
      *m = engine::MakeMaterial("m");
    for (int i = 0; i < 3; ++i) {
      const std::string n = std::to_string(i);
      // Red carries the index, so theme 2 has 0.2, while the alphas 0.5 and 0.25 tell the
      // gradient's top colour from the one below the bottom.
      const Color c{i / 10.0f, 0, 0, 1};
      t->themes.push_back({engine::MakeTexture("side" + n), engine::MakeTexture("ground" + n),
                           engine::MakeTexture("bg" + n), c, c.WithAlpha(0.5f),
                           c.WithAlpha(0.25f)});
      t->newThemes.push_back(
          {c, c, c, engine::MakeTexture("tiles" + n), c, c.WithAlpha(0.5f), c.WithAlpha(0.25f)});
    }
    t->bgPlaneTileTexture = scene.CreateGameObject("tile");
    t->bgPlaneOneColor = scene.CreateGameObject("one");
    t->bgPlaneGradinet = scene.CreateGameObject("gradient");
    // Materials, themes and planes must all be in place by now: this frame applies theme 0 and
    // leaves the counter at 1.
    scene.Step();
    return t;
  }
  // Index of the old-style theme in the materials now.
  int OldIndex() const {
    const std::string ground = t->groundMaterial->MainTexture()->name;
    // Reads the last character only, so "ground2" gives 2; a list of more than ten themes would
    // need another way.
    const int i = ground.back() - '0';
    EXPECT_EQ(t->sideMaterial->MainTexture()->name, "side" + std::to_string(i));
    EXPECT_EQ(t->bgMaterialTileTexture->MainTexture()->name, "bg" + std::to_string(i));
    const Color one = t->bgMaterialOneColor->GetColor(ThemeManager::kBelowBottomColor);
    EXPECT_FLOAT_EQ(one.r, i / 10.0f);
    EXPECT_FLOAT_EQ(t->bgMaterialGradient->GetColor(ThemeManager::kGradientTopColor).a, 0.5f);
    EXPECT_FLOAT_EQ(t->bgMaterialGradient->GetColor(ThemeManager::kBelowBottomColor).a, 0.25f);
    return i;
  }
  int NewIndex() const {
    const int i = t->newBgMaterialTileTexture->MainTexture()->name.back() - '0';
    EXPECT_FLOAT_EQ(t->newGroundMaterial->GetColor().r, i / 10.0f);
    EXPECT_FLOAT_EQ(t->newCapsuleMaterial->GetColor().r, i / 10.0f);
    return i;
  }
  std::string Shown() const {
    std::string out;
    // Names are joined without a separator, so two visible planes would give "tileone" and match
    // no single name.
    for (auto* p : {t->bgPlaneTileTexture, t->bgPlaneOneColor, t->bgPlaneGradinet})
      if (p->ActiveSelf()) out += p->Name();
    return out;
  }

  engine::Scene scene{"race"};
  ThemeManager* t = nullptr;
};

TEST_F(ThemeTest, StartAndEachRaceApplyTheNextTheme) {
  Start(false);
  std::vector<int> applied{OldIndex()};
  for (int race = 0; race < 5; ++race) {
    RaceInterfaceHooks::current->changeTheme();  // as the director does before each race
    applied.push_back(OldIndex());
  }
  EXPECT_EQ(applied, (std::vector<int>{0, 1, 2, 0, 1, 2}));
  EXPECT_EQ(t->themeCounter, 6);
}

TEST_F(ThemeTest, StyleSwitchContinuesTheSharedCounter) {
  Start(false);
  RaceInterfaceHooks::current->changeTheme();  // two old-style themes applied
  FirebaseController::NewTheme = true;
  RaceInterfaceHooks::current->changeNewTheme();
  // The counter stood at 2 after the two old-style themes, and 2 mod 3 picks index 2.
  EXPECT_EQ(NewIndex(), 2);
  t->newThemes.pop_back();  // two new themes: 3 mod 2
  RaceInterfaceHooks::current->changeNewTheme();
  EXPECT_EQ(NewIndex(), 1);
  EXPECT_EQ(OldIndex(), 1);  // the old style's materials stay as they were
}

TEST_F(ThemeTest, NewStyleAtStartShowsTheFirstNewTheme) {
  Start(true);
  EXPECT_EQ(NewIndex(), 0);
  EXPECT_EQ(t->groundMaterial->MainTexture(), nullptr);  // the old style was left alone
  EXPECT_EQ(t->themeCounter, 1);
}

TEST_F(ThemeTest, BackgroundTypeShowsExactlyOnePlane) {
  Start(true);
  EXPECT_EQ(Shown(), "tile");  // BackgroundType 0
  struct Case {
    int type;
    const char* shown;
  };
  for (const Case& c : {Case{1, "one"}, Case{2, "gradient"}, Case{0, "tile"}}) {
    t->ChangeBackgroundType(c.type);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_FALSE(t->randomBG);
  }
  // Only membership is checked, so the test does not depend on which plane a seed happens to pick.
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    engine::Random::InitState(seed);
    t->ChangeBackgroundType(3);
    EXPECT_TRUE(t->randomBG);
    const std::string shown = Shown();
    EXPECT_TRUE(shown == "tile" || shown == "one" || shown == "gradient") << shown;
  }
  // Leaves plane "one" showing, which the custom background check below relies on.
  t->ChangeBackgroundType(1);
  EXPECT_TRUE(t->randomBG);  // kept as it was

  // The debug panel's custom background keeps the planes.
  RaceInterfaceHooks::current.Mutable().debugSwitches = [] {
    DebugRaceSwitches d;
    d.useCustomBG = true;
    return d;
  };
  t->ChangeBackgroundType(2);
  EXPECT_EQ(Shown(), "one");
  // The hooks outlive this test, so the switch is removed to keep it from reaching later ones.
  RaceInterfaceHooks::current.Mutable().debugSwitches = nullptr;
}

TEST_F(ThemeTest, EmptyThemeListAppliesNothingAndKeepsTheCounter) {
  Start(false);
  // Emptied only after the start, so theme 0 is already in the materials and the counter is 1;
  // both must survive the failed change.
  t->themes.clear();
  engine::LogCapture log;
  t->ChangeTheme();
  EXPECT_EQ(t->themeCounter, 1);
  EXPECT_EQ(t->groundMaterial->MainTexture()->name, "ground0");
  EXPECT_TRUE(log.ContainsSubstring("no old-style themes"));
  EXPECT_EQ(log.Lines().back().level, engine::LogLevel::Warning);
}

TEST_F(ThemeTest, ArrowColourSetsAndHooksGoWithTheManager) {
  Start(true);
  // Filled after the hooks were installed, so the hook has to read the list when it is called.
  t->blueArrows = {engine::MakeSprite("blue0")};
  EXPECT_EQ(RaceInterfaceHooks::current->arrowSprites(1).front()->name, "blue0");
  EXPECT_TRUE(RaceInterfaceHooks::current->arrowSprites(7).empty());
  engine::Destroy(&t->GetGameObject());
  scene.Step();
  EXPECT_FALSE(RaceInterfaceHooks::current->changeTheme);
  EXPECT_FALSE(RaceInterfaceHooks::current->arrowSprites);
}

}  // namespace
}  // namespace GameUI
