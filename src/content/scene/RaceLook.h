// How the race scene looks through a window: the player's runner in a colour of its own, the AI
// runners in the colour of the skin they wear, the rest as the render frame draws it; during the
// opponent search only its stand.
#pragma once

#include "content/interface/PlayerColor.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/RenderFrame.h"

namespace content {

struct RaceScene;

// The frame settings for the race scene; `race` must outlive them.
engine::RenderFrameSettings RaceLook(const RaceScene& race);

// Where a tap by key lands: the scripted taps' point, high enough for the tap rule.
engine::Vector2 RaceTapPoint();

}  // namespace content
