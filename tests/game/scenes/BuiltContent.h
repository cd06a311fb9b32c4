#pragma once
// The build's own generated content as the resource root, and the strokes a child's finger makes, for
// the tests that measure how the real tools feel.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Math.h"

namespace scenes::testing {

inline bool haveBuiltContent() {
  return std::filesystem::exists(std::string(SALON_BINARY_DIR) + "/assets/iPhone/spa/model-1.png");
}
inline void useBuiltContent() { engine::FileUtils::getInstance().setResourceRoot(SALON_BINARY_DIR); }

// One pass of a brisk zig-zag over an area: rows `rowGap` apart, from the top down or the bottom up,
// `step` points a touch event; `offset` moves the rows, since a hand never retraces its last pass.
inline std::vector<engine::Vec2> zigzag(engine::Rect area, bool downwards, float offset = 0, float step = 24,
                                        float rowGap = 24) {
  std::vector<engine::Vec2> spots;
  int row = 0;
  for (float d = offset; d <= area.size.height; d += rowGap, ++row) {
    const float y = downwards ? area.maxY() - d : area.minY() + d;
    for (float x = 0; x <= area.size.width; x += step)
      spots.emplace_back(row % 2 == 0 ? area.minX() + x : area.maxX() - x, y);
  }
  return spots;
}

}  // namespace scenes::testing
