// Where a canvas lands in a window. The reference rectangle (1920 x 1080) is scaled by the
// smaller of the two window-to-reference ratios and centred, so it is never cut off; on a window
// of another shape the rest of the window is the letterbox margin, which the canvas grows into
// (Canvas::CanvasSize) and which holds only what is anchored to the canvas edges. The mapping is
// the inverse of Canvas::ScreenToCanvas, so what is drawn is exactly what the pointer hits.
#pragma once

#include "engine/math/Geometry.h"
#include "engine/math/Vector.h"

namespace engine {
class Canvas;
}

namespace engine::window {

struct CanvasViewport {
  float scale = 1;  // window pixels per canvas unit
  Vector2 centre;   // the canvas origin, window pixels from the top-left
  Rect reference;   // the reference rectangle, window pixels from the top-left
};

CanvasViewport ViewportOf(Vector2 referenceResolution, int width, int height);
CanvasViewport ViewportOf(const Canvas& canvas, int width, int height);

// A rectangle in canvas units (origin at the centre, y up) to window pixels (origin top-left,
// y down).
Rect CanvasToPixels(const CanvasViewport& v, const Rect& canvasRect);

}  // namespace engine::window
