// How the race scene looks through a window: the player's runner in the colour of the shirt it
// wears, in front of the pack, the AI runners in the colour of the skin they wear, the rest as the
// render frame draws it; during the opponent search only its stand. Runners are told apart by
// colour alone, so an AI runner whose skin is drawn near the player's colour, or near the colour
// of a runner before it, takes another shade of it. The search stand draws its runners in the
// same colours.
#pragma once

#include <vector>

#include "content/interface/PlayerColor.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/RenderFrame.h"

namespace content {

struct RaceScene;

// The frame settings for the race scene; `race` must outlive them.
engine::RenderFrameSettings RaceLook(const RaceScene& race);

// The drawn colours of the AI runners of a field, in order: each its own, or the first of its
// shades that is apart from the player's colour and from the colours before it (failing that,
// the shade apart from the player's that is furthest from the others).
std::vector<engine::Color> SpreadRunnerColors(engine::Color player,
                                              const std::vector<engine::Color>& others);

// Where a tap by key lands: the scripted taps' point, high enough for the tap rule.
engine::Vector2 RaceTapPoint();

}  // namespace content
