// The first finger on the screen as three notifications (began, moved, ended), each with the
// touch's start and current points and its last movement, in pixels and in world units.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Static.h"
#include "engine/math/Vector.h"
#include "engine/ui/UiAction.h"

namespace engine {
class Camera;
}

namespace GameUI::Tools {

enum class TouchDataPhase { Started = 0, Moved = 1, Ended = 2, NotActive = 3 };

struct TouchData {
  engine::Vector2 startWorldPosition;
  engine::Vector2 worldPosition;
  engine::Vector2 startScreenPosition;  // pixels, origin bottom-left
  engine::Vector2 screenPosition;
  engine::Vector2 screenDelta;  // since the touch's previous frame
  engine::Vector2 worldDelta;
  TouchDataPhase phase = TouchDataPhase::NotActive;
};

// Handlers get a copy of the touch.
using TouchEventHandler = engine::UiAction<TouchData>;

class TouchManager : public engine::Behaviour {
  ENGINE_COMPONENT(TouchManager)
 public:
  static engine::Singleton<TouchManager> Instance;

  // Converts screen points to world points at depth 0; null: the main camera (with no camera
  // at all, world points are the screen points).
  engine::Camera* touchEventCamera = nullptr;
  TouchEventHandler onTouchBegan;
  TouchEventHandler onTouchMoved;
  TouchEventHandler onTouchEnded;
  TouchData currentTouch;

  void Awake() override;
  // Reads the first touch, then notifies by its phase.
  void Update() override;

 private:
  void ReadTouch();
  engine::Vector2 ToWorld(engine::Vector2 screen) const;
};

}  // namespace GameUI::Tools
