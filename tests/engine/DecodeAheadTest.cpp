#include <chrono>
#include <thread>

#include "RenderFixture.h"
#include "engine/DecodeAhead.h"

using namespace engine;
using testpx::argb;

namespace {

class DecodeAheadTest : public RenderFixture {
 protected:
  void TearDown() override {
    DecodeAhead::getInstance().setByteCap(DecodeAhead::BYTE_CAP);
    RenderFixture::TearDown();
  }
  // The worker runs behind everything else, so a loaded machine may keep it waiting a while.
  static bool settled() {
    for (int i = 0; i < 20000 && DecodeAhead::getInstance().pending() > 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return DecodeAhead::getInstance().pending() == 0;
  }
};

// 8 x 8 pixels: 256 bytes decoded.
constexpr size_t IMAGE_BYTES = 8 * 8 * 4;

}  // namespace

TEST_F(DecodeAheadTest, TheCacheTakesAnImageDecodedAheadInsteadOfDecodingTheFile) {
  writeImage("icons/1.png", 8, 8, argb(255, 10, 20, 30));
  auto& cache = TextureCache::getInstance();
  cache.decodeAhead({"icons/1.png", "icons/none.png"});
  ASSERT_TRUE(settled());
  EXPECT_EQ(DecodeAhead::getInstance().bytes(), IMAGE_BYTES);
  EXPECT_TRUE(traced.empty()) << "a missing file is reported when it is asked for, not ahead";
  writeImage("icons/1.png", 8, 8, argb(255, 99, 99, 99));  // a file decoded now would show this
  auto texture = cache.addImage("icons/1.png");
  ASSERT_TRUE(texture);
  EXPECT_EQ(testpx::at(*texture, 3, 3), argb(255, 10, 20, 30));
  EXPECT_EQ(texture->getName(), "icons/1.png");
  // Dropped by the cache, kept beneath it: shown again without decoding.
  texture.reset();
  cache.removeUnusedTextures();
  EXPECT_FALSE(cache.getTextureForKey("icons/1.png")) << "the cache still drops what no one uses";
  EXPECT_EQ(testpx::at(*cache.addImage("icons/1.png"), 3, 3), argb(255, 10, 20, 30));
  // Pixels written into are no longer what was decoded.
  cache.addImage("icons/1.png")->data();
  cache.removeUnusedTextures();
  EXPECT_EQ(testpx::at(*cache.addImage("icons/1.png"), 3, 3), argb(255, 99, 99, 99));
  cache.removeAllTextures();
  EXPECT_EQ(DecodeAhead::getInstance().bytes(), 0u);
}

TEST_F(DecodeAheadTest, AtTheCapFirstToGoImagesMakeRoomThenTheLeastRecentlyUsed) {
  auto& ahead = DecodeAhead::getInstance();
  ahead.setByteCap(2 * IMAGE_BYTES);
  for (const char* name : {"i1.png", "i2.png", "i3.png", "g1.png"}) writeImage(name, 8, 8, argb(255, 1, 2, 3));
  auto& cache = TextureCache::getInstance();
  cache.decodeAhead({"i1.png", "i2.png"});
  ASSERT_TRUE(settled());
  cache.decodeAhead({"g1.png"}, true);
  ASSERT_TRUE(settled());
  EXPECT_EQ(ahead.bytes(), 2 * IMAGE_BYTES);
  EXPECT_FALSE(ahead.take(path("g1.png"))) << "the first to go went first";
  EXPECT_TRUE(ahead.take(path("i1.png")));  // now the most recently used
  cache.decodeAhead({"i3.png"});
  ASSERT_TRUE(settled());
  EXPECT_FALSE(ahead.take(path("i2.png")));
  EXPECT_TRUE(ahead.take(path("i1.png")));
  EXPECT_TRUE(ahead.take(path("i3.png")));
}
