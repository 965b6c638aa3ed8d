// How the level objects a runner meets are drawn: one table of kinds with their shape and colour,
// and one builder that gives a device its drawn shape. A look is render-only: no collider, no
// behaviour, a material of its own that the theme switcher never repaints.
#pragma once

#include <array>
#include <string_view>

#include "engine/core/Scene.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Material.h"

namespace content {

enum class DeviceKind {
  swingBar,      // the bar a runner jumps to, on its arm from the pivot
  ropePart,      // one jointed part of a rope
  trampoline,    // the pad that throws runners up
  pole,          // the pole runners slide down
  zipline,       // the cable runners hang from
  ladder,        // the line runners hang from while it carries them up
  airBoots,      // the pad whose zone lifts runners to a hover
  forceArea,     // the pad that boosts the next jump
  speedArea,     // a stripe where the speed changes
  brake,         // a volume that pushes runners back
  mud,           // a patch on the floor that slows runners down
  slide,         // the slope down off a hill
  ramp,          // the slope up onto a block
  flipPlatform,  // a floor piece that scales the speed while it is touched
  finishLine,    // the band across the track where a lap ends
};
inline constexpr int kDeviceKindCount = 15;

enum class LookShape {
  pad,       // a stripe along the floor under the box, across the course's depth
  block,     // the box itself
  rod,       // a bar up the middle of the box, from its bottom to its top
  line,      // a bar from one point to the other
  pendulum,  // an arm from the bar (first point) to the pivot (second), and the bar across it
};

struct DeviceLookStyle {
  DeviceKind kind;
  std::string_view name;  // of the look's material
  engine::Color color;
  LookShape shape;
  float thickness;  // units: a bar's width, a pad's height over the floor
  float depth;      // units along z, centred on the runners' lane
};

// Every kind's style, in the order of DeviceKind.
const std::array<DeviceLookStyle, kDeviceKindCount>& DeviceLookStyles();
const DeviceLookStyle& StyleOf(DeviceKind kind);
// One material a kind, shared by every look of that kind.
engine::MaterialPtr DeviceMaterial(DeviceKind kind);

// Where a look goes, in world space as the device stands when it is built: the box's opposite
// corners (pad, block, rod) or the two ends (line, pendulum). A thickness above 0 replaces the
// style's, for a look that must match its solid.
struct DeviceSpan {
  engine::Vector3 from, to;
  float thickness = 0;
};

// The world corners of the device's box collider, for the box shapes.
DeviceSpan BoxSpan(const engine::GameObject& device);

// Adds the drawn shape of `kind` under `owner`, so that it moves with it. Returns the look's root
// (the pendulum's arm carries the bar as a child).
engine::GameObject* BuildDeviceLook(engine::Scene& scene, DeviceKind kind, engine::Transform& owner,
                                    const DeviceSpan& span);

}  // namespace content
