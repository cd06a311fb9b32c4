#pragma once
// Draws a frame's draw list on several threads, each band of rows on its own. A band renderer gives
// every pixel exactly what one renderer over the whole target would (the compositor maps each row on
// its own), so a frame drawn on N threads is bit for bit the frame drawn on one.
//
// The frame is cut into more bands than threads, and every thread, the caller's included, takes the
// next band not yet taken: a thread that draws the busy rows, or wakes late, leaves the rest to the
// others instead of holding the frame up.

#include <memory>
#include <vector>

#include "engine/DrawList.h"
#include "engine/ScaleCache.h"
#include "engine/Texture.h"

namespace engine {

class BandPainter {
 public:
  // `threads` threads (at least 1): the calling thread and `threads - 1` workers.
  explicit BandPainter(int threads);
  ~BandPainter();
  BandPainter(const BandPainter&) = delete;
  BandPainter& operator=(const BandPainter&) = delete;

  int threads() const;
  // Bands a target of that many rows is cut into.
  int bandsFor(int rows) const;
  // Where the bands of a target begin and end (first 0, last `rows`): equal rows, and given damage,
  // equal shares of its pixels too.
  std::vector<int> bandEdges(int rows, int columns, const std::vector<PixelBox>* damage) const;
  // A frame is on its way: sleeping workers get up now, so that they are awake when it comes.
  void prepare();
  // Every band draws through the cache when one is given (the caller ends its frame), and only inside
  // the damage boxes when they are given.
  void paint(const DrawList& list, Texture& target, float pixelsPerPoint, ScaleCache* cache = nullptr,
             const std::vector<PixelBox>* damage = nullptr);

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
};

}  // namespace engine
