/*
 * Opens an SDL window with an OpenGL context, gives frames a target, reads them back and converts
 * pictures to and from PNG files. A hidden window has a framebuffer of its own while a shown one
 * leaves framebuffer_ at 0, and that one value steers both drawing and reading. The context must
 * exist before any GL call here. All windows share a count that decides when SDL's video part
 * starts and stops.
 */
#include "engine/window/Window.h"

#include <SDL2/SDL.h>
#include <png.h>

#include <cstdio>
#include <cstring>

#include "engine/window/Gl.h"

namespace engine::window {
namespace {

// SDL's video part is started once per process and stopped with the last window.
int g_openWindows = 0;

bool ShowsWindows(const char* driver) {
  if (!driver) return false;
  for (const char* unseen : {"offscreen", "dummy", "evdev"})
    if (std::strcmp(driver, unseen) == 0) return false;
  return true;
}

}  // namespace

uint32_t Picture::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  // Four bytes a pixel, row after row: in a picture 4 wide, (2, 1) starts at byte (1 * 4 + 2) * 4
  // = 24. Bytes 11 22 33 FF in hex come back as 0x112233FF.
  const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string& error) {
  if (settings.width <= 0 || settings.height <= 0) {
    error = "the window size must be positive";
    return nullptr;
  }
  // Touches come as finger events only; mouse events made from them would count twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (g_openWindows == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("no display: ") + SDL_GetError();
    return nullptr;
  }
  // Without a display SDL may fall back to drivers that draw offscreen: fine for a hidden
  // window's pictures, but a window meant to be seen would run on unseen.
  if (!settings.hidden && !ShowsWindows(SDL_GetCurrentVideoDriver())) {
    error = std::string("no display: SDL's video driver \"") +
            (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "") + "\" shows no window";
    // No Window exists yet whose destructor would do this, so the start above is undone here,
    // unless other windows still use it.
    if (g_openWindows == 0) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  // SDL applies these attributes when the window and context are created, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // what is seen in front marks its pixels

  std::unique_ptr<Window> w(new Window);
  Uint32 flags = SDL_WINDOW_OPENGL;
  flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (settings.resizable && !settings.hidden) flags |= SDL_WINDOW_RESIZABLE;
  w->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, settings.width, settings.height, flags);
  // Counted even if SDL_CreateWindow failed, because w is destroyed on each early return below and
  // its destructor counts down.
  ++g_openWindows;  // the destructor balances it from here on
  if (!w->window_) {
    error = std::string("the window could not be opened: ") + SDL_GetError();
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(static_cast<SDL_Window*>(w->window_));
  if (!w->context_) {
    error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_SetSwapInterval(0);  // the game paces itself
  w->width_ = settings.width;
  w->height_ = settings.height;
  w->hidden_ = settings.hidden;
  // Needs the context, which SDL made current on creation, and the width and height just stored.
  if (w->hidden_) w->MakeTarget();
  return w;
}

// Teardown runs backwards: the GL objects, then the context, then the window. Null members show
// how far Open got, so a half-opened window is released too.
Window::~Window() {
  if (context_) {
    FreeTarget();
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  }
  if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  if (--g_openWindows == 0) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::MakeTarget() {
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glGenRenderbuffers(1, &colour_);
  glBindRenderbuffer(GL_RENDERBUFFER, colour_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
}

void Window::FreeTarget() {
  if (!framebuffer_) return;
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteRenderbuffers(1, &colour_);
  glDeleteRenderbuffers(1, &depth_);
  framebuffer_ = colour_ = depth_ = 0;
}

void Window::SetSize(int width, int height) {
  // The offscreen storage was allocated at the opening size and is not reallocated, so a hidden
  // window must keep its numbers.
  if (hidden_ || width <= 0 || height <= 0) return;
  width_ = width;
  height_ = height;
}

void Window::BeginFrame() {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, width_, height_);
}

void Window::EndFrame() {
  if (hidden_)
    glFinish();
  else
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

Picture Window::ReadPixels() const {
  Picture p;
  p.width = width_;
  p.height = height_;
  p.rgba.resize(static_cast<size_t>(width_) * height_ * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  // GL_BACK names a buffer of the window's own framebuffer. It is an error for a framebuffer
  // object, which reads its first colour attachment by default.
  if (!hidden_) glReadBuffer(GL_BACK);
  // Rows must come without padding to fit the buffer: at an alignment of 8, a row of 3 pixels
  // would take 16 bytes instead of 12.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
  // The picture is what the screen shows: opaque, whatever blending left in alpha.
  for (size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;
  // GL rows run from the bottom.
  const size_t row = static_cast<size_t>(width_) * 4;
  std::vector<uint8_t> swap(row);
  // Rows are swapped in pairs up to the middle: of 5 rows, 0 and 4, then 1 and 3 change places and
  // row 2 stays.
  for (int y = 0; y < height_ / 2; ++y) {
    uint8_t* a = &p.rgba[y * row];
    uint8_t* b = &p.rgba[(height_ - 1 - y) * row];
    std::memcpy(swap.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, swap.data(), row);
  }
  return p;
}

bool WritePng(const Picture& picture, const std::string& path, std::string& error) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports a failure in a later call by jumping back to this setjmp, which then returns
  // non-zero, so one branch cleans up for all of them.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    error = "cannot write " + path + ": the PNG encoder failed";
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < picture.height; ++y)
    png_write_row(png, &picture.rgba[static_cast<size_t>(y) * picture.width * 4]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may reach the disk only on closing, so a full disk can first show here.
  if (std::fclose(file) != 0) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

bool ReadPng(const std::string& path, Picture& picture, std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    error = "cannot read " + path + ": " + image.message;
    return false;
  }
  image.format = PNG_FORMAT_RGBA;
  // The size comes from the header already read. The picture is overwritten from here on, even if
  // decoding fails below.
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.rgba.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) {
    error = "cannot read " + path + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  return true;
}

}  // namespace engine::window
