#include "content/maps/DeviceLook.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace content {
namespace {

using engine::Color;
using engine::Vector3;

// A little wider than the course's solids (6 deep), so that a pad's front face shows on the
// floor's and does not fight it for the same depth.
constexpr float kAcross = 6.2f;
constexpr float kLane = 0.4f;  // bars the runners hang from, round their lane at z 0
// A pad reaches this far down the floor's front face, where a side-on camera sees it best.
constexpr float kPadSink = 0.5f;
constexpr float kArmWidth = 0.12f;
constexpr float kBarLength = 1.4f;  // the swing's bar, seen side-on
constexpr float kBarDepth = 1.6f;

constexpr std::array<DeviceLookStyle, kDeviceKindCount> kStyles = {{
    {DeviceKind::swingBar,
     "SwingBar",
     {0.9f, 0.15f, 0.55f, 1},
     LookShape::pendulum,
     0.3f,
     kBarDepth},
    {DeviceKind::ropePart, "RopePart", {0.85f, 0.8f, 0.6f, 1}, LookShape::rod, 0.28f, kLane},
    {DeviceKind::trampoline, "Trampoline", {0.9f, 0.1f, 0.1f, 1}, LookShape::pad, 0.35f, kAcross},
    {DeviceKind::pole, "Pole", {0.8f, 0.82f, 0.88f, 1}, LookShape::rod, 0.22f, kLane},
    {DeviceKind::zipline, "Zipline", {0.1f, 0.1f, 0.12f, 1}, LookShape::line, 0.15f, kLane},
    {DeviceKind::ladder, "Ladder", {0.5f, 0.3f, 0.12f, 1}, LookShape::line, 0.25f, kLane},
    {DeviceKind::airBoots, "AirBoots", {0.2f, 0.85f, 0.95f, 1}, LookShape::pad, 0.2f, kAcross},
    {DeviceKind::forceArea, "ForceArea", {0.5f, 0.2f, 0.95f, 1}, LookShape::pad, 0.12f, kAcross},
    {DeviceKind::speedArea, "SpeedArea", {1.0f, 0.9f, 0.1f, 1}, LookShape::pad, 0.12f, kAcross},
    {DeviceKind::brake, "Brake", {0.35f, 0.35f, 0.45f, 1}, LookShape::block, 0, kLane},
    {DeviceKind::mud, "Mud", {0.3f, 0.2f, 0.1f, 1}, LookShape::pad, 0.15f, kAcross},
    {DeviceKind::slide, "Slide", {0.15f, 0.45f, 0.95f, 1}, LookShape::line, 0.4f, kAcross},
    {DeviceKind::ramp, "Ramp", {0.1f, 0.6f, 0.5f, 1}, LookShape::line, 1.0f, kAcross},
    {DeviceKind::flipPlatform,
     "FlipPlatform",
     {0.95f, 0.6f, 0.75f, 1},
     LookShape::block,
     0,
     kAcross},
    {DeviceKind::finishLine,
     "FinishLine",
     {0.98f, 0.98f, 0.98f, 1},
     LookShape::pad,
     0.12f,
     kAcross},
}};

// One box of the look, placed in world space and parented so that it keeps its place. A scaled
// owner (an air-boots zone, a rope part) must not be turned against its look: the scale is
// divided out axis by axis.
engine::GameObject* Piece(engine::Scene& scene, const char* name, engine::Transform& owner,
                          Vector3 centre, float degrees, Vector3 size,
                          const engine::MaterialPtr& material) {
  engine::GameObject* look = scene.CreateGameObject(name, &owner);
  engine::Transform& t = look->GetTransform();
  t.SetPosition(centre);
  t.SetRotation(engine::Quaternion::Euler(0, 0, degrees));
  const Vector3 scale = owner.LossyScale();
  t.SetLocalScale({size.x / scale.x, size.y / scale.y, size.z / scale.z});
  look->AddComponent<engine::MeshFilter>(engine::PrimitiveMesh(engine::PrimitiveType::Cube));
  look->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
  return look;
}

engine::GameObject* Bar(engine::Scene& scene, const char* name, engine::Transform& owner, Vector3 a,
                        Vector3 b, float thickness, float depth,
                        const engine::MaterialPtr& material) {
  const Vector3 along = b - a;
  const float degrees = std::atan2(along.y, along.x) * 180 / 3.14159265f;
  const float length = std::hypot(along.x, along.y);
  return Piece(scene, name, owner, (a + b) * 0.5f, degrees, {length, thickness, depth}, material);
}

}  // namespace

const std::array<DeviceLookStyle, kDeviceKindCount>& DeviceLookStyles() {
  return kStyles;
}

const DeviceLookStyle& StyleOf(DeviceKind kind) {
  return kStyles[static_cast<size_t>(kind)];
}

engine::MaterialPtr DeviceMaterial(DeviceKind kind) {
  static const std::array<engine::MaterialPtr, kDeviceKindCount> materials = [] {
    std::array<engine::MaterialPtr, kDeviceKindCount> out;
    for (const DeviceLookStyle& s : kStyles)
      out[static_cast<size_t>(s.kind)] =
          engine::MakeMaterial("Device" + std::string(s.name), s.color);
    return out;
  }();
  return materials[static_cast<size_t>(kind)];
}

DeviceSpan BoxSpan(const engine::GameObject& device) {
  const auto* box = device.GetComponent<engine::BoxCollider>();
  if (!box) {
    const Vector3 at = device.GetTransform().Position();
    return {at, at};
  }
  const Vector3 half = box->Size() * 0.5f;
  const engine::Transform& t = device.GetTransform();
  const Vector3 a = t.TransformPoint(box->Center() - half);
  const Vector3 b = t.TransformPoint(box->Center() + half);
  return {Vector3::Min(a, b), Vector3::Max(a, b)};
}

engine::GameObject* BuildDeviceLook(engine::Scene& scene, DeviceKind kind, engine::Transform& owner,
                                    const DeviceSpan& span) {
  const DeviceLookStyle& style = StyleOf(kind);
  const engine::MaterialPtr material = DeviceMaterial(kind);
  const float thickness = span.thickness > 0 ? span.thickness : style.thickness;
  const Vector3 lo = Vector3::Min(span.from, span.to);
  const Vector3 hi = Vector3::Max(span.from, span.to);
  const float midX = (lo.x + hi.x) * 0.5f;
  switch (style.shape) {
    case LookShape::pad: {
      const float bottom = lo.y - kPadSink, top = lo.y + thickness;
      return Piece(scene, "look", owner, {midX, (bottom + top) * 0.5f, 0}, 0,
                   {hi.x - lo.x, top - bottom, style.depth}, material);
    }
    case LookShape::block:
      return Piece(scene, "look", owner, {midX, (lo.y + hi.y) * 0.5f, 0}, 0,
                   {hi.x - lo.x, hi.y - lo.y, style.depth}, material);
    case LookShape::rod:  // upright as it is, so a part's own scale stretches it the same way
      return Piece(scene, "look", owner, {midX, (lo.y + hi.y) * 0.5f, 0}, 0,
                   {thickness, hi.y - lo.y, style.depth}, material);
    case LookShape::line:
      return Bar(scene, "look", owner, span.from, span.to, thickness, style.depth, material);
    case LookShape::pendulum:
      Bar(scene, "lookArm", owner, span.from, span.to, kArmWidth, kArmWidth, material);
      return Piece(scene, "look", owner, span.from, 0, {kBarLength, thickness, style.depth},
                   material);
  }
  return nullptr;
}

}  // namespace content
