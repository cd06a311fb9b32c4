#pragma once
// Bilinear drawing of upright images (scaled or flipped, never turned), with the compositor's own
// arithmetic, so that its pixels are the compositor's bit for bit: the same 16.16 fixed-point inverse
// map taken at pixel centres and stepped a pixel at a time, the same 7-bit weights, the same truncation,
// transparent outside the source, and the same rounded multiplies in the blend.
//
// Upright draws are separable: every pixel of a destination row has the same vertical weight, so the
// source columns it needs are interpolated vertically once per row, then each pixel horizontally from
// two of them. Column indices and weights are worked out once per draw.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

class UprightScaler {
 public:
  enum class Op { Over, Add, Src };
  // Best: the widest vector kernel the processor has. Narrow, Wide and Widest (128, 256 and 512-bit
  // vectors) exist on x86-64 only, Wide where the processor has AVX2, Widest where it has AVX-512BW too;
  // all give the plain kernel's pixels.
  enum class Kernel { Best, Plain, Narrow, Wide, Widest };
  static bool available(Kernel kernel);

  // Premultiplied a8r8g8b8 pixels; everything outside them is transparent.
  struct Source {
    const uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    ptrdiff_t stride = 0;  // in pixels
    // Where known, each row's first and last column that is not clear (two a row, as the texture gives
    // them), counted from `spanColumn` columns left of the first pixel; else the rows are searched.
    const int32_t* rowSpans = nullptr;
    int spanColumn = 0;
    // A tint (0xffrrggbb): each pixel's colour channels are multiplied by its own as they are read, as a
    // tinted copy of the source would hold them; alpha is kept. White: none.
    uint32_t tint = 0xffffffff;
  };
  // The part of a fixed-point inverse transform that an upright draw has: source x = scaleX * x + offsetX.
  struct Inverse {
    int32_t scaleX = 0, offsetX = 0, scaleY = 0, offsetY = 0;
  };
  // The inverse of a transform that neither turns nor skews, from the compositor's 3 x 3 matrix.
  static std::optional<Inverse> upright(const int32_t (&matrix)[3][3]);

  explicit UprightScaler(Kernel kernel = Kernel::Best);

  // Whether draw() takes the box: not when the draw leaves the range of the fixed-point arithmetic, or
  // shrinks the source so much (more than 2.5 source columns a pixel) that most of its columns would
  // be interpolated for nothing. A part of a box taken is taken too.
  static bool takes(const Inverse& inverse, int x0, int y0, int width, int height);

  // Draws the destination pixels [x0, x0 + width) x [y0, y0 + height), given in the coordinates the
  // inverse maps; `out` is the first of them. Under Src every pixel is written, transparent outside the
  // source. False (and nothing drawn) for a box not taken.
  bool draw(const Source& source, const Inverse& inverse, int x0, int y0, int width, int height, uint32_t* out,
            ptrdiff_t outStride, Op op, uint8_t opacity);

 private:
  Kernel _kernel;
  // What a set of column tables was built for.
  struct Columns {
    int32_t scaleX = 0, offsetX = 0;
    int x0 = 0, width = 0, sourceWidth = 0;
    bool operator==(const Columns&) const = default;
  };
  struct Tables {
    Columns columns;
    Kernel kernel = Kernel::Plain;  // the kernel they suit
    // Per destination column, padded to a multiple of eight: the slot of its left source column in the
    // vertical row (the right one is the next slot), its weights (left | right << 16), and those weights
    // laid out as the vector kernel reads them.
    std::vector<int32_t> slot;
    std::vector<uint32_t> weights;
    std::vector<uint32_t> weightVectors;
    // The widest kernel's: per group of eight destination columns, the first of the sixteen slots it
    // reads, and where in them each of its pair lanes comes from.
    std::vector<int32_t> windows;
    std::vector<uint16_t> lanes;
    // Per slot, the first destination column that reaches it (which rows' spans find their columns by).
    std::vector<int32_t> firstColumn;
  };
  // The tables of the last few column sets drawn, the latest first: a frame drawn in bands draws each
  // figure's same columns once a band, the figures in turn.
  std::vector<Tables> _tables;
  Tables& _tablesFor(const Columns& columns, bool& fresh);
  // One row's vertical interpolation, four 16-bit channels a slot; the first slot and those after the
  // source's columns are transparent. The vector kernels read each slot beside the next one (pairs).
  std::vector<uint16_t> _vertical;
  std::vector<uint16_t> _pairs;
  // Per source row, for sources that do not give them: its first and last column that is not clear.
  std::vector<int32_t> _spans;
};

}  // namespace engine
