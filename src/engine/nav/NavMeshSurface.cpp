#include "engine/nav/NavMeshSurface.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/Scene.h"
#include "engine/nav/NavSystem.h"

namespace engine {

NavBuildStatus NavMeshSurface::Build() {
  ++generation_;
  const NavBuildStatus status = mesh_.Build(geometry, settings, frame);
  // The bake's voxel grids are freed by now: their pages go back to the system rather than
  // stay resident for the rest of the run.
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
  return status;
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
