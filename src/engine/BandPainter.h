#pragma once
// Draws a frame's draw list on several threads, each band of rows on its own. A band renderer gives
// every pixel exactly what one renderer over the whole target would (the compositor maps each row on
// its own), so a frame drawn on N threads is bit for bit the frame drawn on one.
//
// The frame is cut into more bands than threads by the estimated cost of the rows (what each drawing
// reaching them costs, within the damage), and every thread, the caller's included, takes the next
// band not yet taken, the dearest first: a thread that wakes late or is held up leaves the rest to
// the others, and the last bands taken are small. A frame too small to share is drawn by the caller.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/DrawList.h"
#include "engine/ScaleCache.h"
#include "engine/Texture.h"

namespace engine {

class BandPainter {
 public:
  // Costs (as drawCostByRow gives them) of a frame below which the caller draws it alone, and of a
  // band below which it does not pay for its pass over the list. None: every frame is shared.
  struct Costs {
    int64_t shared = 0, band = 0;
  };
  // Measured on the game's frames: about 25 million a millisecond of drawing; a frame under a tenth of
  // a millisecond is drawn sooner alone than by waking workers, and a band pays from some 20 us.
  static constexpr Costs MEASURED{2'500'000, 500'000};

  // `threads` threads (at least 1): the calling thread and `threads - 1` workers.
  explicit BandPainter(int threads) : BandPainter(threads, Costs{}) {}
  BandPainter(int threads, Costs costs);
  ~BandPainter();
  BandPainter(const BandPainter&) = delete;
  BandPainter& operator=(const BandPainter&) = delete;

  int threads() const;
  struct Bands {
    std::vector<int> edges;  // band i holds the rows [edges[i], edges[i + 1]): first 0, last the rows
    std::vector<int> order;  // the bands in the order they are taken
  };
  // The bands of a frame whose rows cost this much (drawCostByRow).
  Bands cut(const std::vector<int64_t>& rowCosts) const;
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
