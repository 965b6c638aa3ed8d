/*
 * Computes the scale and centre that fit a canvas's reference rectangle into a window, then uses
 * them to turn canvas rectangles into pixel rectangles.
 */
#include "engine/window/CanvasView.h"

#include <algorithm>

#include "engine/ui/Canvas.h"

namespace engine::window {

CanvasViewport ViewportOf(Vector2 reference, int width, int height) {
  CanvasViewport v;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  v.scale = std::min(w / std::max(reference.x, 1.0f), h / std::max(reference.y, 1.0f));
  v.centre = {w * 0.5f, h * 0.5f};
  v.reference = {v.centre.x - reference.x * v.scale * 0.5f,
                 v.centre.y - reference.y * v.scale * 0.5f, reference.x * v.scale,
                 reference.y * v.scale};
  return v;
}

CanvasViewport ViewportOf(const Canvas& canvas, int width, int height) {
  return ViewportOf(canvas.referenceResolution, width, height);
}

Rect CanvasToPixels(const CanvasViewport& v, const Rect& r) {
  // The top edge in y-up units becomes the pixel y: with centre 540 and scale 1, y 100 and height
  // 50 give 390.
  return {v.centre.x + r.x * v.scale, v.centre.y - (r.y + r.height) * v.scale, r.width * v.scale,
          r.height * v.scale};
}

}  // namespace engine::window
