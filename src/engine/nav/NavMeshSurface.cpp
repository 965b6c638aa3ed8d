#include "engine/nav/NavMeshSurface.h"

#include "engine/core/Scene.h"
#include "engine/nav/NavSystem.h"

namespace engine {

NavBuildStatus NavMeshSurface::Build() {
  ++generation_;
  return mesh_.Build(geometry, settings, frame);
}

void NavMeshSurface::Clear() {
  ++generation_;
  mesh_.Clear();
}

void NavMeshSurface::OnEnable() {
  GetScene().System<NavSystem>().Register(this);
}

void NavMeshSurface::OnDisable() {
  if (NavSystem* system = GetScene().FindSystem<NavSystem>()) system->Unregister(this);
}

}  // namespace engine
