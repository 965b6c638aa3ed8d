// Materials: a shader name and named properties. Renderers hold materials through shared
// pointers, so a change to a shared material is seen by every renderer that uses it; a
// renderer's own copy comes from Renderer::GetMaterial().
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Texture.h"

namespace engine {

// Property names the main colour and texture answer to as well.
inline constexpr std::string_view kMainColorProperty = "_Color";
inline constexpr std::string_view kMainTextureProperty = "_MainTex";

class Material {
 public:
  explicit Material(std::string materialName = "Material", std::string shaderName = "Standard")
      : name(std::move(materialName)), shader(std::move(shaderName)) {}
  Material(const Material&) = default;  // an independent copy (an instance)
  Material& operator=(const Material&) = default;

  std::string name;
  std::string shader;
  int renderQueue = -1;  // -1: the shader's own

  // Main colour ("_Color", white until set) and main texture ("_MainTex").
  Color GetColor() const { return GetColor(kMainColorProperty); }
  void SetColor(Color c) { SetColor(kMainColorProperty, c); }
  TexturePtr MainTexture() const { return GetTexture(kMainTextureProperty); }
  void SetMainTexture(TexturePtr t) { SetTexture(kMainTextureProperty, std::move(t)); }
  Vector2 MainTextureOffset() const { return GetTextureOffset(kMainTextureProperty); }
  void SetMainTextureOffset(Vector2 o) { SetTextureOffset(kMainTextureProperty, o); }
  Vector2 MainTextureScale() const { return GetTextureScale(kMainTextureProperty); }
  void SetMainTextureScale(Vector2 s) { SetTextureScale(kMainTextureProperty, s); }

  // Named properties; reading one that was never set gives the default (white, 0, null,
  // offset 0, scale 1).
  void SetColor(std::string_view property, Color c);
  Color GetColor(std::string_view property) const;
  bool HasColor(std::string_view property) const;
  void SetFloat(std::string_view property, float v);
  float GetFloat(std::string_view property) const;
  void SetTexture(std::string_view property, TexturePtr t);
  TexturePtr GetTexture(std::string_view property) const;
  void SetTextureOffset(std::string_view property, Vector2 o);
  Vector2 GetTextureOffset(std::string_view property) const;
  void SetTextureScale(std::string_view property, Vector2 s);
  Vector2 GetTextureScale(std::string_view property) const;
  bool HasProperty(std::string_view property) const;

  // Bumped by every change, so a viewer can tell when to refresh.
  uint64_t Version() const { return version_; }

  // The material of new primitives and renderers without one; shared, like any other.
  static const std::shared_ptr<Material>& Default();

 private:
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, TexturePtr, std::less<>> textures_;
  std::map<std::string, Vector2, std::less<>> offsets_;
  std::map<std::string, Vector2, std::less<>> scales_;
  uint64_t version_ = 0;
};

using MaterialPtr = std::shared_ptr<Material>;

inline MaterialPtr MakeMaterial(std::string name, Color color = Color::White()) {
  auto m = std::make_shared<Material>(std::move(name));
  m->SetColor(color);
  return m;
}

}  // namespace engine
