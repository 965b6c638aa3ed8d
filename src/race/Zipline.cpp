/*
 * Answers questions about the cable's geometry and speed from its two end markers, with fallbacks
 * that keep the getters usable when a setting is absent.
 */
#include "race/Zipline.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "race/LadderPlatform.h"

using engine::Vector3;

void Zipline::Start() {
  // Only reports: the field stays 0, and GetZiplineMultiplier supplies the 1.
  if (speedMultiplier == 0)
    engine::Log::Error("speedMultiplier of zipline '" + GetGameObject().Name() + "' is 0; using 1");
  // An absent end is replaced by the zipline's own position in the getters below.
  if (!startPosition || !finishPosition)
    engine::Log::Error("zipline '" + GetGameObject().Name() + "' lacks an end object");
}

Vector3 Zipline::GetStartPosition() const {
  return startPosition ? startPosition->GetTransform().Position() : GetTransform().Position();
}

Vector3 Zipline::GetFinishPosition() const {
  return finishPosition ? finishPosition->GetTransform().Position() : GetTransform().Position();
}

Vector3 Zipline::GetClosestPoint(Vector3 p) const {
  return ClosestPointOnDeviceLine(GetStartPosition(), GetFinishPosition(), p);
}

Vector3 Zipline::GetZiplineDirection() const {
  Vector3 d = (GetFinishPosition() - GetStartPosition()).Normalized();
  // Dropped after normalising, so (0.6, 0, 0.8) becomes a direction of length 0.6.
  d.z = 0;
  return d;
}

float Zipline::GetZiplineMultiplier() const {
  return speedMultiplier == 0 ? 1.0f : speedMultiplier;
}

void Zipline::CalculateFullTime() const {
  const float length = (GetFinishPosition() - GetStartPosition()).Magnitude();
  // A cable of 19 units at multiplier 1 takes 19 / 9.5 = 2 s.
  engine::Log::Info(engine::ToText(length / (GetZiplineMultiplier() * kReferenceSpeed)));
}
