// The race scene's look: demo-map floors and walls draw with the shared level materials, which
// the theme switcher repaints at start and before each race.
#include <gtest/gtest.h>

#include <vector>

#include "content/maps/DemoMaps.h"
#include "content/maps/DeviceLook.h"
#include "content/maps/LevelLook.h"
#include "content/scene/RaceScene.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/render/Renderer.h"
#include "game/Level.h"
#include "game/RaceInterfaceHooks.h"
#include "race/FirebaseController.h"
#include "ui/ThemeManager.h"

namespace {

// Builds the race scene, places demo map 1 in it and sorts the map's renderers by material:
// scenery is skipped, devices are collected, and the rest must use the shared wall or ground
// material. It then switches themes through the race interface hooks and reads the colours back
// from those same materials. The order matters: theme 0 is on the materials by the end of the
// first step, and the device colours are noted before the next switch.
TEST(LevelLook, MapsDrawWithTheSharedMaterialsTheThemesRepaint) {
  engine::Log::SetEchoToStderr(false);
  engine::Prefs::UseMemoryOnly();
  engine::Scene scene("race");
  content::UseRaceFrames(scene);
  content::RaceScene race = content::BuildRaceScene(scene);
  scene.Step();
  GameUI::ThemeManager* themes = race.themes;
  ASSERT_NE(themes, nullptr);
  ASSERT_TRUE(FirebaseController::NewTheme);
  const content::LevelMaterials& shared = content::SharedLevelMaterials();
  EXPECT_EQ(shared.newGround->GetColor(), themes->newThemes[0].groundColor);

  engine::GameObject* map = scene.Instantiate(*content::BuildDemoMap(1));
  int floors = 0, walls = 0;
  // The scenery props and the devices keep colours of their own; the course itself follows the
  // theme.
  const engine::Transform& props = map->GetComponent<Level>()->props->GetTransform();
  std::vector<engine::MeshRenderer*> devices;
  // Compares the materials themselves, not their colours, so a floor that merely had a device's
  // colour would still count as part of the course.
  const auto isDevice = [](const engine::MaterialPtr& m) {
    for (const content::DeviceLookStyle& s : content::DeviceLookStyles())
      if (m == content::DeviceMaterial(s.kind)) return true;
    return false;
  };
  for (engine::MeshRenderer* r : map->GetComponentsInChildren<engine::MeshRenderer>(true)) {
    if (r->GetTransform().IsChildOf(props)) continue;
    if (isDevice(r->SharedMaterial())) {
      devices.push_back(r);
      continue;
    }
    // The name that tells a wall from a floor belongs to the parent; the renderer sits on a child
    // object.
    const std::string& owner = r->GetTransform().Parent()->GetGameObject().Name();
    if (owner.ends_with("Wall")) {
      EXPECT_EQ(r->SharedMaterial(), shared.newSideLine) << owner;
      ++walls;
    } else {
      EXPECT_EQ(r->SharedMaterial(), shared.newGround) << owner;
      ++floors;
    }
  }
  EXPECT_GT(floors, 5);
  EXPECT_EQ(walls, 2);

  EXPECT_GT(devices.size(), 10u);
  // Every theme paints the course and leaves the devices as they are.
  const auto colours = [&] {
    std::vector<engine::Color> out;
    for (const engine::MeshRenderer* r : devices) out.push_back(r->SharedMaterial()->GetColor());
    return out;
  };
  // Noted while theme 0 is still painted, so the comparison at the end spans every switch made
  // below.
  const std::vector<engine::Color> deviceColours = colours();
  for (const content::DeviceLookStyle& s : content::DeviceLookStyles())
    EXPECT_EQ(content::DeviceMaterial(s.kind)->GetColor(), s.color) << s.name;

  RaceInterfaceHooks::current->changeNewTheme();  // the director, before a race
  EXPECT_EQ(shared.newGround->GetColor(), themes->newThemes[1].groundColor);
  EXPECT_EQ(shared.newSideLine->GetColor(), themes->newThemes[1].sideLineColor);
  // Counting over the three background planes makes both no plane and two planes at once fail.
  int shown = 0;
  for (auto* plane : {themes->bgPlaneTileTexture, themes->bgPlaneOneColor, themes->bgPlaneGradinet})
    shown += plane->ActiveSelf() ? 1 : 0;
  EXPECT_EQ(shown, 1);
  // Two more rounds, each through both hooks, so that neither way of switching may touch a device.
  for (int i = 0; i < 2; ++i) {
    RaceInterfaceHooks::current->changeTheme();
    RaceInterfaceHooks::current->changeNewTheme();
  }
  EXPECT_EQ(colours(), deviceColours);
  engine::Log::SetEchoToStderr(true);
}

}  // namespace
