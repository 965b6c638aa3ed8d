/*
 * Looks a name up in a map of overrides first and then by linear scan through the compiled-in
 * texts, so an override hides the built-in text until overrides are cleared.
 */
#include "engine/core/Resources.h"

#include <map>

#include "engine/core/EmbeddedTexts.h"
#include "engine/core/Static.h"

namespace engine {
namespace {
using Overrides = std::map<std::string, std::optional<std::string>, std::less<>>;
Static<Overrides>& TheOverrides() {
  static Static<Overrides> o;
  return o;
}
}  // namespace

std::optional<std::string> Resources::LoadText(std::string_view name) {
  const Overrides& o = TheOverrides();
  // An entry holding nullopt also ends the lookup here, which is how an existing asset is made to
  // look missing.
  if (auto it = o.find(name); it != o.end()) return it->second;
  for (const embedded::EmbeddedText& t : embedded::Texts())
    if (t.name == name) return std::string(t.text);
  return std::nullopt;
}

void Resources::OverrideText(std::string name, std::optional<std::string> text) {
  TheOverrides().Mutable()[std::move(name)] = std::move(text);
}

void Resources::ClearOverrides() {
  TheOverrides().Mutable().clear();
}

}  // namespace engine
