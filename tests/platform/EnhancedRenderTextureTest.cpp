#include <filesystem>

#include "Pixels.h"
#include "PlatformFixture.h"
#include "engine/Sprite.h"
#include "platform/EnhancedRenderTexture.h"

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
  int under = 0;
  for (int y = 0; y < image->getPixelsHigh(); ++y)
    for (int x = 0; x < image->getPixelsWide(); ++x) under += image->pixelAt(x, y).a < 26;
  auto rt = EnhancedRenderTexture::create(image->getPixelsWide(), image->getPixelsHigh());
  auto sprite = engine::Sprite::createWithTexture(image);
  sprite->setPosition(image->getPixelsWide() / 2.0f, image->getPixelsHigh() / 2.0f);
  rt->beginWithClear(0, 0, 0, 0);
  sprite->visit();
  rt->end();
  EXPECT_GT(under, 0);
  EXPECT_FLOAT_EQ(rt->getPercentageTransparent(), static_cast<float>(under) / (32 * 32));
}

}  // namespace
