/*
 * Keeps one TouchData that Update refreshes from the first finger and then hands to the event
 * matching its phase, so at most one of the three events is raised per frame. ReadTouch has to run
 * before the phase switch, since the switch reads what it has just stored. World points go through
 * ToWorld, which picks the camera anew on each call.
 */
#include "ui/TouchManager.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace GameUI::Tools {

engine::Singleton<TouchManager> TouchManager::Instance;

void TouchManager::Awake() {
  if (Instance && Instance.Get() != this) {
    Destroy(&GetGameObject());
    return;
  }
  Instance = this;
}

engine::Vector2 TouchManager::ToWorld(engine::Vector2 screen) const {
  const engine::Camera* camera = touchEventCamera ? touchEventCamera : engine::Camera::Main();
  if (!camera) return screen;
  const engine::Vector3 w = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
  return {w.x, w.y};
}

void TouchManager::ReadTouch() {
  if (engine::Input::TouchCount() == 0) {
    // Only the phase is reset; the points and deltas keep their last values while no finger is
    // down.
    currentTouch.phase = TouchDataPhase::NotActive;
    return;
  }
  const engine::Touch touch = engine::Input::GetTouch(0);
  const engine::Vector2 screen = touch.position;
  const engine::Vector2 world = ToWorld(screen);
  TouchData& t = currentTouch;
  switch (touch.phase) {
    case engine::TouchPhase::Began:
      t.phase = TouchDataPhase::Started;
      t.startWorldPosition = t.worldPosition = world;
      t.startScreenPosition = t.screenPosition = screen;
      break;
    case engine::TouchPhase::Moved:
    case engine::TouchPhase::Stationary:
      t.phase = TouchDataPhase::Moved;
      // Both deltas are taken before the stored points are overwritten: a finger going from x 100
      // to x 130 gives a screen delta of 30.
      t.screenDelta = screen - t.screenPosition;
      t.worldDelta = world - t.worldPosition;
      t.screenPosition = screen;
      t.worldPosition = world;
      break;
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Canceled:
      t.phase = TouchDataPhase::Ended;  // the points and deltas stay those of the last frame
      break;
  }
}

void TouchManager::Update() {
  ReadTouch();
  switch (currentTouch.phase) {
    case TouchDataPhase::Started:
      onTouchBegan.Invoke(currentTouch);
      break;
    case TouchDataPhase::Moved:
      onTouchMoved.Invoke(currentTouch);
      break;
    case TouchDataPhase::Ended:
      onTouchEnded.Invoke(currentTouch);
      break;
    case TouchDataPhase::NotActive:
      break;
  }
}

}  // namespace GameUI::Tools
