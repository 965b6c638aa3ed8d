#include "race/Teleport.h"

#include "engine/core/Log.h"
#include "race/Controller.h"

void Teleport::Start() {
  if (!teleportPosition)
    engine::Log::Warning("teleport '" + GetGameObject().Name() +
                         "' has no target; racers keep their place");
}

void Teleport::TeleportPlayer(Controller& racer) const {
  racer.SetMoveDirection(exitDirection);
  if (!teleportPosition) return;
  const engine::Vector3 target = teleportPosition->GetTransform().Position();
  // Setting the body's pose moves it now and leaves its velocity as it was.
  if (engine::Rigidbody* body = racer.GetRigidbody())
    body->SetPosition(target);
  else
    racer.GetTransform().SetPosition(target);
}
