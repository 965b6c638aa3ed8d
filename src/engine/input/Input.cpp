/*
 * Turns device events into input that stays fixed for a frame. The Simulate calls write the device
 * half of one shared InputWorld; Latch copies it to the frame half at the start of a frame, and
 * the key, pointer and touch readers answer from that copy. Latch then merges the first touch into
 * Mouse0, notes which physics step is to see each press, moves the key-driven axes and finally
 * runs the script actions that are due, which feed the next latch. Axes and buttons are looked up
 * by name in a table where several entries may share one.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Static.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// A rate per second: any frame of 0.001 s or longer covers the whole way from 0 to 1.
constexpr float kButtonRate = 1000.0f;  // buttons reach 1 (and 0) within one frame
constexpr float kMousePixelScale = 0.1f;
constexpr float kStickDeadZone = 0.19f;

// One finger as the device reports it, plus what Latch has already shown of it. The entry outlives
// the end of the touch until the closing phase has been reported.
struct DeviceTouch {
  int id = 0;
  Vector2 pos;
  // Position at the previous latch, from which the next deltaPosition is measured.
  Vector2 lastLatched;
  // Set once Began has been shown; until then an end or cancel is held back.
  bool beganLatched = false;
  bool ended = false;
  bool canceled = false;
};

struct Scheduled {
  // The action runs at the end of the latch that brings latchCount to this number.
  int64_t afterLatch;
  std::function<void()> action;
};

// The fill is needed because a zeroed array would hold 0, which is also the starting value of
// physicsStepCount.
std::array<int64_t, kKeyCodeCount> MakeNoPresses() {
  std::array<int64_t, kKeyCodeCount> a{};
  a.fill(-1);
  return a;
}

// All input state in one value, so that a reset is a single assignment.
struct InputWorld {
  // Device side, written by Simulate* between latches.
  std::array<bool, kKeyCodeCount> held{};
  // Kept apart from held so that a quick tap is not lost: a key pressed and released between two
  // latches has held false, yet both its edges still show.
  std::array<bool, kKeyCodeCount> pressed{};   // went down since the last latch
  std::array<bool, kKeyCodeCount> released{};  // went up since the last latch
  Vector2 pointer;
  // Sum of the pointer moves since the last latch, not a position.
  Vector2 pointerMotion;
  float scroll = 0;
  std::string typed;
  bool textFieldEditing = false;
  std::vector<DeviceTouch> touches;  // in the order they began
  struct AxisOverride {
    std::string name;
    float smoothed = 0;
    float raw = 0;
  };
  // Simulated axis values. They stay in force across frames until set again or reset, and are read
  // directly without waiting for a latch.
  std::vector<AxisOverride> axisOverrides;
  std::vector<Scheduled> scheduled;

  // Frame side, fixed at the latch.
  std::array<bool, kKeyCodeCount> frameHeld{};
  std::array<bool, kKeyCodeCount> frameDown{};
  std::array<bool, kKeyCodeCount> frameUp{};
  // Per key, the number the physics step counter will have at the step that sees its last press;
  // -1 for none. Counting steps rather than clearing a flag after a step keeps a press for a frame
  // that runs no step and shows it to one step only in a frame that runs two.
  std::array<int64_t, kKeyCodeCount> stepOfPress = MakeNoPresses();
  Vector2 framePointer;
  Vector2 frameMotion;
  float frameScroll = 0;
  std::string frameTyped;
  std::vector<Touch> frameTouches;

  std::vector<InputAxis> axes = DefaultInputAxes();
  // Parallel to axes, entry by entry. It must be declared after axes, since its initialiser reads
  // their count.
  std::vector<float> axisValues = std::vector<float>(axes.size(), 0.0f);
  // The transparent comparison allows a lookup by string_view without building a string.
  std::set<std::string, std::less<>> reportedUnknown;
  int64_t latchCount = 0;
  bool simulateMouseWithTouches = true;
};

// Built on first use, so it is ready even for calls made during static initialisation.
InputWorld& World() {
  static InputWorld world;
  return world;
}

// Input from one test or scene must never leak into the next.
class InputReset : public StaticBase {
 public:
  void ResetToInitial() override { Input::ResetAll(); }
};
// Its construction alone registers it, so StaticBase::ResetAll clears input along with the other
// statics.
InputReset g_inputReset;

int Index(KeyCode k) {
  return static_cast<int>(k);
}
bool ValidKey(KeyCode k) {
  // Index 0 is refused, so an unused key slot in an axis, which holds None, reads as not pressed.
  return Index(k) > 0 && Index(k) < kKeyCodeCount;
}

void Press(KeyCode k) {
  if (!ValidKey(k)) return;
  InputWorld& w = World();
  // A repeated press of a key already down makes no second down edge.
  if (w.held[Index(k)]) return;
  w.held[Index(k)] = true;
  w.pressed[Index(k)] = true;
}

void Release(KeyCode k) {
  if (!ValidKey(k)) return;
  InputWorld& w = World();
  // A release without a press before it makes no up edge.
  if (!w.held[Index(k)]) return;
  w.held[Index(k)] = false;
  w.released[Index(k)] = true;
}

bool FrameHeld(KeyCode k) {
  return ValidKey(k) && World().frameHeld[Index(k)];
}
bool FrameDown(KeyCode k) {
  return ValidKey(k) && World().frameDown[Index(k)];
}
bool FrameUp(KeyCode k) {
  return ValidKey(k) && World().frameUp[Index(k)];
}

// Logs an unknown name once per teardown cycle; returns false for it.
bool KnownName(std::string_view name) {
  InputWorld& w = World();
  for (const InputAxis& a : w.axes)
    if (a.name == name) return true;
  if (w.reportedUnknown.find(name) == w.reportedUnknown.end()) {
    w.reportedUnknown.emplace(name);
    Log::Error("Input axis or button \"" + std::string(name) + "\" is not set up");
  }
  return false;
}

float RawValue(const InputAxis& a) {
  const InputWorld& w = World();
  float v = 0;
  switch (a.kind) {
    case AxisKind::KeyOrButton:
      // Two keys for the same direction still give 1, and opposite directions cancel out: 1 - 1 =
      // 0.
      v = (FrameHeld(a.positive) || FrameHeld(a.altPositive) ? 1.0f : 0.0f) -
          (FrameHeld(a.negative) || FrameHeld(a.altNegative) ? 1.0f : 0.0f);
      break;
    case AxisKind::MouseMovement:
      // An axisIndex other than 0 or 1 reads the scroll wheel. With a sensitivity of 0.1, a move
      // of 30 pixels gives 3.
      v = (a.axisIndex == 0   ? w.frameMotion.x
           : a.axisIndex == 1 ? w.frameMotion.y
                              : w.frameScroll) *
          a.sensitivity;
      break;
    case AxisKind::JoystickAxis:
      v = 0;  // no stick device yet; SimulateAxis stands in for one
      break;
  }
  return a.invert ? -v : v;
}

float OverrideValue(std::string_view name, bool raw) {
  // An axis without a simulated value gives 0, which any real input then beats in ReadAxis.
  for (const auto& o : World().axisOverrides)
    if (o.name == name) return raw ? o.raw : o.smoothed;
  return 0;
}

// True only inside the one physics step whose number Latch stored for the press; outside a step it
// is false even in the frame of the press.
bool StepDown(KeyCode k) {
  if (!ValidKey(k)) return false;
  const TimeState& t = Time::State();
  return t.inPhysicsStep && World().stepOfPress[Index(k)] == t.physicsStepCount;
}

// Largest magnitude over the entries of this name and a held simulated stick.
float ReadAxis(std::string_view name, bool raw) {
  if (!KnownName(name)) return 0;
  const InputWorld& w = World();
  // The simulated value is the starting point and skips the dead zone. An entry replaces it only
  // with a strictly larger magnitude: 0.5 simulated against a held key at 1 gives 1, while on a
  // tie the earlier value stays.
  float best = OverrideValue(name, raw);
  for (size_t i = 0; i < w.axes.size(); ++i) {
    const InputAxis& a = w.axes[i];
    if (a.name != name) continue;
    // Only key axes have a smoothed value kept by Latch; mouse and stick entries give the same
    // result either way.
    float v = (a.kind == AxisKind::KeyOrButton && !raw) ? w.axisValues[i] : RawValue(a);
    // The dead zone cuts off without rescaling: with 0.19, a value of 0.18 becomes 0 and 0.2 stays
    // 0.2.
    if (std::fabs(v) < a.dead) v = 0;
    if (std::fabs(v) > std::fabs(best)) best = v;
  }
  return best;
}

// Asks pred about the positive keys of each entry with this name, and one hit is enough. Negative
// keys do not count, so "Horizontal" as a button answers to D but not to A.
template <class Pred>
bool AnyButtonKey(std::string_view name, Pred pred) {
  if (!KnownName(name)) return false;
  for (const InputAxis& a : World().axes)
    if (a.name == name && (pred(a.positive) || pred(a.altPositive))) return true;
  return false;
}

// Gravity, sensitivity, dead zone and snap keep the defaults of InputAxis; ButtonAxis overrides
// three of them.
InputAxis KeyAxis(std::string name, KeyCode neg, KeyCode pos, KeyCode altNeg, KeyCode altPos) {
  InputAxis a;
  a.name = std::move(name);
  a.negative = neg;
  a.positive = pos;
  a.altNegative = altNeg;
  a.altPositive = altPos;
  return a;
}

InputAxis ButtonAxis(std::string name, KeyCode key, KeyCode alt) {
  // Without negative keys the value stays between 0 and 1.
  InputAxis a = KeyAxis(std::move(name), KeyCode::None, key, KeyCode::None, alt);
  a.gravity = kButtonRate;
  a.sensitivity = kButtonRate;
  a.snap = false;
  return a;
}

InputAxis MouseAxisEntry(std::string name, int index) {
  InputAxis a;
  a.name = std::move(name);
  a.kind = AxisKind::MouseMovement;
  a.gravity = 0;
  // No dead zone, so that slow mouse movement of a pixel or two is not swallowed.
  a.dead = 0;
  a.sensitivity = kMousePixelScale;
  a.snap = false;
  a.axisIndex = index;
  return a;
}

InputAxis StickAxis(std::string name, int index) {
  InputAxis a;
  a.name = std::move(name);
  a.kind = AxisKind::JoystickAxis;
  a.gravity = 0;
  a.dead = kStickDeadZone;
  a.sensitivity = 1;
  a.snap = false;
  a.axisIndex = index;
  return a;
}

// Only marks the touch; Latch reports the phase and drops the entry. An unknown finger is ignored.
void DeviceTouchEnd(int fingerId, bool cancel) {
  for (DeviceTouch& t : World().touches) {
    // Skips a touch that is already over, so the first outcome, ended or canceled, stands.
    if (t.id == fingerId && !t.ended && !t.canceled) {
      (cancel ? t.canceled : t.ended) = true;
      return;
    }
  }
}

}  // namespace

std::string_view KeyCodeName(KeyCode key) {
  // Indexed by the key's numeric value, so the names must stand in the order of the enum. The
  // assert below checks their number, not their order.
  static constexpr std::string_view kNames[] = {"None",
                                                "A",
                                                "B",
                                                "C",
                                                "D",
                                                "E",
                                                "F",
                                                "G",
                                                "H",
                                                "I",
                                                "J",
                                                "K",
                                                "L",
                                                "M",
                                                "N",
                                                "O",
                                                "P",
                                                "Q",
                                                "R",
                                                "S",
                                                "T",
                                                "U",
                                                "V",
                                                "W",
                                                "X",
                                                "Y",
                                                "Z",
                                                "Alpha0",
                                                "Alpha1",
                                                "Alpha2",
                                                "Alpha3",
                                                "Alpha4",
                                                "Alpha5",
                                                "Alpha6",
                                                "Alpha7",
                                                "Alpha8",
                                                "Alpha9",
                                                "F1",
                                                "F2",
                                                "F3",
                                                "F4",
                                                "F5",
                                                "F6",
                                                "F7",
                                                "F8",
                                                "F9",
                                                "F10",
                                                "F11",
                                                "F12",
                                                "Space",
                                                "Return",
                                                "Escape",
                                                "Tab",
                                                "Backspace",
                                                "Delete",
                                                "Insert",
                                                "Home",
                                                "End",
                                                "PageUp",
                                                "PageDown",
                                                "LeftShift",
                                                "RightShift",
                                                "LeftControl",
                                                "RightControl",
                                                "LeftAlt",
                                                "RightAlt",
                                                "UpArrow",
                                                "DownArrow",
                                                "LeftArrow",
                                                "RightArrow",
                                                "Mouse0",
                                                "Mouse1",
                                                "Mouse2",
                                                "JoystickButton0",
                                                "JoystickButton1",
                                                "JoystickButton2",
                                                "JoystickButton3",
                                                "JoystickButton4",
                                                "JoystickButton5",
                                                "JoystickButton6",
                                                "JoystickButton7",
                                                "JoystickButton8",
                                                "JoystickButton9"};
  static_assert(std::size(kNames) == kKeyCodeCount, "every key needs a name");
  const int i = static_cast<int>(key);
  // A value outside the enum reads as "None" instead of indexing past the table.
  return (i >= 0 && i < kKeyCodeCount) ? kNames[i] : "None";
}

KeyCode KeyCodeFromName(std::string_view name) {
  // This name is not in the table, so the search below would not find it.
  if (name == "Joystick1Button8") return KeyCode::Joystick1Button8;
  // Starts at 1 because "None" and unknown names both end in the fallback after the loop. The
  // match is case-sensitive.
  for (int i = 1; i < kKeyCodeCount; ++i)
    if (KeyCodeName(static_cast<KeyCode>(i)) == name) return static_cast<KeyCode>(i);
  return KeyCode::None;
}

// The readers combine entries of the same name, so "Horizontal" takes both the keys and the stick.
std::vector<InputAxis> DefaultInputAxes() {
  using K = KeyCode;
  std::vector<InputAxis> axes;
  axes.push_back(KeyAxis("Horizontal", K::A, K::D, K::LeftArrow, K::RightArrow));
  axes.push_back(KeyAxis("Vertical", K::S, K::W, K::DownArrow, K::UpArrow));
  axes.push_back(StickAxis("Horizontal", 0));
  axes.push_back(StickAxis("Vertical", 1));
  axes.push_back(ButtonAxis("Jump", K::Space, K::JoystickButton0));
  axes.push_back(ButtonAxis("Fire1", K::LeftControl, K::Mouse0));
  // An entry has room for two positive keys, so the joystick button for the same name needs an
  // entry of its own.
  axes.push_back(ButtonAxis("Fire2", K::LeftAlt, K::Mouse1));
  axes.push_back(ButtonAxis("Fire2", K::JoystickButton1, K::None));
  axes.push_back(ButtonAxis("Fire3", K::LeftShift, K::Mouse2));
  axes.push_back(ButtonAxis("Fire3", K::JoystickButton2, K::None));
  axes.push_back(ButtonAxis("Submit", K::Return, K::JoystickButton0));
  axes.push_back(ButtonAxis("Cancel", K::Escape, K::JoystickButton1));
  axes.push_back(MouseAxisEntry("Mouse X", 0));
  axes.push_back(MouseAxisEntry("Mouse Y", 1));
  axes.push_back(MouseAxisEntry("Mouse ScrollWheel", 2));
  return axes;
}

InputScript& InputScript::Tap(int frame, Vector2 pos, int holdFrames) {
  At(frame, [pos] { Input::SimulatePointerDown(pos); });
  // At least one frame lies between down and up: a tap at frame 10 with holdFrames 0 is released
  // at frame 11. The release names no position, so the pointer stays where it was pressed.
  At(frame + std::max(holdFrames, 1), [] { Input::SimulatePointerUp(); });
  return *this;
}

InputScript& InputScript::HoldKey(int frame, KeyCode key, int holdFrames) {
  // The key is captured by value, since the action runs long after this call has returned.
  At(frame, [key] { Input::SimulateKeyDown(key); });
  At(frame + std::max(holdFrames, 1), [key] { Input::SimulateKeyUp(key); });
  return *this;
}

// --- readers ---

bool Input::GetMouseButtonDown(int button) {
  // Mouse buttons are stored as keys, so they pass through the same frame arrays as the keyboard.
  return FrameDown(MouseButtonKey(button));
}
bool Input::GetMouseButton(int button) {
  return FrameHeld(MouseButtonKey(button));
}
bool Input::GetMouseButtonUp(int button) {
  return FrameUp(MouseButtonKey(button));
}
Vector3 Input::MousePosition() {
  return ToVector3(World().framePointer);
}
Vector2 Input::MouseScrollDelta() {
  return {0.0f, World().frameScroll};
}

int Input::TouchCount() {
  return static_cast<int>(World().frameTouches.size());
}
Touch Input::GetTouch(int index) {
  const auto& t = World().frameTouches;
  // An index out of range gives a default Touch rather than failing.
  return (index >= 0 && index < static_cast<int>(t.size())) ? t[index] : Touch{};
}
const std::vector<Touch>& Input::Touches() {
  // The vector is refilled by the next latch, so a caller that wants to keep the touches past this
  // frame must copy them.
  return World().frameTouches;
}
// Returned by reference so that callers can assign to it; ResetAll sets it back to true.
bool& Input::SimulateMouseWithTouches() {
  return World().simulateMouseWithTouches;
}

bool Input::GetKeyDown(KeyCode key) {
  return FrameDown(key);
}
bool Input::GetKey(KeyCode key) {
  return FrameHeld(key);
}
bool Input::GetKeyUp(KeyCode key) {
  return FrameUp(key);
}
// Counts mouse and joystick buttons too, as they share the array.
bool Input::AnyKey() {
  const auto& h = World().frameHeld;
  return std::any_of(h.begin(), h.end(), [](bool b) { return b; });
}
bool Input::AnyKeyDown() {
  const auto& d = World().frameDown;
  return std::any_of(d.begin(), d.end(), [](bool b) { return b; });
}

bool Input::GetButtonDown(std::string_view name) {
  return AnyButtonKey(name, FrameDown);
}
// For code that runs in physics steps, where GetKeyDown would show the same press in both steps of
// a frame that runs two, and would miss it if its frame ran none.
bool Input::GetKeyDownForStep(KeyCode key) {
  return StepDown(key);
}
bool Input::GetButtonDownForStep(std::string_view name) {
  return AnyButtonKey(name, StepDown);
}
bool Input::GetButton(std::string_view name) {
  return AnyButtonKey(name, FrameHeld);
}
bool Input::GetButtonUp(std::string_view name) {
  return AnyButtonKey(name, FrameUp);
}
float Input::GetAxis(std::string_view name) {
  return ReadAxis(name, false);
}
float Input::GetAxisRaw(std::string_view name) {
  return ReadAxis(name, true);
}

// Clears the frame side but not held, so a key still down reads as held again after the next
// latch, without a new down edge. Simulated axes and touches are left alone.
void Input::ResetInputAxes() {
  InputWorld& w = World();
  std::fill(w.axisValues.begin(), w.axisValues.end(), 0.0f);
  w.frameHeld.fill(false);
  w.frameDown.fill(false);
  w.frameUp.fill(false);
  w.stepOfPress.fill(-1);
}

const std::vector<InputAxis>& Input::Axes() {
  return World().axes;
}
void Input::SetAxes(std::vector<InputAxis> axes) {
  InputWorld& w = World();
  w.axes = std::move(axes);
  // Keeps the values parallel to the new axes; smoothing starts again from 0.
  w.axisValues.assign(w.axes.size(), 0.0f);
  // The new set may define a name reported before, so names are judged afresh and one still
  // missing is logged again.
  w.reportedUnknown.clear();
}

// --- device side ---

void Input::EnsureLatching() {
  // The scene's InputSystem is what calls Latch each frame. Without a scene there is nothing to
  // ask, and device state gathers until Latch is called directly.
  if (Scene* s = Scene::Current()) s->System<InputSystem>();
}

void Input::SimulateKeyDown(KeyCode key) {
  EnsureLatching();
  Press(key);
}
void Input::SimulateKeyUp(KeyCode key) {
  EnsureLatching();
  Release(key);
}

void Input::SimulateButtonDown(std::string_view name) {
  if (!KnownName(name)) return;
  for (const InputAxis& a : World().axes) {
    // Presses just the first key found for the name, Space for "Jump" in the default set.
    // SimulateButtonUp searches the same way, so it releases that same key as long as the axes
    // were not replaced in between.
    if (a.name == name && a.positive != KeyCode::None) return SimulateKeyDown(a.positive);
  }
}
void Input::SimulateButtonUp(std::string_view name) {
  if (!KnownName(name)) return;
  for (const InputAxis& a : World().axes) {
    if (a.name == name && a.positive != KeyCode::None) return SimulateKeyUp(a.positive);
  }
}

void Input::SimulatePointerDown(Vector2 pos, int button) {
  EnsureLatching();
  // Sets the position without adding to pointerMotion, so a tap elsewhere on the screen does not
  // read as mouse movement.
  World().pointer = pos;
  Press(MouseButtonKey(button));
}
void Input::SimulatePointerUp(int button) {
  EnsureLatching();
  Release(MouseButtonKey(button));
}
void Input::SimulatePointerUp(Vector2 pos, int button) {
  World().pointer = pos;
  SimulatePointerUp(button);
}
void Input::SimulatePointerMove(Vector2 pos) {
  EnsureLatching();
  InputWorld& w = World();
  // Must come before the pointer is updated. Moves add up: x from 10 to 15 and then to 12 gives 5
  // - 3 = 2.
  w.pointerMotion += pos - w.pointer;
  w.pointer = pos;
}
void Input::SimulateScroll(float delta) {
  EnsureLatching();
  World().scroll += delta;
}

void Input::SimulateTextInput(std::string_view text) {
  EnsureLatching();
  World().typed += text;
}

const std::string& Input::InputString() {
  // A reader that asks for latching as well, because frameTyped is filled only by Latch.
  EnsureLatching();
  return World().frameTyped;
}

bool Input::TextFieldEditing() {
  return World().textFieldEditing;
}
void Input::SetTextFieldEditing(bool editing) {
  World().textFieldEditing = editing;
}

void Input::SimulateTouchBegin(int fingerId, Vector2 pos) {
  EnsureLatching();
  // A second begin for a finger still down is ignored, and its position is not taken over.
  for (const DeviceTouch& t : World().touches)
    if (t.id == fingerId && !t.ended && !t.canceled) return;  // already down
  DeviceTouch t;
  t.id = fingerId;
  t.pos = pos;
  t.lastLatched = pos;
  World().touches.push_back(t);
}
void Input::SimulateTouchMove(int fingerId, Vector2 pos) {
  EnsureLatching();
  // A finger that is unknown or already over is ignored, so a late move cannot shift the position
  // of its end.
  for (DeviceTouch& t : World().touches)
    if (t.id == fingerId && !t.ended && !t.canceled) t.pos = pos;
}
void Input::SimulateTouchEnd(int fingerId) {
  EnsureLatching();
  DeviceTouchEnd(fingerId, false);
}
void Input::SimulateTouchCancel(int fingerId) {
  EnsureLatching();
  DeviceTouchEnd(fingerId, true);
}

void Input::SimulateAxis(std::string_view name, float value) {
  SimulateAxis(name, value, value);
}

void Input::SimulateAxis(std::string_view name, float smoothed, float raw) {
  EnsureLatching();
  auto& overrides = World().axisOverrides;
  for (auto& o : overrides) {
    // A later call replaces the value rather than adding to it. Passing 0 lets go of the axis,
    // though the entry stays.
    if (o.name == name) {
      o.smoothed = smoothed;
      o.raw = raw;
      return;
    }
  }
  overrides.push_back({std::string(name), smoothed, raw});
}

void Input::Play(const InputScript& script) {
  EnsureLatching();
  InputWorld& w = World();
  for (const InputScript::Step& s : script.Steps()) {
    // A step for frame 0 or earlier acts now and shows at the next latch. With latchCount at 100,
    // a step for frame 3 runs at the end of latch 103 and shows at latch 104, three frames after a
    // step for frame 0.
    if (s.frame <= 0)
      s.action();
    else
      w.scheduled.push_back({w.latchCount + s.frame, s.action});
  }
}

void Input::ResetAll() {
  InputWorld& w = World();
  // Also drops scheduled script steps, restores the default axes and sets latchCount back to 0.
  w = InputWorld{};
}

int64_t Input::LatchCount() {
  return World().latchCount;
}

// Takes the device state over into the frame and prepares the next one; dt is used only to move
// the key axes. The order matters: touches are merged before presses are numbered and axes are
// moved, so that both take a touch for Mouse0.
void Input::Latch(float dt) {
  InputWorld& w = World();
  w.frameHeld = w.held;
  w.frameDown = w.pressed;
  w.frameUp = w.released;
  // Edges are used up here, which makes a down or up last exactly one frame, while held carries
  // over.
  w.pressed.fill(false);
  w.released.fill(false);
  w.frameMotion = w.pointerMotion;
  w.pointerMotion = {};
  w.frameScroll = w.scroll;
  w.scroll = 0;
  w.frameTyped = std::move(w.typed);
  // A moved-from string has unspecified contents, so it is emptied explicitly.
  w.typed.clear();

  // Touches: Began shows for one frame before any end of the same finger does.
  w.frameTouches.clear();
  for (DeviceTouch& t : w.touches) {
    Touch out;
    out.fingerId = t.id;
    out.position = t.pos;
    out.deltaPosition = t.pos - t.lastLatched;
    // A finger that goes down and up between two latches shows Began at this latch and Ended at
    // the next.
    if (!t.beganLatched) {
      out.phase = TouchPhase::Began;
      // Movement before the first latch is left out; the touch simply begins at its latest
      // position.
      out.deltaPosition = {};
      t.beganLatched = true;
    } else if (t.canceled) {
      out.phase = TouchPhase::Canceled;
    } else if (t.ended) {
      out.phase = TouchPhase::Ended;
    } else {
      out.phase = (out.deltaPosition.x != 0 || out.deltaPosition.y != 0) ? TouchPhase::Moved
                                                                         : TouchPhase::Stationary;
    }
    t.lastLatched = t.pos;
    w.frameTouches.push_back(out);
  }
  w.touches.erase(std::remove_if(w.touches.begin(), w.touches.end(),
                                 [&](const DeviceTouch& t) {
                                   for (const Touch& f : w.frameTouches)
                                     if (f.fingerId == t.id && (f.phase == TouchPhase::Ended ||
                                                                f.phase == TouchPhase::Canceled))
                                       return true;
                                   return false;
                                 }),
                  w.touches.end());

  w.framePointer = w.pointer;
  if (w.simulateMouseWithTouches && !w.frameTouches.empty()) {
    // The first touch is the pointer: its press and release are Mouse0's.
    const Touch& primary = w.frameTouches.front();
    const int m0 = static_cast<int>(KeyCode::Mouse0);
    const bool ending = primary.phase == TouchPhase::Ended || primary.phase == TouchPhase::Canceled;
    // Combined with the mouse state by or, so a touch adds to a real button press and does not
    // cancel it.
    w.frameDown[m0] = w.frameDown[m0] || primary.phase == TouchPhase::Began;
    w.frameUp[m0] = w.frameUp[m0] || ending;
    // In the frame where the touch ends, Mouse0 reads as up and, unless the button itself is down,
    // no longer as held.
    w.frameHeld[m0] = w.frameHeld[m0] || !ending;
    w.framePointer = primary.position;
    w.frameMotion += primary.deltaPosition;
    // Moves the device pointer along, so it stays at the last touch position after the finger
    // lifts.
    w.pointer = primary.position;
  }

  // With a step count of 40, a press is stored as 41. If the frame runs steps 41 and 42, only 41
  // sees it; if it runs none, the press waits for step 41 in a later frame. Touch presses count
  // too, as they are already merged into frameDown.
  const int64_t nextStep = Time::State().physicsStepCount + 1;
  for (int k = 0; k < kKeyCodeCount; ++k)
    if (w.frameDown[k]) w.stepOfPress[k] = nextStep;

  // Key-driven axes move towards the held direction, or fall back by gravity.
  for (size_t i = 0; i < w.axes.size(); ++i) {
    const InputAxis& a = w.axes[i];
    if (a.kind != AxisKind::KeyOrButton) continue;
    float& v = w.axisValues[i];
    // Reads the frame side, so frameHeld must be final by now.
    const float target = RawValue(a);
    if (target != 0) {
      // On a change of direction the axis starts again from 0 instead of travelling back: at -0.6
      // with target 1, it first becomes 0.
      if (a.snap && v * target < 0) v = 0;
      // With a sensitivity of 3 and a frame of 0.02 s the value moves by 0.06, and the target is
      // not overshot.
      v = MoveTowards(v, target, a.sensitivity * dt);
    } else {
      v = MoveTowards(v, 0.0f, a.gravity * dt);
    }
  }

  // Raised before the comparison below, so afterLatch names the latch just finished.
  ++w.latchCount;
  // Actions scheduled for after this latch feed the next one.
  std::vector<Scheduled> due;
  // Due actions are moved out before any of them runs, because an action may call Play, which
  // appends to this vector and would invalidate the iterator.
  auto& s = w.scheduled;
  for (auto it = s.begin(); it != s.end();) {
    if (it->afterLatch <= w.latchCount) {
      due.push_back(std::move(*it));
      it = s.erase(it);
    } else {
      ++it;
    }
  }
  // Run last and in the order they were scheduled, so what they change on the device side does not
  // reach the frame just latched.
  for (Scheduled& d : due) d.action();
}

void InputSystem::OnFrameBegin() {
  // Unscaled time, so the axes still respond while the time scale is 0.
  float dt = scene_.GetTime().unscaledDeltaTime;
  // With no positive frame time yet, the configured one is used; a dt of 0 would leave the key
  // axes where they are.
  if (dt <= 0) dt = scene_.Settings().frameTime;
  Input::Latch(dt);
}

}  // namespace engine
