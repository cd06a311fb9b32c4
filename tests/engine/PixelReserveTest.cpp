/*
 * Checks the shared PixelReserve, which hands out a blank texture prepared ahead of time for a
 * size announced with keep. The preparation runs in portions, through warm by bytes or warmFor by
 * time, and take empties the reserve so that it has to be warmed anew. The reserve is one object
 * for the whole program, so both tests end with it cleared.
 */
#include "engine/PixelReserve.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "RenderFixture.h"
#include "engine/RenderTexture.h"

using namespace engine;

using PixelReserveTest = RenderFixture;

namespace {

bool transparent(const Texture& t) {
  const uint32_t* p = t.data();
  return std::all_of(p, p + static_cast<size_t>(t.getPixelsWide()) * t.getPixelsHigh(), [](uint32_t w) { return !w; });
}

}  // namespace

TEST_F(PixelReserveTest, KeepsOneTransparentTextureOfItsSizeReadyAgainAfterEachTake) {
  auto& reserve = PixelReserve::getInstance();
  reserve.keep(8, 4);
  EXPECT_EQ(reserve.take(8, 4), nullptr) << "nothing made before the first warm";

  reserve.warm(40);  // part of it
  EXPECT_EQ(reserve.warmedBytes(), 40u);
  // A wrong size gets nothing and leaves the kept texture in place, even 4 x 8, which has the same
  // 32 pixels.
  EXPECT_EQ(reserve.take(8, 5), nullptr);
  EXPECT_EQ(reserve.take(4, 8), nullptr);
  // Only 40 of the 8 * 4 * 4 = 128 bytes are warmed by now, yet the texture taken must be blank
  // throughout.
  TexturePtr first = reserve.take(8, 4);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->getPixelsWide(), 8);
  EXPECT_EQ(first->getPixelsHigh(), 4);
  EXPECT_TRUE(transparent(*first));
  EXPECT_TRUE(first->paintedBounds().empty());
  EXPECT_FALSE(first->isOpaque());
  EXPECT_EQ(first->getPixelsPerPoint(), Director::getInstance().getContentScaleFactor());
  EXPECT_EQ(reserve.warmedBytes(), 0u);

  reserve.warm(1000);
  EXPECT_EQ(reserve.warmedBytes(), 128u) << "no more than the texture";
  TexturePtr second = reserve.take(8, 4);
  ASSERT_TRUE(second);
  // The first texture is still held here, so its address cannot be reused and a different pointer
  // proves a new texture.
  EXPECT_NE(second, first);
  EXPECT_TRUE(transparent(*second));

  reserve.warmFor(0);
  EXPECT_EQ(reserve.warmedBytes(), 0u) << "a frame with no time left";
  reserve.warmFor(1'000'000);
  EXPECT_EQ(reserve.warmedBytes(), 128u) << "done before the time is";
  EXPECT_TRUE(reserve.take(8, 4));

  reserve.clear();
  reserve.warm(1000);
  EXPECT_EQ(reserve.take(8, 4), nullptr);
}

TEST_F(PixelReserveTest, ARenderTextureOfTheSizeKeptReadyTakesItAndDrawsAsAFreshOne) {
  Director::getInstance().setFrameSize({640, 1136}, 2);
  auto& reserve = PixelReserve::getInstance();
  RenderTexture::keepOneReady(6, 4);  // 12 x 8 pixels
  reserve.warm(1 << 20);
  ASSERT_EQ(reserve.warmedBytes(), 12u * 8 * 4);

  auto other = RenderTexture::create(6, 5);
  EXPECT_EQ(reserve.warmedBytes(), 12u * 8 * 4) << "another size leaves it";
  auto rt = RenderTexture::create(6, 4);
  EXPECT_EQ(reserve.warmedBytes(), 0u);
  // The reserve is empty by now, so this one is made without it and serves as the reference.
  auto fresh = RenderTexture::create(6, 4);
  for (auto* t : {rt.get(), fresh.get()}) {
    t->begin();
    auto dot = Sprite::createWithTexture(testpx::filled(2, 2, testpx::argb(200, 0, 120, 200)));
    dot->setPosition(2.5f, 1.5f);
    dot->visit();
    t->end();
  }
  EXPECT_TRUE(std::equal(rt->getTexture().data(), rt->getTexture().data() + 12 * 8, fresh->getTexture().data()));
  EXPECT_EQ(rt->getTexture().paintedBounds(), fresh->getTexture().paintedBounds());
  reserve.clear();
}
