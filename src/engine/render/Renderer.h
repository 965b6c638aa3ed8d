// Renderer stand-ins: which mesh or sprite an object shows, with which materials. Plain data a
// viewer can draw later; the enabled flag is the component's own (SetEnabled).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

class Transform;

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

class Renderer : public Component {
 public:
  // Shared materials: the same objects other renderers may hold.
  const std::vector<MaterialPtr>& SharedMaterials() const { return materials_; }
  void SetSharedMaterials(std::vector<MaterialPtr> materials);
  MaterialPtr SharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
  void SetSharedMaterial(MaterialPtr m);

  // This renderer's own materials: the first call copies each shared one, so changes made
  // through them stay on this renderer.
  Material* GetMaterial();
  const std::vector<MaterialPtr>& Materials();
  // Replaces the material list with these (used as they are, shared or not).
  void SetMaterials(std::vector<MaterialPtr> materials) {
    SetSharedMaterials(std::move(materials));
  }

  // Shown: enabled on an active object (there is no view culling headless).
  bool IsVisible() const { return IsActiveAndEnabled(); }

  ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
  bool receiveShadows = true;
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;

 private:
  std::vector<MaterialPtr> materials_;
  std::vector<bool> owned_;  // per slot: this renderer's copy
};

class MeshFilter : public Component {
  ENGINE_COMPONENT(MeshFilter)
 public:
  MeshFilter() = default;
  explicit MeshFilter(MeshPtr mesh) : sharedMesh(std::move(mesh)) {}
  MeshPtr sharedMesh;
  // This filter's own copy of the mesh, made on first use.
  Mesh* GetMesh();

 private:
  bool ownsMesh_ = false;
};

class MeshRenderer : public Renderer {
  ENGINE_COMPONENT(MeshRenderer)
};

class SkinnedMeshRenderer : public Renderer {
  ENGINE_COMPONENT(SkinnedMeshRenderer)
 public:
  MeshPtr sharedMesh;
  std::vector<Transform*> bones;  // owned by the hierarchy; must outlive their use here
  Transform* rootBone = nullptr;
  bool updateWhenOffscreen = false;
};

class SpriteRenderer : public Renderer {
  ENGINE_COMPONENT(SpriteRenderer)
 public:
  SpritePtr sprite;
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;
};

}  // namespace engine
