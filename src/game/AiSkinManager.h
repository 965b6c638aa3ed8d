// Dresses the computer-driven runners: at every start request each AI skin material gets a
// texture that is neither the player's shirt nor one another runner already wears, with special
// skins more frequent in later seasons; also picks the character model an AI runner shows.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Static.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "game/MaterialColorPair.h"

class AiSkinManager : public engine::Behaviour {
  ENGINE_COMPONENT(AiSkinManager)
 public:
  // Draws against the season's threshold run from 0 to this, both ends included.
  static constexpr int kDrawTop = 100;
  static constexpr int kStandardCharacter = 0;
  // Other character models an AI runner may show, both ends included.
  static constexpr int kFirstSpecialCharacter = 1;
  static constexpr int kLastSpecialCharacter = 3;

  static engine::Singleton<AiSkinManager> instance;
  // The player's shirt texture in use; the store fills it while it exists.
  static engine::Static<std::function<engine::TexturePtr()>> tshirtInUse;

  // --- Settings (scene data) ---
  std::vector<engine::MaterialPtr> aiMaterials;                // skin materials of the AI runners
  std::vector<engine::TexturePtr> skins;                       // special skin textures
  std::vector<engine::TexturePtr> colors;                      // plain colour textures
  std::shared_ptr<const MaterialColorPair> materialColorPair;  // not read by the skin choice

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Chance in 101 (less one) that an AI runner wears a special skin or model, by season.
  static int SpecialSkinThreshold(int season);
  int GetCharacterId() const;
  // Handler of the director's start request.
  void RefreshAiTextures();
};
