// The common base of the five full-screen panels: showing or hiding one fades its canvas group
// and switches its input, never its object, so a hidden panel keeps running.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"

namespace GameUI {

class UiPanelBase : public engine::Behaviour {
  ENGINE_COMPONENT(UiPanelBase)
 public:
  // Opacity 1 and input on when shown, opacity 0 and input off when hidden. Panels override it
  // to refresh their content, at every panel switch, shown or hidden.
  virtual void Show(bool show);

  // The canvas group on the panel's object (added when missing).
  engine::CanvasGroup& Group();
};

}  // namespace GameUI
