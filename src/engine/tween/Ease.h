// Easing curves: map linear progress 0..1 to an interpolation factor.
#pragma once

#include <string_view>

namespace engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InExpo,
  OutExpo,
  InOutExpo,
  InBack,
  OutBack,
  InOutBack,  // overshoot
  InElastic,
  OutElastic,
  InOutElastic,  // overshoot
  InBounce,
  OutBounce,
  InOutBounce,
};

// Exactly 0 at t <= 0 and exactly 1 at t >= 1 for every curve, so a finished tween lands on its
// end value whatever rounding the formula would give.
float EvaluateEase(Ease ease, float t);

std::string_view EaseName(Ease ease);

}  // namespace engine
