/*
 * Pulls the math headers in together and checks that a 90 degree yaw turns forward into right.
 */
#include <gtest/gtest.h>

#include "engine/math/Color.h"
#include "engine/math/Curve.h"
#include "engine/math/Geometry.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"

using namespace engine;

TEST(MathSmoke, YawTurnsForwardToRight) {
  EXPECT_EQ(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right());
}
