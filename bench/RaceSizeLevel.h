// The side-on level of race size both navigation benches run on: 300 x 40 units in the x-y
// plane with three dozen walls and blocks, and the spots of 30 racers spread along it.
#pragma once

#include "engine/math/Vector.h"
#include "engine/nav/NavGeometry.h"

namespace bench_level {

inline constexpr float kLength = 300.0f;
inline constexpr float kHeight = 40.0f;
inline constexpr float kDepth = 1.0f;      // racers run at z = 1
inline constexpr float kWallDepth = 4.0f;  // obstacles poke through the surface
inline constexpr int kObstacles = 36;
inline constexpr int kRacers = 30;
inline const engine::Vector3 kFinish{kLength - 5.0f, 5.0f, kDepth};

// Walls rising from the bottom and hanging from the top by turns, with a floating block
// between each pair, so paths weave up and down the level.
inline void AddLevel(engine::NavGeometry& g) {
  using engine::Vector3;
  g.AddRectXY({0, 0}, {kLength, kHeight}, kDepth);
  for (int i = 0; i < kObstacles; ++i) {
    const float x = 12.0f + static_cast<float>(i) * 8.0f;
    const float tall = 14.0f + static_cast<float>((i * 7) % 11);  // 14..24
    switch (i % 3) {
      case 0:
        g.AddBox(Vector3{x, tall * 0.5f, kDepth}, Vector3{1.5f, tall, kWallDepth});
        break;
      case 1:
        g.AddBox(Vector3{x, kHeight - tall * 0.5f, kDepth}, Vector3{1.5f, tall, kWallDepth});
        break;
      default:
        g.AddBox(Vector3{x, 20.0f, kDepth}, Vector3{4.0f, 6.0f, kWallDepth});
        break;
    }
  }
}

// Racer `i` over the first two thirds of the level, clear of the obstacles' columns, at depth z.
inline engine::Vector3 RacerSpot(int i, float z) {
  return {8.0f + static_cast<float>(i) * 6.6f, i % 2 == 0 ? 3.0f : kHeight - 3.0f, z};
}

}  // namespace bench_level
