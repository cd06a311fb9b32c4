#pragma once
// One premultiplied a8r8g8b8 pixel blended as the compositor blends it: x * m / 255 rounded as
// (t + (t >> 8)) >> 8 with t = x * m + 0x80, and saturating adds.

#include <algorithm>
#include <cstdint>

namespace engine::pixelblend {

inline uint32_t mul(uint32_t x, uint32_t m) {
  const uint32_t t = x * m + 0x80;
  return (t + (t >> 8)) >> 8;
}

inline uint32_t scale(uint32_t p, uint32_t m) {
  return mul(p >> 24, m) << 24 | mul((p >> 16) & 0xff, m) << 16 | mul((p >> 8) & 0xff, m) << 8 | mul(p & 0xff, m);
}

inline uint32_t saturatingAdd(uint32_t s, uint32_t d) {
  uint32_t r = 0;
  for (int shift = 0; shift < 32; shift += 8)
    r |= std::min(255u, ((s >> shift) & 0xff) + ((d >> shift) & 0xff)) << shift;
  return r;
}

inline uint32_t over(uint32_t s, uint32_t d) {
  const uint32_t a = s >> 24;
  if (a == 255) return s;
  if (s == 0) return d;
  return saturatingAdd(s, scale(d, 255 - a));
}

}  // namespace engine::pixelblend
