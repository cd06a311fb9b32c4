/*
 * Draws sprites and layers into small textures and compares single pixels, along with the sizes,
 * anchors and paths the nodes report. Nodes are visited directly with an identity transform, so no
 * scene is needed. World y runs up from the bottom while pixel rows count down from the top, so at
 * one pixel per point world row y lands in pixel row height - 1 - y.
 */
#include "RenderFixture.h"
#include "engine/LayerNode.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"

using namespace engine;
using testpx::argb;
using testpx::at;

namespace {

constexpr uint32_t RED = argb(255, 255, 0, 0), GREEN = argb(255, 0, 255, 0), BLUE = argb(255, 0, 0, 255),
                   WHITE = argb(255, 255, 255, 255);

// 4 x 4 pixels in quadrants: red top-left, green top-right, blue bottom-left, white bottom-right.
TexturePtr quadrants(int scale = 1) {
  // Scale 2 gives the same picture in 8 x 8 pixels, for two pixels per point.
  const int n = 4 * scale;
  auto t = Texture::create(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      t->data()[y * n + x] = y < n / 2 ? (x < n / 2 ? RED : GREEN) : (x < n / 2 ? BLUE : WHITE);
  return t;
}

// The pixels a node paints into a target of the given size, drawn from world space.
TexturePtr render(Node& node, int w, int h, float ppp = 1) {
  auto target = Texture::create(w, h);
  Renderer r(*target, ppp);
  node.visit(r, AffineTransform::identity(), 1);
  return target;
}

}  // namespace

using SpriteTest = RenderFixture;

TEST_F(SpriteTest, FromAFileItIsCentredOnItsPosition) {
  writeImage("s.png", 4, 2, RED);
  auto s = Sprite::create("s.png");
  EXPECT_EQ(s->getContentSize(), Size(4, 2));
  EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(s->imagePath(), "s.png");
  s->setPosition(5, 5);
  auto out = render(*s, 10, 10);
  // World x 3..7, y 4..6: pixel rows 4..5.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x)
      EXPECT_EQ(at(*out, x, y), (x >= 3 && x < 7 && y >= 4 && y < 6) ? RED : 0u) << x << "," << y;
}

TEST_F(SpriteTest, AMissingImageGivesAnEmptySpriteThatKeepsItsPath) {
  auto s = Sprite::create("gone/face.png");
  EXPECT_FALSE(s->getTexture());
  EXPECT_EQ(s->getContentSize(), Size(0, 0));
  EXPECT_EQ(s->imagePath(), "gone/face.png");
  ASSERT_EQ(traced.size(), 1u);
  EXPECT_EQ(traced[0], "0\tmissing\tgone/face.png");
  auto out = render(*s, 4, 4);
  // All 4 x 4 pixels have alpha 0: the empty sprite paints nothing.
  EXPECT_EQ(countPixelsBelowAlpha(*out, 1), 16u);
}

TEST_F(SpriteTest, TextureRectangleCountsInPointsFromTheTopLeft) {
  for (float ppp : {1.0f, 2.0f}) {
    SCOPED_TRACE(ppp);
    // The frame grows with ppp, so its size in points stays 640 x 1136.
    Director::getInstance().setFrameSize({640 * ppp, 1136 * ppp}, ppp);
    // The rectangle picks the green quadrant at both scales: at ppp 2 it means pixels 4 to 7
    // across and 0 to 3 down.
    auto s = Sprite::createWithTexture(quadrants(int(ppp)), Rect(2, 0, 2, 2));
    EXPECT_EQ(s->getContentSize(), Size(2, 2));
    s->setAnchorPoint({0, 0});
    auto out = render(*s, int(2 * ppp), int(2 * ppp), ppp);
    for (int i = 0; i < int(4 * ppp * ppp); ++i) EXPECT_EQ(out->data()[i], GREEN);
  }
}

TEST_F(SpriteTest, FlipsMirrorAboutTheCentre) {
  // Two opposite corners are enough to tell the four flips apart.
  const struct {
    bool x, y;
    uint32_t topLeft, bottomRight;
  } cases[] = {{false, false, RED, WHITE},
               {true, false, GREEN, BLUE},
               {false, true, BLUE, GREEN},
               {true, true, WHITE, RED}};
  for (const auto& c : cases) {
    auto s = Sprite::createWithTexture(quadrants());
    // Centred here, the 4 x 4 sprite exactly fills the target, so a flip about any other line
    // would move it out of place.
    s->setPosition(2, 2);
    s->setFlippedX(c.x);
    s->setFlippedY(c.y);
    auto out = render(*s, 4, 4);
    EXPECT_EQ(at(*out, 0, 0), c.topLeft) << c.x << c.y;
    EXPECT_EQ(at(*out, 3, 3), c.bottomRight) << c.x << c.y;
  }
}

TEST_F(SpriteTest, ColourTintsAndBlendFunctionApply) {
  auto canvas = testpx::filled(4, 4, BLUE);
  // One renderer serves both sprites, so the eraser works on the canvas the tinted sprite has
  // already changed.
  Renderer r(*canvas, 1);
  auto tinted = Sprite::createWithTexture(testpx::filled(2, 2, WHITE));
  tinted->setAnchorPoint({0, 0});
  tinted->setColor({255, 0, 0});
  tinted->visit(r, AffineTransform::identity(), 1);
  EXPECT_EQ(at(*canvas, 0, 3), RED);

  // An eraser cuts a hole of its shape.
  auto eraser = Sprite::createWithTexture(testpx::filled(2, 2, WHITE));
  eraser->setAnchorPoint({0, 0});
  eraser->setPosition(2, 2);
  eraser->setBlendFunc({BlendFactor::ZERO, BlendFactor::ONE_MINUS_SRC_ALPHA});
  eraser->visit(r, AffineTransform::identity(), 1);
  // The eraser covers columns 2 to 3 and rows 0 to 1. White has alpha 255, so nothing of the blue
  // remains there, while column 1 is untouched.
  EXPECT_EQ(at(*canvas, 3, 0), 0u);
  EXPECT_EQ(at(*canvas, 1, 0), BLUE);
}

TEST_F(SpriteTest, LayersSpanTheVisibleAreaAndColourLayersFillIt) {
  Director::getInstance().setFrameSize({1536, 2048}, 2);
  auto layer = LayerNode::create();
  // 1536 / 2 by 2048 / 2: the layer is sized in points, not pixels.
  EXPECT_EQ(layer->getContentSize(), Size(768, 1024));
  EXPECT_EQ(layer->getAnchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());

  Director::reset();
  auto fill = ColorLayer::create({0, 0, 255, 128}, 2, 3);
  EXPECT_EQ(fill->getContentSize(), Size(2, 3));
  EXPECT_EQ(fill->getOpacity(), 128);
  fill->setPosition(1, 0);  // placed by its bottom-left corner
  // The fill covers columns 1 to 2 and rows 1 to 3, so (0, 3) is left of it and (1, 0) above it.
  auto out = render(*fill, 4, 4);
  EXPECT_EQ(at(*out, 0, 3), 0u);
  // Premultiplied, blue 255 at alpha 128 is stored as 128; the tolerance allows for rounding.
  EXPECT_TRUE(testpx::near(at(*out, 1, 3), argb(128, 0, 0, 128)));
  EXPECT_TRUE(testpx::near(at(*out, 2, 1), argb(128, 0, 0, 128)));
  EXPECT_EQ(at(*out, 1, 0), 0u);
}
