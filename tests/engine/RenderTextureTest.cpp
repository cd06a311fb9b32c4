/*
 * Tests RenderTexture, an off-screen target that nodes draw into between begin and end and that
 * can then be shown as a sprite, read back or saved. begin makes its renderer the current one,
 * which a node's visit without arguments draws to, and end brings back the one before. The last
 * tests follow a finished capture: its pixels count as fixed until it is drawn into again, which
 * lets a ScaleCache keep a scaled layer of it, and a capture can itself draw from such layers.
 */
#include <filesystem>

#include "RenderFixture.h"
#include "engine/RenderTexture.h"
#include "engine/Renderer.h"
#include "engine/ScaleCache.h"
#include "engine/Scene.h"

using namespace engine;
using testpx::argb;
using testpx::at;

using RenderTextureTest = RenderFixture;

namespace {
constexpr uint32_t RED = argb(255, 255, 0, 0), GREEN = argb(255, 0, 255, 0);
}

TEST_F(RenderTextureTest, PixelSizeIsThePointSizeTimesTheFactorRoundedUp) {
  const struct {
    float ppp, w, h;
    int pw, ph;
  } cases[] = {{1, 4, 2, 4, 2}, {1, 3.5f, 2.2f, 4, 3}, {2, 3.5f, 2, 7, 4}, {2, 768, 1024, 1536, 2048}};
  for (const auto& c : cases) {
    Director::getInstance().setFrameSize({640, 1136}, c.ppp);
    auto rt = RenderTexture::create(c.w, c.h);
    EXPECT_EQ(rt->getTexture().getPixelsWide(), c.pw) << c.w << " at " << c.ppp;
    EXPECT_EQ(rt->getTexture().getPixelsHigh(), c.ph) << c.h << " at " << c.ppp;
    // The size in points stays as asked, fractions included, even where the pixels were rounded
    // up.
    EXPECT_EQ(rt->getContentSize(), Size(c.w, c.h));
  }
}

TEST_F(RenderTextureTest, ClearsAndDrawsNodesInItsOwnSpace) {
  auto rt = RenderTexture::create(6, 4);
  rt->beginWithClear(1, 0, 0, 1);
  auto dot = Sprite::createWithTexture(testpx::filled(2, 2, GREEN));
  dot->setPosition(1, 1);  // centred: its origin at the texture's bottom-left corner
  dot->visit();
  rt->end();
  EXPECT_EQ(Renderer::current(), nullptr);

  const std::vector<Color4B> pixels = rt->readPixels();
  ASSERT_EQ(pixels.size(), 24u);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) {
      // Points count up from the bottom but pixel rows down from the top, so a dot over the points
      // 0 to 2 lands in rows 2 and 3 of the four.
      const bool green = x < 2 && y >= 2;
      EXPECT_EQ(pixels[y * 6 + x], green ? (Color4B{0, 255, 0, 255}) : (Color4B{255, 0, 0, 255}))
          << x << "," << y;
    }

  rt->clear(0, 0, 0, 0);
  // Alpha below 1 means fully clear, here all 6 * 4 pixels.
  EXPECT_EQ(countPixelsBelowAlpha(rt->getTexture(), 1), 24u);
  // Drawing outside begin/end goes nowhere.
  dot->visit();
  EXPECT_EQ(countPixelsBelowAlpha(rt->getTexture(), 1), 24u);
}

TEST_F(RenderTextureTest, BeginAndEndNestAcrossTextures) {
  auto outer = RenderTexture::create(2, 2), inner = RenderTexture::create(2, 2);
  outer->begin();
  // Kept to compare against, since the inner end must restore this very renderer and not merely
  // some renderer.
  Renderer* outerRenderer = Renderer::current();
  ASSERT_NE(outerRenderer, nullptr);
  inner->beginWithClear(0, 1, 0, 1);
  EXPECT_NE(Renderer::current(), outerRenderer);
  inner->end();
  EXPECT_EQ(Renderer::current(), outerRenderer);
  inner->end();  // a second end does not pop the outer target
  EXPECT_EQ(Renderer::current(), outerRenderer);
  outer->end();
  EXPECT_EQ(Renderer::current(), nullptr);
}

