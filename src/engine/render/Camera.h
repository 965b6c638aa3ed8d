// A camera: its projection and the conversions between world, viewport and screen points.
//
// Viewport points are (0, 0) at the bottom-left and (1, 1) at the top-right of the camera's
// rect; screen points are pixels of Screen::Width() x Screen::Height() with the origin at the
// bottom-left. In both, z is the distance in front of the camera along its forward axis.
#pragma once

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector.h"

namespace engine {

inline constexpr std::string_view kMainCameraTag = "MainCamera";

// Frustum planes in this order; each normal points into the frustum.
enum FrustumPlane {
  kFrustumLeft,
  kFrustumRight,
  kFrustumBottom,
  kFrustumTop,
  kFrustumNear,
  kFrustumFar
};
using FrustumPlanes = std::array<Plane, 6>;

class Camera : public Behaviour {
  ENGINE_COMPONENT(Camera)
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view height, world units
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Rect rect{0, 0, 1, 1};  // normalised part of the screen it draws to
  float depth = 0;        // drawing order among cameras
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
  int cullingMask = ~0;

  // The first enabled camera on an active object tagged "MainCamera" in the current scene, in
  // creation order; null when there is none.
  static Camera* Main();
  static std::vector<Camera*> AllCameras();  // enabled ones, by depth

  float Aspect() const;  // width / height of the pixel rect
  Rect PixelRect() const;
  int PixelWidth() const;
  int PixelHeight() const;

  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  // From the near plane through the point.
  Ray ViewportPointToRay(Vector3 viewport) const;
  Ray ScreenPointToRay(Vector3 screen) const;

  Matrix4x4 WorldToCameraMatrix() const;
  Matrix4x4 ProjectionMatrix() const;
  FrustumPlanes CalculateFrustumPlanes() const;
  // Whether a box is (at least partly) inside the frustum.
  static bool TestPlanesAABB(const FrustumPlanes& planes, const Bounds& bounds);

 private:
  // Half the view width and height at distance z in front of the camera.
  Vector2 HalfExtentsAt(float z) const;
};

}  // namespace engine
