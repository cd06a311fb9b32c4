#pragma once
// The frame last shown, for a capture of what it began with (the camera's picture of the scene under
// the menu): its draw list and the texture holding its pixels. Whoever draws the shown frames sets it
// after each one. Game thread only.

#include "engine/DrawList.h"
#include "engine/ScaleCache.h"
#include "engine/Texture.h"

namespace engine {

class ShownFrame {
 public:
  // `list` was just drawn whole into `pixels` (null: no frame to start from). The list must live until
  // the next call, and `pixels` be held by a shared pointer.
  static void set(const DrawList* list, const Texture& pixels);
  static void clear();

  // Draws `drawings` into `target` as a renderer of that scale would, from the shown frame, when that
  // frame began (after its clear) with exactly these drawings, the first covering the whole target, and
  // the target is of the frame's size: the frame's pixels are copied, and the drawings are drawn again
  // only where the rest of the frame drew. The target's opacity is found on the way (Texture::isOpaque),
  // so a capture reads its pixels no second time. False, with the target untouched, otherwise.
  static bool drawFrom(const DrawList& drawings, Texture& target, float pixelsPerPoint, ScaleCache* layers);
};

}  // namespace engine
