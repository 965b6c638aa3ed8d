// The shared materials every demo level is drawn with, and the theme switcher that repaints
// them before each race: three themes per style and three background planes.
#pragma once

#include "engine/core/Scene.h"
#include "engine/render/Material.h"

namespace GameUI {
class ThemeManager;
}

namespace content {

// One set per program: a material change reaches every level that uses it, as shared assets do.
struct LevelMaterials {
  engine::MaterialPtr ground;  // old style: textured
  engine::MaterialPtr side;
  engine::MaterialPtr newGround;  // new style: plain colours
  engine::MaterialPtr newSideLine;
  engine::MaterialPtr newCapsule;
};
const LevelMaterials& SharedLevelMaterials();

// The material of a floor (or of a side wall) in the style the tunable NewTheme chooses.
engine::MaterialPtr LevelGroundMaterial();
engine::MaterialPtr LevelSideMaterial();

// The theme switcher with its themes, the shared materials, its background planes (children of
// its object) and the arrow colour sets.
GameUI::ThemeManager* BuildThemeManager(engine::Scene& scene);

}  // namespace content
