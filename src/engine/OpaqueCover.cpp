#include "engine/OpaqueCover.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>

#include "engine/Renderer.h"

namespace engine {

namespace {

// Enough for a few opaque pictures and figures' bodies over one another; a cover let go only hides less.
constexpr size_t MAX_COVERS = 16;
// A hidden drawing is drawn in at most this many pieces, and only when each saves this many pixels:
// every piece of a filtered drawing costs the scaler's set-up. The pieces of a copy cost the compositor
// little more than their rows.
constexpr int MAX_PIECES = 32;
constexpr int MAX_COPIED_PIECES = 128;
constexpr int64_t MIN_SAVED_PER_PIECE = 64 * 64;

struct _Affine {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  _Affine then(const _Affine& o) const {  // o after this
    return {o.a * a + o.c * b, o.b * a + o.d * b, o.a * c + o.c * d, o.b * c + o.d * d,
            o.a * tx + o.c * ty + o.tx, o.b * tx + o.d * ty + o.ty};
  }
  bool finite() const { return std::isfinite(a + b + c + d + tx + ty); }
};

_Affine _from(const AffineTransform& t) { return {t.a, t.b, t.c, t.d, t.tx, t.ty}; }

PixelBox _intersect(const PixelBox& p, const PixelBox& q) {
  const PixelBox r{std::max(p.x0, q.x0), std::max(p.y0, q.y0), std::min(p.x1, q.x1), std::min(p.y1, q.y1)};
  return r.empty() ? PixelBox{} : r;
}

bool _contains(const PixelBox& outer, const PixelBox& inner) {
  return outer.x0 <= inner.x0 && outer.y0 <= inner.y0 && outer.x1 >= inner.x1 && outer.y1 >= inner.y1;
}

int64_t _area(const PixelBox& b) { return b.empty() ? 0 : int64_t(b.x1 - b.x0) * (b.y1 - b.y0); }

int _toInt(double v) { return static_cast<int>(std::clamp(v, -1e8, 1e8)); }

// The columns (or rows) whose pixel centres fall a texel inside the source pixels [lo, hi) (counted from
// the first one drawn): filtering that reads two neighbours needs half a texel, the other half absorbs
// the compositor's fixed point.
void _interior(double scale, double offset, int lo, int hi, int& from, int& to) {
  const double p = offset + scale * (lo + 1), q = offset + scale * (hi - 1);
  from = _toInt(std::ceil(std::min(p, q) - 0.5));
  to = _toInt(std::floor(std::max(p, q) - 0.5)) + 1;
}

// How a texture drawing maps its source's whole pixels (which must lie in the texture, as the renderer
// takes them) onto the target, and whether it copies them unfiltered to the whole pixels it is rounded to.
struct _Mapped {
  PixelBox source;
  _Affine m;
  bool copied = false;
};
bool _mapped(const DrawCommand& c, const _Affine& device, _Mapped& out) {
  const Texture* t = c.texture.get();
  const double sx = c.rect.origin.x, sy = c.rect.origin.y, sw = c.rect.size.width, sh = c.rect.size.height;
  if (!t || !(sw > 0 && sh > 0 && c.size.width > 0 && c.size.height > 0)) return false;
  const int x0 = static_cast<int>(std::floor(sx + 1e-6)), y0 = static_cast<int>(std::floor(sy + 1e-6));
  const int x1 = static_cast<int>(std::ceil(sx + sw - 1e-6)), y1 = static_cast<int>(std::ceil(sy + sh - 1e-6));
  if (x0 < 0 || y0 < 0 || x1 > t->getPixelsWide() || y1 > t->getPixelsHigh()) return false;
  out.source = {x0, y0, x1, y1};
  const double wp = c.size.width, hp = c.size.height;
  const _Affine toNode{wp / sw, 0, 0, -hp / sh, (x0 - sx) * wp / sw, hp - (y0 - sy) * hp / sh};
  out.m = toNode.then(_from(c.nodeToWorld)).then(device);
  if (!out.m.finite()) return false;
  auto near = [](double v, double to, double eps) { return std::fabs(v - to) < eps; };
  auto nearInteger = [&](double v) { return near(v, std::round(v), 1e-3); };
  const _Affine& m = out.m;
  out.copied = near(m.a, 1, 1e-4) && near(m.d, 1, 1e-4) && near(m.b, 0, 1e-4) && near(m.c, 0, 1e-4) &&
               nearInteger(m.tx) && nearInteger(m.ty);
  return true;
}

// An opaque image covers where it is drawn; a figure, where its opaque boxes are.
void _textureCovers(const DrawCommand& c, const _Affine& device, std::vector<PixelBox>& out) {
  const Texture* t = c.texture.get();
  if (!t || c.opacity < 1) return;
  std::span<const PixelBox> parts = t->opaqueBoxes();
  if (!t->isOpaque() && parts.empty()) return;
  const CompositeOp op = compositeOpFor(c.blend);
  if (op != CompositeOp::Over && op != CompositeOp::Src) return;
  _Mapped mapped;
  if (!_mapped(c, device, mapped)) return;
  const PixelBox& source = mapped.source;
  const int x0 = source.x0, y0 = source.y0;
  if (t->isOpaque()) {
    if (!_contains(t->paintedBounds(), source)) return;
    parts = std::span<const PixelBox>(&source, 1);
  }
  const _Affine& m = mapped.m;
  const bool copied = mapped.copied;
  if (!copied && (std::fabs(m.b) > 1e-6 || std::fabs(m.c) > 1e-6)) return;
  const int dx = _toInt(std::lround(m.tx)), dy = _toInt(std::lround(m.ty));
  for (const PixelBox& part : parts) {
    const PixelBox r = _intersect(part, source);
    if (r.empty()) continue;
    const int lx = r.x0 - x0, hx = r.x1 - x0, ly = r.y0 - y0, hy = r.y1 - y0;
    PixelBox b{dx + lx, dy + ly, dx + hx, dy + hy};
    if (!copied) {
      _interior(m.a, m.tx, lx, hx, b.x0, b.x1);
      _interior(m.d, m.ty, ly, hy, b.y0, b.y1);
    }
    if (!b.empty()) out.push_back(b);
  }
}

PixelBox _fillCover(const DrawCommand& c, const _Affine& device) {
  if (c.color.a != 255 || c.opacity < 1 || !(c.rect.size.width > 0 && c.rect.size.height > 0)) return {};
  const _Affine m = _Affine{1, 0, 0, 1, c.rect.origin.x, c.rect.origin.y}.then(_from(c.nodeToWorld)).then(device);
  if (!m.finite() || std::fabs(m.b) >= 1e-6 || std::fabs(m.c) >= 1e-6) return {};
  // As the renderer fills it: whole pixels, each edge rounded to the nearest.
  auto edge = [](double v) { return static_cast<int>(std::lround(std::clamp(v, -1e8, 1e8))); };
  const double xa = m.tx, ya = m.ty, xb = m.a * c.rect.size.width + m.tx, yb = m.d * c.rect.size.height + m.ty;
  return {edge(std::min(xa, xb)), edge(std::min(ya, yb)), edge(std::max(xa, xb)), edge(std::max(ya, yb))};
}

// What later opaque drawings cover: a few boxes, the largest kept.
struct _Covers {
  std::vector<PixelBox> boxes;

