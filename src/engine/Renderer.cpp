#include "engine/Renderer.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "engine/FadeCopy.h"
#include "engine/TurnedScaler.h"
#include "engine/ReducingScaler.h"
#include "engine/UprightScaler.h"

namespace engine {

namespace {

// Affine maps in double precision: the inverse handed to the compositor must not drift on large canvases.
struct _Mat {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  static _Mat from(const AffineTransform& t) { return {t.a, t.b, t.c, t.d, t.tx, t.ty}; }
  _Mat operator*(const _Mat& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  void apply(double x, double y, double& ox, double& oy) const {
    ox = a * x + c * y + tx;
    oy = b * x + d * y + ty;
  }
};

struct _Box {
  int x0, y0, x1, y1;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  _Box intersect(const _Box& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  }
  // The bounds of both.
  _Box join(const _Box& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
  }
};

// Device bounds of the rectangle (0, 0, w, h) under m, rounded outwards.
_Box _bounds(const _Mat& m, double w, double h) {
  double xs[4], ys[4];
  m.apply(0, 0, xs[0], ys[0]);
  m.apply(w, 0, xs[1], ys[1]);
  m.apply(0, h, xs[2], ys[2]);
  m.apply(w, h, xs[3], ys[3]);
  auto [minX, maxX] = std::minmax_element(xs, xs + 4);
  auto [minY, maxY] = std::minmax_element(ys, ys + 4);
  // A hair of slack so that exact edges do not grow by a pixel through rounding noise; far-away
  // coordinates are clamped before they become integers.
  constexpr double EPS = 1e-6;
  auto toInt = [](double v) { return static_cast<int>(std::clamp(v, -1e8, 1e8)); };
  return {toInt(std::floor(*minX + EPS)), toInt(std::floor(*minY + EPS)), toInt(std::ceil(*maxX - EPS)),
          toInt(std::ceil(*maxY - EPS))};
}

// Whole-pixel box between two corners, each edge rounded to the nearest pixel boundary.
_Box _roundedBox(double x0, double y0, double x1, double y1) {
  auto toInt = [](double v) { return static_cast<int>(std::lround(std::clamp(v, -1e8, 1e8))); };
  return {toInt(std::min(x0, x1)), toInt(std::min(y0, y1)), toInt(std::max(x0, x1)), toInt(std::max(y0, y1))};
}

// Smaller drawings (particles) move every frame, and filtering them costs less than keeping them.
constexpr int64_t MIN_CACHED_PIXELS = 128 * 128;
// Rows of a kept layer filled and composited at a time: a large figure's 64 rows stay within a core's own
// cache.
constexpr int FILL_ROWS = 64;
// Pixels of new kept layers a renderer fills at most (about a millisecond): a figure's first layer is
// filled over a few frames, its other rows drawn filtered meanwhile, instead of filling 1.8 Mpx in one.
constexpr int64_t FILL_PIXELS_PER_FRAME = 256 * 1024;

bool _near(double v, double target, double eps) { return std::fabs(v - target) < eps; }
bool _nearInteger(double v) { return _near(v, std::round(v), 1e-3); }

// Flips and quarter turns on the pixel grid map pixel centres onto pixel centres: filtering would
// change nothing, and the unfiltered path is several times faster.
bool _pixelExact(const _Mat& m) {
  auto unit = [](double v) { return _near(v, 0, 1e-4) || _near(std::fabs(v), 1, 1e-4); };
  const bool axes =
      (_near(m.b, 0, 1e-4) && _near(m.c, 0, 1e-4)) || (_near(m.a, 0, 1e-4) && _near(m.d, 0, 1e-4));
  return axes && unit(m.a) && unit(m.b) && unit(m.c) && unit(m.d) && _nearInteger(m.tx) && _nearInteger(m.ty);
}

pixman_op_t _pixmanOp(CompositeOp op) {
  switch (op) {
    case CompositeOp::Over:
      return PIXMAN_OP_OVER;
    case CompositeOp::OutReverse:
      return PIXMAN_OP_OUT_REVERSE;
    case CompositeOp::In:
      return PIXMAN_OP_IN;
    case CompositeOp::Add:
      return PIXMAN_OP_ADD;
    case CompositeOp::Src:
      return PIXMAN_OP_SRC;
  }
  return PIXMAN_OP_OVER;
}

// Operators that change the destination where the source is transparent; outside the drawn quad
// they must leave it alone.
bool _unbounded(CompositeOp op) { return op == CompositeOp::In || op == CompositeOp::Src; }

uint16_t _channel16(float v) {
  return static_cast<uint16_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 65535.0f));
}

// Owns a pixman image reference for the length of a scope.
struct _Image {
  pixman_image_t* p = nullptr;
  explicit _Image(pixman_image_t* i = nullptr) : p(i) {}
  ~_Image() {
    if (p) pixman_image_unref(p);
  }
  _Image(const _Image&) = delete;
  _Image& operator=(const _Image&) = delete;
  _Image(_Image&& o) noexcept : p(o.p) { o.p = nullptr; }
  _Image& operator=(_Image&& o) noexcept {
    std::swap(p, o.p);
    return *this;
  }
};

// The alpha the compositor takes from an opacity mask made by _solid.
uint8_t _maskAlpha(float opacity) { return static_cast<uint8_t>(_channel16(opacity) >> 8); }

pixman_image_t* _solid(float r, float g, float b, float a) {
  pixman_color_t c{_channel16(r * a), _channel16(g * a), _channel16(b * a), _channel16(a)};
  return pixman_image_create_solid_fill(&c);
}

UprightScaler& _threadScaler() {
  thread_local UprightScaler scaler;
  return scaler;
}

ReducingScaler& _threadReducer() {
  thread_local ReducingScaler reducer;
  return reducer;
}

std::vector<Renderer*>& _currentStack() {
  static std::vector<Renderer*> stack;
  return stack;
}

}  // namespace

