// The recorder of every cast made, for tests of probe patterns; debug lines live in core.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/DebugDraw.h"
#include "engine/math/Vector.h"

namespace engine {

enum class CastKind : uint8_t { Ray, Sphere, Box, Capsule };

struct CastRecord {
  CastKind kind = CastKind::Ray;
  Vector3 origin;
  Vector3 end;  // origin + unit direction * distance (distance clipped to the world for rays
                // without a limit)
  uint32_t layerMask = 0;
  bool hit = false;
  Vector3 hitPoint;
  float hitDistance = 0;
};

// Off by default. While on, every cast (rays, line casts, sweeps, their All forms) is logged.
class CastRecorder {
 public:
  static void SetEnabled(bool on);
  static bool Enabled();
  static const std::vector<CastRecord>& Records();
  static void Clear();
  static void Record(const CastRecord& r);
};

}  // namespace engine
