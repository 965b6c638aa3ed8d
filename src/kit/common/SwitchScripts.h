// Switching the character's other scripts off and on by their type names, as the kit's climbers
// and the swimming do when they take over the character and when they give it back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace kit {

enum class LogMissing { Yes, No };

// Switches off every behaviour of object named in disable, then switches on every one named in
// enable (type names, "PlayerController"; only behaviours count, so a collider's type name is
// never found). For each name not found it logs, disable-list names first:
//   <color=red>The script to disable on ACTION named: </color>"NAME"<color=red> was not found on
//   the player</color>
// ("enable" for the enable list). Actions the kit uses: "enter", "grab". Switching back with
// LogMissing::No keeps a misspelt name to one line per action.
void SwitchScriptsByName(engine::GameObject& object, const std::vector<std::string>& disable,
                         const std::vector<std::string>& enable, std::string_view action,
                         LogMissing log = LogMissing::Yes);

// Undoes SwitchScriptsByName in the same list order: the disable list back on first, then the
// enable list off, so a name in both lists ends off. Missing names are logged as there.
void SwitchScriptsBack(engine::GameObject& object, const std::vector<std::string>& disable,
                       const std::vector<std::string>& enable, std::string_view action,
                       LogMissing log = LogMissing::Yes);

// The line logged for a name that is not found; verb is "disable" or "enable".
std::string MissingScriptLine(std::string_view verb, std::string_view action,
                              std::string_view name);

}  // namespace kit
