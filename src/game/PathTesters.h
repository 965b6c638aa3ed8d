// Two navigation path testers for level work. `test` asks, twice a second, for the path from the
// player's position to the finish and draws its corners; `testNavigation` sends its own agent
// to a target once at start.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"

namespace engine {
class GameObject;
class NavMeshAgent;
class Transform;
}  // namespace engine

class test : public engine::Behaviour {
  ENGINE_COMPONENT(test)
 public:
  static constexpr float kRequestInterval = 0.5f;  // s, game time
  static constexpr float kCornerRadius = 0.5f;

  engine::NavMeshAgent* agent = nullptr;
  engine::GameObject* player = nullptr;
  engine::Transform* finishPosition = nullptr;
  std::vector<engine::Vector3> path;  // corners of the last path found
  engine::RoutineHandle pathRoutine;

  void Start() override;
  // Draws the path every frame: a green sphere at each corner but the last, a black line on.
  void LateUpdate() override { DrawPath(); }
  void DrawPath() const;

 private:
  engine::Routine RequestLoop();
  engine::Routine RequestPath();
};

class testNavigation : public engine::Behaviour {
  ENGINE_COMPONENT(testNavigation)
 public:
  engine::GameObject* target = nullptr;
  engine::NavMeshAgent* agent = nullptr;

  // The agent on this object heads for the target; without either nothing is asked.
  void Start() override;
};
