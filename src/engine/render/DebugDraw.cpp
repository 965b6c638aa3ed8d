/*
 * Keeps debug lines in one shared list and drops expired ones lazily: recording and reading both
 * prune first, so no per-frame update is needed.
 */
#include "engine/render/DebugDraw.h"

#include <algorithm>

#include "engine/core/Static.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

std::vector<DebugLine>& Store() {
  static std::vector<DebugLine> lines;
  return lines;
}

void Prune() {
  const double now = Time::NowDouble();
  auto& s = Store();
  // The comparison is strict: a line recorded at time 2 with duration 0 expires at 2 and stays
  // until the clock passes 2.
  s.erase(std::remove_if(s.begin(), s.end(), [now](const DebugLine& l) { return l.expires < now; }),
          s.end());
}

// Lines of one scene must not show up in the next.
class DebugDrawReset : public StaticBase {
 public:
  void ResetToInitial() override { DebugDraw::Clear(); }
};
DebugDrawReset g_debugDrawReset;

}  // namespace

void DebugDraw::Line(Vector3 from, Vector3 to, Color color, float duration) {
  Prune();
  // A negative duration counts as 0.
  Store().push_back({from, to, color, Time::NowDouble() + std::max(duration, 0.0f)});
}

void DebugDraw::Ray(Vector3 origin, Vector3 direction, Color color, float duration) {
  Line(origin, origin + direction, color, duration);
}

const std::vector<DebugLine>& DebugDraw::Lines() {
  Prune();
  return Store();
}

void DebugDraw::Clear() {
  Store().clear();
}

}  // namespace engine
