// Scene lights, with their shadow mode.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

enum class LightType { Directional, Point, Spot, Area };
enum class LightShadows { None, Hard, Soft };

class Light : public Behaviour {
  ENGINE_COMPONENT(Light)
 public:
  LightType type = LightType::Directional;
  Color color = Color::White();
  float intensity = 1.0f;
  float range = 10.0f;      // world units; point and spot lights
  float spotAngle = 30.0f;  // degrees, full cone
  LightShadows shadows = LightShadows::None;
  float shadowStrength = 1.0f;  // 0..1
  int cullingMask = ~0;         // layers lit
};

}  // namespace engine
