// Riding a moving platform: the player hangs under a connector object that hangs under the
// platform, so the platform carries it without scaling it. PlayerController and
// MovingPlatformController_Standalone share these steps.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace PlatformConnector {

inline constexpr const char* kName = "PlatformPlayerConnector";

// The connector while it is alive (a destroyed one, or one going with its platform, is none).
engine::GameObject* Alive(const engine::Handle<engine::GameObject>& connector);

// Hangs the player under the connector on the touched platform, creating the connector when
// there is none. Keeps world positions.
void Attach(engine::GameObject& player, engine::GameObject& platform,
            engine::Handle<engine::GameObject>& connector);

// Undoes the platform's scale on the connector (1/s per axis; a zero axis keeps 1) and gives it
// the rotation of Euler angles (-qx, -qy, -qz) degrees from the raw quaternion components.
void Compensate(engine::GameObject& connector, const engine::GameObject& platform);

// The per-step bookkeeping: refreshes the compensation, returns the platform the connector
// hangs on (or none) and the player's parent unless that is the connector.
void Track(engine::GameObject& player, const engine::Handle<engine::GameObject>& connector,
           engine::Handle<engine::GameObject>& currentPlatform,
           engine::Handle<engine::GameObject>& oldParent);

// Takes the player off the connector and removes the connector unless something else hangs
// on it or the player ended under another parent.
void LetGo(engine::GameObject& player, engine::Handle<engine::GameObject>& connector,
           const engine::Handle<engine::GameObject>& oldParent);

}  // namespace PlatformConnector
