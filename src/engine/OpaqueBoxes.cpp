#include "engine/OpaqueBoxes.h"

#include <algorithm>

namespace engine {

namespace {

// Cells of 4 x 4 pixels, larger for large images: each box is searched for over every cell.
constexpr int MIN_CELL = 4;
constexpr int64_t MAX_CELLS = 48 * 1024;
constexpr int MAX_BOXES = 4;
// Smaller boxes hide little, and each is one more cover for the drawings under it to be cut around.
constexpr int MIN_SIDE = 16;
constexpr int64_t MIN_AREA = 64 * 64;

bool _opaque(uint32_t pixel) { return pixel >= 0xff000000u; }

// Which cells of `cell` x `cell` pixels are wholly opaque; the columns past a row's span are clear and
// not read. Cells cut by the right or bottom edge count as not opaque.
std::vector<uint8_t> _opaqueCells(const uint32_t* pixels, int cell, int cw, int ch, size_t stride,
                                  const int32_t* spans) {
  std::vector<uint8_t> cells(static_cast<size_t>(cw) * ch, 0);
  std::vector<uint32_t> all(static_cast<size_t>(cw) * cell);
  for (int cy = 0; cy < ch; ++cy) {
    int from = 0, to = cw;
    for (int r = 0; spans && r < cell; ++r) {
      const int y = cy * cell + r;
      from = std::max(from, (spans[2 * y] + cell - 1) / cell);
      to = std::min(to, (spans[2 * y + 1] + 1) / cell);
    }
    if (from >= to) continue;
    // The rows' words ANDed first (loops that vectorise), then each cell's.
    const uint32_t* p = pixels + static_cast<size_t>(cy * cell) * stride;
    std::copy(p + from * cell, p + to * cell, all.begin() + from * cell);
    for (int r = 1; r < cell; ++r)
      for (int x = from * cell, end = to * cell; x < end; ++x) all[x] &= p[r * stride + x];
    uint8_t* row = cells.data() + static_cast<size_t>(cy) * cw;
    for (int cx = from; cx < to; ++cx) {
      const uint32_t* q = all.data() + cx * cell;
      uint32_t a = q[0];
      for (int i = 1; i < cell; ++i) a &= q[i];
      row[cx] = _opaque(a);
    }
  }
  return cells;
}

// The box of cells that holds every set one.
PixelBox _bounds(const std::vector<uint8_t>& cells, int cw, int ch) {
  PixelBox b{cw, ch, 0, 0};
  for (int cy = 0; cy < ch; ++cy)
    for (int cx = 0; cx < cw; ++cx)
      if (cells[static_cast<size_t>(cy) * cw + cx])
        b = {std::min(b.x0, cx), std::min(b.y0, cy), std::max(b.x1, cx + 1), cy + 1};
  return b;
}

// The largest box of set cells within `within`: per row, the columns' heights of set cells ending
// there, and the largest box under that histogram found with a stack of rising heights.
PixelBox _largest(const std::vector<uint8_t>& cells, int cw, const PixelBox& within) {
  std::vector<int> heights(static_cast<size_t>(cw) + 1, 0), rising;
  rising.reserve(heights.size());
  PixelBox best;
  int64_t bestArea = 0;
  for (int cy = within.y0; cy < within.y1; ++cy) {
    const uint8_t* row = cells.data() + static_cast<size_t>(cy) * cw;
    for (int cx = within.x0; cx < within.x1; ++cx) heights[cx] = row[cx] ? heights[cx] + 1 : 0;
    rising.clear();
    for (int cx = within.x0; cx <= within.x1; ++cx) {  // heights[x1] stays 0 and empties the stack
      while (!rising.empty() && heights[rising.back()] >= heights[cx]) {
        const int h = heights[rising.back()];
        rising.pop_back();
        const int left = rising.empty() ? within.x0 : rising.back() + 1;
        const int64_t area = int64_t{h} * (cx - left);
        if (area > bestArea) bestArea = area, best = {left, cy - h + 1, cx, cy + 1};
      }
      rising.push_back(cx);
    }
  }
  return best;
}

}  // namespace

std::vector<PixelBox> findOpaqueBoxes(const uint32_t* pixels, int wide, int high, size_t stride,
                                      const int32_t* spans) {
  std::vector<PixelBox> boxes;
  if (!pixels || wide < MIN_SIDE || high < MIN_SIDE) return boxes;
  int cell = MIN_CELL;
  while (int64_t{wide / cell} * (high / cell) > MAX_CELLS) cell *= 2;
  const int cw = wide / cell, ch = high / cell;
  std::vector<uint8_t> cells = _opaqueCells(pixels, cell, cw, ch, stride, spans);
  const PixelBox within = _bounds(cells, cw, ch);

  auto opaqueRow = [&](int y, int x0, int x1) {
    const uint32_t* p = pixels + static_cast<size_t>(y) * stride;
    return std::all_of(p + x0, p + x1, _opaque);
  };
  auto opaqueColumn = [&](int x, int y0, int y1) {
    for (int y = y0; y < y1; ++y)
      if (!_opaque(pixels[static_cast<size_t>(y) * stride + x])) return false;
    return true;
  };
  for (int n = 0; n < MAX_BOXES; ++n) {
    const PixelBox c = within.empty() ? PixelBox{} : _largest(cells, cw, within);
    if (c.empty() || int64_t(c.x1 - c.x0) * (c.y1 - c.y0) * cell * cell < MIN_AREA) break;
    // Widened to the pixel by less than a cell each way, and not into a box found before.
    PixelBox b{c.x0 * cell, c.y0 * cell, c.x1 * cell, c.y1 * cell};
    const PixelBox inCells = b;
    auto free = [&](const PixelBox& strip) {
      return std::none_of(boxes.begin(), boxes.end(), [&](const PixelBox& o) {
        return strip.x0 < o.x1 && o.x0 < strip.x1 && strip.y0 < o.y1 && o.y0 < strip.y1;
      });
    };
    for (bool grew = true; grew;) {
      grew = false;
      if (b.y0 > 0 && inCells.y0 - b.y0 < cell - 1 && free({b.x0, b.y0 - 1, b.x1, b.y0}) &&
          opaqueRow(b.y0 - 1, b.x0, b.x1))
        --b.y0, grew = true;
      if (b.y1 < high && b.y1 - inCells.y1 < cell - 1 && free({b.x0, b.y1, b.x1, b.y1 + 1}) &&
          opaqueRow(b.y1, b.x0, b.x1))
        ++b.y1, grew = true;
      if (b.x0 > 0 && inCells.x0 - b.x0 < cell - 1 && free({b.x0 - 1, b.y0, b.x0, b.y1}) &&
          opaqueColumn(b.x0 - 1, b.y0, b.y1))
        --b.x0, grew = true;
      if (b.x1 < wide && b.x1 - inCells.x1 < cell - 1 && free({b.x1, b.y0, b.x1 + 1, b.y1}) &&
          opaqueColumn(b.x1, b.y0, b.y1))
        ++b.x1, grew = true;
    }
    // The cells it reaches are left to no other box.
    const int cx0 = b.x0 / cell, cx1 = std::min(cw, (b.x1 + cell - 1) / cell);
    for (int cy = b.y0 / cell; cy < std::min(ch, (b.y1 + cell - 1) / cell); ++cy)
      std::fill_n(cells.begin() + static_cast<ptrdiff_t>(cy) * cw + cx0, cx1 - cx0, 0);
    if (b.x1 - b.x0 >= MIN_SIDE && b.y1 - b.y0 >= MIN_SIDE) boxes.push_back(b);
  }
  std::stable_sort(boxes.begin(), boxes.end(), [](const PixelBox& p, const PixelBox& q) {
    return int64_t(p.x1 - p.x0) * (p.y1 - p.y0) > int64_t(q.x1 - q.x0) * (q.y1 - q.y0);
  });
  return boxes;
}

}  // namespace engine
