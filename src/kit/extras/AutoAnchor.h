// Turns a UI holder under the canvas into canvas-relative anchors: its current offsets are folded
// into the anchors once, the kept base anchor remembers where it started, and `position` shifts
// the minimum anchor in hundredths of the canvas. Later runs change nothing (the offsets are 0).
#pragma once

#include "engine/math/Vector.h"

namespace engine {
class RectTransform;
class GameObject;
}  // namespace engine

namespace kit {

void AutoAnchor(engine::RectTransform& holder, const engine::GameObject& canvas,
                engine::Vector2& baseAnchorMin, engine::Vector2 position);

}  // namespace kit
