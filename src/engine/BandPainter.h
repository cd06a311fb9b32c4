#pragma once
// Draws a frame's draw list on several threads, each into its own band of rows. A band renderer
// gives every pixel exactly what one renderer over the whole target would (the compositor maps each
// row on its own), so a frame drawn on N threads is bit for bit the frame drawn on one.

#include <memory>

#include "engine/DrawList.h"
#include "engine/ScaleCache.h"
#include "engine/Texture.h"

namespace engine {

class BandPainter {
 public:
  // `threads` bands (at least 1); the calling thread draws one of them, the others wait in workers.
  explicit BandPainter(int threads);
  ~BandPainter();
  BandPainter(const BandPainter&) = delete;
  BandPainter& operator=(const BandPainter&) = delete;

  int threads() const;
  // Every band draws through the cache when one is given (the caller ends its frame).
  void paint(const DrawList& list, Texture& target, float pixelsPerPoint, ScaleCache* cache = nullptr);

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
};

}  // namespace engine