struct Renderer::Impl {
  std::vector<_Box> clips;
  // By clip: the pieces a drawing is cut in, when it is a clip to pieces (their region, within every
  // clip to pieces around it), and what a drawing under it is judged by for keeping its filtering.
  struct Pieces {
    pixman_region32_t region;
    Pieces() { pixman_region32_init(&region); }
    ~Pieces() { pixman_region32_fini(&region); }
    Pieces(const Pieces&) = delete;
    Pieces& operator=(const Pieces&) = delete;
  };
  std::vector<std::unique_ptr<Pieces>> pieces;
  std::vector<_Box> keepClips;
  // World points (y up) to target pixels (y down).
  _Mat device;
  // What this renderer may change: the whole target, or its band, within the damage when limited.
  _Box full{};
  _Box target{};
  // The band's rows.
  int rowsBegin = 0, rowsEnd = 0;
  // What the frame draws over every band: the whole target, or the damage's bounds.
  _Box frameDrawn{};
  // The pixels in the frame's damage boxes, over every band (the whole target's when not limited).
  int64_t frameDamaged = 0;
  ScaleCache* cache = nullptr;
  bool band = false;
  // The only pixels drawn (a frame's damage), when not empty; `damage` is their region.
  std::vector<_Box> limits;
  pixman_region32_t damage;
  // Its own image over the target's pixels, so that bands on other threads keep their own clips.
  pixman_image_t* dst = nullptr;
  DrawList* recording = nullptr;
  // Upright filtered draws go through our own scaler unless told otherwise; the pixels are the same.
  // One scaler a thread, whose column tables outlive each band's renderer.
  UprightScaler& scaler = _threadScaler();
  ReducingScaler& reducer = _threadReducer();
  mutable TurnedScaler turned;
  bool ownScaling = true;
  // Pixels of kept layers filled by this renderer so far.
  int64_t layerPixelsFilled = 0;

  Impl() { pixman_region32_init(&damage); }
  ~Impl() {
    if (dst) pixman_image_unref(dst);
    pixman_region32_fini(&damage);
  }
  // The region of the innermost clip to pieces, if any.
  const pixman_region32_t* pieceRegion() const {
    for (size_t i = pieces.size(); i-- > 0;)
      if (pieces[i]) return &pieces[i]->region;
    return nullptr;
  }
  // What may be drawn within the box: the box, within the damage and the pieces where they are given.
  void drawable(const _Box& b, pixman_region32_t& region) const {
    pixman_region32_init_rect(&region, b.x0, b.y0, static_cast<unsigned>(std::max(0, b.x1 - b.x0)),
                              static_cast<unsigned>(std::max(0, b.y1 - b.y0)));
    if (!limits.empty()) pixman_region32_intersect(&region, &region, const_cast<pixman_region32_t*>(&damage));
    if (const pixman_region32_t* p = pieceRegion())
      pixman_region32_intersect(&region, &region, const_cast<pixman_region32_t*>(p));
  }
  void applyClip(pixman_image_t* dst) const {
    if (clips.empty() && !band && limits.empty()) {
      pixman_image_set_clip_region32(dst, nullptr);
      return;
    }
    pixman_region32_t region;
    drawable(visible(), region);
    pixman_image_set_clip_region32(dst, &region);
    pixman_region32_fini(&region);
  }
  _Box visible() const { return clips.empty() ? full : full.intersect(clips.back()); }
  // Runs `draw` over the parts of the box inside the damage and the pieces (their disjoint rectangles),
  // or over the box when the renderer is not limited.
  template <class Draw>
  void eachDamaged(const _Box& box, Draw&& draw) const {
    if (limits.empty() && !pieceRegion()) return draw(box);
    pixman_region32_t region;
    drawable(box, region);
    int n = 0;
    const pixman_box32_t* r = pixman_region32_rectangles(&region, &n);
    for (int i = 0; i < n; ++i) {
      const _Box b = box.intersect({r[i].x1, r[i].y1, r[i].x2, r[i].y2});
      if (!b.empty()) draw(b);
    }
    pixman_region32_fini(&region);
  }

  // Whether a drawing within these device bounds may reach this renderer's rows (with a pixel to
  // spare): a band skips the drawings of other bands before it makes any image for them. Drawings
  // outside a frame's damage go on, so that the filtered images they keep are kept.
  bool reaches(const _Box& b) const { return b.y1 + 1 > rowsBegin && b.y0 - 1 < rowsEnd; }

  // The rows of a source mapped by `m` (source pixels to target pixels) that a drawing may sample: the
  // inverse image of what this renderer may draw now, with two rows to spare for filtering and rounding.
  std::pair<int, int> sourceRows(const _Mat& m, int sourceHigh) const {
    const _Box v = visible();
    const double det = m.a * m.d - m.b * m.c;
    if (v.empty()) return {0, 0};
    if (!std::isfinite(det) || std::fabs(det) < 1e-12) return {0, sourceHigh};
    double lo = 1e300, hi = -1e300;
    for (const double x : {double(v.x0), double(v.x1)})
      for (const double y : {double(v.y0), double(v.y1)}) {
        const double sy = (m.a * (y - m.ty) - m.b * (x - m.tx)) / det;
        lo = std::min(lo, sy), hi = std::max(hi, sy);
      }
    const int r0 = static_cast<int>(std::clamp(std::floor(lo) - 2, 0.0, double(sourceHigh)));
    const int r1 = static_cast<int>(std::clamp(std::ceil(hi) + 2, double(r0), double(sourceHigh)));
    return {r0, r1};
  }

