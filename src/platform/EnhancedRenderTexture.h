#pragma once
// A render texture that can tell how much of it is transparent: the fraction of its pixels whose alpha
// lies under a threshold, counted exactly over every pixel.
//
// It holds an engine render texture as its only child and offers the same drawing operations: the
// engine's render texture sets up its pixels in its own create(), which a subclass cannot reach.

#include <memory>
#include <string>
#include <vector>

#include "engine/RenderTexture.h"

namespace platform {

class EnhancedRenderTexture : public engine::Node {
 public:
  static constexpr float DEFAULT_ALPHA_THRESHOLD = 0.1f;

  // Width and height in points; placed by its centre, like the engine's render texture.
  static std::shared_ptr<EnhancedRenderTexture> create(float width, float height);
  std::string className() const override { return "EnhancedRenderTexture"; }

  void begin() { _target->begin(); }
  void beginWithClear(float r, float g, float b, float a) { _target->beginWithClear(r, g, b, a); }
  void end() { _target->end(); }
  void clear(float r, float g, float b, float a) { _target->clear(r, g, b, a); }
  const engine::SpritePtr& getSprite() const { return _target->getSprite(); }
  engine::Texture& getTexture() { return _target->getTexture(); }
  const engine::TexturePtr& getTexturePtr() const { return _target->getTexturePtr(); }
  bool saveToFile(const std::string& fileName, engine::ImageFormat format) {
    return _target->saveToFile(fileName, format);
  }
  std::vector<engine::Color4B> readPixels() const { return _target->readPixels(); }
  // The engine render texture inside, for code that takes one.
  engine::RenderTexture* getRenderTexture() const { return _target.get(); }

  // threshold: a fraction of full alpha, 0.0 to under 1.0; alpha exactly at it is not transparent.
  // 0.0 to 1.0; a texture without pixels counts as fully transparent.
  float getPercentageTransparent(float alphaThreshold = DEFAULT_ALPHA_THRESHOLD) const;

  EnhancedRenderTexture() = default;

 private:
  engine::RenderTexturePtr _target;
};

using EnhancedRenderTexturePtr = std::shared_ptr<EnhancedRenderTexture>;

}  // namespace platform
