#include "engine/FrameDamage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Renderer.h"

namespace engine {

namespace {

// Beyond this many cells the changed middle of two lists is taken as changed whole (a frame where that
// much moved is mostly damage anyway).
constexpr size_t MAX_MATCH_CELLS = 1u << 18;
// Damage over this share of the target is drawn as a whole frame: clipping every drawing costs more.
constexpr double MOST_OF_TARGET = 0.6;

// Changed rows of a texture fewer than this apart are damaged as one run.
constexpr int RUN_GAP_ROWS = 8;
// Beyond this many runs of changed rows, the rows from the first run to the last are damaged as one.
constexpr size_t MAX_RUNS = 4;

// The same drawing, but for the pixels its texture may hold now.
bool _sameButPixels(const DrawCommand& a, const DrawCommand& b) {
  return a.kind == b.kind && a.texture == b.texture && a.rect == b.rect && a.size == b.size &&
         a.nodeToWorld == b.nodeToWorld && a.opacity == b.opacity && a.tint == b.tint && a.color == b.color &&
         a.blend == b.blend;
}

// A drawing as the two frames compare it: the command under its clip, and what it can change.
// Drawings of a texture whose pixels changed in between still match: they differ only where the
// changed rows reach.
struct _Item {
  const DrawCommand* command = nullptr;
  bool clipped = false;
  PixelBox clip;
  PixelBox reach;
  uint64_t hash = 0;
  bool operator==(const _Item& o) const {
    return hash == o.hash && clipped == o.clipped && clip == o.clip && _sameButPixels(*command, *o.command);
  }
};

uint64_t _mix(uint64_t h, const void* data, size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

uint64_t _hash(const DrawCommand& c, const PixelBox& clip) {
  uint64_t h = 14695981039346656037ull;
  const void* texture = c.texture.get();
  h = _mix(h, &c.kind, sizeof c.kind);
  h = _mix(h, &texture, sizeof texture);
  h = _mix(h, &c.rect, sizeof c.rect);
  h = _mix(h, &c.nodeToWorld, sizeof c.nodeToWorld);
  h = _mix(h, &c.opacity, sizeof c.opacity);
  return _mix(h, &clip, sizeof clip);
}

PixelBox _intersect(const PixelBox& a, const PixelBox& b) {
  const PixelBox r{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
  return r.empty() ? PixelBox{} : r;
}

PixelBox _union(const PixelBox& a, const PixelBox& b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

int64_t _area(const PixelBox& b) { return b.empty() ? 0 : int64_t{b.x1 - b.x0} * (b.y1 - b.y0); }

// The list's drawings with their clips, followed as the renderer follows them.
std::vector<_Item> _items(const DrawList& list, float ppp, int wide, int high) {
  std::vector<_Item> items;
  items.reserve(list.commands().size());
  std::vector<PixelBox> clips;
  for (const DrawCommand& c : list.commands()) {
    switch (c.kind) {
      case DrawCommand::Kind::PushClip: {
        PixelBox box = Renderer::clipPixels(c.rect, ppp, high);
        if (!clips.empty()) box = _intersect(box, clips.back());
        clips.push_back(box.empty() ? PixelBox{} : box);
        break;
      }
      case DrawCommand::Kind::PopClip:
        if (!clips.empty()) clips.pop_back();
        break;
      default: {
        _Item item;
        item.command = &c;
        item.clipped = !clips.empty();
        if (item.clipped) item.clip = clips.back();
        item.reach = Renderer::reach(c, ppp, wide, high);
        // A clear fills its rows whatever the clip.
        if (item.clipped && c.kind != DrawCommand::Kind::Clear) item.reach = _intersect(item.reach, item.clip);
        item.hash = _hash(c, item.clip);
        items.push_back(item);
      }
    }
  }
  return items;
}

// Adds a box: into one it overlaps for free, else as a box of its own, else into the one it grows least.
void _add(std::vector<PixelBox>& boxes, const PixelBox& box) {
  if (box.empty()) return;
  size_t best = boxes.size();
  int64_t bestGrowth = 0;
  for (size_t i = 0; i < boxes.size(); ++i) {
    const int64_t growth = _area(_union(boxes[i], box)) - _area(boxes[i]) - _area(box);
    if (best == boxes.size() || growth < bestGrowth) best = i, bestGrowth = growth;
  }
  if (best < boxes.size() && (bestGrowth <= 0 || boxes.size() >= FrameDamage::MAX_BOXES)) {
    boxes[best] = _union(boxes[best], box);
    return;
  }
  boxes.push_back(box);
}

// Damages what a drawing matched across the two frames changes when its texture's pixels changed in
// between: the reach of the source rows changed since the last frame's drawing. A filtered pixel reads
// up to half a source pixel away, so the rows are taken a source pixel wider all round, within the
// drawing's own reach.
void _addChangedRows(std::vector<PixelBox>& boxes, const _Item& last, const _Item& next, float ppp, int wide,
                     int high) {
  const DrawCommand& c = *next.command;
  if (c.kind != DrawCommand::Kind::Texture || c.textureChanges == last.command->textureChanges) return;
  const Texture& t = *c.texture;
  const double sx = c.rect.origin.x, sy = c.rect.origin.y, sw = c.rect.size.width, sh = c.rect.size.height;
  // A rectangle too thin or too far off to cut into rows changes its whole reach.
  if (!(sw >= 1e-3 && sh >= 1e-3 && std::fabs(sx) + std::fabs(sy) + sw + sh < 1e8 && c.size.width < 1e8 &&
        c.size.height < 1e8))
    return _add(boxes, next.reach);
  // Within the texture's rows.
  auto row = [&](double v) { return v > 0 ? static_cast<int>(std::min<double>(v, t.getPixelsHigh())) : 0; };
  const int y0 = row(std::floor(sy)), y1 = std::max(y0, row(std::ceil(sy + sh)));
  const uint64_t since = last.command->textureChanges;
  std::vector<std::pair<int, int>> runs;
  for (int y = y0; y < y1; ++y) {
    if (!t.rowChangedSince(y, since)) continue;
    if (!runs.empty() && y - runs.back().second < RUN_GAP_ROWS) {
      runs.back().second = y + 1;
    } else {
      runs.push_back({y, y + 1});
    }
  }
  if (runs.size() > MAX_RUNS) runs = {{runs.front().first, runs.back().second}};
  const double pointsPerColumn = c.size.width / sw, pointsPerRow = c.size.height / sh;
  for (const auto& [r0, r1] : runs) {
    // The rows as a drawing of their own: the same quad cut to them (node y up, the source's top row
    // at the quad's top) and widened.
    const double left = sx - 1, top = r0 - 1.0, bottom = r1 + 1.0;
    DrawCommand part = c;
    part.rect = Rect(static_cast<float>(left), static_cast<float>(top), static_cast<float>(sw + 2),
                     static_cast<float>(bottom - top));
    part.size = Size(static_cast<float>((sw + 2) * pointsPerColumn), static_cast<float>((bottom - top) * pointsPerRow));
    part.nodeToWorld = c.nodeToWorld * AffineTransform::translation(static_cast<float>(-pointsPerColumn),
                                                                    static_cast<float>((sy + sh - bottom) * pointsPerRow));
    _add(boxes, _intersect(Renderer::reach(part, ppp, wide, high), next.reach));
  }
}

}  // namespace

std::vector<PixelBox> FrameDamage::between(const DrawList& last, const DrawList& next, float pixelsPerPoint,
                                           int targetWide, int targetHigh) {
  const std::vector<_Item> a = _items(last, pixelsPerPoint, targetWide, targetHigh);
  const std::vector<_Item> b = _items(next, pixelsPerPoint, targetWide, targetHigh);
  std::vector<PixelBox> boxes;
  // The common start and end are matched as they are; the middle by a longest common subsequence.
  size_t start = 0, end = 0;
  auto matched = [&](const _Item& last, const _Item& next) {
    _addChangedRows(boxes, last, next, pixelsPerPoint, targetWide, targetHigh);
  };
  while (start < a.size() && start < b.size() && a[start] == b[start]) matched(a[start], b[start]), ++start;
  while (end < a.size() - start && end < b.size() - start && a[a.size() - 1 - end] == b[b.size() - 1 - end])
    matched(a[a.size() - 1 - end], b[b.size() - 1 - end]), ++end;
  const size_t n = a.size() - start - end, m = b.size() - start - end;
  auto damage = [&](const _Item& item) { _add(boxes, item.reach); };
  if (n == 0 || m == 0 || n * m > MAX_MATCH_CELLS) {
    for (size_t i = 0; i < n; ++i) damage(a[start + i]);
    for (size_t j = 0; j < m; ++j) damage(b[start + j]);
    return boxes;
  }
  // lengths[i][j]: the longest match of a's middle from i on with b's middle from j on.
  const size_t stride = m + 1;
  std::vector<uint32_t> lengths((n + 1) * stride, 0);
  auto at = [&](size_t i, size_t j) -> uint32_t& { return lengths[i * stride + j]; };
  for (size_t i = n; i-- > 0;)
    for (size_t j = m; j-- > 0;)
      at(i, j) = a[start + i] == b[start + j] ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
  size_t i = 0, j = 0;
  while (i < n && j < m) {
    if (at(i, j) == at(i + 1, j + 1) + 1 && a[start + i] == b[start + j]) {
      matched(a[start + i], b[start + j]);
      ++i, ++j;
    } else if (at(i + 1, j) >= at(i, j + 1)) {
      damage(a[start + i++]);
    } else {
      damage(b[start + j++]);
    }
  }
  for (; i < n; ++i) damage(a[start + i]);
  for (; j < m; ++j) damage(b[start + j]);
  return boxes;
}

FrameDamage::Plan FrameDamage::plan(const DrawList& list, const Texture& target, float pixelsPerPoint) const {
  Plan whole;
  const auto& commands = list.commands();
  if (!_kept || commands.empty() || commands.front().kind != DrawCommand::Kind::Clear) return whole;
  // The same object, not only the same address.
  const std::weak_ptr<const Texture> t = target.weak_from_this();
  if (t.expired() || _target.owner_before(t) || t.owner_before(_target)) return whole;
  const int wide = target.getPixelsWide(), high = target.getPixelsHigh();
  if (pixelsPerPoint != _ppp || wide != _wide || high != _high || target.changes() != _targetChanges) return whole;
  Plan plan;
  plan.whole = false;
  plan.boxes = between(_last, list, pixelsPerPoint, wide, high);
  int64_t area = 0;
  for (const PixelBox& b : plan.boxes) area += _area(b);
  if (static_cast<double>(area) > MOST_OF_TARGET * wide * high) return whole;
  return plan;
}

void FrameDamage::keep(DrawList list, const Texture& target, float pixelsPerPoint) {
  _last = std::move(list);
  _target = target.weak_from_this();
  _ppp = pixelsPerPoint;
  _wide = target.getPixelsWide();
  _high = target.getPixelsHigh();
  _targetChanges = target.changes();
  _kept = true;
}

void FrameDamage::forget() {
  _last.clear();
  _target.reset();
  _kept = false;
}

}  // namespace engine
