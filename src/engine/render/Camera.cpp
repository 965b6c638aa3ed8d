/*
 * Converts points between world, viewport and screen space, and builds the camera's matrices, rays
 * and culling planes from its transform and public fields. Nothing is cached, so a change to a
 * field, the transform or the screen size shows in the next call. PixelRect feeds Aspect, which
 * feeds HalfExtentsAt; both world/viewport conversions rest on that, and the screen versions, rays
 * and frustum planes are composed from them.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/math/MathUtil.h"

namespace engine {

Camera* Camera::Main() {
  Scene* s = Scene::Current();
  if (!s) return nullptr;
  for (Camera* c : s->FindObjectsOfType<Camera>())
    if (c->IsActiveAndEnabled() && c->CompareTag(kMainCameraTag)) return c;
  return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
  std::vector<Camera*> out;
  if (Scene* s = Scene::Current())
    for (Camera* c : s->FindObjectsOfType<Camera>())
      if (c->IsActiveAndEnabled()) out.push_back(c);
  // Stable, so cameras of equal depth keep the order in which the scene returned them.
  std::stable_sort(out.begin(), out.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

Rect Camera::PixelRect() const {
  const float w = static_cast<float>(Screen::Width());
  const float h = static_cast<float>(Screen::Height());
  return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}
int Camera::PixelWidth() const {
  return static_cast<int>(PixelRect().width);
}
int Camera::PixelHeight() const {
  return static_cast<int>(PixelRect().height);
}

float Camera::Aspect() const {
  const Rect r = PixelRect();
  // A rect with no height gives 1 instead of dividing by zero.
  return r.height > 0 ? r.width / r.height : 1.0f;
}

Vector2 Camera::HalfExtentsAt(float z) const {
  // Orthographic size ignores z. In perspective, a 90 degree view at z = 10 has a half height of
  // 10 * tan(45) = 10.
  const float halfH = orthographic ? orthographicSize : z * std::tan(fieldOfView * kDeg2Rad / 2);
  return {halfH * Aspect(), halfH};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Transform& t = GetTransform();
  // Only position and rotation are undone, so the object's scale does not affect the result.
  const Vector3 local = Quaternion::Inverse(t.Rotation()) * (world - t.Position());
  // The absolute value keeps a point behind the camera on its own side instead of mirroring it;
  // the returned z stays negative, which is how a caller can tell.
  const Vector2 half = HalfExtentsAt(orthographic ? 1.0f : std::fabs(local.z));
  // A point in the camera's own plane projects to infinity; keep it finite and far out.
  const float hx = std::max(std::fabs(half.x), kNormalizeEpsilon);
  const float hy = std::max(std::fabs(half.y), kNormalizeEpsilon);
  // With a half width of 10, local x = 5 gives 0.5 + 5 / 20 = 0.75.
  return {0.5f + local.x / (2 * hx), 0.5f + local.y / (2 * hy), local.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
  const Transform& t = GetTransform();
  // In perspective the extents shrink to 0 at z = 0, where every viewport point maps to the
  // camera's position, so callers need to supply a distance in z.
  const Vector2 half = HalfExtentsAt(v.z);
  const Vector3 local{(v.x - 0.5f) * 2 * half.x, (v.y - 0.5f) * 2 * half.y, v.z};
  return t.Position() + t.Rotation() * local;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
  const Rect r = PixelRect();
  return {r.width > 0 ? (s.x - r.x) / r.width : 0, r.height > 0 ? (s.y - r.y) / r.height : 0, s.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
  const Rect r = PixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vector3 v) const {
  const Vector3 nearPoint = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
  const Vector3 farPoint = ViewportToWorldPoint({v.x, v.y, farClipPlane});
  // Joining two unprojected points suits both projections: perspective rays fan out, orthographic
  // ones are parallel with separate origins.
  return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
  return ViewportPointToRay(ScreenToViewportPoint(screen));
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
  const Transform& t = GetTransform();
  // Camera space looks down -Z (the usual view convention), so flip Z after the inverse pose.
  return Matrix4x4::Scale({1, 1, -1}) * Matrix4x4::Rotate(Quaternion::Inverse(t.Rotation())) *
         Matrix4x4::Translate(-t.Position());
}

Matrix4x4 Camera::ProjectionMatrix() const {
  if (!orthographic)
    return Matrix4x4::Perspective(fieldOfView, Aspect(), nearClipPlane, farClipPlane);
  const float h = orthographicSize, w = orthographicSize * Aspect();
  return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
}

FrustumPlanes Camera::CalculateFrustumPlanes() const {
  auto corner = [this](float x, float y, float z) { return ViewportToWorldPoint({x, y, z}); };
  const float n = nearClipPlane, f = farClipPlane;
  const Vector3 inside = corner(0.5f, 0.5f, (n + f) / 2);
  auto oriented = [&](Vector3 a, Vector3 b, Vector3 c) {
    Plane p(a, b, c);
    // The winding of the corners does not matter: a plane with the inside point behind it is
    // negated, giving the inward normals TestPlanesAABB relies on.
    if (p.GetDistanceToPoint(inside) < 0) p = Plane(-p.normal, -p.distance);
    return p;
  };
  FrustumPlanes planes;
  planes[kFrustumLeft] = oriented(corner(0, 0, n), corner(0, 1, n), corner(0, 0, f));
  planes[kFrustumRight] = oriented(corner(1, 0, n), corner(1, 1, n), corner(1, 0, f));
  planes[kFrustumBottom] = oriented(corner(0, 0, n), corner(1, 0, n), corner(0, 0, f));
  planes[kFrustumTop] = oriented(corner(0, 1, n), corner(1, 1, n), corner(0, 1, f));
  planes[kFrustumNear] = oriented(corner(0, 0, n), corner(1, 0, n), corner(0, 1, n));
  planes[kFrustumFar] = oriented(corner(0, 0, f), corner(1, 0, f), corner(0, 1, f));
  return planes;
}

bool Camera::TestPlanesAABB(const FrustumPlanes& planes, const Bounds& b) {
  for (const Plane& p : planes) {
    // The box corner furthest along the plane's normal.
    const Vector3 far{b.center.x + (p.normal.x >= 0 ? b.extents.x : -b.extents.x),
                      b.center.y + (p.normal.y >= 0 ? b.extents.y : -b.extents.y),
                      b.center.z + (p.normal.z >= 0 ? b.extents.z : -b.extents.z)};
    // If even this corner is behind one plane, the whole box is outside; a distance of 0 still
    // passes.
    if (p.GetDistanceToPoint(far) < 0) return false;
  }
  return true;
}

}  // namespace engine
