/*
 * Holds one texture of a set size and zeroes its memory in instalments, so that take() has only
 * the remainder left to write. _warmed counts the bytes zeroed from the start of the pixels and
 * belongs to the current texture, so both are reset together. The size outlives a take, which lets
 * the next warm() allocate a successor.
 */
#include "engine/PixelReserve.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace engine {

PixelReserve& PixelReserve::getInstance() {
  static PixelReserve instance;
  return instance;
}

void PixelReserve::keep(int pixelsWide, int pixelsHigh) {
  if (pixelsWide == _wide && pixelsHigh == _high) return;
  clear();
  _wide = std::max(0, pixelsWide);
  _high = std::max(0, pixelsHigh);
}

void PixelReserve::clear() {
  _wide = _high = 0;
  _texture = nullptr;
  _warmed = 0;
}

void PixelReserve::warm(size_t bytes) {
  if (_wide <= 0 || _high <= 0) return;
  if (!_texture) {
    // Left unset: the pages are written here once, with what create() would have put there.
    _texture = Texture::createUnset(_wide, _high);
    _warmed = 0;
  }
  const size_t total = static_cast<size_t>(_wide) * _high * 4;
  // The subtraction cannot wrap, since a new size always passes through clear(). At 100 by 50
  // pixels with 16384 bytes warmed, a 65536 slice is cut to 3616.
  const size_t n = std::min(bytes, total - _warmed);
  if (n == 0) return;
  std::memset(reinterpret_cast<char*>(_texture->pixelsToPaint()) + _warmed, 0, n);
  _warmed += n;
}

void PixelReserve::warmFor(int64_t microseconds) {
  if (microseconds <= 0 || _wide <= 0 || _high <= 0) return;
  const size_t total = static_cast<size_t>(_wide) * _high * 4;
  const auto start = std::chrono::steady_clock::now();
  const auto until = start + std::chrono::microseconds(microseconds);
  // A slice faults in 16 pages: some 40 microseconds where a page fault costs most.
  constexpr size_t SLICE = 64u << 10;
  while (!_texture || _warmed < total) {
    warm(SLICE);
    // Checked after the slice, so even the shortest allowance makes some progress.
    if (std::chrono::steady_clock::now() >= until) break;
  }
}

TexturePtr PixelReserve::take(int pixelsWide, int pixelsHigh) {
  if (!_texture || pixelsWide != _wide || pixelsHigh != _high) return nullptr;
  warm(static_cast<size_t>(_wide) * _high * 4);
  TexturePtr taken = std::move(_texture);
  _texture = nullptr;
  _warmed = 0;
  return taken;
}

}  // namespace engine
