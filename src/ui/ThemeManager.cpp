/*
 * Repaints the level's materials from a list of themes and shows one of three background planes.
 * The old and new styles have separate lists and materials but step through them with one counter,
 * so a change in one style also moves the other on. Awake offers the operations to the race
 * through hooks; Start then applies a theme of the configured style and picks the plane. A theme
 * change paints all three background materials, hidden planes included, so switching planes needs
 * no repaint.
 */
#include "ui/ThemeManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "game/GameManager.h"
#include "game/RaceInterfaceHooks.h"
#include "race/FirebaseController.h"

namespace GameUI {

engine::Singleton<ThemeManager> ThemeManager::instance;

namespace {

constexpr int kBackgroundPlanes = 3;

// The one-colour plane is one colour above, within and below the gradient band.
void PaintOneColor(const engine::MaterialPtr& m, engine::Color c) {
  if (!m) return;
  for (std::string_view p : {ThemeManager::kOverTopColor, ThemeManager::kGradientTopColor,
                             ThemeManager::kGradientBottomColor, ThemeManager::kBelowBottomColor})
    m->SetColor(p, c);
}

void PaintGradient(const engine::MaterialPtr& m, engine::Color top, engine::Color bottom) {
  if (!m) return;
  // The areas outside the band take the colours of its edges, so the gradient runs into them
  // without a visible step.
  m->SetColor(ThemeManager::kOverTopColor, top);
  m->SetColor(ThemeManager::kGradientTopColor, top);
  m->SetColor(ThemeManager::kGradientBottomColor, bottom);
  m->SetColor(ThemeManager::kBelowBottomColor, bottom);
}

void SetTexture(const engine::MaterialPtr& m, engine::TexturePtr t) {
  if (m) m->SetMainTexture(std::move(t));
}
void SetColor(const engine::MaterialPtr& m, engine::Color c) {
  if (m) m->SetColor(c);
}

}  // namespace

void ThemeManager::Awake() {
  instance = this;
  randomBG = false;
  RaceInterfaceHooks& hooks = RaceInterfaceHooks::current.Mutable();
  hooks.changeTheme = [this] { ChangeTheme(); };
  hooks.changeNewTheme = [this] { ChangeNewTheme(); };
  hooks.changeBackgroundType = [this](int type) { ChangeBackgroundType(type); };
  hooks.arrowSprites = [this](int colour) { return ArrowSprites(colour); };
}

void ThemeManager::Start() {
  if (FirebaseController::NewTheme)
    ChangeNewTheme();
  else
    ChangeTheme();
  ChangeBackgroundType(FirebaseController::BackgroundType);
}

void ThemeManager::OnDestroy() {
  // A manager replaced by a newer one leaves the hooks alone, since by then they belong to the
  // newer instance.
  if (instance.Get() != this) return;
  RaceInterfaceHooks& hooks = RaceInterfaceHooks::current.Mutable();
  hooks.changeTheme = nullptr;
  hooks.changeNewTheme = nullptr;
  hooks.changeBackgroundType = nullptr;
  hooks.arrowSprites = nullptr;
}

void ThemeManager::ChangeTheme() {
  if (themes.empty()) {
    engine::Log::Warning("ThemeManager: no old-style themes; the level keeps its look");
    return;
  }
  // The counter only grows here and the modulo makes the list repeat: with 4 themes, a counter of
  // 5 picks index 1.
  const LevelTheme& t =
      themes[GameManager::PositiveModulo(themeCounter, static_cast<int>(themes.size()))];
  SetTexture(sideMaterial, t.sideTexture);
  SetTexture(groundMaterial, t.groundTexture);
  SetTexture(bgMaterialTileTexture, t.bgTexture);
  PaintOneColor(bgMaterialOneColor, t.onlyOneColor);
  PaintGradient(bgMaterialGradient, t.gradientTopColor, t.gradientBottomColor);
  ++themeCounter;
}

void ThemeManager::ChangeNewTheme() {
  if (newThemes.empty()) {
    engine::Log::Warning("ThemeManager: no new-style themes; the level keeps its look");
    return;
  }
  const LevelNewTheme& t =
      newThemes[GameManager::PositiveModulo(themeCounter, static_cast<int>(newThemes.size()))];
  SetColor(newGroundMaterial, t.groundColor);
  SetColor(newSideLineMaterial, t.sideLineColor);
  SetColor(newCapsuleMaterial, t.capsuleColor);
  SetTexture(newBgMaterialTileTexture, t.bgTexture);
  PaintOneColor(newBgMaterialOneColor, t.onlyOneColor);
  PaintGradient(newBgMaterialGradient, t.gradientTopColor, t.gradientBottomColor);
  ++themeCounter;
}

void ThemeManager::ChangeBackgroundType(int type) {
  const auto debug = RaceInterfaceHooks::current->Debug();
  // While the debug panel's custom background is on, the plane now showing stays, whatever type
  // the race asks for.
  if (debug && debug->useCustomBG) return;
  // Types 0, 1 and 2 are the tiled, one-colour and gradient planes; anything else, such as -1 or
  // 3, asks for a random one and is remembered in randomBG.
  if (type < 0 || type >= kBackgroundPlanes) {
    randomBG = true;
    type = engine::Random::Range(0, kBackgroundPlanes);
  }
  engine::GameObject* planes[kBackgroundPlanes] = {bgPlaneTileTexture, bgPlaneOneColor,
                                                   bgPlaneGradinet};
  for (int i = 0; i < kBackgroundPlanes; ++i)
    if (planes[i]) planes[i]->SetActive(i == type);
}

const std::vector<engine::SpritePtr>& ThemeManager::ArrowSprites(int colour) const {
  // Static because a reference is returned: a local empty list would be gone by the time the
  // caller read it.
  static const std::vector<engine::SpritePtr> kNone;
  switch (colour) {
    case 0:
      return greenArrows;
    case 1:
      return blueArrows;
    case 2:
      return redArrows;
    default:
      return kNone;
  }
}

}  // namespace GameUI
