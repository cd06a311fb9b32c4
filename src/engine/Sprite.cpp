/*
 * Draws a rectangle of a texture as a node. Texture, rectangle and content size change together:
 * setting a texture selects the whole of it, and setting a rectangle resizes the node to match.
 * Drawing turns the rectangle into pixels, while the quad stays in points.
 */
#include "engine/Sprite.h"

#include "engine/Director.h"
#include "engine/Renderer.h"
#include "engine/TextureCache.h"

namespace engine {

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

std::shared_ptr<Sprite> Sprite::create() { return make<Sprite>(); }

std::shared_ptr<Sprite> Sprite::create(const std::string& imagePath) {
  auto sprite = make<Sprite>();
  sprite->setTexture(imagePath);
  return sprite;
}

std::shared_ptr<Sprite> Sprite::createWithTexture(const TexturePtr& texture) {
  auto sprite = make<Sprite>();
  sprite->setTexture(texture);
  return sprite;
}

std::shared_ptr<Sprite> Sprite::createWithTexture(const TexturePtr& texture, const Rect& rectPoints) {
  auto sprite = make<Sprite>();
  sprite->setTexture(texture);
  // Must follow setTexture(), which resets the rectangle to the whole texture.
  sprite->setTextureRect(rectPoints);
  return sprite;
}

void Sprite::setTexture(const TexturePtr& texture) {
  _texture = texture;
  _path = texture ? texture->getName() : std::string();
  setTextureRect(texture ? Rect({}, texture->getContentSize()) : Rect());
}

void Sprite::setTexture(const std::string& imagePath) {
  // The path stays even when the image is missing: dumps and scripts still name it.
  setTexture(TextureCache::getInstance().addImage(imagePath));
  // Set last, since the call above overwrites the path with the texture's name, or empties it for
  // null.
  _path = imagePath;
}

void Sprite::setTextureRect(const Rect& rectPoints) {
  _rect = rectPoints;
  setContentSize(rectPoints.size);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld, float opacity) {
  if (!_texture) return;
  const float f = _texture->getPixelsPerPoint();
  // At 2 pixels per point, a 30-point-wide rectangle at x = 10 reads 60 pixels from x = 20.
  const Rect source(_rect.origin * f, _rect.size * f);
  AffineTransform m = nodeToWorld;
  // Flips mirror the quad about its centre.
  if (_flipX || _flipY) {
    const Size s = _rect.size;
    // Applied before the node's own transform: at width 40, x = 10 goes to -10 + 40 = 30, so the
    // quad keeps its place.
    m = m * AffineTransform{_flipX ? -1.0f : 1.0f, 0, 0, _flipY ? -1.0f : 1.0f, _flipX ? s.width : 0,
                            _flipY ? s.height : 0};
  }
  renderer.drawTexture(*_texture, source, _rect.size, m, opacity, getColor(), _blend);
}

}  // namespace engine
