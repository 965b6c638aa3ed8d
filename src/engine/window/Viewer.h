// The window facility in one place: a window (shown, or hidden for pictures), the input it
// turns into the game's, and the drawing of a scene's main camera, canvases and Gui records.
//
//   auto viewer = Viewer::Open({.width = 1280, .height = 720}, error);
//   while (viewer->PumpEvents()) {      // mouse, touch, Space, Esc, resize -> Input / Screen
//     scene.Step();                     // one fixed frame: the game never sees real time
//     viewer->Draw(scene);
//     viewer->WaitForNextFrame(kFrameTime);
//   }
//   viewer->SavePicture("shot.png", error);
//
// Only the app and the window tests link this library; the rest of the engine runs headless.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "engine/render/RenderFrame.h"
#include "engine/window/FrameDrawer.h"
#include "engine/window/InputAdapter.h"
#include "engine/window/Window.h"

namespace engine {
class Camera;
class Scene;
}  // namespace engine

namespace engine::window {

class Viewer {
 public:
  // Also sets the screen size the game sees. Null with a reason when no window could be had.
  static std::unique_ptr<Viewer> Open(const WindowSettings& settings, std::string& error,
                                      InputAdapterSettings input = {});
  ~Viewer();

  // Hands the pending window events to the game's input; false once the player quits.
  bool PumpEvents();
  // Draws what the scene's main camera sees (its background only without one), every root
  // canvas on top by sorting order, then the Gui records of the last pass.
  void Draw(const Scene& scene, const RenderFrameSettings& settings = {});
  // Real time only paces the drawing: sleeps until `frameSeconds` after the previous call. A
  // hidden window does not wait.
  void WaitForNextFrame(float frameSeconds);

  Picture ReadPixels() const { return window_->ReadPixels(); }
  bool SavePicture(const std::string& path, std::string& error) const;

  Window& GetWindow() { return *window_; }
  InputAdapter& Input() { return input_; }

 private:
  Viewer(std::unique_ptr<Window> window, InputAdapterSettings input);

  std::unique_ptr<Window> window_;
  FrameDrawer drawer_;
  InputAdapter input_;
  std::chrono::steady_clock::time_point next_;
  bool paced_ = false;
};

// The scene's first enabled camera tagged "MainCamera", else its first enabled camera.
Camera* MainCameraOf(const Scene& scene);

}  // namespace engine::window
