#pragma once
// Textures with chosen pixels for the drawing tests. Words are premultiplied ARGB.

#include <cstdint>
#include <functional>

#include "engine/Texture.h"

namespace platformtest {

constexpr uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return a << 24 | r << 16 | g << 8 | b;
}

inline engine::TexturePtr texture(int w, int h, const std::function<uint32_t(int x, int y)>& pixel) {
  auto t = engine::Texture::create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t->data()[y * w + x] = pixel(x, y);
  return t;
}

inline engine::TexturePtr filled(int w, int h, uint32_t word) {
  return texture(w, h, [word](int, int) { return word; });
}

}  // namespace platformtest
