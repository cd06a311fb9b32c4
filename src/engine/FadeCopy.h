#pragma once
// An opaque image at an opacity over a plain colour, in one pass: what a clear of the target followed by
// the image composited over it gives, bit for bit, with each pixel written once and never read back (a
// full-screen background fading out over the clear colour).

#include <cstddef>
#include <cstdint>

namespace engine {

// Writes n pixels: `src` (its alpha taken as opaque) at `alpha` over the premultiplied colour `under`,
// rounded as the compositor rounds OVER under a constant mask.
void fadeOverColor(const uint32_t* src, uint32_t* dst, size_t n, uint8_t alpha, uint32_t under);

}  // namespace engine
