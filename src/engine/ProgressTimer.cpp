/*
 * Draws a share of a sprite's texture rectangle without calling the sprite's own draw. The
 * percentage becomes a fraction, and the type picks the way: below 100 percent the radial kind
 * copies the swept pixels into a new texture on every draw, while the bar kind only narrows the
 * source and target rectangles together. Texture rectangles are kept in points and scaled to
 * pixels for the renderer.
 */
#include "engine/ProgressTimer.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/Renderer.h"

namespace engine {

std::shared_ptr<ProgressTimer> ProgressTimer::create(const SpritePtr& sprite) {
  auto timer = make<ProgressTimer>();
  timer->_sprite = sprite;
  timer->setAnchorPoint({0.5f, 0.5f});
  if (sprite) timer->setContentSize(sprite->getContentSize());
  return timer;
}

std::string ProgressTimer::imagePath() const { return _sprite ? _sprite->imagePath() : ""; }

void ProgressTimer::setPercentage(float p) { _percentage = std::clamp(p, 0.0f, 100.0f); }

namespace {

// Pixels of the source rectangle kept by a clockwise sweep from twelve o'clock around the midpoint.
TexturePtr _radialCut(const Texture& tex, const Rect& src, Vec2 midpoint, float fraction) {
  const int x0 = std::max(0, static_cast<int>(src.origin.x)),
            y0 = std::max(0, static_cast<int>(src.origin.y));
  const int w = std::min(tex.getPixelsWide() - x0, static_cast<int>(std::lround(src.size.width)));
  const int h = std::min(tex.getPixelsHigh() - y0, static_cast<int>(std::lround(src.size.height)));
  if (w <= 0 || h <= 0) return nullptr;
  auto out = Texture::create(w, h);
  const float limit = fraction * 2 * 3.14159265f;
  const float mx = midpoint.x * w, my = midpoint.y * h;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Passing x before y measures the angle clockwise from straight up, and h - y turns rows
      // counted from the top into heights. In a 100 by 100 cut around its centre, pixel (74, 49)
      // gives about 1.55, inside a quarter turn's 1.571; the pixel below it gives 1.59 and stays
      // out.
      float angle = std::atan2(x + 0.5f - mx, (h - y - 0.5f) - my);
      if (angle < 0) angle += 2 * 3.14159265f;
      if (angle <= limit) {
        out->data()[static_cast<size_t>(y) * w + x] =
            tex.data()[static_cast<size_t>(y0 + y) * tex.getPixelsWide() + x0 + x];
      }
    }
  }
  return out;
}

}  // namespace

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& nodeToWorld, float opacity) {
  if (!_sprite || !_sprite->getTexture() || _percentage <= 0) return;
  const Texture& tex = *_sprite->getTexture();
  const float f = tex.getPixelsPerPoint();
  const Rect rect = _sprite->getTextureRect();
  const float p = _percentage / 100.0f;
  // The sprite's opacity, colour and blend must be carried over by hand here, as its own draw is
  // bypassed.
  opacity *= _sprite->getOpacity() / 255.0f;
  const Color3B tint = _sprite->getColor();
  const BlendFunc blend = _sprite->getBlendFunc();

  if (_type == Type::Radial) {
    const Rect src(rect.origin * f, rect.size * f);
    if (p >= 1) {
      renderer.drawTexture(tex, src, rect.size, nodeToWorld, opacity, tint, blend);
      return;
    }
    if (auto cut = _radialCut(tex, src, _midpoint, p)) {
      renderer.drawTexture(*cut, Rect(0, 0, cut->getPixelsWide(), cut->getPixelsHigh()), rect.size,
                           nodeToWorld, opacity, tint, blend);
    }
    return;
  }

  // Bar: along each axis the shown fraction is p where the rate is 1 and everything where it is 0;
  // it grows away from the midpoint.
  const float fx = std::clamp(_rate.x * p + (1 - _rate.x), 0.0f, 1.0f);
  const float fy = std::clamp(_rate.y * p + (1 - _rate.y), 0.0f, 1.0f);
  // The hidden share is split in the midpoint's proportion. At 25 percent with rate 1, a midpoint
  // of 0 shows 0 to 0.25, 0.5 shows 0.375 to 0.625, and 1 shows 0.75 to 1.
  const float minX = std::clamp(_midpoint.x, 0.0f, 1.0f) * (1 - fx);
  const float minY = std::clamp(_midpoint.y, 0.0f, 1.0f) * (1 - fy);
  const Size part(rect.size.width * fx, rect.size.height * fy);
  if (part.width <= 0 || part.height <= 0) return;
  // The texture rectangle counts from the top, the node from the bottom.
  const Rect srcPoints(rect.origin.x + minX * rect.size.width,
                       rect.origin.y + (1 - minY - fy) * rect.size.height, part.width, part.height);
  const AffineTransform placed =
      nodeToWorld * AffineTransform::translation(minX * rect.size.width, minY * rect.size.height);
  renderer.drawTexture(tex, Rect(srcPoints.origin * f, srcPoints.size * f), part, placed, opacity, tint,
                       blend);
}

}  // namespace engine
