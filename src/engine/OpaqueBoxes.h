#pragma once
// The large opaque parts of a figure: a few boxes of pixels whose alpha is whole, so that a drawing of
// the figure hides what lies under its body although its margins and edges let it through.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Texture.h"

namespace engine {

// Up to four disjoint boxes of wholly opaque pixels, the largest first, none under 64 x 64 pixels in area
// or narrower than 16: the largest box of opaque pixels, then the largest in what is left, and so on.
// Found on cells of 4 x 4 pixels (larger in large images) and then widened to the pixel, so a box may
// miss an opaque edge narrower than a cell next to a part that is not opaque. `spans` (each row's first
// and last pixel that is not clear, as findRowSpans gives them) spares reading the clear margins; null
// to read every pixel.
std::vector<PixelBox> findOpaqueBoxes(const uint32_t* pixels, int wide, int high, size_t stride,
                                      const int32_t* spans);

}  // namespace engine
