#pragma once
// Drawing onto a pixel target on the CPU, with pixman as the compositor. World coordinates are points
// with y up; the renderer maps them onto the target's pixels (y down) with its points-to-pixels factor.
//
// Integer-aligned, unscaled, unrotated images are composited without a transform (fast path); others
// use a bilinear transform (pixman maps destination to source, so it gets the inverse). Operators that
// change the destination where the source is transparent (IN, SRC) still change only the drawn quad.

#include <memory>
#include <vector>

#include "engine/Blend.h"
#include "engine/DrawList.h"
#include "engine/Math.h"
#include "engine/ScaleCache.h"
#include "engine/Texture.h"

namespace engine {

class Renderer {
 public:
  // Draws into the texture; `pixelsPerPoint` maps world points onto its pixels.
  Renderer(Texture& target, float pixelsPerPoint);
  // Draws only the pixel rows [rowBegin, rowEnd) of the texture: one band of a frame drawn on several
  // threads. Every pixel comes out as a whole-target renderer would draw it.
  Renderer(Texture& target, float pixelsPerPoint, int rowBegin, int rowEnd);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // While a list is given, calls are added to it instead of drawn (nullptr: draw again).
  void recordInto(DrawList* list);
  // Filtered images that stay put are kept in the cache and composited from it (nullptr: none). The
  // owner ends the cache's frame after each frame.
  void useCache(ScaleCache* cache);
  // Upright filtered draws and small turned ones go through the engine's own filters (on) or the
  // compositor's (off); both give the same pixels, so this is for comparing them.
  void useOwnScaling(bool on);
  // From now on only the pixels inside these boxes are drawn (a frame's damage; none: nothing is).
  // Each pixel drawn comes out as an unlimited renderer would draw it.
  void limitTo(const std::vector<PixelBox>& boxes);

  // The pixels a command may change on a target of that size, before clips (none for clips).
  static PixelBox reach(const DrawCommand& command, float pixelsPerPoint, int targetWide, int targetHigh);
  // The pixels that a clip to the world rectangle keeps, before it meets the clips around it.
  static PixelBox clipPixels(const Rect& world, float pixelsPerPoint, int targetHigh);

  Texture& target() { return _target; }
  float pixelsPerPoint() const { return _ppp; }
  // Height of the target in points (for the y flip).
  float heightInPoints() const;

  void clear(Color4B color);
  // The same, and `next` drawn over the clear in the same pass when it is an opaque image copied upright
  // at whole pixels at any opacity (a fading background): its pixels are written once. False, and
  // nothing done, otherwise.
  bool clearThenDraw(Color4B color, const DrawCommand& next);
  // Draws the rectangle `sourcePixels` of the texture (x, y from the texture's top-left, in pixels) as
  // a quad of `sizePoints` placed by `nodeToWorld` (its bottom-left at the node's origin), with an
  // opacity 0..1 and a colour tint (white: none), under the blend function.
  void drawTexture(const Texture& texture, const Rect& sourcePixels, Size sizePoints,
                   const AffineTransform& nodeToWorld, float opacity, Color3B tint, BlendFunc blend);
  // Fills a rectangle given in node space.
  void fillRect(const Rect& local, const AffineTransform& nodeToWorld, Color4B color, float opacity);
  // Clipping to a world rectangle; nested clips intersect.
  void pushClip(const Rect& world);
  // Clipping to disjoint boxes of target pixels, within the clips around: the pieces a drawing is cut in
  // around what hides it (OpaqueCover), drawn as in one clip each, the first first.
  void pushClip(const std::vector<PixelBox>& pieces);
  void popClip();

  // The target that Node::visit() without arguments draws into (set by RenderTexture::begin).
  static Renderer* current();
  static void pushCurrent(Renderer* r);
  static void popCurrent();

 private:
  struct Impl;
  Texture& _target;
  float _ppp;
  std::unique_ptr<Impl> _impl;
};

}  // namespace engine
