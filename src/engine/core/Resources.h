// Text assets by name: the files compiled into the program ("LangTexts"), or a text a test or
// tool puts in place of one. Overrides go back at scene teardown like any static state.
//
//   std::optional<std::string> xml = Resources::LoadText("LangTexts");
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Resources {
 public:
  // The text of the named asset, or nothing when there is no such asset.
  static std::optional<std::string> LoadText(std::string_view name);
  // Serves text in place of the named asset; nullopt makes the asset missing.
  static void OverrideText(std::string name, std::optional<std::string> text);
  static void ClearOverrides();
};

}  // namespace engine
