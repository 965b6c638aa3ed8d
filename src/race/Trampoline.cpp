/*
 * Simulates three throws from the top face of the box collider and stores their paths for drawing.
 */
#include "race/Trampoline.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "race/PhysicsSimulation.h"

using engine::Vector3;

void Trampoline::CalculatePaths() {
  // Cleared before the checks, so a failed run leaves no outdated paths.
  paths.clear();
  PhysicsSimulation* tool = PhysicsSimulation::Instance();
  const auto* box = GetComponent<engine::BoxCollider>();
  if (!tool || !box) {
    engine::Log::Warning("trampoline '" + GetGameObject().Name() +
                         "': " + (tool ? "no box collider" : "no jump-path tool in the scene"));
    return;
  }
  const engine::Transform& t = box->GetTransform();
  const Vector3 parentScale = t.Parent() ? t.Parent()->LocalScale() : Vector3::One();
  // Half the box height, scaled by the object and its direct parent, lifts the centre to the top:
  // size 2, scale 0.5 and parent scale 3 give 1.5.
  const Vector3 top = t.Position() + box->Center() +
                      Vector3::Up() * (box->Size().y * 0.5f * t.LocalScale().y * parentScale.y);
  const Vector3 half = Vector3::Right() * (box->Size().x * t.LocalScale().x * parentScale.x) * 0.5f;
  for (const Vector3 start : {top, top + half, top - half}) {
    paths.push_back(tool->TrampolineSimulation(start, *this));
    tool->ResetPlayer();
  }
}
