#include "ui/Language.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace GameUI {
namespace {

constexpr std::array<std::string_view, kLanguageCount> kCodes = {"EN", "TR", "RU", "ZH", "KO", "JA",
                                                                 "PT", "DE", "FR", "ES", "IT"};

struct SystemName {
  std::string_view name;
  Language language;
};
// Device language names as the platform reports them.
constexpr SystemName kSystemNames[] = {
    {"Turkish", Language::TR},
    {"Russian", Language::RU},
    {"Chinese", Language::ZH},
    {"Chinese Simplified", Language::ZH},
    {"Chinese Traditional", Language::ZH},
    {"Korean", Language::KO},
    {"Japanese", Language::JA},
    {"Portuguese", Language::PT},
    {"German", Language::DE},
    {"French", Language::FR},
    {"Spanish", Language::ES},
    {"Italian", Language::IT},
};

// Platforms differ in spacing and case ("ChineseSimplified", "chinese simplified").
std::string Folded(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != ' ' && c != '_' && c != '-')
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::string_view LanguageCode(Language language) {
  const int i = static_cast<int>(language);
  return i >= 0 && i < kLanguageCount ? kCodes[i] : std::string_view("EN");
}

std::optional<Language> LanguageFromCode(std::string_view code) {
  for (Language l : kAllLanguages)
    if (LanguageCode(l) == code) return l;
  return std::nullopt;
}

Language LanguageFromSystem(std::string_view systemLanguage) {
  const std::string folded = Folded(systemLanguage);
  for (const SystemName& n : kSystemNames)
    if (Folded(n.name) == folded) return n.language;
  return Language::EN;
}

Language FontScript(Language language) {
  switch (language) {
    case Language::RU:
    case Language::ZH:
    case Language::KO:
    case Language::JA:
      return language;
    default:
      return Language::EN;
  }
}

}  // namespace GameUI
