// Debug lines and rays for a later viewer, and a recorder of every cast made. Both are plain
// lists that tests read; lines live for their duration (0: the frame they were drawn in).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine {

struct DebugLine {
  Vector3 start;
  Vector3 end;
  Color color;
  float duration = 0;  // s of game time; 0 lasts for the frame it was drawn in
  bool depthTest = true;
  bool isRay = false;
  double expiresAt = 0;    // game time
  int64_t frameDrawn = 0;  // frame count when drawn
};

class DebugDraw {
 public:
  static void Line(Vector3 start, Vector3 end, Color color = Color::White(), float duration = 0,
                   bool depthTest = true);
  // A ray from origin along dir; its length is dir's length.
  static void Ray(Vector3 origin, Vector3 dir, Color color = Color::White(), float duration = 0,
                  bool depthTest = true);
  // Lines alive now.
  static const std::vector<DebugLine>& Lines();
  static int Count() { return static_cast<int>(Lines().size()); }
  static void Clear();
  // Drops expired lines; the scene's draw system calls it at the start of each frame.
  static void Expire(double now, int64_t frame);
};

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
