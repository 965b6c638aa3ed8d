// The eleven interface languages; member names are the codes of the text document, of the saved
// "CurrentLang" and of the missing-text fallback.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace GameUI {

enum class Language { EN, TR, RU, ZH, KO, JA, PT, DE, FR, ES, IT };

inline constexpr int kLanguageCount = 11;
inline constexpr std::array<Language, kLanguageCount> kAllLanguages = {
    Language::EN, Language::TR, Language::RU, Language::ZH, Language::KO, Language::JA,
    Language::PT, Language::DE, Language::FR, Language::ES, Language::IT};

// "EN", "TR", ...
std::string_view LanguageCode(Language language);
// The language of a code (case-sensitive), or none.
std::optional<Language> LanguageFromCode(std::string_view code);
// The device language by its English name ("Turkish", "Chinese Traditional"); every language
// not among the eleven is EN.
Language LanguageFromSystem(std::string_view systemLanguage);
// The language whose font set serves this one: RU, ZH, KO and JA have their own scripts, the
// others are written in the EN font.
Language FontScript(Language language);

}  // namespace GameUI
