/*
 * Measures transparency by counting pixels under an alpha limit, row by row, and keeps the counts
 * in _counts even though the method is const. Later calls recount only rows changed since the
 * stored change number.
 */
#include "platform/EnhancedRenderTexture.h"

#include <algorithm>
#include <cmath>

namespace platform {

std::shared_ptr<EnhancedRenderTexture> EnhancedRenderTexture::create(float width, float height) {
  auto texture = engine::make<EnhancedRenderTexture>();
  texture->initWithSize(width, height);
  return texture;
}

float EnhancedRenderTexture::getPercentageTransparent(float alphaThreshold) const {
  const engine::Texture& texture = *getTexturePtr();
  const size_t total = static_cast<size_t>(texture.getPixelsWide()) * texture.getPixelsHigh();
  if (total == 0) return 1.0f;
  // The smallest alpha byte that is not under the threshold; the tolerance keeps 0.2 (= 51/255) at 51.
  double cutoff = std::ceil(static_cast<double>(alphaThreshold) * 255.0 - 1e-4);
  // A threshold of 0.1 gives 25.5, rounded up to 26: alpha 25 counts as transparent, 26 does not.
  auto limit = static_cast<uint8_t>(std::clamp(cutoff, 0.0, 255.0));
  const size_t width = static_cast<size_t>(texture.getPixelsWide());
  const int height = texture.getPixelsHigh();
  RowCounts& c = _counts;
  // Old counts hold only for the same texture, limit and height; otherwise every row is counted
  // again from zero.
  const bool fresh = c.texture != &texture || c.limit != limit || c.rows.size() != static_cast<size_t>(height);
  if (fresh) {
    c = {&texture, limit, 0, 0, std::vector<uint32_t>(static_cast<size_t>(height))};
  }
  for (int y = 0; y < height; ++y) {
    if (!fresh && !texture.rowChangedSince(y, c.at)) continue;
    const auto n = static_cast<uint32_t>(
        engine::countPixelsBelowAlpha(texture.data() + static_cast<size_t>(y) * width, width, limit));
    // Swaps the row's old share for its new one: a total of 100 with a row going from 7 to 9
    // becomes 102.
    c.total = c.total - c.rows[y] + n;
    c.rows[y] = n;
  }
  c.at = texture.changes();
  return static_cast<float>(static_cast<double>(c.total) / total);
}

}  // namespace platform
