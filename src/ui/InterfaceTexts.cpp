#include "ui/InterfaceTexts.h"

#include "ui/MultiLanguageControl.h"

namespace GameUI {

std::string GetText(std::string_view key) {
  return MultiLanguageControl::GetText(key);
}

bool IsEnglish() {
  const MultiLanguageControl* language = MultiLanguageControl::Instance.Get();
  return !language || language->CurrentLanguage() == Language::EN;
}

std::string ReplaceStars(std::string_view text, std::string_view value) {
  std::string out;
  for (char c : text) {
    if (c == '*')
      out += value;
    else
      out += c;
  }
  return out;
}

}  // namespace GameUI
