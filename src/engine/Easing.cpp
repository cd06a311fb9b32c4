/*
 * Each curve takes progress from 0 to 1 and returns the eased share, also from 0 to 1 at the ends;
 * in between, the back and elastic curves leave that range.
 */
#include "engine/Easing.h"

#include <cmath>

namespace engine::easing {

namespace {
constexpr float PI = 3.14159265358979323846f;
constexpr float BACK_OVERSHOOT = 1.70158f;
}  // namespace

float linear(float t) { return t; }

// Dips below zero first: 0.5 gives about -0.088.
float backIn(float t) { return t * t * ((BACK_OVERSHOOT + 1) * t - BACK_OVERSHOOT); }

float backOut(float t) {
  t -= 1;
  return t * t * ((BACK_OVERSHOOT + 1) * t + BACK_OVERSHOOT) + 1;
}

float sineIn(float t) { return 1 - std::cos(t * PI / 2); }
float sineOut(float t) { return std::sin(t * PI / 2); }
float sineInOut(float t) { return -0.5f * (std::cos(PI * t) - 1); }

float quadIn(float t) { return t * t; }
float quadOut(float t) { return -t * (t - 2); }
float quadInOut(float t) {
  t *= 2;
  if (t < 1) return 0.5f * t * t;
  t -= 1;
  return -0.5f * (t * (t - 2) - 1);
}

float elasticOut(float t) {
  // The formula alone would end near 1.0005, so both ends are returned exactly.
  if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
  constexpr float period = 0.3f;
  return std::pow(2.0f, -10 * t) * std::sin((t - period / 4) * (2 * PI) / period) + 1;
}

// Four parabolas that meet at 1, with low points rising from 0.75 to 0.9375 and 0.984375.
float bounceOut(float t) {
  if (t < 1 / 2.75f) return 7.5625f * t * t;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

}  // namespace engine::easing
