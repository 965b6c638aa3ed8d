// The per-frame input state: pointer, touches, keys, named buttons and axes.
//
// Devices (a window later, the headless driver and tests now) write into a pending device state
// through the Simulate* calls. At the start of every frame the scene's InputSystem latches that
// state, so everything read during the frame (Update, every physics step, LateUpdate) sees the
// same "went down this frame" answers.
//
//   Input::SimulatePointerDown({400, 300});   // pressed in the coming frame
//   scene.Step();                             // Input::GetMouseButtonDown(0) is true in it
//   Input::SimulatePointerUp();
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;       // pixels, origin at the bottom-left of the screen
  Vector2 deltaPosition;  // since the last frame
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;
};

enum class AxisKind {
  KeyOrButton,    // keys drive the value, smoothed by sensitivity and gravity
  MouseMovement,  // pointer movement of the frame times sensitivity (no smoothing)
  JoystickAxis,   // a stick position, read as it is outside the dead zone
};

// One entry of the axis table. Several entries may share a name ("Horizontal" from keys and a
// stick); a read returns the entry with the largest magnitude. A named button is an axis whose
// positive keys are the button's keys.
struct InputAxis {
  std::string name;
  AxisKind kind = AxisKind::KeyOrButton;
  KeyCode negative = KeyCode::None;
  KeyCode positive = KeyCode::None;
  KeyCode altNegative = KeyCode::None;
  KeyCode altPositive = KeyCode::None;
  float gravity = 3.0f;      // units per second back towards 0 with no key held
  float dead = 0.001f;       // magnitudes below this read as 0
  float sensitivity = 3.0f;  // units per second towards the held direction; scale for mouse axes
  bool snap = true;          // pressing the opposite direction restarts from 0 at once
  bool invert = false;
  int axisIndex = 0;  // MouseMovement: 0 x, 1 y, 2 scroll wheel. JoystickAxis: the stick axis.
};

// The default table, a conventional one:
//   "Horizontal"  A / D, Left / Right arrows, stick axis 0
//   "Vertical"    S / W, Down / Up arrows, stick axis 1
//   "Jump"        Space, JoystickButton0
//   "Fire1"       LeftControl, Mouse0
//   "Fire2"       LeftAlt, Mouse1, JoystickButton1
//   "Fire3"       LeftShift, Mouse2, JoystickButton2
//   "Submit"      Return, JoystickButton0;  "Cancel"  Escape, JoystickButton1
// Buttons rise and fall at 1000 units/s (one frame) and do not snap.
//   "Mouse X", "Mouse Y", "Mouse ScrollWheel"  pointer motion, scaled by 0.1 per pixel
std::vector<InputAxis> DefaultInputAxes();

// Actions to run at given frames: frame 0 acts now (before the coming frame), frame n right
// after the n-th following latch, so that it shows in the frame after that one.
class InputScript {
 public:
  InputScript& At(int frame, std::function<void()> action) {
    steps_.push_back({frame, std::move(action)});
    return *this;
  }
  // Pointer (and Mouse0) down in frame `frame` at pos, up again `holdFrames` frames later.
  InputScript& Tap(int frame, Vector2 pos, int holdFrames = 1);
  // A key held from frame `frame` for `holdFrames` frames.
  InputScript& HoldKey(int frame, KeyCode key, int holdFrames);

  struct Step {
    int frame;
    std::function<void()> action;
  };
  const std::vector<Step>& Steps() const { return steps_; }

 private:
  std::vector<Step> steps_;
};

class Input {
 public:
  // --- Pointer (mouse; the first touch also drives it) ---
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  static Vector3 MousePosition();  // pixels, z = 0
  static Vector2 MouseScrollDelta();

  // --- Touches ---
  static int TouchCount();
  static Touch GetTouch(int index);  // a default Touch for an index out of range
  static const std::vector<Touch>& Touches();
  static bool TouchSupported() { return true; }
  static bool& SimulateMouseWithTouches();  // default true

