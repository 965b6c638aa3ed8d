#include "ui/LanguageFont.h"

#include <string>

namespace GameUI {
namespace {

struct FontSpec {
  Language language;
  const char* name;
  const char* family;
};
constexpr FontSpec kFonts[] = {
    {Language::EN, "DejaVu Sans", "DejaVu Sans"},
    {Language::RU, "DejaVu Sans Cyrillic", "DejaVu Sans"},
    {Language::ZH, "Noto Sans CJK SC", "Noto Sans CJK SC"},
    {Language::KO, "Noto Sans CJK KR", "Noto Sans CJK KR"},
    {Language::JA, "Noto Sans CJK JP", "Noto Sans CJK JP"},
};

struct RoleLook {
  engine::MaterialPtr LanguageFont::*role;
  const char* suffix;
  engine::Color outline;
};
constexpr RoleLook kRoles[] = {
    {&LanguageFont::defaultFontMaterial, "Default", engine::Color::Clear()},
    {&LanguageFont::blackOutlineFontMaterial, "Black Outline", engine::Color::Black()},
    {&LanguageFont::titleFontMaterial, "Title", engine::Color::Clear()},
    {&LanguageFont::titleUnderlayFontMaterial, "Title Underlay", {0, 0, 0, 0.5f}},
    {&LanguageFont::titleUnderlayBlackFontMaterial, "Title Underlay Black", engine::Color::Black()},
    {&LanguageFont::titleUnderlayBlueFontMaterial, "Title Underlay Blue", {0.1f, 0.3f, 0.8f, 1}},
    {&LanguageFont::transparentOutline, "Transparent Outline", {0, 0, 0, 0.3f}},
};

}  // namespace

std::vector<LanguageFont> DefaultLanguageFonts() {
  std::vector<LanguageFont> out;
  for (const FontSpec& f : kFonts) {
    LanguageFont set;
    set.languageType = f.language;
    set.fontAsset = engine::MakeFont(f.name, f.family);
    for (const RoleLook& r : kRoles) {
      auto m = std::make_shared<engine::Material>(std::string(f.name) + " " + r.suffix,
                                                  "Text/Distance Field");
      m->SetColor("_OutlineColor", r.outline);
      set.*(r.role) = std::move(m);
    }
    out.push_back(std::move(set));
  }
  return out;
}

}  // namespace GameUI