  void add(const PixelBox& box) {
    if (box.empty()) return;
    for (const PixelBox& b : boxes)
      if (_contains(b, box)) return;
    std::erase_if(boxes, [&](const PixelBox& b) { return _contains(box, b); });
    boxes.push_back(box);
    if (boxes.size() > MAX_COVERS)
      boxes.erase(std::min_element(boxes.begin(), boxes.end(),
                                   [](const PixelBox& p, const PixelBox& q) { return _area(p) < _area(q); }));
  }

  // The parts of `reach` left uncovered, as disjoint boxes.
  std::vector<PixelBox> outside(const PixelBox& reach) const {
    pixman_region32_t left;
    pixman_region32_init_rect(&left, reach.x0, reach.y0, static_cast<unsigned>(reach.x1 - reach.x0),
                              static_cast<unsigned>(reach.y1 - reach.y0));
    for (const PixelBox& b : boxes) {
      if (_intersect(b, reach).empty()) continue;
      pixman_region32_t cover;
      pixman_region32_init_rect(&cover, b.x0, b.y0, static_cast<unsigned>(b.x1 - b.x0),
                                static_cast<unsigned>(b.y1 - b.y0));
      pixman_region32_subtract(&left, &left, &cover);
      pixman_region32_fini(&cover);
    }
    int n = 0;
    const pixman_box32_t* r = pixman_region32_rectangles(&left, &n);
    std::vector<PixelBox> out;
    for (int i = 0; i < n; ++i) out.push_back({r[i].x1, r[i].y1, r[i].x2, r[i].y2});
    pixman_region32_fini(&left);
    return out;
  }
};

// The world rectangle that a renderer's clip turns into exactly this box, if there is one.
bool _clipFor(const PixelBox& b, float ppp, int targetHigh, Rect& world) {
  world = Rect(b.x0 / ppp, (targetHigh - b.y1) / ppp, (b.x1 - b.x0) / ppp, (b.y1 - b.y0) / ppp);
  return Renderer::clipPixels(world, ppp, targetHigh) == b;
}

}  // namespace

std::vector<PixelBox> OpaqueCover::covers(const DrawCommand& c, float ppp, int targetWide, int targetHigh) {
  ppp = ppp > 0 ? ppp : 1;  // as the renderer takes it
  const _Affine device{ppp, 0, 0, -ppp, 0, static_cast<double>(targetHigh)};
  std::vector<PixelBox> boxes;
  if (c.kind == DrawCommand::Kind::Texture) _textureCovers(c, device, boxes);
  if (c.kind == DrawCommand::Kind::Fill) boxes.push_back(_fillCover(c, device));
  for (PixelBox& b : boxes) b = _intersect(b, {0, 0, targetWide, targetHigh});
  std::erase_if(boxes, [](const PixelBox& b) { return b.empty(); });
  return boxes;
}

bool OpaqueCover::cut(const DrawList& list, float ppp, int targetWide, int targetHigh, DrawList& out,
                      const std::vector<PixelBox>* damage) {
  ppp = ppp > 0 ? ppp : 1;
  const _Affine device{ppp, 0, 0, -ppp, 0, static_cast<double>(targetHigh)};
  const auto& commands = list.commands();
  const PixelBox all{0, 0, targetWide, targetHigh};
  // The clip each command is drawn under, nested as the renderer nests them.
  std::vector<PixelBox> clips(commands.size(), all);
  std::vector<PixelBox> stack;
  for (size_t i = 0; i < commands.size(); ++i) {
    const DrawCommand& c = commands[i];
    clips[i] = stack.empty() ? all : stack.back();
    if (c.kind == DrawCommand::Kind::PushClip)
      stack.push_back(_intersect(Renderer::clipPixels(c.rect, ppp, targetHigh), clips[i]));
    if (c.kind == DrawCommand::Kind::PopClip && !stack.empty()) stack.pop_back();
  }

  // From the last drawing back: each is cut by what the ones after it cover. Empty: left out; one box
  // of the whole reach: drawn as it is.
  std::vector<std::vector<PixelBox>> pieces(commands.size());
  _Covers above;
  // Whether a cover hides some of `reach` within the damage: a drawing whose hidden part lies outside
  // it saves nothing there, and is drawn whole rather than in pieces.
  auto hiddenInDamage = [&](const PixelBox& reach) {
    for (const PixelBox& d : *damage) {
      const PixelBox drawn = _intersect(d, reach);
      if (drawn.empty()) continue;
      for (const PixelBox& b : above.boxes)
        if (!_intersect(b, drawn).empty()) return true;
    }
    return false;
  };
  bool cutAny = false;
  for (size_t i = commands.size(); i-- > 0;) {
    const DrawCommand& c = commands[i];
    const bool drawing = c.kind == DrawCommand::Kind::Texture || c.kind == DrawCommand::Kind::Fill;
    if (!drawing && c.kind != DrawCommand::Kind::Clear) continue;
    // A clear fills the whole target (or damage), whatever the clips.
    const PixelBox reach =
        drawing ? _intersect(Renderer::reach(c, ppp, targetWide, targetHigh), clips[i]) : all;
    std::vector<PixelBox> left =
        above.boxes.empty() || reach.empty() ? std::vector<PixelBox>{reach} : above.outside(reach);
    int64_t kept = 0;
    for (const PixelBox& b : left) kept += _area(b);
    const int n = static_cast<int>(left.size());
    const bool tinted = c.kind == DrawCommand::Kind::Texture && !(c.tint == Color3B::white());
    _Mapped mapped;
    const bool copied = c.kind == DrawCommand::Kind::Texture && _mapped(c, device, mapped) && mapped.copied;
    const bool worth = drawing && n <= (copied ? MAX_COPIED_PIECES : MAX_PIECES) && (n == 1 || !tinted) &&
                       _area(reach) - kept >= MIN_SAVED_PER_PIECE * n;
    if (kept == 0 && !reach.empty()) {
      cutAny = true;
    } else if (worth && (!damage || hiddenInDamage(reach))) {
      pieces[i] = std::move(left);
      cutAny = true;
    } else {
      pieces[i] = {reach};
    }
    if (drawing)
      for (const PixelBox& b : covers(c, ppp, targetWide, targetHigh)) above.add(_intersect(b, clips[i]));
  }
  if (!cutAny) return false;

  out.clear();
  for (size_t i = 0; i < commands.size(); ++i) {
    const DrawCommand& c = commands[i];
    const bool drawing = c.kind == DrawCommand::Kind::Texture || c.kind == DrawCommand::Kind::Fill;
    if (!drawing && c.kind != DrawCommand::Kind::Clear) {
      out.add(c);
      continue;
    }
    std::vector<PixelBox> p = pieces[i];
    if (p.size() == 1 && (!drawing || p[0] == _intersect(Renderer::reach(c, ppp, targetWide, targetHigh), clips[i]))) {
      out.add(c);
      continue;
    }
    if (damage && !p.empty()) {
      // Within damage, the pieces it misses draw nothing. One is left all the same when it misses them
      // all: the renderer goes on with a drawing outside the damage, so that the layer it keeps stays.
      std::vector<PixelBox> met;
      for (const PixelBox& b : p)
        if (std::any_of(damage->begin(), damage->end(), [&](const PixelBox& d) { return !_intersect(b, d).empty(); }))
          met.push_back(b);
      if (met.empty()) met.push_back(p.front());
      p = std::move(met);
    }
    if (p.empty()) continue;  // hidden whole
    // One clip of all the pieces: the compositor goes through them in one drawing.
    PixelBox bounds = p.front();
    for (const PixelBox& b : p)
      bounds = {std::min(bounds.x0, b.x0), std::min(bounds.y0, b.y0), std::max(bounds.x1, b.x1), std::max(bounds.y1, b.y1)};
    DrawCommand clip;
    clip.kind = DrawCommand::Kind::PushClip;
    _clipFor(bounds, ppp, targetHigh, clip.rect);
    clip.pieces = std::move(p);
    out.add(std::move(clip));
    out.add(c);
    DrawCommand pop;
    pop.kind = DrawCommand::Kind::PopClip;
    out.add(std::move(pop));
  }
  return true;
}

}  // namespace engine
