// The interface's localised texts and language, in one place for the panels.
#pragma once

#include <string>
#include <string_view>

namespace GameUI {

// The text of the key in the current language.
std::string GetText(std::string_view key);
// The interface language is English.
bool IsEnglish();
// Every "*" of the template replaced by the value.
std::string ReplaceStars(std::string_view text, std::string_view value);

}  // namespace GameUI
