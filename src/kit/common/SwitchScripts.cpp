/*
 * Turns behaviours on and off by name through one helper, Switch, which both public calls share.
 * Its back flag inverts the value given to each list but keeps the order of the lists. Nothing
 * records which behaviours were on beforehand, so switching back sets fixed values: a script in
 * the disable list ends on even if it was off before the first call.
 */
#include "kit/common/SwitchScripts.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace kit {

std::string MissingScriptLine(std::string_view verb, std::string_view action,
                              std::string_view name) {
  std::string line = "<color=red>The script to ";
  line += verb;
  line += " on ";
  line += action;
  line += " named: </color>\"";
  line += name;
  line += "\"<color=red> was not found on the player</color>";
  return line;
}

namespace {
void Switch(engine::GameObject& object, const std::vector<std::string>& disable,
            const std::vector<std::string>& enable, std::string_view action, LogMissing log,
            bool back) {
  const auto apply = [&](const std::vector<std::string>& names, bool on, std::string_view verb) {
    for (const std::string& name : names) {
      if (engine::Component* c = object.GetBehaviourByName(name))
        c->SetEnabled(on);
      else if (log == LogMissing::Yes)
        engine::Log::Info(MissingScriptLine(verb, action, name));
    }
  };
  // The second list wins for a name found in both: with back false it is switched off here, then
  // on again by the next line.
  apply(disable, back, "disable");
  apply(enable, !back, "enable");
}
}  // namespace

void SwitchScriptsByName(engine::GameObject& object, const std::vector<std::string>& disable,
                         const std::vector<std::string>& enable, std::string_view action,
                         LogMissing log) {
  Switch(object, disable, enable, action, log, false);
}

void SwitchScriptsBack(engine::GameObject& object, const std::vector<std::string>& disable,
                       const std::vector<std::string>& enable, std::string_view action,
                       LogMissing log) {
  Switch(object, disable, enable, action, log, true);
}

}  // namespace kit
