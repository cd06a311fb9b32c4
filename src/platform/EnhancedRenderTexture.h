#pragma once
// A render texture that can tell how much of it is transparent: the fraction of its pixels whose alpha
// lies under a threshold, exact over every pixel. Counts are kept a row, so that a count after a stroke
// reads only the rows the stroke changed (the spa counts after every move of the finger).

#include <cstdint>
#include <memory>
#include <vector>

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

 private:
  // What the last count found, for its threshold, as of the texture's change number `at`.
  struct RowCounts {
    const engine::Texture* texture = nullptr;
    uint8_t limit = 0;
    uint64_t at = 0;
    size_t total = 0;
    std::vector<uint32_t> rows;
  };
  mutable RowCounts _counts;
};

using EnhancedRenderTexturePtr = std::shared_ptr<EnhancedRenderTexture>;

}  // namespace platform
