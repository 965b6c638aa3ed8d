// The scene's navigation: its enabled surfaces and the queue of agents' path requests.
//
// Requests are answered at the start of a later frame, never in the frame they were made, so
// an agent's path stays pending for the rest of the frame it was asked for.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMesh.h"

namespace engine {

class NavMeshAgent;
class NavMeshSurface;

class NavSystem : public SceneSystem {
 public:
  explicit NavSystem(Scene& scene);

  // Requests answered per frame, oldest first; the rest wait for later frames. 0 = all.
  int maxPathsPerFrame = 0;

  // Enabled surfaces, in the order they were enabled.
  std::span<NavMeshSurface* const> Surfaces() const { return surfaces_; }
  // The first built surface with a point within the extents of world, and that point.
  NavMeshSurface* Sample(Vector3 world, NavSearchExtents extents, NavLocation& out) const;
  int PendingCount() const { return static_cast<int>(queue_.size()); }

  void OnFrameBegin() override;
  void OnSceneTeardown() override;

 private:
  friend class NavMeshAgent;
  friend class NavMeshSurface;
  void Register(NavMeshSurface* surface);
  void Unregister(NavMeshSurface* surface);
  void Enqueue(NavMeshAgent* agent);
  void Cancel(NavMeshAgent* agent);

  Scene& scene_;
  std::vector<NavMeshSurface*> surfaces_;
  std::vector<Handle<NavMeshAgent>> queue_;  // handles: agents may die queued
};

}  // namespace engine
