// The kit character the ledge scenarios start from: radius 0.3, height 1.8, standing at one of
// the area's spawns, with a PlayerController that steers by a camera set off from that spawn, and
// the ledge climber.
#pragma once

#include <string_view>

#include "engine/math/Vector.h"
#include "kit/course/Run.h"

class LedgeClimbController;

namespace content {

inline constexpr float kLedgeClimberHeight = 1.8f;

// Sets ctx.player; the camera is created first, as an object of its own.
LedgeClimbController* SpawnLedgeClimber(KitRunContext& ctx, std::string_view spawn,
                                        engine::Vector3 cameraOffset);

// The object's yaw in degrees, from -180 to 180.
float SignedYaw(const engine::GameObject& go);

}  // namespace content
