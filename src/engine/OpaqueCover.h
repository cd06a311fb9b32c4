#pragma once
// Drawings hidden under later opaque ones. An opaque image or colour, or a figure's opaque body, drawn
// at full opacity, upright, under OVER or SRC sets each pixel it wholly covers to its own colour,
// whatever lay there: what earlier drawings put there is never seen. A frame drawn from the list `cut` gives is, pixel for pixel, the
// frame drawn from the list it was given, with less drawn: a drawing that is hidden whole is left out, and
// one hidden in large part is drawn in a few clipped pieces around what hides it.

#include <vector>

#include "engine/DrawList.h"
#include "engine/Texture.h"

namespace engine {

class OpaqueCover {
 public:
  // Puts into `out` the list drawn without what is hidden, for a target of that size, drawn whole or only
  // within `damage` (where pieces it misses are left out); false (and `out` left alone) when nothing in
  // `list` is hidden.
  static bool cut(const DrawList& list, float pixelsPerPoint, int targetWide, int targetHigh, DrawList& out,
                  const std::vector<PixelBox>* damage = nullptr);
  // The boxes of pixels that the drawing sets whatever lay under them, before clips: the whole drawing of
  // an opaque image or colour, the opaque boxes of a figure; none when it may let all of what lies under
  // it through.
  static std::vector<PixelBox> covers(const DrawCommand& command, float pixelsPerPoint, int targetWide, int targetHigh);
};

}  // namespace engine
