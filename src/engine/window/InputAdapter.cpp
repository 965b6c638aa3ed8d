/*
 * Handle turns one SDL event at a time into calls on Input, Screen and Gui, and its Outcome tells
 * the caller whether the event was used, ignored or asks to quit. Mouse and finger positions pass
 * through ToScreen, which relies on height_, so a resize has to be handled before the positions
 * that follow it. The button and Space flags and the finger map live between calls and pair mouse,
 * Space and finger releases with their presses.
 */
#include "engine/window/InputAdapter.h"

#include <SDL2/SDL_touch.h>

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/Gui.h"

namespace engine::window {
namespace {

constexpr int kMouseFinger = 0;

// The Gui button under a window point (pixels from the top-left), clicked on release.
void ClickGuiAt(float x, float y) {
  // The first button in the list that contains the point wins; the return keeps one release from
  // clicking two overlapping buttons.
  for (const GuiItem& item : Gui::Items())
    if (item.kind == GuiItem::Kind::Button && item.rect.Contains({x, y})) {
      Gui::SimulateClick(item.text);
      return;
    }
}

}  // namespace

Vector2 InputAdapter::ToScreen(float x, float y) const {
  // In a window 600 high, row 0 becomes 599.5 and row 599 becomes 0.5.
  return {x + 0.5f, static_cast<float>(height_) - y - 0.5f};
}

// Gives a finger the lowest touch id not in use, counting from 1, and keeps it until Handle erases
// the entry on finger up. With ids 1 and 2 held and 1 lifted, the next finger gets 1 while the
// other stays 2.
int InputAdapter::FingerSlot(SDL_FingerID id) {
  if (auto it = fingers_.find(id); it != fingers_.end()) return it->second;
  int slot = kMouseFinger + 1;
  const auto taken = [&](int n) {
    return std::any_of(fingers_.begin(), fingers_.end(),
                       [n](const auto& f) { return f.second == n; });
  };
  while (taken(slot)) ++slot;
  fingers_[id] = slot;
  return slot;
}

InputAdapter::Outcome InputAdapter::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      return Outcome::Quit;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && e.window.data1 > 0 &&
          e.window.data2 > 0) {
        // Finger events scale by both values and ToScreen flips y with height_, so they must match
        // the size given to Screen. A size of zero never gets here, which keeps the last usable
        // one.
        width_ = e.window.data1;
        height_ = e.window.data2;
        Screen::SetResolution(width_, height_, false);
        return Outcome::Handled;
      }
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) return Outcome::Quit;
      return Outcome::Ignored;
    case SDL_TEXTINPUT:
      if (!Input::TextFieldEditing()) return Outcome::Ignored;
      Input::SimulateTextInput(e.text.text);
      return Outcome::Handled;
    case SDL_KEYDOWN:
      // While a text field is edited the keys type: Esc ends the edit instead of the game.
      if (Input::TextFieldEditing()) {
        // Runs ahead of the repeat check below, so a held Backspace keeps sending '\b'.
        switch (e.key.keysym.sym) {
          case SDLK_ESCAPE:
            Input::SimulateKeyDown(KeyCode::Escape);
            return Outcome::Handled;
          case SDLK_BACKSPACE:
            Input::SimulateTextInput("\b");
            return Outcome::Handled;
          case SDLK_RETURN:
          case SDLK_KP_ENTER:
            Input::SimulateTextInput("\n");
            return Outcome::Handled;
          default:
            return Outcome::Ignored;  // the characters come as text input
        }
      }
      if (e.key.keysym.sym == SDLK_ESCAPE) return Outcome::Quit;
      // Key repeats stop here, so holding the trigger key flips showTriggers_ once per press.
      if (e.key.repeat) return Outcome::Handled;
      if (e.key.keysym.sym == SDLK_SPACE && !spaceDown_) {
        spaceDown_ = true;
        Input::SimulatePointerDown(settings_.tapPoint);
        return Outcome::Handled;
      }
      if (e.key.keysym.sym == settings_.showTriggersKey) {
        showTriggers_ = !showTriggers_;
        return Outcome::Handled;
      }
      return Outcome::Ignored;
    case SDL_KEYUP:
      if (e.key.keysym.sym == SDLK_ESCAPE) {
        // Sent without asking TextFieldEditing, because the Escape press may already have ended
        // the edit.
        Input::SimulateKeyUp(KeyCode::Escape);
        return Outcome::Handled;
      }
      // A Space typed into a text field does not set spaceDown_, so its release is ignored, while
      // a tap begun before an edit still gets its release.
      if (e.key.keysym.sym == SDLK_SPACE && spaceDown_) {
        spaceDown_ = false;
        Input::SimulatePointerUp(settings_.tapPoint);
        return Outcome::Handled;
      }
      return Outcome::Ignored;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Touches arrive as finger events; their mouse copies would count twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
        return Outcome::Ignored;
      const Vector2 p = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        if (mouseDown_) return Outcome::Ignored;
        mouseDown_ = true;
        Input::SimulatePointerDown(p);
        Input::SimulateTouchBegin(kMouseFinger, p);
      } else {
        // A release whose press was not taken here is dropped, so touch 0 does not end without
        // having begun.
        if (!mouseDown_) return Outcome::Ignored;
        mouseDown_ = false;
        Input::SimulatePointerUp(p);
        Input::SimulateTouchEnd(kMouseFinger);
        // Takes the raw event position, since Gui rects are window pixels from the top-left too.
        ClickGuiAt(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      }
      return Outcome::Handled;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) return Outcome::Ignored;
      const Vector2 p = ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      Input::SimulatePointerMove(p);
      // The pointer also moves with no button held, but finger 0 exists only between press and
      // release.
      if (mouseDown_) Input::SimulateTouchMove(kMouseFinger, p);
      return Outcome::Handled;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions are 0..1 across the window.
      const Vector2 p = ToScreen(e.tfinger.x * static_cast<float>(width_),
                                 e.tfinger.y * static_cast<float>(height_));
      const int id = FingerSlot(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        Input::SimulateTouchBegin(id, p);
      } else if (e.type == SDL_FINGERMOTION) {
        Input::SimulateTouchMove(id, p);
      } else {
        Input::SimulateTouchEnd(id);
        fingers_.erase(e.tfinger.fingerId);
      }
      return Outcome::Handled;
    }
    default:
      return Outcome::Ignored;
  }
}

}  // namespace engine::window
