#pragma once
// A render texture that can tell how much of it is transparent: the fraction of its pixels whose alpha
// lies under a threshold, counted exactly over every pixel.

#include <memory>
#include <string>

#include "engine/RenderTexture.h"

namespace platform {

class EnhancedRenderTexture : public engine::RenderTexture {
 public:
  static constexpr float DEFAULT_ALPHA_THRESHOLD = 0.1f;

  // Width and height in points.
  static std::shared_ptr<EnhancedRenderTexture> create(float width, float height);
  std::string className() const override { return "EnhancedRenderTexture"; }

  // threshold: a fraction of full alpha, 0.0 to under 1.0; alpha exactly at it is not transparent.
  // 0.0 to 1.0; an empty texture counts as fully transparent.
  float getPercentageTransparent(float alphaThreshold = DEFAULT_ALPHA_THRESHOLD);

  EnhancedRenderTexture() = default;
};

using EnhancedRenderTexturePtr = std::shared_ptr<EnhancedRenderTexture>;

}  // namespace platform
