// The rule for the iPad numbers: placing and sizing values halve their iPad member into points, every
// other value and the canvas-point values stay as given, and images hold the density of their classes.

#include <gtest/gtest.h>

#include "engine/Sprite.h"
#include "game/scenes/ScenesFixture.h"
#include "shell/common.h"

namespace {

using namespace shell::testing;
using engine::Rect;
using engine::Size;
using engine::Vec2;

class PlacingRuleTest : public scenes::testing::ScenesTest {};

TEST_F(PlacingRuleTest, IPadMembersThatPlaceOrSizeAreFramePixelsAndBecomePoints) {
  struct Case {
    const char* name;
    Device device;
    float title;   // __G__iOSPoints(25, 25, 130): frame pixels on the iPad
    Vec2 corner;   // __G__iOSPoints2 of a position
    Rect area;     // a target rectangle
    float scale;   // __G__iOSValue of a ratio: never halved
  } cases[] = {
      {"iPad", DESKTOP_IPAD, 65, {305, 475}, {208.5f, 459.5f, 200, 202.5f}, 0.209f},
      {"iOS iPad", IOS_IPAD, 65, {305, 475}, {208.5f, 459.5f, 200, 202.5f}, 0.209f},
      {"iPhone 5", DESKTOP_IPHONE5, 25, {260, 400}, {161, 503, 168, 170}, 0.24f},
      {"iPhone 4", DESKTOP_IPHONE4, 20, {260, 400}, {161, 503, 168, 170}, 0.24f},
      {"Android", ANDROID_PHONE, 25, {260, 400}, {161, 503, 168, 170}, 0.24f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shell::resetGameState();
    setUpOn(c.device);
    EXPECT_EQ(__G__iOSPoints(20, 25, 130), c.title);
    EXPECT_EQ(__G__iOSPoints2(Vec2(260, 400), Vec2(610, 950)), c.corner);
    EXPECT_EQ(__G__iOSPoints(Rect(161, 503, 168, 170), Rect(161, 503, 168, 170), Rect(417, 919, 400, 405)),
              c.area);
    EXPECT_FLOAT_EQ(__G__iOSValue(0.24f, 0.24f, 0.209f), c.scale);
  }
  shell::resetGameState();
  setUpOn(DESKTOP_IPAD);
  EXPECT_EQ(__G__iOSPoints(Size(97, 97), Size(97, 97), Size(231, 231)), Size(115.5f, 115.5f));
  EXPECT_EQ(__G__iOSPoints2(963, 963), 481.5f);  // whole frame pixels give half points
}

// An image drawn for the iPad alone spans half its pixels in points there; a shared one its pixels on
// every class; a size given in canvas points for every class is the same number everywhere.
TEST_F(PlacingRuleTest, IPadImagesHoldTwoPixelsAPointAndSharedImagesOne) {
  struct Case {
    const char* name;
    Device device;
    const char* image;
    Size points;
  } cases[] = {
      {"iPad background", DESKTOP_IPAD, "backgrounds/background-1-1.jpg", {768, 1024}},
      {"iPad background on a phone", DESKTOP_IPHONE5, "backgrounds/background-1-1.jpg", {768, 1024}},
      {"shared on the iPad", DESKTOP_IPAD, "home/2.png", {210, 210}},
      {"shared on a phone", DESKTOP_IPHONE5, "home/2.png", {210, 210}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shell::resetGameState();
    engine::TextureCache::getInstance().removeAllTextures();
    startOn(c.device);
    writeImage("backgrounds/background-1-1.jpg", 1536, 2048);
    writeImage("home/2.png", 210, 210);
    writeDensityTable({"backgrounds/background-1-1.jpg"});
    EXPECT_EQ(engine::Sprite::create(c.image)->getContentSize(), c.points);
  }
  // The scene menus' corner offsets are canvas points on every class (a value the rule leaves alone).
  EXPECT_EQ(__G__iOSValue(10, 10, 10), 10);
}

}  // namespace
