#pragma once
// Small pixel helpers for the rendering tests: premultiplied words and tolerant comparisons.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "engine/Texture.h"

namespace testpx {

constexpr uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return a << 24 | r << 16 | g << 8 | b;
}
constexpr uint32_t channel(uint32_t p, int shift) { return (p >> shift) & 0xff; }

// Every channel of two premultiplied words within the tolerance.
inline ::testing::AssertionResult near(uint32_t actual, uint32_t expected, int tolerance = 1) {
  for (int shift : {24, 16, 8, 0}) {
    if (std::abs(int(channel(actual, shift)) - int(channel(expected, shift))) > tolerance) {
      char text[64];
      std::snprintf(text, sizeof text, "0x%08x vs expected 0x%08x", actual, expected);
      return ::testing::AssertionFailure() << text;
    }
  }
  return ::testing::AssertionSuccess();
}

inline uint32_t at(const engine::Texture& t, int x, int y) { return t.data()[y * t.getPixelsWide() + x]; }

inline engine::TexturePtr filled(int w, int h, uint32_t word) {
  auto t = engine::Texture::create(w, h);
  std::fill(t->data(), t->data() + w * h, word);
  return t;
}

}  // namespace testpx
