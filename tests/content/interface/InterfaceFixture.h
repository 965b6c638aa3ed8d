// The race scene with its real interface and director, stepped at a fixed 1/60 s: seeded draws,
// in-memory preferences, a log capture and a scripted ad network. By default the loading screen
// has run and told the director, so a start request can come at once.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/interface/LoadingPanelGone.h"
#include "content/scene/RaceScene.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/math/Random.h"
#include "engine/services/Platform.h"
#include "engine/ui/UiSystem.h"
#include "game/AdsController.h"
#include "game/AnalyticsManager.h"

namespace interface_test {

inline constexpr float kFrame = 1.0f / 60.0f;

struct InterfaceScene : ::testing::Test {
  std::unique_ptr<engine::Scene> scene;
  engine::LogCapture log;
  std::shared_ptr<engine::ScriptedAdNetwork> ads = std::make_shared<engine::ScriptedAdNetwork>();
  content::RaceScene race;
  content::Interface* ui = nullptr;
  GameManager* director = nullptr;

  void SetUp() override { Build(true); }

  void Build(bool throughLoading) {
    engine::Log::SetEchoToStderr(false);
    engine::Prefs::UseMemoryOnly();
    engine::Random::InitState(19);
    engine::Input::ResetAll();
    engine::PlatformServices::Install(ads);
    scene.reset();  // a scene's teardown resets every static: the old one goes first
    scene = std::make_unique<engine::Scene>("race");
    race = content::BuildRaceScene(*scene);
    ui = &race.ui;
    director = race.director;
    scene->Settings().frameTime = kFrame;
    engine::Time::SetFixedDeltaTime(kFrame);
    if (throughLoading) {
      ASSERT_TRUE(content::StepThroughLoading(*scene));
      scene->Step();  // the loading screen fades out from here on its own
    }
  }

  void TearDown() override {
    scene.reset();
    engine::PlatformServices::ResetToDefaults();
    engine::Input::ResetAll();
    engine::Log::SetEchoToStderr(true);
  }

  // Adverts on, with the analytics the bonus screens report to.
  void AddServices() {
    engine::Prefs::SetInt(AdsController::PREF_HAS_CHECKED_ADS_STATE, 1);
    scene->CreateGameObject("ads")->AddComponent<AdsController>();
    scene->CreateGameObject("analytics")->AddComponent<AnalyticsManager>();
  }

  static float Width(const engine::Image* image) {
    return image->GetRectTransform().GetRect().width;
  }
  static float Width(const engine::RectTransform* rect) { return rect->GetRect().width; }
  static std::string Text(const engine::Text* text) { return text->text(); }
};

// The main menu on a 1920x1080 screen, once the loading panel has removed itself.
struct FullHdMenu : InterfaceScene {
  void SetUp() override {
    engine::Screen::SetResolution(1920, 1080, false);
    InterfaceScene::SetUp();
    StepUntilLoadingPanelGone(*scene, *ui, 600);
  }
  void TearDown() override {
    InterfaceScene::TearDown();
    engine::Screen::Reset();
  }
};

}  // namespace interface_test
