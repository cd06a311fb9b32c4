#include "platform/Scribble.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/Errors.h"

namespace platform {

namespace {

inline uint32_t _div255(uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

// Two channels at a time in 16-bit lanes; each lane rounds exactly as _div255 does.
inline uint32_t _lanesDiv255(uint32_t rb, uint32_t ag) {
  rb += 0x00800080;
  ag += 0x00800080;
  rb = ((rb + ((rb >> 8) & 0x00ff00ff)) >> 8) & 0x00ff00ff;
  ag = (ag + ((ag >> 8) & 0x00ff00ff)) & 0xff00ff00;
  return rb | ag;
}

// Premultiplied a towards b by k/255, channel by channel.
inline uint32_t _lerp(uint32_t a, uint32_t b, uint32_t k) {
  const uint32_t ik = 255 - k;
  return _lanesDiv255((a & 0x00ff00ff) * ik + (b & 0x00ff00ff) * k,
                      ((a >> 8) & 0x00ff00ff) * ik + ((b >> 8) & 0x00ff00ff) * k);
}

inline uint32_t _scale(uint32_t a, uint32_t f) {
  return _lanesDiv255((a & 0x00ff00ff) * f, ((a >> 8) & 0x00ff00ff) * f);
}

// A rectangle of pixels inside a texture, from a rectangle in points (top-left origin).
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
};

// The rectangle in pixels of an image `w` x `h` pixels at `f` pixels a point, within the image.
PixelRect _pixelRect(const engine::Rect& points, int w, int h, float f) {
  PixelRect r{static_cast<int>(std::lround(points.origin.x * f)),
              static_cast<int>(std::lround(points.origin.y * f)),
              static_cast<int>(std::lround(points.size.width * f)),
              static_cast<int>(std::lround(points.size.height * f))};
  r.x = std::clamp(r.x, 0, w);
  r.y = std::clamp(r.y, 0, h);
  r.w = std::clamp(r.w, 0, w - r.x);
  r.h = std::clamp(r.h, 0, h - r.y);
  return r;
}

// What a blended dab of brush alpha `a` leaves unpainted, out of 255: its share of a stroke whose dabs lay
// a quarter of a dab apart, however closely they are laid. At full strength the dabs, DAB_SPACING apart,
// overlapped some sixteen deep and filled the brush's soft rim to the brim, so that a stroke of a soft
// brush was a band with hard edges.
const std::array<uint8_t, 256>& _blendedKeep() {
  static const std::array<uint8_t, 256> keep = [] {
    std::array<uint8_t, 256> k{};
    const double share = Scribble::DAB_SPACING / 0.25;
    for (int a = 0; a < 256; ++a) k[a] = static_cast<uint8_t>(std::lround(255 * std::pow(1 - a / 255.0, share)));
    return k;
  }();
  return keep;
}

}  // namespace

std::shared_ptr<Scribble> Scribble::create(engine::SpritePtr brush) {
  return std::make_shared<Scribble>(std::move(brush));
}

namespace {
Scribble::Observer& _observer() {
  static Scribble::Observer observer;
  return observer;
}
int _livePainters = 0;
}  // namespace

void Scribble::setObserver(Observer observer) { _observer() = std::move(observer); }

Scribble::Scribble(engine::SpritePtr brush) : _brush(std::move(brush)) { ++_livePainters; }

Scribble::~Scribble() {
  if (--_livePainters > 0) return;
  if (auto ended = _observer().strokeEnded) engine::guard(ended);
}

void Scribble::setBrushType(ScribbleBrushType type, bool blending) {
  _type = type;
  _blending = blending;
}

void Scribble::saveCanvasTexture(engine::RenderTexture* renderTexture) {
  if (!renderTexture) return;
  const engine::Texture& texture = renderTexture->getTexture();
  const size_t n = static_cast<size_t>(texture.getPixelsWide()) * texture.getPixelsHigh();
  _savedCanvas.assign(texture.data(), texture.data() + n);
  _strokeUnpainted.assign(n, 255);
  _savedFor = &texture;
}

void Scribble::paint(engine::Sprite* targetSprite, engine::RenderTexture* renderTexture,
                     engine::Vec2 worldPoint) {
  if (!renderTexture || !_brush || !_brush->getTexture()) return;
  if (_type == eScribbleBrushTypeBrush && (!targetSprite || !targetSprite->getTexture())) return;
  if (auto before = _observer().beforePaint) engine::guard([&] { before(*renderTexture); });
  engine::Texture& canvas = renderTexture->getTexture();
  const float f = canvas.getPixelsPerPoint();

  // The render texture's sprite spans the canvas, so its node space is the canvas in points.
  const engine::Vec2 local = renderTexture->getSprite()->convertToNodeSpace(worldPoint);
  const float x = local.x * f, y = canvas.getPixelsHigh() - local.y * f;  // pixels, y down
  if (!std::isfinite(x) || !std::isfinite(y)) return;

  const engine::Size size = _brush->getContentSize();
  const int dabW = static_cast<int>(std::lround(size.width * std::fabs(_brush->getScaleX()) * f));
  const int dabH = static_cast<int>(std::lround(size.height * std::fabs(_brush->getScaleY()) * f));
  if (dabW <= 0 || dabH <= 0) return;

  auto trail = std::find_if(_trails.begin(), _trails.end(),
                            [&](const Trail& t) { return t.canvas == &canvas && t.type == _type; });
  if (trail == _trails.end()) {
    _trails.push_back({&canvas, _type, x, y});
    _dab(targetSprite, canvas, x, y, dabW, dabH);
    return;
  }
  // Evenly along the way, no further apart than the spacing, the last dab on the point itself: a finger
  // held still or barely moving keeps rubbing, as a cloth does.
  const float spacing = std::max(1.0f, DAB_SPACING * static_cast<float>(std::min(dabW, dabH)));
  const float dx = x - trail->x, dy = y - trail->y;
  const double dabs = std::max(1.0, std::ceil(std::hypot(double{dx}, double{dy}) / spacing));
  // Only the stretch of the way over the canvas (and a dab around it) is worth its dabs, however far
  // the points lie.
  double from = 0, to = 1;
  const auto clip = [&](double start, double delta, double low, double high) {
    if (delta == 0) return start >= low && start <= high;
    double t0 = (low - start) / delta, t1 = (high - start) / delta;
    if (t0 > t1) std::swap(t0, t1);
    from = std::max(from, t0);
    to = std::min(to, t1);
    return from <= to;
  };
  trail->x = x;
  trail->y = y;
  if (!clip(x - dx, dx, -dabW, canvas.getPixelsWide() + dabW) ||
      !clip(y - dy, dy, -dabH, canvas.getPixelsHigh() + dabH))
    return;
  for (double k = std::max(1.0, std::ceil(from * dabs)); k <= std::floor(to * dabs); ++k) {
    const float along = static_cast<float>(k / dabs);
    _dab(targetSprite, canvas, x - dx * (1 - along), y - dy * (1 - along), dabW, dabH);
  }
}

void Scribble::_dab(engine::Sprite* targetSprite, engine::Texture& canvas, float centreX, float centreY,
                    int dabW, int dabH) {
  const int width = canvas.getPixelsWide(), height = canvas.getPixelsHigh();
  const float f = canvas.getPixelsPerPoint();
  const engine::Texture& brushTexture = *_brush->getTexture();
  const PixelRect source =
      _pixelRect(_brush->getTextureRect(), brushTexture.getPixelsWide(), brushTexture.getPixelsHigh(),
                 brushTexture.getPixelsPerPoint());
  if (source.w <= 0 || source.h <= 0) return;
  const int left = static_cast<int>(std::lround(centreX - dabW / 2.0f));
  const int top = static_cast<int>(std::lround(centreY - dabH / 2.0f));
  const int x0 = std::max(0, left), x1 = std::min(width, left + dabW);
  const int y0 = std::max(0, top), y1 = std::min(height, top + dabH);
  if (x0 >= x1 || y0 >= y1) return;

  const uint32_t opacity = _brush->getOpacity();
  const bool flipX = _brush->isFlippedX(), flipY = _brush->isFlippedY();
  const bool blended = _type == eScribbleBrushTypeBrush && _blending && _savedFor == &canvas &&
                       _savedCanvas.size() == static_cast<size_t>(width) * height;

  // The target picture shares the canvas's bottom-left corner. At another density than the canvas's (an
  // image shared by every class on a dense frame) it is read at the canvas's, nearest pixel, straight
  // from its own pixels: a copy at that density would cost a full-screen picture at every stroke's start.
  const engine::Texture* picture = targetSprite ? targetSprite->getTexture().get() : nullptr;
  PixelRect pictureRect;
  float k = 1;
  if (picture) {
    k = picture->getPixelsPerPoint() / f;
    pictureRect = _pixelRect(targetSprite->getTextureRect(), static_cast<int>(std::lround(picture->getPixelsWide() / k)),
                             static_cast<int>(std::lround(picture->getPixelsHigh() / k)), f);
  }
  const int pictureTop = height - pictureRect.h;
  auto nearest = [k](int at, int size) { return std::min(size - 1, static_cast<int>(at * k)); };
  const int pictureEnd = picture ? std::min(x1, pictureRect.w) : 0;
  std::vector<int> pictureColumns(static_cast<size_t>(std::max(0, pictureEnd - x0)));
  for (int x = x0; x < pictureEnd; ++x) pictureColumns[x - x0] = nearest(pictureRect.x + x, picture->getPixelsWide());

  // Nearest brush column of each dab column, worked out once: no division in the pixel loop.
  std::vector<int> columns(static_cast<size_t>(x1 - x0));
  for (int x = x0; x < x1; ++x) {
    int u = (x - left) * source.w / dabW;
    columns[x - x0] = source.x + (flipX ? source.w - 1 - u : u);
  }

  // Brush alpha times opacity, once per dab rather than once per pixel.
  uint8_t byOpacity[256];
  for (uint32_t a = 0; a < 256; ++a) byOpacity[a] = static_cast<uint8_t>(_div255(a * opacity));

  uint32_t* pixels = canvas.pixelsToPaint();
  canvas.painted(x0, y0, x1, y1);
  const uint32_t* brushPixels = brushTexture.data();
  const int brushStride = brushTexture.getPixelsWide();
  const uint32_t eraseBy = 255 - opacity;
  for (int y = y0; y < y1; ++y) {
    int v = (y - top) * source.h / dabH;  // nearest brush row
    if (flipY) v = source.h - 1 - v;
    const uint32_t* brushRow = brushPixels + static_cast<size_t>(source.y + v) * brushStride;
    uint32_t* row = pixels + static_cast<size_t>(y) * width;
    if (_type == eScribbleBrushTypeEaser) {
      for (int x = x0; x < x1; ++x) {
        const uint32_t alpha = brushRow[columns[x - x0]] >> 24;
        if (alpha) row[x] = _scale(row[x], 255 - _div255(alpha * eraseBy));
      }
      continue;
    }
    const int py = y - pictureTop;
    const bool onPicture = picture && py >= 0 && py < pictureRect.h;
    const uint32_t* pictureRow =
        onPicture ? picture->data() + static_cast<size_t>(nearest(pictureRect.y + py, picture->getPixelsHigh())) *
                                          picture->getPixelsWide()
                  : nullptr;
    const int rowEnd = onPicture ? pictureEnd : 0;
    if (blended) {
      // The stroke's coverage builds up where its dabs overlap, as layers of paint do, so the soft
      // edges of neighbouring dabs fill the gaps between them; keeping only the strongest dab left
      // those gaps light, a grid of seams. The opacity caps the stroke over the canvas it began on.
      const size_t rowStart = static_cast<size_t>(y) * width;
      const uint32_t* saved = _savedCanvas.data() + rowStart;
      const auto& keep = _blendedKeep();
      uint8_t* unpainted = _strokeUnpainted.data() + rowStart;
      for (int x = x0; x < x1; ++x) {
        const uint32_t alpha = brushRow[columns[x - x0]] >> 24;
        if (alpha == 0) continue;
        const uint32_t rest = _div255(unpainted[x] * keep[alpha]);
        unpainted[x] = static_cast<uint8_t>(rest);
        row[x] = _lerp(saved[x], x < rowEnd ? pictureRow[pictureColumns[x - x0]] : 0u, byOpacity[255 - rest]);
      }
      continue;
    }
    for (int x = x0; x < x1; ++x) {
      const uint32_t alpha = brushRow[columns[x - x0]] >> 24;
      if (alpha) row[x] = _lerp(row[x], x < rowEnd ? pictureRow[pictureColumns[x - x0]] : 0u, byOpacity[alpha]);
    }
  }
}

}  // namespace platform
