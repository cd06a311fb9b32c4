/*
 * Turns seconds into whole frames, halves going away from zero: 0.125 s is 7.5 frames, so 8.
 */
#include "app/Clock.h"

#include <cmath>

namespace app {

int64_t framesForSeconds(double seconds) { return std::llround(seconds * FRAMES_PER_SECOND); }

}  // namespace app
