// Where and when a swing ride comes to rest, as the swing's pendulum computes it.
#pragma once

struct SwingStopData {
  float stopAngle;  // degrees, swing Z rotation at rest
  float stopTime;   // seconds to reach it
  float extraTime;  // seconds of one full back-and-forth swing
  SwingStopData(float stopAngle, float stopTime, float extraTime)
      : stopAngle(stopAngle), stopTime(stopTime), extraTime(extraTime) {}
};
