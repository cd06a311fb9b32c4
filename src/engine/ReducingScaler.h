#pragma once
// Bilinear drawing of upright images near their size or reduced (0.5 to 1.33 times), with the upright
// scaler's pixels bit for bit. It filters each source row horizontally once, for every destination
// row that reads it, and then mixes two such rows a destination row: a reduction reads more source
// columns than it writes, and the horizontal step, the dearer one, then runs on the narrower rows.
// The sum of the four weighted neighbours is the same integer whichever way it is grouped, so the
// compositor's truncation falls on the same value.
//
// Only where the processor has AVX-512 (BW and VBMI); elsewhere it takes nothing.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/UprightScaler.h"

namespace engine {

class ReducingScaler {
 public:
  static bool available();
  // Whether draw() takes the box: upright scales of 0.5 to 1.33 on both axes, not flipped left to
  // right, within the fixed-point range.
  static bool takes(const UprightScaler::Inverse& inverse, int x0, int y0, int width, int height);

  // As UprightScaler::draw; false (and nothing drawn) for a box not taken or a source tinted as it is read.
  bool draw(const UprightScaler::Source& source, const UprightScaler::Inverse& inverse, int x0, int y0, int width,
            int height, uint32_t* out, ptrdiff_t outStride, UprightScaler::Op op, uint8_t opacity);

 private:
  // What the column tables were built for.
  struct Columns {
    int32_t scaleX = 0, offsetX = 0;
    int x0 = 0, width = 0;
    bool operator==(const Columns&) const = default;
  };
  Columns _columns;
  bool _built = false;
  // Per group of sixteen destination columns: the first source column of its window of 32, the
  // bytes of the window each channel's left and right neighbours come from, and their weights.
  std::vector<int32_t> _window;
  std::vector<uint8_t> _picks;
  std::vector<uint8_t> _weights;
  // Source rows filtered horizontally (four 16-bit channels a column), the row each holds, and the
  // groups it holds them for (outside them the row is clear).
  struct Filtered {
    std::vector<uint16_t> values;
    int64_t row = INT64_MIN;
    int from = 0, to = 0;
  };
  Filtered _rows[2];
  std::vector<int32_t> _spans;
};

}  // namespace engine
