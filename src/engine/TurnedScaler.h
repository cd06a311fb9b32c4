#pragma once
// Bilinear drawing of small turned images (snowflakes, sparkles) with the compositor's own arithmetic,
// so that its pixels are the compositor's bit for bit: the pixel centre mapped through the 16.16
// inverse as the compositor maps it, stepped a pixel at a time, the same 7-bit weights and truncation,
// transparent outside the source, and the same rounded multiplies in the blend.
//
// It visits only the pixels whose samples reach the source: a turned sprite's box is mostly corners.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/UprightScaler.h"

namespace engine {

class TurnedScaler {
 public:
  using Op = UprightScaler::Op;
  // Larger turned images stay with the compositor: what pays here is skipping, not filtering.
  static constexpr int MAX_SOURCE_PIXELS = 128 * 128;

  struct Source {
    const uint32_t* pixels = nullptr;  // premultiplied a8r8g8b8
    int width = 0, height = 0;
    ptrdiff_t stride = 0;  // in pixels
    bool opaque = false;   // alpha taken as opaque whatever the pixels hold (x8r8g8b8)
  };

  // Best: sixteen pixels a step in 512-bit vectors where the processor has them (Widest), else four in
  // 128-bit ones (Narrow; Wide means Narrow here); all give the plain kernel's pixels.
  explicit TurnedScaler(UprightScaler::Kernel kernel = UprightScaler::Kernel::Best);

  // Whether draw() takes it: an affine inverse (the compositor's 3 x 3 matrix), Over or Add, a small
  // source, and a box whose positions stay in the range of the fixed-point arithmetic.
  static bool takes(const int32_t (&inverse)[3][3], int sourceWidth, int sourceHeight, Op op, int x0, int y0,
                    int width, int height);

  // Draws the destination pixels [x0, x0 + width) x [y0, y0 + height), in the coordinates the inverse
  // maps; `out` is the first of them. False (and nothing drawn) for a draw not taken.
  bool draw(const Source& source, const int32_t (&inverse)[3][3], int x0, int y0, int width, int height,
            uint32_t* out, ptrdiff_t outStride, Op op, uint8_t opacity);

 private:
  UprightScaler::Kernel _kernel;  // Plain, Narrow or Widest
  // The source with a transparent pixel all round, so that every sample that can reach it is a load.
  std::vector<uint32_t> _padded;
};

}  // namespace engine
