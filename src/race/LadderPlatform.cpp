/*
 * Describes the ladder's line to the racer's control: the nearest point on it, its direction and
 * its speed factor.
 */
#include "race/LadderPlatform.h"

#include <cmath>

#include "engine/core/Log.h"

using engine::Vector3;

Vector3 ClosestPointOnDeviceLine(Vector3 start, Vector3 finish, Vector3 p) {
  constexpr float kDegToRad = 3.14159265358979f / 180.0f;
  const Vector3 s{start.x, start.y, 0};
  const Vector3 f{finish.x, finish.y, 0};
  const Vector3 line = f - s;
  const Vector3 v = Vector3{p.x, p.y, 0} - s;
  const float distance = v.Magnitude();
  const float a = Vector3::Angle(line, v);  // 0 when either is of zero length
  // Distance times cosine is the signed length along the line. From (0,0) to (10,0) with p at
  // (3,4), the distance is 5 and the cosine 0.6, giving (3,0). Behind the start the cosine is
  // negative, so the point falls before it.
  return start + line.Normalized() * (distance * std::cos(a * kDegToRad));
}

void LadderPlatform::Start() {
  if (ladderMultiplier == 0)
    engine::Log::Warning("ladderMultiplier of '" + GetGameObject().Name() + "' is 0; treated as 1");
  if (!startPosition || !finishPosition)
    engine::Log::Error("ladder '" + GetGameObject().Name() + "' lacks an end object");
}

Vector3 LadderPlatform::GetClosestPoint(Vector3 p) const {
  // Returning p itself makes the distance 0, which LadderControl refuses as too close.
  if (!startPosition || !finishPosition) return p;
  return ClosestPointOnDeviceLine(startPosition->GetTransform().Position(),
                                  finishPosition->GetTransform().Position(), p);
}

Vector3 LadderPlatform::GetLadderDirection() const {
  if (!startPosition || !finishPosition) return Vector3::Zero();
  return (finishPosition->GetTransform().Position() - startPosition->GetTransform().Position())
      .Normalized();
}

float LadderPlatform::GetLadderMultiplier() const {
  return ladderMultiplier == 0 ? 1.0f : ladderMultiplier;
}