  // Filters the rows of the layer that this drawing may show and no one has filled yet: upright ones by
  // our own scaler when `upright` takes them, from the untransformed source. Only the rows within the
  // clip and the frame's damage: a large layer made in a frame that changed little, or mostly hidden, is
  // filled over the frames that show the rest of it. The rows go to `draw` a few at a time (target rows
  // [y0, y1)), filled: the rows just filled are noted and composited while they are in the processor's
  // cache, not read back from memory. Past the renderer's budget no more rows are filled: returns the
  // first target row not drawn, which the caller draws as usual.
  template <class MakeSource, class Upright, class Draw>
  int fillLayer(ScaleCache::Layer& layer, const _Box& area, MakeSource&& makeSource, Upright&& upright,
                Draw&& draw) {
    const _Box shown = visible();
    const int r0 = std::max(area.y0, shown.y0) - area.y0, r1 = std::min(area.y1, shown.y1) - area.y0;
    _Image src, out;
    for (int rows = r0; rows < r1; rows += FILL_ROWS) {
      const int rowsEnd = std::min(r1, rows + FILL_ROWS);
      if (layerPixelsFilled >= FILL_PIXELS_PER_FRAME &&
          std::any_of(layer.rowFilled.begin() + rows, layer.rowFilled.begin() + rowsEnd, [](uint8_t f) { return !f; }))
        return area.y0 + rows;
      for (int y = rows; y < rowsEnd;) {
        if (layer.rowFilled[y]) {
          ++y;
          continue;
        }
        int end = y;
        while (end < rowsEnd && !layer.rowFilled[end]) layer.rowFilled[end++] = 1;
        layerPixelsFilled += int64_t(end - y) * layer.width;
        uint32_t* pixels = layer.pixels.get() + static_cast<size_t>(y) * layer.width;
        if (!upright(area.x0, area.y0 + y, layer.width, end - y, pixels, layer.width)) {
          if (!src.p) {
            src = makeSource();
            out = _Image(pixman_image_create_bits(PIXMAN_a8r8g8b8, layer.width, layer.height, layer.pixels.get(),
                                                  layer.width * 4));
          }
          pixman_image_composite32(PIXMAN_OP_SRC, src.p, nullptr, out.p, area.x0, area.y0 + y, 0, 0, 0, y,
                                   layer.width, end - y);
        }
        ScaleCache::rowsFilled(layer, y, end);
        y = end;
      }
      draw(area.y0 + rows, area.y0 + rowsEnd);
    }
    return area.y1;
  }

  // Composites the visible part of the layer untransformed, within the target rows [y0, y1); its opaque
  // middle as a copy.
  void drawLayer(const ScaleCache::Layer& layer, const _Box& area, pixman_op_t op, pixman_image_t* mask,
                 int y0 = std::numeric_limits<int>::min(), int y1 = std::numeric_limits<int>::max()) const {
    const _Box v = area.intersect(visible()).intersect({area.x0, y0, area.x1, y1});
    if (v.empty()) return;
    const _Box opaque{area.x0 + layer.opaqueX0, area.y0 + layer.opaqueY0, area.x0 + layer.opaqueX1,
                      area.y0 + layer.opaqueY1};
    const _Box middle = v.intersect(opaque);
    _Image opaqueImage, image;
    auto composite = [&](pixman_format_code_t format, const _Box& b) {
      if (b.empty()) return;
      _Image& img = format == PIXMAN_x8r8g8b8 ? opaqueImage : image;
      if (!img.p)
        img = _Image(pixman_image_create_bits(format, layer.width, layer.height, layer.pixels.get(), layer.width * 4));
      pixman_image_composite32(op, img.p, mask, dst, b.x0 - area.x0, b.y0 - area.y0, 0, 0, b.x0, b.y0,
                               b.x1 - b.x0, b.y1 - b.y0);
    };
    // Under the bounded operators a clear pixel changes nothing: a few rows at a time, only across the
    // columns where those rows are not clear.
    auto blend = [&](const _Box& b) {
      if (b.empty()) return;
      constexpr int ROWS = 16;
      for (int y = b.y0; y < b.y1; y += ROWS) {
        const int end = std::min(b.y1, y + ROWS);
        int first = layer.width, last = -1;
        for (int r = y - area.y0; r < end - area.y0; ++r)
          first = std::min(first, layer.rowSpans[2 * r]), last = std::max(last, layer.rowSpans[2 * r + 1]);
        composite(PIXMAN_a8r8g8b8, _Box{area.x0 + first, y, area.x0 + last + 1, end}.intersect(b));
      }
    };
    if (middle.empty()) {
      blend(v);
      return;
    }
    composite(PIXMAN_x8r8g8b8, middle);
    blend({v.x0, v.y0, v.x1, middle.y0});
    blend({v.x0, middle.y1, v.x1, v.y1});
    blend({v.x0, middle.y0, middle.x0, middle.y1});
    blend({middle.x1, middle.y0, v.x1, middle.y1});
  }

  // Tells the target what a draw may have changed. Bands run at once on several threads, so they
  // leave that to whoever runs them.
  void changed(Texture& target, const _Box& b) const {
    if (!band && !b.empty()) target.painted(b.x0, b.y0, b.x1, b.y1);
  }
};

Renderer::Renderer(Texture& target, float pixelsPerPoint)
    : Renderer(target, pixelsPerPoint, 0, target.getPixelsHigh()) {}

Renderer::Renderer(Texture& target, float pixelsPerPoint, int rowBegin, int rowEnd)
    : _target(target), _ppp(pixelsPerPoint > 0 ? pixelsPerPoint : 1), _impl(std::make_unique<Impl>()) {
  const int w = target.getPixelsWide(), h = target.getPixelsHigh();
  _impl->device = {_ppp, 0, 0, -_ppp, 0, static_cast<double>(h)};
  rowBegin = std::clamp(rowBegin, 0, h);
  rowEnd = std::clamp(rowEnd, rowBegin, h);
  _impl->full = {0, rowBegin, w, rowEnd};
  _impl->rowsBegin = rowBegin, _impl->rowsEnd = rowEnd;
  _impl->target = {0, 0, w, h};
  _impl->frameDrawn = _impl->target;
  _impl->band = rowBegin > 0 || rowEnd < h;
  if (w > 0 && h > 0)
    _impl->dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, target.pixelsToPaint(), target.strideBytes());
}

void Renderer::recordInto(DrawList* list) { _impl->recording = list; }

void Renderer::useCache(ScaleCache* cache) { _impl->cache = cache; }

void Renderer::useOwnScaling(bool on) { _impl->ownScaling = on; }

void Renderer::limitTo(const std::vector<PixelBox>& boxes) {
  Impl& s = *_impl;
  const _Box band{0, s.rowsBegin, s.target.x1, s.rowsEnd};
  s.limits.clear();
  _Box reach{0, 0, 0, 0};
  s.frameDrawn = {0, 0, 0, 0};
  s.frameDamaged = 0;
  for (const PixelBox& b : boxes) {
    const _Box whole = _Box{b.x0, b.y0, b.x1, b.y1}.intersect(s.target);
    s.frameDrawn = s.frameDrawn.join(whole);
    if (!whole.empty()) s.frameDamaged += int64_t(whole.x1 - whole.x0) * (whole.y1 - whole.y0);
    const _Box box = whole.intersect(band);
    if (box.empty()) continue;
    reach = reach.join(box);
    s.limits.push_back(box);
  }
  // Nothing to draw is a limit too: an empty box, so that every draw leaves the target alone.
  s.full = s.limits.empty() ? _Box{0, 0, 0, 0} : reach;
  if (s.limits.empty()) s.limits.push_back({0, 0, 0, 0});
  std::vector<pixman_box32_t> rects;
  for (const _Box& b : s.limits) rects.push_back({b.x0, b.y0, b.x1, b.y1});
  pixman_region32_fini(&s.damage);
  pixman_region32_init_rects(&s.damage, rects.data(), static_cast<int>(rects.size()));
}

