/*
 * Keeps one set of level materials for the whole program and builds the theme switcher that works
 * on them. Floors and side walls ask for a material through the two Level getters, and
 * BuildThemeManager hands the same pointers to the switcher, so a repaint reaches geometry that
 * was built earlier. The NewTheme flag picks the style both in the getters and for the background
 * planes.
 */
#include "content/maps/LevelLook.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/DirectionArrow.h"
#include "race/FirebaseController.h"
#include "ui/ThemeManager.h"

namespace content {
namespace {

using engine::Color;

constexpr const char* kBackgroundShader = "Background/Gradient";
// Behind the course, facing the side-on camera; wide enough that the camera never sees past its
// ends on the longest map, as high as its gradient reads.
constexpr engine::Vector3 kBackgroundPosition{0, 0, 40};
// Centred on x 0, a one-unit quad at this scale spans x from -10000 to 10000 and y from -200 to
// 200.
constexpr engine::Vector3 kBackgroundScale{20000, 400, 1};

// Takes channels from 0 to 255; the float divisor matters, since integer division would turn 150
// into 0 instead of about 0.59.
Color Rgb(int r, int g, int b) {
  return {r / 255.0f, g / 255.0f, b / 255.0f, 1};
}

// The name becomes the prefix of the theme's texture names, so a row left out of the table would
// give std::string a null pointer.
struct OldLook {
  const char* name;
  Color one, top, bottom;
};
constexpr int kThemeCount = 3;
// Row i here and row i of kNewLooks are read in the same pass of the theme loop, so both tables
// need kThemeCount rows.
const OldLook kOldLooks[kThemeCount] = {
    {"meadow", Rgb(150, 210, 240), Rgb(110, 180, 245), Rgb(225, 240, 250)},
    {"desert", Rgb(245, 205, 150), Rgb(240, 160, 90), Rgb(250, 230, 190)},
    {"night", Rgb(40, 50, 90), Rgb(20, 25, 60), Rgb(80, 90, 150)},
};
struct NewLook {
  Color ground, sideLine, capsule, one, top, bottom;
};
const NewLook kNewLooks[kThemeCount] = {
    {Rgb(120, 200, 90), Rgb(70, 140, 50), Rgb(250, 200, 60), Rgb(160, 220, 250), Rgb(100, 170, 240),
     Rgb(220, 240, 255)},
    {Rgb(240, 170, 80), Rgb(190, 110, 40), Rgb(90, 160, 230), Rgb(250, 215, 170), Rgb(245, 150, 90),
     Rgb(255, 235, 200)},
    {Rgb(150, 120, 220), Rgb(100, 70, 170), Rgb(240, 90, 120), Rgb(60, 60, 110), Rgb(30, 30, 80),
     Rgb(110, 100, 180)},
};
// Same order as the `lists` array in BuildThemeManager, which is indexed by the same counter.
constexpr const char* kArrowColours[] = {"green", "blue", "red"};

engine::GameObject* BackgroundPlane(engine::Scene& s, const char* name, engine::Transform& parent,
                                    engine::MaterialPtr material) {
  engine::GameObject* go = engine::CreatePrimitive(s, engine::PrimitiveType::Quad, name);
  go->GetTransform().SetParent(&parent, false);
  go->GetTransform().SetLocalPosition(kBackgroundPosition);
  go->GetTransform().SetLocalScale(kBackgroundScale);
  go->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
  return go;
}

// Makes a new material on each call, so every background can be coloured apart from the others.
engine::MaterialPtr BackgroundMaterial(std::string name) {
  return std::make_shared<engine::Material>(std::move(name), kBackgroundShader);
}

}  // namespace

const LevelMaterials& SharedLevelMaterials() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const LevelMaterials m{
      engine::MakeMaterial("LevelGround"), engine::MakeMaterial("LevelSide"),
      engine::MakeMaterial("LevelNewGround"), engine::MakeMaterial("LevelNewSideLine"),
      engine::MakeMaterial("LevelNewCapsule")};
  return m;
}

