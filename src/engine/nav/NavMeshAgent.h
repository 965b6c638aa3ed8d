// A path agent: stands on a navigation surface and asks for paths from where it stands.
//
// It does not steer: it moves only when warped, and its owner follows the corners. A path
// request is checked at once (accepted or refused) and answered at the start of the next frame
// by the scene's NavSystem; meanwhile PathPending() is true.
//
//   if (agent->Warp({x, y, 1}) && agent->SetDestination(finish)) {
//     co_await wait::Until([agent] { return agent->HasPath() && !agent->PathPending(); });
//     Use(agent->Corners());
//   }
#pragma once

#include <cstdint>
#include <span>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/nav/NavMesh.h"

namespace engine {

class NavMeshSurface;
class NavSystem;

class NavMeshAgent : public Behaviour {
  ENGINE_COMPONENT(NavMeshAgent)

 public:
  // How far from a surface a warp still lands on it (snapping to the nearest point).
  NavSearchExtents positionTolerance{1.0f, 1.0f};
  // How far from a surface a destination may lie (paths end at its nearest surface point).
  NavSearchExtents destinationTolerance{2.0f, 2.0f};

  // Moves the object to position at once, snapped onto a surface when one is within
  // positionTolerance. Drops the current path and any pending request. False when off every
  // surface: the object still moves, but the agent is then not on the surface.
  bool Warp(Vector3 position);
  bool IsOnNavMesh() const;
  // Where the agent stands on its surface (meaningful while IsOnNavMesh()).
  Vector3 NavPosition() const { return location_.position; }

  // Asks for a path to target, answered next frame. Refused (false, nothing changes) when the
  // agent is disabled or off the surface, or target is beyond destinationTolerance of it. A
  // new request replaces one still pending; the previous path stays readable until answered.
  bool SetDestination(Vector3 target);
  // The same path at once, into the caller's path; false when no path was found.
  bool CalculatePath(Vector3 target, NavPath& path) const;
  // Drops the path and any pending request.
  void ResetPath();

  bool PathPending() const { return pending_; }
  // A path (complete or partial) is held.
  bool HasPath() const { return path_.Status() != NavPathStatus::Invalid; }
  NavPathStatus PathStatus() const { return path_.Status(); }
  // World-space corners, from where the agent stood to the destination.
  std::span<const Vector3> Corners() const { return path_.Corners(); }
  const NavPath& Path() const { return path_; }
  // Surface point the last accepted request aims at.
  Vector3 Destination() const { return destination_.position; }
  // Length of the held path (the agent does not move along it); infinity without a path.
  float RemainingDistance() const;

  // Keeps the agent on this surface only; null lets it use any surface of the scene.
  void SetSurface(NavMeshSurface* surface);
  NavMeshSurface* Surface() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavSystem;
  NavSystem* System() const;
  // The surface it stands on, with its location revalidated after a rebuild; null when off.
  const NavMeshSurface* Located() const;
  // The pinned surface, or the scene's first, with a point within positionTolerance.
  NavMeshSurface* FindSurface(Vector3 position, NavLocation& at) const;
  void Resolve();  // called by the system to answer the pending request

  Handle<NavMeshSurface> pinned_;
  // Where it stands; refreshed lazily when the surface was rebuilt.
  mutable Handle<NavMeshSurface> surface_;
  mutable uint32_t generation_ = 0;
  mutable NavLocation location_;
  Vector3 warpedTo_;
  NavLocation destination_;
  Vector3 target_;
  int64_t requestFrame_ = 0;
  bool pending_ = false;
  NavPath path_;
};

}  // namespace engine