TEST_F(RenderTextureTest, ItsSpriteShowsTheTextureCentredOnTheNode) {
  auto rt = RenderTexture::create(4, 2);
  rt->clear(1, 0, 0, 1);
  ASSERT_TRUE(rt->getSprite());
  EXPECT_EQ(rt->getSprite()->getTexture(), rt->getTexturePtr());
  EXPECT_EQ(rt->getSprite()->getContentSize(), Size(4, 2));
  rt->setPosition(5, 5);
  auto scene = Scene::create();
  scene->addChild(rt);
  auto frame = Texture::create(10, 10);
  Renderer r(*frame, 1);
  scene->visit(r, AffineTransform::identity(), 1);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x)
      EXPECT_EQ(at(*frame, x, y), (x >= 3 && x < 7 && y >= 4 && y < 6) ? RED : 0u) << x << "," << y;
}

TEST_F(RenderTextureTest, ErasingWithTheBrushBlendCutsAHoleThatTheCountSees) {
  auto rt = RenderTexture::create(10, 10);
  rt->beginWithClear(0, 0, 1, 1);
  auto brush = Sprite::createWithTexture(testpx::filled(4, 4, argb(255, 255, 255, 255)));
  // The brush adds no colour of its own and scales what is there by one minus its alpha, so an
  // opaque brush leaves 0.
  brush->setBlendFunc({BlendFactor::ZERO, BlendFactor::ONE_MINUS_SRC_ALPHA});
  brush->setPosition(5, 5);
  brush->visit();
  rt->end();
  // The 4 x 4 brush clears 16 pixels; the rest keep alpha 255, far above the limit of 26.
  EXPECT_EQ(countPixelsBelowAlpha(rt->getTexture(), 26), 16u);
}

TEST_F(RenderTextureTest, SavesIntoTheWritableFolder) {
  auto rt = RenderTexture::create(8, 5);
  rt->clear(0, 1, 0, 1);
  ASSERT_TRUE(rt->saveToFile("look.jpg", ImageFormat::JPEG));
  ASSERT_TRUE(rt->saveToFile("look.png", ImageFormat::PNG));
  const std::string dir = FileUtils::getInstance().getWritablePath();
  auto jpeg = Texture::loadFile(dir + "look.jpg");
  auto png = Texture::loadFile(dir + "look.png");
  ASSERT_TRUE(jpeg && png);
  EXPECT_EQ(jpeg->getPixelsWide(), 8);
  EXPECT_EQ(jpeg->getPixelsHigh(), 5);
  // JPEG is lossy, so the green may be off by a little, while the PNG below must match exactly.
  EXPECT_NEAR(jpeg->pixelAt(4, 2).g, 255, 4);
  EXPECT_EQ(png->pixelAt(7, 4), (Color4B{0, 255, 0, 255}));
  // A missing folder makes saving fail; it is not created on the way.
  EXPECT_FALSE(rt->saveToFile("no/such/folder/x.png", ImageFormat::PNG));
}

// The save popup shows a capture reduced, every frame: a finished capture is kept filtered, and a new
// capture into the same texture is shown, never the kept one.
TEST_F(RenderTextureTest, AFinishedCaptureIsKeptScaledUntilItIsDrawnIntoAgain) {
  auto rt = RenderTexture::create(200, 150);
  auto capture = [&](uint32_t word, float x) {
    rt->beginWithClear(0, 0, 0.5f, 1);
    auto patch = Sprite::createWithTexture(testpx::filled(60, 40, word));
    patch->setPosition(x, 75);
    patch->visit();
    // If the texture counted as fixed here, a cache could keep a scaled copy of an unfinished
    // picture.
    EXPECT_FALSE(rt->getTexture().pixelsFixed()) << "while drawing";
    rt->end();
    EXPECT_TRUE(rt->getTexture().pixelsFixed());
  };
  ScaleCache cache;
  auto draw = [&](ScaleCache* c) {
    auto frame = Texture::create(220, 170);
    Renderer r(*frame, 1);
    // Without a cache the texture is filtered afresh, which gives the reference picture for the
    // same call.
    r.useCache(c);
    r.drawTexture(rt->getTexture(), Rect(0, 0, 200, 150), Size(163.3f, 122.5f),
                  AffineTransform::translation(20.4f, 10.7f), 0.9f, Color3B::white(), BlendFunc::alphaPremultiplied());
    // Tells the cache that the frame is over; the layer count is read only after several such
    // frames.
    if (c) c->endFrame();
    return frame;
  };
  auto same = [](const TexturePtr& a, const TexturePtr& b) {
    return std::equal(a->data(), a->data() + 220 * 170, b->data());
  };

  capture(RED, 50);
  for (int frame = 0; frame < 4; ++frame) EXPECT_TRUE(same(draw(&cache), draw(nullptr))) << "frame " << frame;
  EXPECT_EQ(cache.layers(), 1u);

  capture(GREEN, 140);
  for (int frame = 0; frame < 4; ++frame)
    EXPECT_TRUE(same(draw(&cache), draw(nullptr))) << "second capture, frame " << frame;
  // Still one: the new capture's layer takes the place of the old one and does not pile up beside
  // it.
  EXPECT_EQ(cache.layers(), 1u);
}

