// Debug lines and rays for a later viewer: a plain list that tests read; lines live for their
// duration (0: the frame they were drawn in). Physics, the kit and any other code draw here.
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

}  // namespace engine