PixelBox Renderer::clipPixels(const Rect& world, float pixelsPerPoint, int targetHigh) {
  const _Mat device{pixelsPerPoint, 0, 0, -pixelsPerPoint, 0, static_cast<double>(targetHigh)};
  double x0, y0, x1, y1;
  device.apply(world.minX(), world.minY(), x0, y0);
  device.apply(world.maxX(), world.maxY(), x1, y1);
  const _Box b = _roundedBox(x0, y0, x1, y1);
  return {b.x0, b.y0, b.x1, b.y1};
}

PixelBox Renderer::reach(const DrawCommand& c, float pixelsPerPoint, int targetWide, int targetHigh) {
  const _Box all{0, 0, targetWide, targetHigh};
  const _Mat device{pixelsPerPoint, 0, 0, -pixelsPerPoint, 0, static_cast<double>(targetHigh)};
  _Box box{0, 0, 0, 0};
  switch (c.kind) {
    case DrawCommand::Kind::Clear:
      box = all;
      break;
    case DrawCommand::Kind::Texture: {
      // The source rectangle's whole pixels (padded ones included), mapped as drawTexture maps them.
      const double sx = c.rect.origin.x, sy = c.rect.origin.y, sw = c.rect.size.width, sh = c.rect.size.height;
      const double wp = c.size.width, hp = c.size.height;
      if (!c.texture || sw <= 0 || sh <= 0 || wp <= 0 || hp <= 0) break;
      const double fx0 = std::floor(sx + 1e-6), fy0 = std::floor(sy + 1e-6);
      const double fx1 = std::ceil(sx + sw - 1e-6), fy1 = std::ceil(sy + sh - 1e-6);
      const _Mat toNode{wp / sw, 0, 0, -hp / sh, (fx0 - sx) * wp / sw, hp - (fy0 - sy) * hp / sh};
      const _Mat m = device * _Mat::from(c.nodeToWorld) * toNode;
      if (std::isfinite(m.a + m.b + m.c + m.d + m.tx + m.ty)) box = _bounds(m, fx1 - fx0, fy1 - fy0);
      break;
    }
    case DrawCommand::Kind::Fill: {
      const _Mat m = device * _Mat::from(c.nodeToWorld) * _Mat{1, 0, 0, 1, c.rect.origin.x, c.rect.origin.y};
      if (std::isfinite(m.a + m.b + m.c + m.d + m.tx + m.ty))
        box = _bounds(m, c.rect.size.width, c.rect.size.height);
      break;
    }
    case DrawCommand::Kind::PushClip:
    case DrawCommand::Kind::PopClip:
      break;
  }
  if (box.empty()) return {};
  // A pixel of margin: rounding to whole pixels and filtering never reach past it.
  box = _Box{box.x0 - 1, box.y0 - 1, box.x1 + 1, box.y1 + 1}.intersect(all);
  return box.empty() ? PixelBox{} : PixelBox{box.x0, box.y0, box.x1, box.y1};
}

Renderer::~Renderer() {
  auto& s = _currentStack();
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
}

float Renderer::heightInPoints() const { return _target.getPixelsHigh() / _ppp; }

namespace {

uint32_t _clearWord(Color4B color) {
  const uint32_t a = color.a;
  auto pm = [a](uint32_t c) { return (c * a + 127) / 255; };
  return (a << 24) | (pm(color.r) << 16) | (pm(color.g) << 8) | pm(color.b);
}

// Where a drawing copies an opaque texture to, unscaled at whole pixels, as drawTexture's copying path
// takes it: the target box and the source's first pixel. False for any other drawing.
bool _opaqueCopy(const DrawCommand& c, const _Mat& device, _Box& to, const uint32_t*& from) {
  const Texture* t = c.texture.get();
  if (c.kind != DrawCommand::Kind::Texture || !t || !t->isOpaque() || !(c.tint == Color3B::white()) ||
      compositeOpFor(c.blend) != CompositeOp::Over || !(c.opacity > 0))
    return false;
  const double sx = c.rect.origin.x, sy = c.rect.origin.y, sw = c.rect.size.width, sh = c.rect.size.height;
  if (!(sw > 0 && sh > 0 && c.size.width > 0 && c.size.height > 0) || !(std::fabs(sx) + std::fabs(sy) + sw + sh < 1e8))
    return false;
  const int x0 = static_cast<int>(std::floor(sx + 1e-6)), y0 = static_cast<int>(std::floor(sy + 1e-6));
  const int x1 = static_cast<int>(std::ceil(sx + sw - 1e-6)), y1 = static_cast<int>(std::ceil(sy + sh - 1e-6));
  const PixelBox& painted = t->paintedBounds();
  if (x0 < 0 || y0 < 0 || x1 > t->getPixelsWide() || y1 > t->getPixelsHigh() || painted.x0 > x0 ||
      painted.y0 > y0 || painted.x1 < x1 || painted.y1 < y1)
    return false;
  const double wp = c.size.width, hp = c.size.height;
  const _Mat m = device * _Mat::from(c.nodeToWorld) * _Mat{wp / sw, 0, 0, -hp / sh, (x0 - sx) * wp / sw, hp - (y0 - sy) * hp / sh};
  if (!(_near(m.a, 1, 1e-4) && _near(m.d, 1, 1e-4) && _near(m.b, 0, 1e-4) && _near(m.c, 0, 1e-4) &&
        _nearInteger(m.tx) && _nearInteger(m.ty)))
    return false;
  const int dx = static_cast<int>(std::lround(m.tx)), dy = static_cast<int>(std::lround(m.ty));
  to = {dx, dy, dx + (x1 - x0), dy + (y1 - y0)};
  from = t->data() + static_cast<size_t>(y0) * t->getPixelsWide() + x0;
  return true;
}

}  // namespace

