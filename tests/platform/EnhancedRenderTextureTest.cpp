/*
 * Checks the fraction of a render texture's pixels whose alpha lies under a threshold, using
 * hand-written pixels, drawn sprites and a PNG file. The last test is a long seeded run of brush
 * dabs, erasing and stamping. After each stroke it compares the texture's answer with a full count
 * of the same pixels, and checks that rows not reported as changed really kept their contents. The
 * first test covers how the texture is tied to its own sprite.
 */
#include <filesystem>
#include <random>
#include <vector>

#include "Pixels.h"
#include "PlatformFixture.h"
#include "engine/Sprite.h"
#include "platform/EnhancedRenderTexture.h"
#include "platform/Scribble.h"

using platform::EnhancedRenderTexture;
using platformtest::argb;

namespace {

using EnhancedRenderTextureTest = PlatformFixture;

TEST_F(EnhancedRenderTextureTest, IsARenderTextureShowingItselfThroughItsOwnSprite) {
  auto rt = EnhancedRenderTexture::create(40, 20);
  engine::RenderTexture* plain = rt.get();  // usable wherever an engine render texture is
  EXPECT_EQ(rt->getContentSize(), (engine::Size{40, 20}));
  EXPECT_EQ(rt->getAnchorPoint(), (engine::Vec2{0.5f, 0.5f}));
  ASSERT_EQ(rt->getChildren().size(), 1u) << "no node between the texture and its sprite";
  EXPECT_EQ(rt->getChildren().front(), plain->getSprite());
  EXPECT_EQ(plain->getSprite()->getTexture(), rt->getTexturePtr());
}

TEST_F(EnhancedRenderTextureTest, CountsPixelsUnderTheThreshold) {
  // Four bands of alpha: 0, 25 (just under 0.1), 26 (just over), 255.
  auto rt = EnhancedRenderTexture::create(8, 8);
  uint32_t* p = rt->getTexture().data();
  const uint32_t alphas[] = {0, 25, 26, 255};
  // 64 pixels make four bands of 16. The threshold 0.1 is 25.5 on the byte scale, so alphas 0 and
  // 25 fall under it: 32 / 64 = 0.5. At 26/255 the answer is the same, because a pixel exactly at
  // the threshold does not count.
  for (int i = 0; i < 64; ++i) p[i] = argb(alphas[i / 16], 0, 0, 0);
  const struct {
    float threshold;
    float fraction;
  } cases[] = {{0.0f, 0.0f}, {0.1f, 0.5f}, {26 / 255.0f, 0.5f}, {0.2f, 0.75f}, {0.99f, 0.75f}};
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(rt->getPercentageTransparent(c.threshold), c.fraction) << c.threshold;
  EXPECT_FLOAT_EQ(rt->getPercentageTransparent(), 0.5f) << "the default threshold is 0.1";
}

TEST_F(EnhancedRenderTextureTest, FractionOfDrawnImages) {
  auto rt = EnhancedRenderTexture::create(40, 20);
  EXPECT_FLOAT_EQ(rt->getPercentageTransparent(), 1.0f) << "a new texture is empty";
  auto sprite = engine::Sprite::createWithTexture(platformtest::filled(10, 20, argb(255, 10, 20, 30)));
  // Centred here, the 10 x 20 sprite covers the left quarter of the 40 x 20 texture: 200 of 800
  // pixels become opaque and 0.75 stays transparent.
  sprite->setPosition(5, 10);
  rt->begin();
  sprite->visit();
  rt->end();
  EXPECT_FLOAT_EQ(rt->getPercentageTransparent(), 0.75f);
  rt->clear(0, 0, 0, 1);
  EXPECT_FLOAT_EQ(rt->getPercentageTransparent(), 0.0f);
}

TEST_F(EnhancedRenderTextureTest, FractionOfATestImageMatchesItsPixels) {
  const std::string file = SALON_TESTDATA_DIR "/pngsuite/basn6a08.png";
  ASSERT_TRUE(std::filesystem::exists(file)) << file;
  auto image = engine::Texture::loadFile(file);
  ASSERT_TRUE(image);
  // Counted by hand with the default threshold: 0.1 * 255 = 25.5, so whole alphas below 26 are
  // under it.
  int under = 0;
  for (int y = 0; y < image->getPixelsHigh(); ++y)
    for (int x = 0; x < image->getPixelsWide(); ++x) under += image->pixelAt(x, y).a < 26;
  auto rt = EnhancedRenderTexture::create(image->getPixelsWide(), image->getPixelsHigh());
  auto sprite = engine::Sprite::createWithTexture(image);
  // Centring the sprite on a texture of the same size lays the image over it pixel for pixel, so
  // both counts see the same alphas.
  sprite->setPosition(image->getPixelsWide() / 2.0f, image->getPixelsHigh() / 2.0f);
  rt->beginWithClear(0, 0, 0, 0);
  sprite->visit();
  rt->end();
  EXPECT_GT(under, 0);
  EXPECT_FLOAT_EQ(rt->getPercentageTransparent(), static_cast<float>(under) / (32 * 32));
}

// Counts are kept a row and only changed rows are read again: after any mix of dabs, erasing and drawn
// sprites the count must be a full count's, and a row not reported changed must really be unchanged.
TEST_F(EnhancedRenderTextureTest, ACountAfterStrokesIsAFullCount) {
  constexpr int W = 96, H = 64;
  auto rt = EnhancedRenderTexture::create(W, H);
  // With its anchor in the middle, this puts the texture's corner at the origin, so paint
  // positions from 0 to W and 0 to H fall on it.
  rt->setPosition(W / 2.0f, H / 2.0f);
  const engine::Texture& pixels = rt->getTexture();  // read only: taking writable pixels marks them all
  auto brush = engine::Sprite::createWithTexture(platformtest::texture(9, 7, [](int x, int y) {
    // Alpha runs through 0, 60, 120, 180 and 240, and no colour channel exceeds it, as
    // premultiplied pixels require.
    const uint32_t a = (x * 7 + y * 3) % 5 * 60;
    return argb(a, a, a / 2, a / 3);
  }));
  auto picture = engine::Sprite::createWithTexture(
      platformtest::texture(W, H, [](int x, int y) { return argb(255, x * 2, y * 3, 90); }));
  auto stamp = engine::Sprite::createWithTexture(platformtest::filled(6, 5, argb(200, 100, 50, 20)));
  stamp->setBlendFunc({engine::BlendFactor::ZERO, engine::BlendFactor::ONE_MINUS_SRC_ALPHA});

  // The fixed seed repeats the same strokes on each run, so a failing stroke number can be
  // reproduced. Coordinates reach 8 beyond each edge to include dabs that are partly or wholly
  // clipped.
  std::mt19937 random(11);
  auto coordinate = [&](int size) { return std::uniform_real_distribution<float>(-8, size + 8)(random); };
  // Consecutive strokes sometimes share a threshold and sometimes change it, so counts kept for
  // one value must not be reused for another. Five thresholds against four stroke kinds pair up
  // fully within 20 strokes.
  const float thresholds[] = {0.1f, 0.1f, 0.5f, 0.1f, 0.0f};
  for (int stroke = 0; stroke < 60; ++stroke) {
    const std::vector<uint32_t> before(pixels.data(), pixels.data() + W * H);
    // Taken before the stroke, together with the pixel copy, so that both describe the same
    // moment.
    const uint64_t since = pixels.changes();
    // Kinds 0 and 1 paint and erase with the brush; 2 and 3 draw the stamp normally and as an
    // eraser.
    const int kind = stroke % 4;
    if (kind < 2) {
      auto painter = platform::Scribble::create(brush);
      painter->setBrushType(kind == 0 ? platform::eScribbleBrushTypeBrush : platform::eScribbleBrushTypeEaser,
                            stroke % 3 == 0);
      if (stroke % 3 == 0) painter->saveCanvasTexture(rt.get());
      brush->setOpacity(kind == 0 ? 200 : 90);
      for (int point = 0; point < 3; ++point) painter->paint(picture.get(), rt.get(), {coordinate(W), coordinate(H)});
    } else {
      stamp->setBlendFunc(kind == 2 ? engine::BlendFunc::alphaPremultiplied()
                                    : engine::BlendFunc{engine::BlendFactor::ZERO,
                                                        engine::BlendFactor::ONE_MINUS_SRC_ALPHA});
      stamp->setPosition(coordinate(W), coordinate(H));
      stamp->setRotation(stroke * 17.0f);
      rt->begin();
      stamp->visit();
      rt->end();
    }
    for (int y = 0; y < H; ++y) {
      // The check goes one way: a row may be reported as changed and still hold the same pixels,
      // which costs a recount but not a wrong result.
      if (pixels.rowChangedSince(y, since)) continue;
      ASSERT_TRUE(std::equal(before.begin() + y * W, before.begin() + (y + 1) * W, pixels.data() + y * W))
          << "row " << y << " changed unreported in stroke " << stroke;
    }
    const float threshold = thresholds[stroke % 5];
    // Turns the threshold into the first alpha not under it: 0.1 gives 25.5 and so 26, 0.5 gives
    // 128, 0 gives 0. The small subtraction stops a float error just above a whole number from
    // rounding up to the next one.
    const auto limit = static_cast<uint8_t>(std::ceil(threshold * 255 - 1e-4));
    EXPECT_FLOAT_EQ(rt->getPercentageTransparent(threshold),
                    engine::countPixelsBelowAlpha(pixels, limit) / static_cast<float>(W * H))
        << "stroke " << stroke;
  }
  // Guards against an empty pass: with nothing painted, the comparisons above would hold
  // trivially.
  EXPECT_LT(rt->getPercentageTransparent(), 1.0f) << "the strokes painted something";
  rt->clear(0, 0, 0, 0);
  EXPECT_FLOAT_EQ(rt->getPercentageTransparent(), 1.0f);
}

}  // namespace
