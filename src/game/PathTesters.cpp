/*
 * Shows navigation paths in a running scene. In test, an outer routine restarts the request every
 * interval; the request warps the agent to the player, waits for the route and copies its corners
 * into path, which DrawPath reads each frame. testNavigation only sends its agent off once.
 */
#include "game/PathTesters.h"

#include <cmath>
#include <numbers>

#include "engine/core/DebugDraw.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"

namespace {

constexpr int kCircleSegments = 12;

// Three great circles stand in for a sphere among the debug lines.
void DrawSphere(engine::Vector3 centre, float radius, engine::Color color) {
  // 12 segments make steps of 30 degrees.
  const float step = 2 * std::numbers::pi_v<float> / kCircleSegments;
  for (int axis = 0; axis < 3; ++axis) {
    const auto point = [&](int i) {
      const float a = step * static_cast<float>(i);
      const float u = radius * std::cos(a), v = radius * std::sin(a);
      const engine::Vector3 offset = axis == 0   ? engine::Vector3{u, v, 0}
                                     : axis == 1 ? engine::Vector3{u, 0, v}
                                                 : engine::Vector3{0, u, v};
      return centre + offset;
    };
    // The last segment ends at point(12), a full turn, which closes the circle.
    for (int i = 0; i < kCircleSegments; ++i)
      engine::DebugDraw::Line(point(i), point(i + 1), color);
  }
}

}  // namespace

void test::Start() {
  StartRoutine(RequestLoop());
}

engine::Routine test::RequestLoop() {
  for (;;) {
    // A request still waiting for its route is dropped, so at most one writes to path.
    if (pathRoutine) StopRoutine(pathRoutine);
    pathRoutine = StartRoutine(RequestPath());
    co_await engine::wait::Seconds(kRequestInterval);
  }
}

engine::Routine test::RequestPath() {
  if (!agent || !player || !finishPosition) co_return;
  agent->Warp(player->GetTransform().Position());
  if (!agent->SetDestination(finishPosition->Position())) co_return;
  // The agent may go while the answer is awaited.
  const engine::Handle<engine::NavMeshAgent> asked(agent);
  const auto waiting = [asked] {
    const engine::NavMeshAgent* a = asked.Get();
    // Also ends the wait when the agent is gone, which the test after it catches.
    return a && (a->PathPending() || !a->HasPath());
  };
  co_await engine::wait::While(waiting);
  if (!asked) co_return;
  const auto corners = asked->Corners();
  // Until this point the previous route stays on screen.
  path.assign(corners.begin(), corners.end());
}

void test::DrawPath() const {
  // Written as i + 1 because size() - 1 would wrap around on an empty path.
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    DrawSphere(path[i], kCornerRadius, engine::Color::Green());
    engine::DebugDraw::Line(path[i], path[i + 1], engine::Color::Black());
  }
}

void testNavigation::Start() {
  agent = GetGameObject().GetComponent<engine::NavMeshAgent>();
  if (agent && target) agent->SetDestination(target->GetTransform().Position());
}
