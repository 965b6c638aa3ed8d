// The look of every race: writes the next theme of the style in use into the shared level
// materials (so every level object that uses them changes), shows one of three background
// planes, and holds the direction arrows' colour sets. In a scene it serves the race director's
// theme hooks.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Static.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "game/LevelTheme.h"

namespace engine {
class GameObject;
}

namespace GameUI {

class ThemeManager : public engine::Behaviour {
  ENGINE_COMPONENT(ThemeManager)
 public:
  // Colour properties of the background shader.
  static inline constexpr std::string_view kOverTopColor = "_OverTopColor";
  static inline constexpr std::string_view kGradientTopColor = "_GradientTopColor";
  static inline constexpr std::string_view kGradientBottomColor = "_GradientBottomColor";
  static inline constexpr std::string_view kBelowBottomColor = "_BelowBottomColor";

  static engine::Singleton<ThemeManager> instance;

  // --- Background planes ---
  engine::GameObject* bgPlaneTileTexture = nullptr;
  engine::GameObject* bgPlaneOneColor = nullptr;
  engine::GameObject* bgPlaneGradinet = nullptr;

  // --- Old style: textured ground and sides ---
  std::vector<LevelTheme> themes;
  engine::MaterialPtr sideMaterial;
  engine::MaterialPtr groundMaterial;
  engine::MaterialPtr bgMaterialTileTexture;
  engine::MaterialPtr bgMaterialOneColor;
  engine::MaterialPtr bgMaterialGradient;

  // --- New style: plain colours for ground, side lines and capsules ---
  std::vector<LevelNewTheme> newThemes;
  engine::MaterialPtr newGroundMaterial;
  engine::MaterialPtr newSideLineMaterial;
  engine::MaterialPtr newCapsuleMaterial;
  engine::MaterialPtr newBgMaterialTileTexture;
  engine::MaterialPtr newBgMaterialOneColor;
  engine::MaterialPtr newBgMaterialGradient;

  // --- Direction arrows: one sprite per arrow direction ---
  std::vector<engine::SpritePtr> greenArrows;
  std::vector<engine::SpritePtr> blueArrows;
  std::vector<engine::SpritePtr> redArrows;

  int themeCounter = 0;   // themes applied so far, in either style
  bool randomBG = false;  // a background was picked at random

  // Becomes the instance and serves the director's theme hooks.
  void Awake() override;
  // The theme of the style the tunable NewTheme chooses, then the tunable BackgroundType.
  void Start() override;
  void OnDestroy() override;

  // The next theme of each style; an empty list applies nothing (logged) and keeps the counter.
  void ChangeTheme();
  void ChangeNewTheme();
  // 0 tiled texture, 1 one colour, 2 gradient, anything else one of them at random. The debug
  // panel's custom background keeps the planes as they are.
  void ChangeBackgroundType(int type);
  // 0 green, 1 blue, 2 red; empty for any other colour.
  const std::vector<engine::SpritePtr>& ArrowSprites(int colour) const;
};

}  // namespace GameUI
