// A navigation surface as scene data: geometry and settings on an object, built on request,
// and offered to the scene's path agents while enabled.
//
//   auto* surface = level->AddComponent<NavMeshSurface>();
//   surface->frame = NavFrame::XY();
//   surface->geometry.AddRectXY({0, 0}, {300, 40}, 1.0f);
//   surface->Build();
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"

namespace engine {

class NavMeshSurface : public Behaviour {
  ENGINE_COMPONENT(NavMeshSurface)

 public:
  NavBuildSettings settings;
  NavFrame frame;
  NavGeometry geometry;  // world space; kept so the surface can be rebuilt

  // (Re)builds from geometry; on failure the surface is empty and the reason logged.
  NavBuildStatus Build();
  void Clear();
  bool IsBuilt() const { return mesh_.IsBuilt(); }
  const NavMesh& Mesh() const { return mesh_; }
  // Changes on every build or clear: locations taken before then are stale.
  uint32_t Generation() const { return generation_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  NavMesh mesh_;
  uint32_t generation_ = 0;
};

}  // namespace engine
