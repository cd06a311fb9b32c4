#include <fstream>

#include "RenderFixture.h"
#include "engine/ImageDensity.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"

using namespace engine;
using testpx::argb;

using ImageDensityTest = RenderFixture;

// On a frame of two pixels a point, an image the table lists at 2 spans half its pixels in points; an
// unlisted one spans its pixels, and so does everything on a frame of one pixel a point.
TEST_F(ImageDensityTest, ListedImagesHoldTheirDensityAndOthersOnePixelAPoint) {
  writeImage("backgrounds/big.png", 40, 20, argb(255, 1, 2, 3));
  writeImage("shared/icon.png", 10, 6, argb(255, 4, 5, 6));
  writeImage("odd.png", 9, 9, argb(255, 7, 8, 9));
  std::ofstream(path(ImageDensity::DENSITY_TABLE)) << "# comment\n"
                                                     "backgrounds/big.png\t2\n"
                                                     "odd.png\tlots\n"  // ignored: no number
                                                     "shared/icon.png\t0\n"  // ignored: no density
                                                     "\t2\n";
  struct Case {
    float framePixelsPerPoint;
    const char* name;
    Size points;
  } cases[] = {
      {2, "backgrounds/big.png", {20, 10}},
      {2, "shared/icon.png", {10, 6}},
      {2, "odd.png", {9, 9}},
      {1, "backgrounds/big.png", {20, 10}},  // the file's own density, whatever the frame
      {1, "shared/icon.png", {10, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Director::getInstance().setFrameSize({200, 200}, c.framePixelsPerPoint);
    TextureCache::getInstance().removeAllTextures();
    auto sprite = Sprite::create(c.name);
    ASSERT_TRUE(sprite->getTexture());
    EXPECT_EQ(sprite->getContentSize(), c.points);
  }
}

TEST_F(ImageDensityTest, TheTableIsReadAgainWhenTheSearchPathsChange) {
  std::filesystem::create_directories(path("ipad"));
  std::ofstream(path("ipad/" + std::string(ImageDensity::DENSITY_TABLE))) << "a.png\t2\n";
  EXPECT_EQ(ImageDensity::pixelsPerPoint("a.png"), 1);
  FileUtils::getInstance().addSearchPath("ipad");
  EXPECT_EQ(ImageDensity::pixelsPerPoint("a.png"), 2);
  EXPECT_EQ(ImageDensity::pixelsPerPoint("b.png"), 1);
}

// A shared image on the dense frame: each image pixel covers two by two frame pixels, and an image made
// for that frame maps pixel to pixel.
TEST_F(ImageDensityTest, SpritesDrawAtTheirImagesDensity) {
  writeImage("dense.png", 4, 4, argb(255, 255, 0, 0));
  writeImage("shared.png", 2, 2, argb(255, 0, 0, 255));
  std::ofstream(path(ImageDensity::DENSITY_TABLE)) << "dense.png\t2\n";
  Director::getInstance().setFrameSize({8, 8}, 2);
  auto target = Texture::create(8, 8);
  Renderer renderer(*target, 2);
  renderer.clear({0, 0, 0, 0});
  for (const char* name : {"dense.png", "shared.png"}) {
    auto sprite = Sprite::create(name);
    EXPECT_EQ(sprite->getContentSize(), Size(2, 2)) << name;
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(name[0] == 'd' ? 0 : 2, 0);
    sprite->visit(renderer, AffineTransform(), 1);
  }
  // Points (0..2) hold red, (2..4) blue, along the bottom row of the 8-pixel frame (rows 4 to 7).
  EXPECT_EQ(target->pixelAt(0, 7).r, 255);
  EXPECT_EQ(target->pixelAt(3, 4).r, 255);
  EXPECT_EQ(target->pixelAt(4, 7).b, 255);
  EXPECT_EQ(target->pixelAt(7, 4).b, 255);
  EXPECT_EQ(target->pixelAt(0, 3).a, 0);
}
