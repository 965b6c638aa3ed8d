/*
 * Stores material properties in one map per value type, with setters that also advance a version
 * counter. Getters and setters go through the shared Read and Write helpers, so a missing key
 * yields the getter's fallback and is not inserted. One default material is shared by the whole
 * process and reset in place.
 */
#include "engine/render/Material.h"

#include "engine/core/Static.h"

namespace engine {
namespace {
template <class Map, class V>
V Read(const Map& m, std::string_view key, V fallback) {
  auto it = m.find(key);
  return it == m.end() ? fallback : it->second;
}
template <class Map, class V>
void Write(Map& m, std::string_view key, V value) {
  // The maps compare with std::less<>, so the lookup takes the string_view directly; a std::string
  // is built only when a new key is inserted.
  auto it = m.find(key);
  if (it == m.end())
    m.emplace(std::string(key), std::move(value));
  else
    it->second = std::move(value);
}
}  // namespace

void Material::SetColor(std::string_view p, Color c) {
  Write(colors_, p, c);
  // Advances even when the new value equals the old one.
  ++version_;
}
Color Material::GetColor(std::string_view p) const {
  return Read(colors_, p, Color::White());
}
bool Material::HasColor(std::string_view p) const {
  return colors_.find(p) != colors_.end();
}
void Material::SetFloat(std::string_view p, float v) {
  Write(floats_, p, v);
  ++version_;
}
float Material::GetFloat(std::string_view p) const {
  return Read(floats_, p, 0.0f);
}
void Material::SetTexture(std::string_view p, TexturePtr t) {
  Write(textures_, p, std::move(t));
  ++version_;
}
TexturePtr Material::GetTexture(std::string_view p) const {
  return Read(textures_, p, TexturePtr{});
}
void Material::SetTextureOffset(std::string_view p, Vector2 o) {
  Write(offsets_, p, o);
  ++version_;
}
Vector2 Material::GetTextureOffset(std::string_view p) const {
  return Read(offsets_, p, Vector2::Zero());
}
void Material::SetTextureScale(std::string_view p, Vector2 s) {
  Write(scales_, p, s);
  ++version_;
}
Vector2 Material::GetTextureScale(std::string_view p) const {
  return Read(scales_, p, Vector2::One());
}
bool Material::HasProperty(std::string_view p) const {
  return colors_.count(p) || floats_.count(p) || textures_.count(p) || offsets_.count(p) ||
         scales_.count(p);
}

const std::shared_ptr<Material>& Material::Default() {
  static const std::shared_ptr<Material> kDefault =
      std::make_shared<Material>("Default-Material", "Standard");
  return kDefault;
}

namespace {
// A test that tints the default material must not tint the next test's primitives.
class DefaultMaterialReset : public StaticBase {
 public:
  // Assigns into the existing object instead of replacing the pointer, so everything that holds
  // the default material sees the reset. The assignment copies the properties, renderQueue and
  // version_ too, so the version returns to 0.
  void ResetToInitial() override { *Material::Default() = Material("Default-Material"); }
};
DefaultMaterialReset g_defaultMaterialReset;
}  // namespace

}  // namespace engine
