#include <gtest/gtest.h>

#include "app/Window.h"

namespace app {
namespace {

TEST(Window, MousePositionsBecomeWorldPointsWithYUpThroughTheFittedFrame) {
  struct Case {
    FrameGeometry frame;
    int windowWide, windowHigh;
    float wx, wy;
    engine::Vec2 world;
  };
  const Case cases[] = {
      // Half-size phone frame, letterboxed above and below.
      {{640, 1136, 1}, 320, 1136, 0, 284, {0, 1136}},
      {{640, 1136, 1}, 320, 1136, 320, 852, {640, 0}},
      {{640, 1136, 1}, 320, 1136, 160, 568, {320, 568}},
      // Pillarboxed left and right.
      {{640, 960, 1}, 1000, 480, 340, 480, {0, 0}},
      // The iPad class counts two pixels a point.
      {{1536, 2048, 2}, 768, 1024, 384, 512, {384, 512}},
      {{1536, 2048, 2}, 768, 1024, 0, 0, {0, 1024}},
  };
  for (const auto& c : cases) {
    const auto placement = fitFrame(c.frame.pixelsWide, c.frame.pixelsHigh, c.windowWide, c.windowHigh);
    const auto p = windowToWorld(c.wx, c.wy, placement, c.frame);
    EXPECT_FLOAT_EQ(p.x, c.world.x) << c.wx << "," << c.wy;
    EXPECT_FLOAT_EQ(p.y, c.world.y) << c.wx << "," << c.wy;
  }
}

}  // namespace
}  // namespace app
