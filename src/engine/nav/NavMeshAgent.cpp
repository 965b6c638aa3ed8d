/*
 * Ties an agent to a point on a built surface and turns targets into paths from that point. A
 * location holds only for the surface generation it was sampled from, so path code calls Located()
 * before reading location_. SetDestination validates and queues a request that Resolve answers
 * later, while CalculatePath does both steps at once.
 */
#include "engine/nav/NavMeshAgent.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavSystem.h"

namespace engine {

NavSystem* NavMeshAgent::System() const {
  return &GetScene().System<NavSystem>();
}

const NavMeshSurface* NavMeshAgent::Located() const {
  const NavMeshSurface* s = surface_.Get();
  // A disabled or unbuilt surface keeps its handle, so the agent stands on it again once it
  // returns.
  if (!s || !s->IsActiveAndEnabled() || !s->IsBuilt()) return nullptr;
  if (s->Generation() != generation_) {
    // Rebuilt since the warp: stand again where the agent was put.
    NavLocation again;
    // warpedTo_ is the requested point, not the snapped one. With a tolerance of 1, a warp 0.8
    // above a floor still lands after a rebuild raises that floor by 1.5, since the gap is then
    // 0.7.
    if (!s->Mesh().SamplePosition(warpedTo_, positionTolerance, again)) {
      surface_.Reset();
      location_ = {};
      return nullptr;
    }
    location_ = again;
    generation_ = s->Generation();
  }
  return s;
}

NavMeshSurface* NavMeshAgent::FindSurface(Vector3 position, NavLocation& at) const {
  // A pinned surface that misses gives null, with no fallback to the others.
  if (NavMeshSurface* pinned = pinned_.Get())
    return pinned->IsActiveAndEnabled() &&
                   pinned->Mesh().SamplePosition(position, positionTolerance, at)
               ? pinned
               : nullptr;
  return System()->Sample(position, positionTolerance, at);
}

bool NavMeshAgent::IsOnNavMesh() const {
  return IsActiveAndEnabled() && Located() != nullptr;
}

bool NavMeshAgent::Warp(Vector3 position) {
  ResetPath();
  warpedTo_ = position;
  surface_.Reset();
  location_ = {};
  NavLocation at;
  NavMeshSurface* found = FindSurface(position, at);
  if (!found) {
    GetTransform().SetPosition(position);
    return false;
  }
  surface_ = found;
  generation_ = found->Generation();
  location_ = at;
  GetTransform().SetPosition(at.position);
  return true;
}

bool NavMeshAgent::SetDestination(Vector3 target) {
  if (!IsActiveAndEnabled()) return false;
  const NavMeshSurface* s = Located();
  NavLocation dest;
  if (!s || !s->Mesh().SamplePosition(target, destinationTolerance, dest)) return false;
  destination_ = dest;
  target_ = target;
  requestFrame_ = GetScene().GetTime().frameCount;
  // An agent has one queue entry: a repeated request replaces the target and frame but keeps its
  // place in line.
  if (!pending_) {
    pending_ = true;
    System()->Enqueue(this);
  }
  return true;
}

void NavMeshAgent::Resolve() {
  pending_ = false;
  const NavMeshSurface* s = Located();
  NavLocation dest;
  // The destination is looked up again: the surface may have been rebuilt since the request.
  if (!s || !s->Mesh().SamplePosition(target_, destinationTolerance, dest)) {
    path_.Clear();
    return;
  }
  destination_ = dest;
  s->Mesh().FindPathBetween(location_, dest, path_);
}

bool NavMeshAgent::CalculatePath(Vector3 target, NavPath& path) const {
  // Cleared first, so a refusal leaves no old corners in the caller's path.
  path.Clear();
  const NavMeshSurface* s = Located();
  NavLocation dest;
  if (!s || !s->Mesh().SamplePosition(target, destinationTolerance, dest)) return false;
  return s->Mesh().FindPathBetween(location_, dest, path).Found();
}

void NavMeshAgent::ResetPath() {
  if (pending_) {
    pending_ = false;
    if (NavSystem* system = GetScene().FindSystem<NavSystem>()) system->Cancel(this);
  }
  path_.Clear();
}

float NavMeshAgent::RemainingDistance() const {
  return HasPath() ? path_.Length() : std::numeric_limits<float>::infinity();
}

void NavMeshAgent::SetSurface(NavMeshSurface* surface) {
  pinned_ = surface;
  // The agent is not placed on the new surface here: it counts as off the mesh until the next Warp
  // or enabling.
  if (surface && surface_.Get() != surface) {
    surface_.Reset();
    location_ = {};
  }
}

NavMeshSurface* NavMeshAgent::Surface() const {
  return surface_.Get();
}

void NavMeshAgent::OnEnable() {
  // Placed where the object stands, as if warped there, unless already on a surface.
  if (!Located()) {
    const Vector3 here = GetTransform().Position();
    warpedTo_ = here;
    NavLocation at;
    // Unlike Warp, only location_ is snapped; the transform stays put.
    if (NavMeshSurface* found = FindSurface(here, at)) {
      surface_ = found;
      generation_ = found->Generation();
      location_ = at;
    }
  }
}

void NavMeshAgent::OnDisable() {
  ResetPath();
}

}  // namespace engine