  // --- Keys ---
  static bool GetKeyDown(KeyCode key);
  static bool GetKey(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool AnyKey();
  static bool AnyKeyDown();
  // The text typed in this frame, as UTF-8: the characters in order, '\b' for a Backspace and
  // '\n' for Enter. Empty in a frame without typing.
  static const std::string& InputString();
  // Whether an interface text field is being edited: a window then sends its keys as typing
  // (Space types a space, Esc ends the edit) instead of as game keys. The interface sets it.
  static bool TextFieldEditing();
  static void SetTextFieldEditing(bool editing);

  // --- Named buttons and axes (unknown names log an error once and read as 0/false) ---
  static bool GetButtonDown(std::string_view name);
  static bool GetButton(std::string_view name);
  static bool GetButtonUp(std::string_view name);
  static float GetAxis(std::string_view name);
  static float GetAxisRaw(std::string_view name);

  // --- Presses for physics steps ---
  // A press reported to exactly one physics step: the first one run in or after the frame it went
  // down in. The frame-based GetKeyDown is seen by every step of its frame and by none when the
  // frame runs no step, which loses or doubles a press read in FixedUpdate. False outside a step.
  static bool GetKeyDownForStep(KeyCode key);
  static bool GetButtonDownForStep(std::string_view name);
  static void ResetInputAxes();  // smoothed values to 0 and keys released, for this frame

  // The axis table; replacing it resets the smoothed values.
  static const std::vector<InputAxis>& Axes();
  static void SetAxes(std::vector<InputAxis> axes);

  // --- Device side: the pending state the next frame latches ---
  static void SimulateKeyDown(KeyCode key);
  static void SimulateKeyUp(KeyCode key);
  // Presses (releases) the first key of the named button.
  static void SimulateButtonDown(std::string_view name);
  static void SimulateButtonUp(std::string_view name);
  // Mouse: a press or release at pos (the pointer jumps there, no motion delta).
  static void SimulatePointerDown(Vector2 pos, int button = 0);
  static void SimulatePointerUp(int button = 0);
  static void SimulatePointerUp(Vector2 pos, int button = 0);
  // Moves the pointer; the move counts for "Mouse X"/"Mouse Y" in the coming frame.
  static void SimulatePointerMove(Vector2 pos);
  static void SimulateScroll(float delta);
  // Typed text (UTF-8, '\b' and '\n' as in InputString) for the coming frame.
  static void SimulateTextInput(std::string_view text);
  // Touches: begin, move, end or cancel finger `fingerId`. A touch that begins and ends before
  // one latch still shows Began in one frame and Ended in the next.
  static void SimulateTouchBegin(int fingerId, Vector2 pos);
  static void SimulateTouchMove(int fingerId, Vector2 pos);
  static void SimulateTouchEnd(int fingerId);
  static void SimulateTouchCancel(int fingerId);
  // A held stick value for the named axis (raw and smoothed read it), until set again; 0 lets go.
  static void SimulateAxis(std::string_view name, float value);
  // The same with different smoothed (GetAxis) and raw (GetAxisRaw) reads, as a stick that is
  // still easing towards where it is held.
  static void SimulateAxis(std::string_view name, float smoothed, float raw);
  // Runs the script's steps at their frames (see InputScript).
  static void Play(const InputScript& script);
  // Releases everything and forgets pending and latched input and the scripts.
  static void ResetAll();

  // Latches the pending device state for a new frame; dt advances the smoothed axes.
  // The scene's InputSystem calls it; tools without a scene may call it themselves.
  static void Latch(float unscaledDt);
  static int64_t LatchCount();

 private:
  static void EnsureLatching();
};

// Latches input at the start of each frame of its scene. Input::Simulate* and the readers
// create it on the current scene, so nothing needs to install it by hand.
class InputSystem : public SceneSystem {
 public:
  explicit InputSystem(Scene& scene) : scene_(scene) {}
  void OnFrameBegin() override;

 private:
  Scene& scene_;
};

}  // namespace engine
