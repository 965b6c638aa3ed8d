// One script's font and its seven font materials, one per role (plain, outlined, titles...).
#pragma once

#include <array>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "ui/Language.h"

namespace GameUI {

struct LanguageFont {
  Language languageType = Language::EN;
  engine::FontAssetPtr fontAsset;
  engine::MaterialPtr defaultFontMaterial;
  engine::MaterialPtr blackOutlineFontMaterial;
  engine::MaterialPtr titleFontMaterial;
  engine::MaterialPtr titleUnderlayFontMaterial;
  engine::MaterialPtr titleUnderlayBlackFontMaterial;
  engine::MaterialPtr titleUnderlayBlueFontMaterial;
  engine::MaterialPtr transparentOutline;
};

// The roles in the order a text's old material is matched against them.
inline constexpr std::array<engine::MaterialPtr LanguageFont::*, 7> kFontMaterialRoles = {
    &LanguageFont::defaultFontMaterial,
    &LanguageFont::blackOutlineFontMaterial,
    &LanguageFont::transparentOutline,
    &LanguageFont::titleFontMaterial,
    &LanguageFont::titleUnderlayFontMaterial,
    &LanguageFont::titleUnderlayBlueFontMaterial,
    &LanguageFont::titleUnderlayBlackFontMaterial};

// The game's font sets: EN and RU in DejaVu Sans, ZH, KO and JA in Noto Sans CJK, each with its
// own seven materials.
std::vector<LanguageFont> DefaultLanguageFonts();

}  // namespace GameUI
