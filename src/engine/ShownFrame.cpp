#include "engine/ShownFrame.h"

#include <algorithm>
#include <memory>

#include "engine/OpaqueCover.h"
#include "engine/Renderer.h"

namespace engine {

namespace {

struct Shown {
  const DrawList* list = nullptr;
  std::weak_ptr<const Texture> pixels;
  uint64_t changes = 0;
};
Shown _shown;

// Past this many, the boxes where the rest of the frame drew are drawn again as one.
constexpr size_t MAX_BOXES = 16;

// Copies the pixels, and tells whether every one is opaque: the test rides on the copy, which is bound
// by memory, for nothing.
bool _copyFindingOpaque(uint32_t* __restrict to, const uint32_t* __restrict from, size_t n) {
  uint32_t alphas = 0xff000000u;
  for (size_t i = 0; i < n; ++i) {
    to[i] = from[i];
    alphas &= from[i];
  }
  return alphas == 0xff000000u;
}

bool _opaqueWithin(const Texture& t, const PixelBox& b) {
  uint32_t alphas = 0xff000000u;
  for (int y = b.y0; y < b.y1; ++y) {
    const uint32_t* row = t.data() + static_cast<size_t>(y) * t.getPixelsWide();
    for (int x = b.x0; x < b.x1; ++x) alphas &= row[x];
  }
  return alphas == 0xff000000u;
}

}  // namespace

void ShownFrame::set(const DrawList* list, const Texture& pixels) {
  _shown = {list, pixels.weak_from_this(), pixels.changes()};
}

void ShownFrame::clear() { _shown = {}; }

bool ShownFrame::drawFrom(const DrawList& drawings, Texture& target, float pixelsPerPoint, ScaleCache* layers) {
  const auto pixels = _shown.pixels.lock();
  if (!_shown.list || !pixels || pixels->changes() != _shown.changes) return false;
  const int w = target.getPixelsWide(), h = target.getPixelsHigh();
  if (pixels->getPixelsWide() != w || pixels->getPixelsHigh() != h || pixels.get() == &target) return false;
  const auto& frame = _shown.list->commands();
  const auto& mine = drawings.commands();
  if (mine.empty() || frame.size() <= mine.size() || frame[0].kind != DrawCommand::Kind::Clear) return false;
  if (!std::equal(mine.begin(), mine.end(), frame.begin() + 1)) return false;
  // The first drawing sets every pixel whatever lay there, so the frame's clear and the target's own
  // pixels make no difference: up to here the frame holds what the drawings give the target.
  const std::vector<PixelBox> covered = OpaqueCover::covers(mine[0], pixelsPerPoint, w, h);
  if (covered.size() != 1 || !(covered[0] == PixelBox{0, 0, w, h})) return false;

  std::vector<PixelBox> rest;
  for (size_t i = 1 + mine.size(); i < frame.size(); ++i) {
    const PixelBox b = Renderer::reach(frame[i], pixelsPerPoint, w, h);
    if (!b.empty()) rest.push_back(b);
  }
  if (rest.size() > MAX_BOXES) {
    PixelBox all = rest[0];
    for (const PixelBox& b : rest)
      all = {std::min(all.x0, b.x0), std::min(all.y0, b.y0), std::max(all.x1, b.x1), std::max(all.y1, b.y1)};
    rest = {all};
  }
  bool opaque = _copyFindingOpaque(target.data(), pixels->data(), static_cast<size_t>(w) * h);
  if (!rest.empty()) {
    Renderer again(target, pixelsPerPoint);
    again.useCache(layers);
    again.limitTo(rest);
    drawings.replay(again);
  }
  // Only the boxes drawn again may differ from the frame's pixels.
  for (const PixelBox& b : rest) {
    if (!opaque) break;
    const PixelBox in{std::max(b.x0, 0), std::max(b.y0, 0), std::min(b.x1, w), std::min(b.y1, h)};
    if (!in.empty()) opaque = _opaqueWithin(target, in);
  }
  target.setOpaque(opaque);
  return true;
}

}  // namespace engine