void Renderer::clear(Color4B color) {
  if (_impl->recording) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Clear;
    c.color = color;
    _impl->recording->add(std::move(c));
    return;
  }
  const uint32_t word = _clearWord(color);
  const size_t w = static_cast<size_t>(_target.getPixelsWide());
  uint32_t* p = _target.pixelsToPaint();
  if (_impl->limits.empty()) {
    std::fill(p + w * _impl->full.y0, p + w * _impl->full.y1, word);
    if (!_impl->band) _target.filled(word == 0);
    return;
  }
  for (const _Box& b : _impl->limits) {
    for (int y = b.y0; y < b.y1; ++y) std::fill(p + w * y + b.x0, p + w * y + b.x1, word);
    _impl->changed(_target, b);
  }
}

bool Renderer::clearThenDraw(Color4B color, const DrawCommand& next) {
  Impl& s = *_impl;
  _Box to;
  const uint32_t* from = nullptr;
  if (s.recording || !s.dst || !_opaqueCopy(next, s.device, to, from)) return false;
  const uint32_t word = _clearWord(color);
  const uint8_t alpha = _maskAlpha(std::min(next.opacity, 1.0f));
  const size_t w = static_cast<size_t>(_target.getPixelsWide());
  const size_t sourceWide = static_cast<size_t>(next.texture->getPixelsWide());
  uint32_t* p = _target.pixelsToPaint();
  // As the clear and the drawing would: the clear over the band or each damage box, whatever the clips;
  // the image within the clip too.
  const _Box drawn = to.intersect(s.visible());
  auto fill = [&](const _Box& b) {
    for (int y = b.y0; y < b.y1; ++y) std::fill(p + w * y + b.x0, p + w * y + std::max(b.x0, b.x1), word);
  };
  auto piece = [&](const _Box& b) {
    const _Box d = b.intersect(drawn);
    if (d.empty()) return fill(b);
    fill({b.x0, b.y0, b.x1, d.y0});
    fill({b.x0, d.y1, b.x1, b.y1});
    fill({b.x0, d.y0, d.x0, d.y1});
    fill({d.x1, d.y0, b.x1, d.y1});
    for (int y = d.y0; y < d.y1; ++y)
      fadeOverColor(from + sourceWide * (y - to.y0) + (d.x0 - to.x0), p + w * y + d.x0, d.x1 - d.x0, alpha, word);
  };
  if (s.limits.empty()) {
    piece(s.full);
    if (!s.band) _target.filled(word == 0);
    if (!drawn.empty()) s.changed(_target, drawn);
    return true;
  }
  for (const _Box& b : s.limits) {
    piece(b);
    s.changed(_target, b);
  }
  if (!drawn.empty()) s.changed(_target, drawn);
  return true;
}

