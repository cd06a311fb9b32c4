#pragma once
// Random play: an input script of random touches over a frame, the same for the same seed. Taps,
// rapid taps, long strokes, matched and unmatched downs and ups, and pauses in which dialogs take
// their default answers.

#include <cstdint>
#include <string>

namespace salon::testing {

// `events` commands of play over a frame of width x height points (some a little outside it). The
// script ends with an up that closes any touch left open.
std::string randomPlayScript(uint32_t seed, float width, float height, int events);

}  // namespace salon::testing
