/*
 * Holds the registered surfaces and a queue of agent requests, answered in order at frame start
 * within a budget. The pending flag and request frame live in the agent and decide whether its
 * entry is answered, kept or dropped.
 */
#include "engine/nav/NavSystem.h"

#include <algorithm>
#include <limits>

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"

namespace engine {

NavSystem::NavSystem(Scene& scene) : scene_(scene) {}

NavMeshSurface* NavSystem::Sample(Vector3 world, NavSearchExtents extents, NavLocation& out) const {
  // Registration order decides, not distance: a nearer point on a later surface is ignored.
  for (NavMeshSurface* s : surfaces_)
    if (s->Mesh().SamplePosition(world, extents, out)) return s;
  return nullptr;
}

void NavSystem::Register(NavMeshSurface* surface) {
  if (std::find(surfaces_.begin(), surfaces_.end(), surface) == surfaces_.end())
    surfaces_.push_back(surface);
}

void NavSystem::Unregister(NavMeshSurface* surface) {
  std::erase(surfaces_, surface);
}

void NavSystem::Enqueue(NavMeshAgent* agent) {
  queue_.emplace_back(agent);
}

void NavSystem::Cancel(NavMeshAgent* agent) {
  std::erase_if(queue_, [agent](const Handle<NavMeshAgent>& h) { return h == agent; });
}

void NavSystem::OnFrameBegin() {
  const int64_t frame = scene_.GetTime().frameCount;
  int budget = maxPathsPerFrame > 0 ? maxPathsPerFrame : std::numeric_limits<int>::max();
  // Waiting entries are packed to the front in order: with A, B, C due and a budget of 1, A is
  // resolved, B and C move to slots 0 and 1, and the queue shrinks to 2.
  size_t kept = 0;
  for (size_t i = 0; i < queue_.size(); ++i) {
    NavMeshAgent* agent = queue_[i].Get();
    if (!agent || !agent->pending_) continue;  // died or was reset meanwhile
    // Requests of this very frame wait for the next one.
    if (budget > 0 && agent->requestFrame_ < frame) {
      --budget;
      agent->Resolve();
      continue;
    }
    if (kept != i) queue_[kept] = std::move(queue_[i]);
    ++kept;
  }
  queue_.resize(kept);
}

void NavSystem::OnSceneTeardown() {
  queue_.clear();
  surfaces_.clear();
}

}  // namespace engine
