#pragma once
// A render texture that can tell how much of it is transparent: the fraction of its pixels whose alpha
// lies under a threshold, counted exactly over every pixel.

#include <memory>

#include "engine/RenderTexture.h"

namespace platform {

class EnhancedRenderTexture : public engine::RenderTexture {
 public:
  static constexpr float DEFAULT_ALPHA_THRESHOLD = 0.1f;

  // Width and height in points; placed by its centre, like the engine's render texture.
  static std::shared_ptr<EnhancedRenderTexture> create(float width, float height);
  std::string className() const override { return "EnhancedRenderTexture"; }

  // Itself, for code written against the engine's render texture.
  engine::RenderTexture* getRenderTexture() { return this; }

  // threshold: a fraction of full alpha, 0.0 to under 1.0; alpha exactly at it is not transparent.
  // 0.0 to 1.0; a texture without pixels counts as fully transparent.
  float getPercentageTransparent(float alphaThreshold = DEFAULT_ALPHA_THRESHOLD) const;

  EnhancedRenderTexture() = default;
};

using EnhancedRenderTexturePtr = std::shared_ptr<EnhancedRenderTexture>;

}  // namespace platform
