#pragma once
// Frame-level damage: which pixels of a frame can differ from the frame drawn before it into the same
// target, found by comparing the two frames' draw lists, so that only those are drawn again.
//
// Why a pixel outside the damage is already right. The two lists are matched as a common subsequence
// (equal drawings in the same relative order, each under the same clip). Every drawing outside the
// match, in the old list or the new, adds to the damage all the pixels it can change. Take a pixel
// outside the damage: every drawing that can change it, in either list, is in the match, so both
// frames apply the same drawings to it in the same order. Each drawing sets a pixel from that pixel
// alone (the compositor works pixel by pixel), and both lists start with a clear of the whole target,
// so the pixel ends the same in both frames, and the target already holds it. Inside the damage the
// new list is drawn whole, clipped to the damage, which gives every pixel there what a whole frame
// would.

#include <memory>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Texture.h"

namespace engine {

class FrameDamage {
 public:
  // Enough boxes for scattered sparkles to stay small; every drawing is clipped to all of them.
  static constexpr size_t MAX_BOXES = 64;

  // What to draw of the next frame: all of it, or only the boxes (none: nothing changed).
  struct Plan {
    bool whole = true;
    std::vector<PixelBox> boxes;
  };
  // The plan for drawing `list` into `target`, against the frame kept last. A whole frame when there is
  // no such frame, the target or its scale is another or was written since, the list does not start
  // with a clear, or the damage is most of the target.
  Plan plan(const DrawList& list, const Texture& target, float pixelsPerPoint) const;
  // Keeps the frame just drawn into the target (after drawing) as the one the next frame is compared to.
  void keep(DrawList list, const Texture& target, float pixelsPerPoint);
  // The list kept last (empty when none is).
  const DrawList& last() const { return _last; }
  // The next frame is drawn whole.
  void forget();

  // The pixels of a target of that size that can differ between frames drawn from the two lists
  // (overlapping boxes, at most MAX_BOXES of them).
  static std::vector<PixelBox> between(const DrawList& last, const DrawList& next, float pixelsPerPoint,
                                       int targetWide, int targetHigh);

 private:
  DrawList _last;
  std::weak_ptr<const Texture> _target;
  float _ppp = 0;
  int _wide = 0, _high = 0;
  uint64_t _targetChanges = 0;
  bool _kept = false;
};

}  // namespace engine
