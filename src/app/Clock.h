#pragma once
// Game time is counted in whole frames of 1/60 second, so that every headless run repeats exactly.

#include <cstdint>

namespace app {

constexpr int FRAMES_PER_SECOND = 60;
constexpr float FRAME_SECONDS = 1.0f / FRAMES_PER_SECOND;
// A headless run without a script plays this long.
constexpr int64_t HEADLESS_DEFAULT_FRAMES = 10 * FRAMES_PER_SECOND;

// Durations become frames by rounding to the nearest.
int64_t framesForSeconds(double seconds);

}  // namespace app
