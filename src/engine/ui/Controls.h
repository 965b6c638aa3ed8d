// The controls a player works: buttons, toggles, text fields, sliders and scroll views. Code
// and tests act on them like a player through UiSystem's Press/SetToggle/EndEdit/SetSlider,
// which respect the same gates as the pointer (see UiSystem.h).
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiAction.h"

namespace engine {

class Graphic;
class RectTransform;
class Text;

// A control that can be switched to not take input while staying visible.
class Selectable : public Behaviour {
 public:
  bool interactable = true;
  Graphic* targetGraphic = nullptr;  // the control's own picture (optional)
};

class Button : public Selectable, public IPointerClickHandler {
  ENGINE_COMPONENT(Button)
 public:
  UiAction<> onClick;
  void OnPointerClick() override { onClick.Invoke(); }
};

class Toggle : public Selectable, public IPointerClickHandler {
  ENGINE_COMPONENT(Toggle)
 public:
  bool IsOn() const { return isOn_; }
  // Calls onValueChanged when the value changes.
  void SetIsOn(bool on);
  // Sets the value without calling anyone (scene set-up).
  void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
  UiAction<bool> onValueChanged;
  void OnPointerClick() override { SetIsOn(!isOn_); }

 private:
  bool isOn_ = true;
};

// A one-line text field. A click on it starts an edit: typed text goes in (within
// characterLimit, counted in characters, and as contentType lets through) until Enter, Esc or a
// press elsewhere ends the edit, which calls onEndEdit with the text. The UiSystem routes the
// clicks and the frame's typing (Input::InputString) to it.
class InputField : public Selectable, public IPointerClickHandler {
  ENGINE_COMPONENT(InputField)
 public:
  enum class ContentType {
    Standard,       // any printable character
    Alphanumeric,   // ASCII letters and digits
    IntegerNumber,  // digits, and a minus first
  };

  Text* textComponent = nullptr;  // shows the typed text when set
  int characterLimit = 0;         // characters (not bytes); 0: no limit
  ContentType contentType = ContentType::Standard;

  const std::string& text() const { return text_; }
  // Sets the text (cut to characterLimit) as typing would; calls onValueChanged when it changes.
  void SetText(std::string text);
  UiAction<const std::string&> onValueChanged;
  UiAction<const std::string&> onEndEdit;

  bool IsEditing() const { return editing_; }
  // Starts an edit (what a click does); nothing when the field could not take a tap.
  void ActivateInputField();
  // Ends the edit: onEndEdit with the text. Nothing when not editing.
  void DeactivateInputField();
  // Typing into the field while it is edited, as Input::InputString gives it: characters are
  // added, '\b' takes the last character away, '\n' or '\r' ends the edit (what follows is not
  // typed). Control characters and bytes that are not UTF-8 are dropped.
  void Type(std::string_view typed);

  void OnPointerClick() override { ActivateInputField(); }

 private:
  void ShowText();
  std::string text_;
  bool editing_ = false;
};

class Slider : public Selectable {
  ENGINE_COMPONENT(Slider)
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;

  float Value() const { return value_; }
  // Clamped to [minValue, maxValue] (rounded when wholeNumbers); calls onValueChanged on a change.
  void SetValue(float v);
  // The same value without calling anyone (a panel showing a value set elsewhere).
  void SetValueWithoutNotify(float v) { value_ = Limited(v); }
  float NormalizedValue() const;
  UiAction<float> onValueChanged;

 private:
  float Limited(float v) const;
  float value_ = 0.0f;
};

// A view onto a larger content rectangle. The normalised position runs from 0 (content's bottom,
// or left edge, in view) to 1 (its top, or right edge, in view).
class ScrollRect : public Behaviour {
  ENGINE_COMPONENT(ScrollRect)
 public:
  RectTransform* content = nullptr;
  RectTransform* viewport = nullptr;  // null: this object's rectangle
  bool horizontal = false;
  bool vertical = true;

  Vector2 NormalizedPosition() const;
  // Moves the content; calls onValueChanged.
  void SetNormalizedPosition(Vector2 p);
  UiAction<Vector2> onValueChanged;
};

}  // namespace engine
