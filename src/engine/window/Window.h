// An SDL2 window with an OpenGL 3.3 core context, shown or hidden. A hidden window draws into a
// framebuffer of its own size, so pictures can be taken with no screen (Xvfb and a software
// renderer on a build machine).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::window {

struct WindowSettings {
  std::string title = "runner-race";
  int width = 1280;  // pixels
  int height = 720;
  bool hidden = false;  // draw offscreen only
  bool resizable = true;
};

// An RGBA picture, rows from the top.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  // Out of range reads as transparent black.
  uint32_t At(int x, int y) const;
};

class Window {
 public:
  // Null with a reason in `error` when SDL, the display or the context could not be had.
  static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Hidden() const { return hidden_; }
  // The window was resized (a hidden window keeps its size).
  void SetSize(int width, int height);

  // Binds what the next frame draws into: the offscreen framebuffer or the window.
  void BeginFrame();
  // Shows the frame (a hidden window only finishes it).
  void EndFrame();
  // The pixels of the last frame drawn.
  Picture ReadPixels() const;

  void* NativeWindow() const { return window_; }

 private:
  Window() = default;
  void MakeTarget();
  void FreeTarget();

  void* window_ = nullptr;   // SDL_Window
  void* context_ = nullptr;  // SDL_GLContext
  int width_ = 0, height_ = 0;
  bool hidden_ = false;
  unsigned framebuffer_ = 0, colour_ = 0, depth_ = 0;
};

// Writes the picture as a PNG; false with a reason when the file could not be written.
bool WritePng(const Picture& picture, const std::string& path, std::string& error);
// Reads a PNG written by WritePng (any 8-bit PNG: it is expanded to RGBA).
bool ReadPng(const std::string& path, Picture& picture, std::string& error);

}  // namespace engine::window
