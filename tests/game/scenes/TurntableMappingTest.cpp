// Where a character stands for her angle on the turntable, on the phone and the tablet classes.

#include <gtest/gtest.h>

#include "ScenesFixture.h"
#include "scenes/config_charactersrevolver.h"

namespace scenes::testing {
namespace {

namespace cr = config_charactersrevolver;
using shell::testing::DESKTOP_IPAD;
using shell::testing::DESKTOP_IPHONE5;

class TurntableMapping : public ScenesTest {};

struct PlacementCase {
  double angle;
  float scale;
  int z;
  float y;  // iPhone 5: front 496, back 596
};

TEST_F(TurntableMapping, AnglesGiveScaleZOrderAndHeightOnBothHalves) {
  startOn(DESKTOP_IPHONE5);
  const PlacementCase cases[] = {
      {0, 1.0f, 100, 496},     // front
      {30, 0.935f, 77, 521},   // front half, right: z 77.5 drops its fraction
      {90, 0.87f, 55, 546},    // the side belongs to the front half
      {150, 0.805f, 32, 571},  // back half
      {180, 0.74f, 10, 596},   // back
      {210, 0.805f, 32, 571}, {270, 0.87f, 55, 546},
      {330, 0.935f, 77, 521}, {-30, 0.935f, 77, 521},  // normalised first
      {390, 0.935f, 77, 521},
  };
  for (const auto& c : cases) {
    const cr::Placement p = cr::placementAt(c.angle);
    EXPECT_NEAR(p.scale, c.scale, 1e-5) << c.angle;
    EXPECT_EQ(p.z, c.z) << c.angle;
    EXPECT_NEAR(p.y, c.y, 1e-3) << c.angle;
  }
}

TEST_F(TurntableMapping, SwipesAnglesAndOffsetsFollowTheCanvasWidth) {
  struct DeviceCase {
    const Device* device;
    double halfWidth, radius, factor, front, back;
  } devices[] = {
      {&DESKTOP_IPHONE5, 320, 230.9401, 200, 496, 596},
      // The iPad's numbers are frame pixels, two a point: radius factor 400, front 800, back 1100.
      {&DESKTOP_IPAD, 384, 230.9401, 200, 400, 550},
  };
  for (const auto& d : devices) {
    startOn(*d.device);
    EXPECT_DOUBLE_EQ(cr::swipeToAngle(d.halfWidth), 120);
    EXPECT_DOUBLE_EQ(cr::swipeToAngle(-d.halfWidth / 4), -30);
    EXPECT_DOUBLE_EQ(cr::angleToSwipe(360), 3 * d.halfWidth);
    EXPECT_NEAR(cr::radius(), d.radius, 1e-4);
    // The neighbours stand one radius factor to either side.
    EXPECT_NEAR(cr::angleToOffset(120), d.factor, 1e-9);
    EXPECT_NEAR(cr::angleToOffset(240), -d.factor, 1e-9);
    EXPECT_FLOAT_EQ(cr::placementAt(0).y, d.front);
    EXPECT_FLOAT_EQ(cr::placementAt(180).y, d.back);
    EXPECT_FLOAT_EQ(cr::placementAt(90).y, (d.front + d.back) / 2);
  }
}

TEST_F(TurntableMapping, NormalisingKeepsEveryAngleInRange) {
  startOn(DESKTOP_IPHONE5);
  const std::pair<double, double> cases[] = {{0, 0},    {360, 0},       {725, 5},   {-90, 270},
                                             {-720, 0}, {359.5, 359.5}, {-1e-14, 0}};
  for (const auto& [in, out] : cases) {
    const double a = cr::normalize(in);
    EXPECT_GE(a, 0) << in;
    EXPECT_LT(a, 360) << in;
    EXPECT_NEAR(a, out, 1e-9) << in;
  }
}

}  // namespace
}  // namespace scenes::testing
