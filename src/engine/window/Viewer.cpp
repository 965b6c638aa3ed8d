/*
 * Ties a window, its input and a drawer into a loop of pumping events, drawing a scene and
 * waiting. Events pass through the input adapter, whose size is handed to the window, and Draw
 * reads the window's size back for each layer it paints. Drawing needs the GL context that
 * Window::Open creates, so the window comes first and goes last.
 */
#include "engine/window/Viewer.h"

#include <SDL2/SDL.h>

#include <thread>

#include "engine/core/Scene.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace engine::window {

Camera* MainCameraOf(const Scene& scene) {
  Camera* any = nullptr;
  for (Camera* c : scene.FindObjectsOfType<Camera>()) {
    if (!c->IsActiveAndEnabled()) continue;
    if (c->CompareTag(kMainCameraTag)) return c;
    if (!any) any = c;
  }
  return any;
}

// Members are built in declaration order, so window_ exists before input_ asks it for its size.
// They are destroyed in reverse, so drawer_ goes while the window still stands.
Viewer::Viewer(std::unique_ptr<Window> window, InputAdapterSettings input)
    : window_(std::move(window)), input_(window_->Width(), window_->Height(), input) {}

Viewer::~Viewer() = default;

std::unique_ptr<Viewer> Viewer::Open(const WindowSettings& settings, std::string& error,
                                     InputAdapterSettings input) {
  std::unique_ptr<Window> window = Window::Open(settings, error);
  if (!window) return nullptr;
  std::unique_ptr<Viewer> viewer(new Viewer(std::move(window), input));
  if (!viewer->drawer_.Init(error)) return nullptr;
  Screen::SetResolution(settings.width, settings.height, false);
  return viewer;
}

bool Viewer::PumpEvents() {
  SDL_Event e;
  bool open = true;
  // Quit does not end the loop: the queue is drained and the remaining events still reach the
  // input.
  while (SDL_PollEvent(&e)) {
    if (input_.Handle(e) == InputAdapter::Outcome::Quit) open = false;
    window_->SetSize(input_.Width(), input_.Height());
  }
  return open;
}

void Viewer::Draw(const Scene& scene, const RenderFrameSettings& settings) {
  const int w = window_->Width(), h = window_->Height();
  window_->BeginFrame();
  RenderFrameSettings s = settings;
  s.showTriggers = s.showTriggers || input_.ShowTriggers();
  if (const Camera* camera = MainCameraOf(scene))
    drawer_.DrawFrame(BuildRenderFrame(scene, *camera, s), w, h);
  else
    drawer_.Clear(Color::Black(), w, h);
  if (const UiSystem* ui = scene.FindSystem<UiSystem>()) {
    for (const Canvas* canvas : ui->RootCanvases())
      if (canvas->IsActiveAndEnabled())
        drawer_.DrawCanvas(UiSystem::BuildDrawList(*canvas), ViewportOf(*canvas, w, h), w, h);
  }
  drawer_.DrawGui(Gui::Items(), w, h);
  window_->EndFrame();
}

void Viewer::WaitForNextFrame(float frameSeconds) {
  if (window_->Hidden()) return;  // nobody watches a hidden window: no pace to keep
  const auto frame = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<float>(frameSeconds));
  const auto now = std::chrono::steady_clock::now();
  // With 0.02 s frames and next_ at 1.02, a call at 1.03 does not sleep and moves next_ to 1.04; a
  // call at 1.05 is past 1.04 and restarts the pace with next_ at 1.07.
  if (!paced_ || next_ + frame < now) {
    // A slow frame is not made up for: the game slows rather than skipping frames.
    next_ = now + frame;
    paced_ = true;
  } else {
    std::this_thread::sleep_until(next_);
    next_ += frame;
  }
}

bool Viewer::SavePicture(const std::string& path, std::string& error) const {
  return WritePng(window_->ReadPixels(), path, error);
}

}  // namespace engine::window