engine::MaterialPtr LevelGroundMaterial() {
  const LevelMaterials& m = SharedLevelMaterials();
  // The flag is read at each call; a material already handed out does not change when the flag
  // does.
  return FirebaseController::NewTheme ? m.newGround : m.ground;
}

engine::MaterialPtr LevelSideMaterial() {
  const LevelMaterials& m = SharedLevelMaterials();
  return FirebaseController::NewTheme ? m.newSideLine : m.side;
}

GameUI::ThemeManager* BuildThemeManager(engine::Scene& scene) {
  engine::GameObject* go = scene.CreateGameObject("themes");
  auto* t = go->AddComponent<GameUI::ThemeManager>();
  const LevelMaterials& shared = SharedLevelMaterials();
  t->groundMaterial = shared.ground;
  t->sideMaterial = shared.side;
  t->newGroundMaterial = shared.newGround;
  t->newSideLineMaterial = shared.newSideLine;
  t->newCapsuleMaterial = shared.newCapsule;
  t->bgMaterialTileTexture = BackgroundMaterial("BgTileTexture");
  t->bgMaterialOneColor = BackgroundMaterial("BgOneColor");
  t->bgMaterialGradient = BackgroundMaterial("BgGradient");
  t->newBgMaterialTileTexture = BackgroundMaterial("NewBgTileTexture");
  t->newBgMaterialOneColor = BackgroundMaterial("NewBgOneColor");
  t->newBgMaterialGradient = BackgroundMaterial("NewBgGradient");

  for (int i = 0; i < kThemeCount; ++i) {
    const OldLook& o = kOldLooks[i];
    // "meadow" gives the textures meadow_side, meadow_ground and meadow_bg; the new style numbers
    // its tiles instead, from tiles_0.
    const std::string n = o.name;
    t->themes.push_back({engine::MakeTexture(n + "_side", 512, 512),
                         engine::MakeTexture(n + "_ground", 512, 512),
                         engine::MakeTexture(n + "_bg", 1024, 1024), o.one, o.top, o.bottom});
    const NewLook& l = kNewLooks[i];
    t->newThemes.push_back({l.ground, l.sideLine, l.capsule,
                            engine::MakeTexture("tiles_" + std::to_string(i), 1024, 1024), l.one,
                            l.top, l.bottom});
  }

  // The planes show the style's background materials; the other style's stay for a switch.
  const bool newStyle = FirebaseController::NewTheme;
  engine::Transform& at = go->GetTransform();
  t->bgPlaneTileTexture =
      BackgroundPlane(scene, "bgPlaneTileTexture", at,
                      newStyle ? t->newBgMaterialTileTexture : t->bgMaterialTileTexture);
  t->bgPlaneOneColor = BackgroundPlane(scene, "bgPlaneOneColor", at,
                                       newStyle ? t->newBgMaterialOneColor : t->bgMaterialOneColor);
  t->bgPlaneGradinet = BackgroundPlane(scene, "bgPlaneGradient", at,
                                       newStyle ? t->newBgMaterialGradient : t->bgMaterialGradient);

  // Pointers to the manager's own vectors, so the loop below fills its fields directly.
  std::vector<engine::SpritePtr>* lists[] = {&t->greenArrows, &t->blueArrows, &t->redArrows};
  for (int c = 0; c < DirectionArrowManager::kColourCount; ++c) {
    const std::string colour = kArrowColours[c];
    // One sheet per colour, with room for eight cells of 128 across its 1024 width. Direction 3 of
    // green becomes arrow_green_135, cut from x 384.
    const auto sheet = engine::MakeTexture("arrows_" + colour, 1024, 128);
    for (int d = 0; d < DirectionArrowManager::kDirectionCount; ++d)
      lists[c]->push_back(engine::MakeSprite("arrow_" + colour + "_" + std::to_string(d * 45),
                                             sheet, {d * 128.0f, 0, 128, 128}));
  }
  return t;
}

}  // namespace content
