// Draws with OpenGL what the scene and its interface hold: a RenderFrame (flat colours, Lambert
// light plus ambient), the projected 3D labels, the canvases' draw lists and the Gui records.
// Shadow modes stay data: nothing casts a shadow.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/RenderFrame.h"
#include "engine/ui/Gui.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/CanvasView.h"
#include "engine/window/TextAtlas.h"

namespace engine::window {

class FrameDrawer {
 public:
  FrameDrawer();
  ~FrameDrawer();
  FrameDrawer(const FrameDrawer&) = delete;
  FrameDrawer& operator=(const FrameDrawer&) = delete;

  // Needs the GL context; false with a reason when a shader or the fonts are missing.
  bool Init(std::string& error);

  // Clears to the frame's background and draws its items, lines and labels.
  void DrawFrame(const RenderFrame& frame, int width, int height);
  // A plain background (no camera).
  void Clear(Color background, int width, int height);
  // One canvas's draw list, mapped into the window.
  void DrawCanvas(const std::vector<DrawItem>& items, const CanvasViewport& viewport, int width,
                  int height);
  // The immediate-mode records (rects are window pixels from the top-left already).
  void DrawGui(const std::vector<GuiItem>& items, int width, int height);

 private:
  struct GpuMesh;
  struct Vertex2D {
    float x, y, z, u, v, r, g, b, a;
  };
  enum class Mode { Solid, Text };

  GpuMesh* Upload(const MeshPtr& mesh);
  // 2D batches in window pixels, drawn in the order pushed.
  void Begin2D(int width, int height);
  void PushQuad(const Rect& rect, const Rect& uv, Color color, Mode mode);
  void PushText(const std::vector<GlyphQuad>& glyphs);
  void Flush();

  unsigned litProgram_ = 0, flatProgram_ = 0;
  unsigned flatVao_ = 0, flatVbo_ = 0;
  std::map<const Mesh*, std::unique_ptr<GpuMesh>> meshes_;
  TextAtlas atlas_;
  std::vector<Vertex2D> batch_;
  Mode mode_ = Mode::Solid;
  Matrix4x4 pixels_;  // window pixels (top-left origin) to clip space
  std::vector<GlyphQuad> glyphs_;
};

}  // namespace engine::window
