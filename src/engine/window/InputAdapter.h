// Window events to the game's input. The mouse is the mouse and finger 0; fingers of a touch
// screen are touches 1, 2, ...; Space taps at a fixed point; Esc and closing the window quit; a
// resize sets the screen size. While an interface text field is edited (Input::TextFieldEditing)
// the keyboard types into it instead: text input as typed text, Backspace and Enter as '\b' and
// '\n', Esc as the Escape key that ends the edit; no other key acts. Taps on interface controls
// need nothing more: the canvas reads the pointer the same way for a window as for a test. A click
// on an immediate-mode button (Gui records) becomes Gui::SimulateClick.
//
// Positions: SDL's are window pixels from the top-left; the game's are from the bottom-left,
// taken at the pixel's centre.
#pragma once

#include <SDL2/SDL_events.h>

#include <map>

#include "engine/math/Vector.h"

namespace engine::window {

struct InputAdapterSettings {
  Vector2 tapPoint{200, 300};  // where Space taps, game pixels
  SDL_Keycode showTriggersKey = SDLK_t;
};

class InputAdapter {
 public:
  enum class Outcome { Ignored, Handled, Quit };

  InputAdapter(int width, int height, InputAdapterSettings settings = {})
      : width_(width), height_(height), settings_(settings) {}

  Outcome Handle(const SDL_Event& event);

  // Toggled by the trigger key: trigger volumes drawn as wireframes.
  bool ShowTriggers() const { return showTriggers_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Window pixels (top-left origin) to game pixels (bottom-left origin).
  Vector2 ToScreen(float x, float y) const;

 private:
  int FingerSlot(SDL_FingerID id);

  int width_, height_;
  InputAdapterSettings settings_;
  bool mouseDown_ = false;
  bool spaceDown_ = false;
  bool showTriggers_ = false;
  std::map<SDL_FingerID, int> fingers_;  // SDL finger -> touch id
};

}  // namespace engine::window
