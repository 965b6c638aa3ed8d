// Pointer notifications an element can take: a component implements the interface, or an object
// carries a PointerEventTrigger with listeners. A press goes to the nearest object at or above
// the hit element that takes it; a click needs the press and the release on the same object.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/UiAction.h"

namespace engine {

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown() = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp() = 0;
};

class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick() = 0;
};

class PointerEventTrigger : public Behaviour,
                            public IPointerDownHandler,
                            public IPointerUpHandler,
                            public IPointerClickHandler {
  ENGINE_COMPONENT(PointerEventTrigger)
 public:
  UiAction<> onPointerDown;
  UiAction<> onPointerUp;
  UiAction<> onPointerClick;

  void OnPointerDown() override { onPointerDown.Invoke(); }
  void OnPointerUp() override { onPointerUp.Invoke(); }
  void OnPointerClick() override { onPointerClick.Invoke(); }
};

}  // namespace engine