void Renderer::drawTexture(const Texture& texture, const Rect& sourcePixels, Size sizePoints,
                           const AffineTransform& nodeToWorld, float opacity, Color3B tint, BlendFunc blend) {
  if (_impl->recording) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Texture;
    c.texture = texture.shared_from_this();
    c.textureChanges = texture.changes();
    c.rect = sourcePixels;
    c.size = sizePoints;
    c.nodeToWorld = nodeToWorld;
    c.opacity = opacity;
    c.tint = tint;
    c.blend = blend;
    _impl->recording->add(std::move(c));
    return;
  }
  const CompositeOp op = compositeOpFor(blend);
  pixman_image_t* dst = _impl->dst;
  const double sw = sourcePixels.size.width, sh = sourcePixels.size.height;
  if (!dst || sw <= 0 || sh <= 0 || sizePoints.width <= 0 || sizePoints.height <= 0) return;
  opacity = std::clamp(opacity, 0.0f, 1.0f);
  if (opacity <= 0 && !_unbounded(op)) return;

  // The whole pixels that hold the source rectangle, as an image of their own so that filtering never
  // reaches the texture's neighbouring pixels.
  const double sx = sourcePixels.origin.x, sy = sourcePixels.origin.y;
  const int fx0 = static_cast<int>(std::floor(sx + 1e-6)), fy0 = static_cast<int>(std::floor(sy + 1e-6));
  const int fx1 = static_cast<int>(std::ceil(sx + sw - 1e-6)),
            fy1 = static_cast<int>(std::ceil(sy + sh - 1e-6));
  const int ix0 = std::clamp(fx0, 0, texture.getPixelsWide()),
            ix1 = std::clamp(fx1, 0, texture.getPixelsWide());
  const int iy0 = std::clamp(fy0, 0, texture.getPixelsHigh()),
            iy1 = std::clamp(fy1, 0, texture.getPixelsHigh());
  const int subW = ix1 - ix0, subH = iy1 - iy0;
  if (subW <= 0 || subH <= 0) return;
  // Sub-image pixels -> node points (y up) -> world -> target pixels.
  const double wp = sizePoints.width, hp = sizePoints.height;
  const _Mat toNode{wp / sw, 0, 0, -hp / sh, (ix0 - sx) * wp / sw, hp - (iy0 - sy) * hp / sh};
  const _Mat m = _impl->device * _Mat::from(nodeToWorld) * toNode;
  if (!std::isfinite(m.a + m.b + m.c + m.d + m.tx + m.ty)) return;
  // The whole source rectangle, past the texture too: under IN and SRC that part clears.
  const _Mat whole = m * _Mat{1, 0, 0, 1, static_cast<double>(fx0 - ix0), static_cast<double>(fy0 - iy0)};
  if (!_impl->reaches(_bounds(whole, fx1 - fx0, fy1 - fy0))) return;

  // Under the bounded operators a transparent pixel changes nothing, so only the painted part of the
  // texture needs drawing: a scratch layer holding a few strokes costs the strokes, not the screen.
  PixelBox painted{ix0, iy0, ix1, iy1};
  if (!_unbounded(op)) {
    const PixelBox& b = texture.paintedBounds();
    painted = {std::max(ix0, b.x0), std::max(iy0, b.y0), std::min(ix1, b.x1), std::min(iy1, b.y1)};
    if (painted.empty()) return;
  }
  if (_unbounded(op) && (fx0 != ix0 || fy0 != iy0 || fx1 != ix1 || fy1 != iy1)) {
    // A rectangle reaching past the texture: the part outside is transparent and must still clear
    // under IN and SRC, so draw from a padded copy.
    auto padded = Texture::create(fx1 - fx0, fy1 - fy0);
    for (int y = iy0; y < iy1; ++y) {
      std::copy_n(texture.data() + static_cast<size_t>(y) * texture.getPixelsWide() + ix0, subW,
                  padded->data() + static_cast<size_t>(y - fy0) * padded->getPixelsWide() + (ix0 - fx0));
    }
    drawTexture(*padded, Rect(sx - fx0, sy - fy0, sw, sh), sizePoints, nodeToWorld, opacity, tint, blend);
    return;
  }
  // The source as the compositor sees it: an opaque image without alpha (over it is a copy, and the
  // compositor takes its copying path); a tint multiplies the colour but not the coverage, so it is
  // multiplied into a scratch copy first.
  auto source = [&] {
    _Image src(pixman_image_create_bits(
        texture.isOpaque() ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, subW, subH,
        const_cast<uint32_t*>(texture.data()) + static_cast<size_t>(iy0) * texture.getPixelsWide() + ix0,
        texture.strideBytes()));
    if (tint == Color3B::white()) return src;
    // Only the source rows this drawing can sample here are tinted (a band of a frame needs its own
    // share of a large figure). The rest are never read, so they are not cleared either: clearing a
    // large figure's copy cost each band as much as a memset of it.
    const auto [r0, r1] = _impl->sourceRows(m, subH);
    _Image tinted(pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, subW, subH, nullptr, 0));
    pixman_color_t c{static_cast<uint16_t>(tint.r * 257), static_cast<uint16_t>(tint.g * 257),
                     static_cast<uint16_t>(tint.b * 257), 0xffff};
    _Image tintMask(pixman_image_create_solid_fill(&c));
    pixman_image_set_component_alpha(tintMask.p, 1);
    pixman_image_composite32(PIXMAN_OP_SRC, src.p, tintMask.p, tinted.p, 0, r0, 0, 0, 0, r0, subW, r1 - r0);
    return tinted;
  };
  // The compositor's opacity mask and clip, made for the paths that composite through it: the engine's
  // own filters (every particle) need neither.
  _Image mask;
  auto maskImage = [&] {
    if (opacity < 1 && !mask.p) mask = _Image(_solid(0, 0, 0, opacity));
    return mask.p;
  };
  bool clipped = false;
  auto clipDst = [&] {
    if (!clipped) _impl->applyClip(dst);
    clipped = true;
  };
  const pixman_op_t pop = _pixmanOp(op);

  if (_near(m.a, 1, 1e-4) && _near(m.d, 1, 1e-4) && _near(m.b, 0, 1e-4) && _near(m.c, 0, 1e-4) &&
      _nearInteger(m.tx) && _nearInteger(m.ty)) {
    const int ox = painted.x0 - ix0, oy = painted.y0 - iy0;
    const int dx = static_cast<int>(std::lround(m.tx)) + ox, dy = static_cast<int>(std::lround(m.ty)) + oy;
    const int pw = painted.x1 - painted.x0, ph = painted.y1 - painted.y0;
    const _Box drawn = _Box{dx, dy, dx + pw, dy + ph}.intersect(_impl->visible());
    if (drawn.empty()) return;
    _Image src = source();
    clipDst();
    pixman_image_composite32(pop, src.p, maskImage(), dst, ox, oy, 0, 0, dx, dy, pw, ph);
    _impl->changed(_target, drawn);
    return;
  }

  pixman_f_transform_t forward, inverse;
  pixman_f_transform_init_identity(&forward);
  forward.m[0][0] = m.a;
  forward.m[0][1] = m.c;
  forward.m[0][2] = m.tx;
  forward.m[1][0] = m.b;
  forward.m[1][1] = m.d;
  forward.m[1][2] = m.ty;
  if (!pixman_f_transform_invert(&inverse, &forward)) return;  // degenerate: nothing to draw
  pixman_transform_t fixedInverse;
  if (!pixman_transform_from_pixman_f_transform(&fixedInverse, &inverse)) return;
  const bool exact = _pixelExact(m);
  // Upright filtered draws under OVER and ADD (and the layers' SRC) go through our own scaler, on the
  // untransformed (tinted) source, made once.
  const std::optional<UprightScaler::Inverse> upright =
      _impl->ownScaling && !exact ? UprightScaler::upright(fixedInverse.matrix) : std::nullopt;
  _Image plain;
  auto scaled = [&](UprightScaler::Op uop, uint8_t alpha, const _Box& b, uint32_t* out, ptrdiff_t stride) {
    if (!upright || !UprightScaler::takes(*upright, b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0)) return false;
    // The upright scaler tints the pixels as it reads them: a tinted figure (a queen dimmed as she is
    // chosen) needs no tinted copy, whose fresh memory faulted in some 450 pages on the iPad.
    const bool reduced = ReducingScaler::available() && ReducingScaler::takes(*upright, b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
    UprightScaler::Source from{texture.data() + static_cast<size_t>(iy0) * texture.getPixelsWide() + ix0, subW, subH,
                               texture.getPixelsWide()};
    if (!(tint == Color3B::white()) && reduced) {
      if (!plain.p) plain = source();
      from = {pixman_image_get_data(plain.p), subW, subH, pixman_image_get_stride(plain.p) / 4};
    } else if (!(tint == Color3B::white())) {
      from.tint = 0xff000000u | uint32_t(tint.r) << 16 | uint32_t(tint.g) << 8 | tint.b;
    }
    // A tint keeps clear pixels clear, so the texture's own margins hold for its tinted pixels.
    if (const int32_t* spans = texture.rowSpans()) from.rowSpans = spans + 2 * iy0, from.spanColumn = ix0;
    return _impl->reducer.draw(from, *upright, b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0, out, stride, uop, alpha) ||
           _impl->scaler.draw(from, *upright, b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0, out, stride, uop, alpha);
  };
  auto transformed = [&] {
    _Image src = source();
    pixman_image_set_transform(src.p, &fixedInverse);
    pixman_image_set_filter(src.p, exact ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(src.p, PIXMAN_REPEAT_NONE);
    return src;
  };

  // Rows above it were drawn from a kept layer still being filled.
  int fromRow = std::numeric_limits<int>::min();
  if (_impl->cache && !exact && !_unbounded(op) && texture.pixelsFixed()) {
    const _Box area = _bounds(m, subW, subH).intersect(_impl->target);
    if (static_cast<int64_t>(area.x1 - area.x0) * (area.y1 - area.y0) >= MIN_CACHED_PIXELS) {
      ScaleCache::Key key;
      key.texture = &texture;
      key.changes = texture.changes();
      key.sourceX = ix0, key.sourceY = iy0, key.sourceW = subW, key.sourceH = subH;
      key.opaqueSource = texture.isOpaque();
      for (int i = 0; i < 6; ++i) key.inverse[i] = fixedInverse.matrix[i / 3][i % 3];
      key.x0 = area.x0, key.y0 = area.y0, key.x1 = area.x1, key.y1 = area.y1;
      key.tint = tint;
      // A new layer only for a drawing the frame shows at least half of, in every band alike: one that
      // changed little or lies mostly hidden is drawn as it is. In a frame that changed little, the half
      // is of what the damage spans, the clip aside, so long as the drawing shows in its clip: a figure
      // drawn in pieces around what hides it is kept in a cheap frame, or it would be filtered afresh
      // in every one.
      const _Box spanned = area.intersect(_impl->frameDrawn);
      const _Box clip = _impl->keepClips.empty() ? _impl->target : _impl->keepClips.back();
      const bool littleChanged = !_impl->limits.empty() &&
                                 8 * _impl->frameDamaged <= int64_t(_impl->target.x1) * _impl->target.y1;
      const _Box shown = littleChanged ? spanned : spanned.intersect(clip);
      const bool mostlyShown = !spanned.intersect(clip).empty() &&
                               2 * int64_t(shown.x1 - shown.x0) * (shown.y1 - shown.y0) >=
                                   int64_t(area.x1 - area.x0) * (area.y1 - area.y0);
      if (auto layer = _impl->cache->use(key, texture, mostlyShown)) {
        clipDst();
        if (layer->settled) {
          _impl->drawLayer(*layer, area, pop, maskImage());
          fromRow = area.y1;
        } else {
          fromRow = _impl->fillLayer(
              *layer, area, transformed,
              [&](int x0, int y0, int w, int h, uint32_t* out, int stride) {
                return scaled(UprightScaler::Op::Src, 255, {x0, y0, x0 + w, y0 + h}, out, stride);
              },
              [&](int y0, int y1) { _impl->drawLayer(*layer, area, pop, maskImage(), y0, y1); });
        }
        _impl->changed(_target, area.intersect(_impl->visible()));
        if (fromRow >= area.y1) return;
      }
    }
  }

  _Box box = _bounds(m, subW, subH).intersect(_impl->visible());
  box.y0 = std::max(box.y0, fromRow);
  if (!(painted == PixelBox{ix0, iy0, ix1, iy1})) {
    // A filtered pixel reads its source neighbours within a pixel, so a pixel of margin keeps every
    // destination pixel that the painted part reaches.
    const _Mat fromPainted = m * _Mat{1, 0, 0, 1, painted.x0 - ix0 - 1.0, painted.y0 - iy0 - 1.0};
    box = box.intersect(_bounds(fromPainted, painted.x1 - painted.x0 + 2.0, painted.y1 - painted.y0 + 2.0));
  }
  if (box.empty()) return;
  if ((op == CompositeOp::Over || op == CompositeOp::Add) && upright &&
      UprightScaler::takes(*upright, box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0)) {
    // Written straight into the target, so within the damage by hand (the compositor's clip is not ours).
    const auto uop = op == CompositeOp::Over ? UprightScaler::Op::Over : UprightScaler::Op::Add;
    const int stride = _target.getPixelsWide();
    _impl->eachDamaged(box, [&](const _Box& b) {
      scaled(uop, _maskAlpha(opacity), b, _target.pixelsToPaint() + static_cast<size_t>(b.y0) * stride + b.x0, stride);
    });
    _impl->changed(_target, box);
    return;
  }
  if ((op == CompositeOp::Over || op == CompositeOp::Add) && _impl->ownScaling && !exact &&
      TurnedScaler::takes(fixedInverse.matrix, subW, subH, op == CompositeOp::Over ? TurnedScaler::Op::Over : TurnedScaler::Op::Add,
                          box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0)) {
    // Small turned images (particles): our own filter, written straight into the target like the scaler's.
    TurnedScaler::Source from{texture.data() + static_cast<size_t>(iy0) * texture.getPixelsWide() + ix0, subW, subH,
                              texture.getPixelsWide(), texture.isOpaque()};
    if (!(tint == Color3B::white())) {
      if (!plain.p) plain = source();
      from = {pixman_image_get_data(plain.p), subW, subH, pixman_image_get_stride(plain.p) / 4, false};
    }
    const auto top = op == CompositeOp::Over ? TurnedScaler::Op::Over : TurnedScaler::Op::Add;
    const int stride = _target.getPixelsWide();
    _impl->eachDamaged(box, [&](const _Box& b) {
      _impl->turned.draw(from, fixedInverse.matrix, b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0,
                         _target.pixelsToPaint() + static_cast<size_t>(b.y0) * stride + b.x0, stride, top,
                         _maskAlpha(opacity));
    });
    _impl->changed(_target, box);
    return;
  }
  _Image src = transformed();
  const int w = box.x1 - box.x0, h = box.y1 - box.y0;
  clipDst();
  maskImage();

  _impl->changed(_target, box);
  if (!_unbounded(op)) {
    pixman_image_composite32(pop, src.p, maskImage(), dst, box.x0, box.y0, 0, 0, box.x0, box.y0, w, h);
    return;
  }
  // dst = dst * (1 - coverage) + op(src, dst) * coverage, so that only the quad changes.
  _Image coverage(pixman_image_create_bits(PIXMAN_a8, w, h, nullptr, 0));
  {
    _Image ones(pixman_image_create_bits(PIXMAN_a8, subW, subH, nullptr, 0));
    pixman_color_t white{0xffff, 0xffff, 0xffff, 0xffff};
    pixman_box32_t all{0, 0, subW, subH};
    pixman_image_fill_boxes(PIXMAN_OP_SRC, ones.p, &white, 1, &all);
    pixman_image_set_transform(ones.p, &fixedInverse);
    pixman_image_set_filter(ones.p, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_composite32(PIXMAN_OP_SRC, ones.p, nullptr, coverage.p, box.x0, box.y0, 0, 0, 0, 0, w, h);
  }
  _Image blended(pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, nullptr, 0));
  pixman_image_composite32(PIXMAN_OP_SRC, dst, nullptr, blended.p, box.x0, box.y0, 0, 0, 0, 0, w, h);
  pixman_image_composite32(pop, src.p, mask.p, blended.p, box.x0, box.y0, 0, 0, 0, 0, w, h);
  pixman_image_composite32(PIXMAN_OP_OUT_REVERSE, coverage.p, nullptr, dst, 0, 0, 0, 0, box.x0, box.y0, w, h);
  pixman_image_composite32(PIXMAN_OP_ADD, blended.p, coverage.p, dst, 0, 0, 0, 0, box.x0, box.y0, w, h);
}

void Renderer::fillRect(const Rect& local, const AffineTransform& nodeToWorld, Color4B color, float opacity) {
  if (_impl->recording) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Fill;
    c.rect = local;
    c.nodeToWorld = nodeToWorld;
    c.color = color;
    c.opacity = opacity;
    _impl->recording->add(std::move(c));
    return;
  }
  pixman_image_t* dst = _impl->dst;
  const float alpha = color.a / 255.0f * std::clamp(opacity, 0.0f, 1.0f);
  if (!dst || alpha <= 0 || local.size.width <= 0 || local.size.height <= 0) return;
  const _Mat m = _impl->device * _Mat::from(nodeToWorld) * _Mat{1, 0, 0, 1, local.origin.x, local.origin.y};
  if (!std::isfinite(m.a + m.b + m.c + m.d + m.tx + m.ty) ||
      !_impl->reaches(_bounds(m, local.size.width, local.size.height)))
    return;
  _Image solid(_solid(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, alpha));
  _impl->applyClip(dst);
  if (_near(m.b, 0, 1e-6) && _near(m.c, 0, 1e-6)) {
    // Axis-aligned: whole pixels, rounded to the nearest edge.
    double x0, y0, x1, y1;
    m.apply(0, 0, x0, y0);
    m.apply(local.size.width, local.size.height, x1, y1);
    _Box box = _roundedBox(x0, y0, x1, y1);
    box = box.intersect(_impl->visible());
    if (box.empty()) return;
    pixman_image_composite32(PIXMAN_OP_OVER, solid.p, nullptr, dst, 0, 0, 0, 0, box.x0, box.y0,
                             box.x1 - box.x0, box.y1 - box.y0);
    _impl->changed(_target, box);
    return;
  }
  // Rotated: two antialiased triangles.
  auto corner = [&](double u, double v) {
    double x, y;
    m.apply(u, v, x, y);
    return pixman_point_fixed_t{pixman_double_to_fixed(x), pixman_double_to_fixed(y)};
  };
  const double w = local.size.width, h = local.size.height;
  pixman_point_fixed_t p00 = corner(0, 0), p10 = corner(w, 0), p11 = corner(w, h), p01 = corner(0, h);
  pixman_triangle_t tris[2] = {{p00, p10, p11}, {p00, p11, p01}};
  pixman_composite_triangles(PIXMAN_OP_OVER, solid.p, dst, PIXMAN_a8, 0, 0, 0, 0, 2, tris);
  _impl->changed(_target, _bounds(m, w, h).intersect(_impl->visible()));
}

