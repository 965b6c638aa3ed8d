// Physical keys and buttons the input state tracks: keyboard, mouse buttons, joystick buttons.
#pragma once

#include <string_view>

namespace engine {

// Our own numbering: the values are indices into the input state, not platform scan codes.
enum class KeyCode : int {
  None = 0,
  // Letters
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  // Digits of the main row
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  // Function keys
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  // Editing and control
  Space,
  Return,
  Escape,
  Tab,
  Backspace,
  Delete,
  Insert,
  Home,
  End,
  PageUp,
  PageDown,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  // Mouse buttons (0 primary, 1 secondary, 2 middle); a touch presses Mouse0.
  Mouse0,
  Mouse1,
  Mouse2,
  // Buttons of the first joystick
  JoystickButton0,
  JoystickButton1,
  JoystickButton2,
  JoystickButton3,
  JoystickButton4,
  JoystickButton5,
  JoystickButton6,
  JoystickButton7,
  JoystickButton8,
  JoystickButton9,
  Count,
  // The first joystick's button 8 under the name settings may use for it; after Count so that it
  // takes no slot of its own.
  Joystick1Button8 = JoystickButton8,
};

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

// Mouse button n (0..2) as a key; None outside that range.
constexpr KeyCode MouseButtonKey(int button) {
  return (button >= 0 && button <= 2)
             ? static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button)
             : KeyCode::None;
}
// Joystick button n (0..9) as a key; None outside that range.
constexpr KeyCode JoystickButtonKey(int button) {
  return (button >= 0 && button <= 9)
             ? static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + button)
             : KeyCode::None;
}

// "LeftControl", "A", "JoystickButton8"... for logs and the call records of tests.
std::string_view KeyCodeName(KeyCode key);
// The key of a KeyCodeName text, "Joystick1Button8" included; None for any other text.
KeyCode KeyCodeFromName(std::string_view name);

}  // namespace engine
