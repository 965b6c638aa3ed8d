/*
 * Keeps one program-wide list of debug lines, which drawing calls append to and the scene's frame
 * start trims. Each line is stamped with the frame count and game time of the current scene, and
 * Expire compares both stamps with the present. Without a current scene the stamps stay 0.
 */
#include "engine/core/DebugDraw.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/Static.h"

namespace engine {

namespace {
Static<std::vector<DebugLine>>& LinesStore() {
  static Static<std::vector<DebugLine>> lines;
  return lines;
}

// Counts the frames of the scene that draws, and drops expired lines as each frame begins.
class DebugDrawSystem : public SceneSystem {
 public:
  explicit DebugDrawSystem(Scene& s) : scene_(s) {}
  void OnFrameBegin() override {
    // Counted up before expiry, so that lines from the frame just ended already have a smaller
    // frameDrawn.
    ++frame_;
    DebugDraw::Expire(scene_.GetTime().time, frame_);
  }
  int64_t Frame() const { return frame_; }

 private:
  Scene& scene_;
  int64_t frame_ = 0;
};

void Add(Vector3 a, Vector3 b, Color c, float duration, bool depthTest, bool ray) {
  DebugLine l;
  l.start = a;
  l.end = b;
  l.color = c;
  l.duration = std::max(0.0f, duration);
  l.depthTest = depthTest;
  l.isRay = ray;
  if (Scene* s = Scene::Current()) {
    l.frameDrawn = s->System<DebugDrawSystem>().Frame();
    l.expiresAt = s->GetTime().time + l.duration;
  }
  LinesStore().Mutable().push_back(l);
}
}  // namespace

void DebugDraw::Line(Vector3 start, Vector3 end, Color color, float duration, bool depthTest) {
  Add(start, end, color, duration, depthTest, false);
}
void DebugDraw::Ray(Vector3 origin, Vector3 dir, Color color, float duration, bool depthTest) {
  Add(origin, origin + dir, color, duration, depthTest, true);
}
const std::vector<DebugLine>& DebugDraw::Lines() {
  return LinesStore().Value();
}
void DebugDraw::Clear() {
  LinesStore().Mutable().clear();
}
void DebugDraw::Expire(double now, int64_t frame) {
  auto& v = LinesStore().Mutable();
  // Both tests must hold. A line of duration 0 drawn in frame 5 at time 2.0 has expiresAt 2.0; it
  // stays through frame 5 and goes when frame 6 begins.
  v.erase(std::remove_if(
              v.begin(), v.end(),
              [&](const DebugLine& l) { return l.frameDrawn < frame && l.expiresAt <= now; }),
          v.end());
}

}  // namespace engine