void Renderer::pushClip(const Rect& world) {
  if (_impl->recording) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::PushClip;
    c.rect = world;
    _impl->recording->add(std::move(c));
    return;
  }
  const PixelBox pixels = clipPixels(world, _ppp, _target.getPixelsHigh());
  _Box box{pixels.x0, pixels.y0, pixels.x1, pixels.y1};
  if (!_impl->clips.empty()) box = box.intersect(_impl->clips.back());
  if (box.empty()) box = {0, 0, 0, 0};
  _impl->clips.push_back(box);
  _impl->keepClips.push_back(box);
  _impl->pieces.emplace_back();
}

void Renderer::pushClip(const std::vector<PixelBox>& pieces) {
  Impl& s = *_impl;
  _Box bounds{0, 0, 0, 0};
  for (const PixelBox& p : pieces) bounds = bounds.join({p.x0, p.y0, p.x1, p.y1});
  if (s.recording) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::PushClip;
    c.pieces = pieces;
    const float ppp = _ppp, high = static_cast<float>(_target.getPixelsHigh());
    c.rect = Rect(bounds.x0 / ppp, (high - bounds.y1) / ppp, (bounds.x1 - bounds.x0) / ppp, (bounds.y1 - bounds.y0) / ppp);
    s.recording->add(std::move(c));
    return;
  }
  const _Box outer = s.clips.empty() ? s.target : s.clips.back();
  _Box box = bounds.intersect(outer);
  if (box.empty()) box = {0, 0, 0, 0};
  auto region = std::make_unique<Impl::Pieces>();
  std::vector<pixman_box32_t> rects;
  for (const PixelBox& p : pieces) rects.push_back({p.x0, p.y0, p.x1, p.y1});
  pixman_region32_fini(&region->region);
  pixman_region32_init_rects(&region->region, rects.data(), static_cast<int>(rects.size()));
  if (const pixman_region32_t* around = s.pieceRegion())
    pixman_region32_intersect(&region->region, &region->region, const_cast<pixman_region32_t*>(around));
  s.clips.push_back(box);
  // Kept as it would be drawn piece by piece: its first piece decides.
  const _Box first = pieces.empty() ? _Box{0, 0, 0, 0} : _Box{pieces[0].x0, pieces[0].y0, pieces[0].x1, pieces[0].y1};
  s.keepClips.push_back(first.intersect(outer));
  s.pieces.push_back(std::move(region));
}

void Renderer::popClip() {
  if (_impl->recording) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::PopClip;
    _impl->recording->add(std::move(c));
    return;
  }
  if (_impl->clips.empty()) return;
  _impl->clips.pop_back();
  _impl->keepClips.pop_back();
  _impl->pieces.pop_back();
}

Renderer* Renderer::current() {
  auto& s = _currentStack();
  return s.empty() ? nullptr : s.back();
}

void Renderer::pushCurrent(Renderer* r) { _currentStack().push_back(r); }

void Renderer::popCurrent() {
  auto& s = _currentStack();
  if (!s.empty()) s.pop_back();
}

}  // namespace engine
