// The root of an interface tree, and the groups that fade and gate parts of it.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {

class RectTransform;

// A root canvas lays its tree out in reference pixels: its rectangle is the reference size,
// widened (or heightened) to the screen's aspect, and one reference pixel is `worldScale`
// world units (the canvas object's scale), so layout units / 100 are world units.
class Canvas : public Behaviour {
  ENGINE_COMPONENT(Canvas)
 public:
  Vector2 referenceResolution{1920.0f, 1080.0f};  // reference pixels
  float worldScale = 0.01f;                       // world units per reference pixel
  int sortingOrder = 0;  // higher canvases draw on top and take pointer hits first

  // Adds the RectTransform when missing, scales the object and joins the scene's UiSystem.
  void Awake() override;
  void OnDestroy() override;

  RectTransform& GetRectTransform() const;
  // The canvas rectangle for the current screen: the reference size grown along one axis so
  // that its aspect matches the screen's.
  Vector2 CanvasSize() const;
  // Screen pixels (origin bottom-left) to canvas layout units (origin at the canvas centre).
  Vector2 ScreenToCanvas(Vector2 screen) const;
  // Screen pixels (origin bottom-left) to a world point on the canvas plane.
  Vector3 ScreenToWorld(Vector2 screen) const;
  // A world point on the canvas to canvas-local layout units (origin at the canvas centre).
  Vector2 WorldToCanvas(const Vector3& world) const;
  // Whether another Canvas sits above this one (then this one is only part of that tree).
  bool IsRoot() const;
};

// Fades and gates everything under its object. Alphas of nested groups multiply; an element
// takes input only when every group above it (its own object included) is interactable and
// blocks raycasts.
class CanvasGroup : public Component {
  ENGINE_COMPONENT(CanvasGroup)
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

}  // namespace engine