TEST_F(RenderTextureTest, ACaptureOfAnOpaqueSceneIsOpaqueAndOneWithAClearPixelIsNot) {
  // A see-through pixel first, in the middle, or last of the capture's 80 x 60.
  for (Vec2 hole : {Vec2(-10, -10), Vec2(0.5f, 59.5f), Vec2(40.5f, 30.5f), Vec2(79.5f, 0.5f)}) {
    auto rt = RenderTexture::create(80, 60);
    rt->beginWithClear(0, 0, 0.5f, 1);
    // Alpha 254 is one step short of opaque, so a check that only looks for clearly transparent
    // pixels would miss it.
    auto dot = Sprite::createWithTexture(testpx::filled(1, 1, argb(254, 0, 0, 0)));
    // Writes the dot's alpha as it is. Ordinary blending over the opaque background would bring it
    // back to 255 and close the hole.
    dot->setBlendFunc(BlendFunc::disable());
    dot->setPosition(hole.x, hole.y);
    dot->visit();
    rt->end();
    // The first position lies outside the texture, so nothing of the dot is drawn and the capture
    // stays opaque.
    EXPECT_EQ(rt->getTexture().isOpaque(), hole.x < 0) << hole.x << "," << hole.y;
  }
}

// The camera captures what the frames show: the filtered figures the shown frames keep are composited
// from their layers, with the same pixels, and the frames' cache is left as it was.
TEST_F(RenderTextureTest, ACaptureDrawsFromTheShownFramesLayersAndLeavesThemAsTheyWere) {
  Director::getInstance().setFrameSize({300, 220}, 1);
  auto figure = Texture::create(120, 90);
  // Every seventh pixel is see-through, so the comparison covers blending with the background as
  // well as plain copying.
  for (int i = 0; i < 120 * 90; ++i) figure->data()[i] = i % 7 ? argb(255, i % 251, (i * 3) % 256, 90) : argb(80, 40, 0, 0);
  figure->fixPixels();
  auto root = Node::create();
  auto sprite = Sprite::createWithTexture(figure);
  sprite->setScale(1.7f);
  sprite->setPosition(145.3f, 101.6f);
  root->addChild(sprite);

  ScaleCache shown;
  // Draws the same still scene several times so that the cache has a layer to offer, which the
  // assertion after the loop makes sure of.
  for (int frame = 0; frame < 4; ++frame) {
    auto t = Texture::create(300, 220);
    Renderer r(*t, 1);
    r.useCache(&shown);
    root->visit(r, AffineTransform::identity(), 1);
    shown.endFrame();
  }
  ASSERT_EQ(shown.layers(), 1u);
  const size_t bytes = shown.bytes();

  auto capture = [&](const ScaleCache* layers) {
    // The setting belongs to the class and not to one texture. It is reset before returning, since
    // later captures would otherwise refer to a cache that ends with this test.
    RenderTexture::drawFromLayersOf(layers);
    auto rt = RenderTexture::create(300, 220);
    rt->beginWithClear(0, 0, 0.5f, 1);
    root->visit();
    rt->end();
    RenderTexture::drawFromLayersOf(nullptr);
    return rt;
  };
  auto kept = capture(&shown), filtered = capture(nullptr);
  // The second capture ran with no layers set and is therefore the reference for the first.
  EXPECT_TRUE(std::equal(kept->getTexture().data(), kept->getTexture().data() + 300 * 220, filtered->getTexture().data()));
  EXPECT_EQ(shown.layers(), 1u);
  EXPECT_EQ(shown.bytes(), bytes);
}
