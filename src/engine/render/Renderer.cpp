/*
 * Copies shared materials and meshes the first time a component asks for its own, with one flag
 * per slot in owned_, kept as long as materials_, marking what is already copied.
 */
#include "engine/render/Renderer.h"

namespace engine {

void Renderer::SetSharedMaterials(std::vector<MaterialPtr> materials) {
  materials_ = std::move(materials);
  owned_.assign(materials_.size(), false);
}

void Renderer::SetSharedMaterial(MaterialPtr m) {
  if (materials_.empty()) {
    materials_.push_back(std::move(m));
    owned_.push_back(false);
  } else {
    materials_[0] = std::move(m);
    owned_[0] = false;
  }
}

const std::vector<MaterialPtr>& Renderer::Materials() {
  for (size_t i = 0; i < materials_.size(); ++i) {
    // Slots already copied are skipped, so earlier edits and the pointers handed out survive
    // repeated calls; null slots stay null.
    if (owned_[i] || !materials_[i]) continue;
    auto copy = std::make_shared<Material>(*materials_[i]);
    copy->name += " (Instance)";
    materials_[i] = std::move(copy);
    owned_[i] = true;
  }
  return materials_;
}

// Copies every shared slot, not just the first, since it goes through Materials().
Material* Renderer::GetMaterial() {
  if (materials_.empty()) SetSharedMaterial(Material::Default());
  return Materials().front().get();
}

Mesh* MeshFilter::GetMesh() {
  if (!ownsMesh_) {
    sharedMesh = sharedMesh ? std::make_shared<Mesh>(*sharedMesh) : std::make_shared<Mesh>();
    ownsMesh_ = true;
  }
  return sharedMesh.get();
}

}  // namespace engine
