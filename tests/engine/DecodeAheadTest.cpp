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
  // Until the worker has the file in hand (on a shared core it then waits at its first pause).
  static bool inHand(const std::string& file) {
    for (int i = 0; i < 20000 && DecodeAhead::getInstance().inHand() != file; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return DecodeAhead::getInstance().inHand() == file;
  }
  static bool settled() {
    DecodeAhead::getInstance().finish();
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

// On the game's only core the worker decodes nothing until the game gives way; a tap on the image it
// has in hand waits for that decode and gets the one copy, instead of decoding the file a second time.
TEST_F(DecodeAheadTest, OnASharedCoreTheWorkerDecodesOnlyWhenTheGameGivesWay) {
  auto& ahead = DecodeAhead::getInstance();
  const bool shared = ahead.sharedCore();
  ahead.setSharedCore(true);
  writeImage("a.png", 8, 8, argb(255, 1, 2, 3));
  writeImage("b.png", 8, 8, argb(255, 4, 5, 6));
  auto& cache = TextureCache::getInstance();
  cache.decodeAhead({"a.png", "b.png"});
  ASSERT_TRUE(inHand(path("a.png")));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(ahead.pending(), 2u) << "decoded while the game ran";
  EXPECT_EQ(ahead.bytes(), 0u);

  auto a = cache.addImage("a.png");
  ASSERT_TRUE(a);
  EXPECT_EQ(testpx::at(*a, 3, 3), argb(255, 1, 2, 3));
  EXPECT_TRUE(ahead.holds(a.get())) << "one copy, the worker's";
  EXPECT_EQ(ahead.inHand(), path("b.png"));
  EXPECT_EQ(ahead.pending(), 1u) << "the tap waited for its own image only";

  ahead.giveWay(0);
  EXPECT_EQ(ahead.pending(), 1u);
  ahead.giveWay(10'000'000);
  EXPECT_EQ(ahead.pending(), 0u) << "giving way ends once nothing is left";
  EXPECT_EQ(ahead.bytes(), 2 * IMAGE_BYTES);
  ahead.setSharedCore(shared);
}

// With a core of its own the worker decodes as the game runs; a frame that gives way waits for it.
TEST_F(DecodeAheadTest, OnACoreOfItsOwnTheWorkerIsWaitedForWhenTheGameGivesWay) {
  auto& ahead = DecodeAhead::getInstance();
  const bool shared = ahead.sharedCore();
  ahead.setSharedCore(false);
  writeImage("d.png", 1024, 1024, argb(255, 7, 8, 9));
  TextureCache::getInstance().decodeAhead({"d.png"});
  ahead.giveWay(10'000'000);
  EXPECT_EQ(ahead.pending(), 0u);
  EXPECT_EQ(ahead.bytes(), size_t{1024} * 1024 * 4);
  ahead.setSharedCore(shared);
}

// A clear drops the file being decoded: what was decoded before it is not handed out after it.
TEST_F(DecodeAheadTest, AClearDropsTheFileInTheWorkersHands) {
  auto& ahead = DecodeAhead::getInstance();
  const bool shared = ahead.sharedCore();
  ahead.setSharedCore(true);
  writeImage("c.png", 8, 8, argb(255, 7, 8, 9));
  TextureCache::getInstance().decodeAhead({"c.png"});
  ASSERT_TRUE(inHand(path("c.png")));
  ahead.clear();
  ahead.finish();
  EXPECT_EQ(ahead.pending(), 0u);
  EXPECT_EQ(ahead.bytes(), 0u);
  EXPECT_FALSE(ahead.take(path("c.png")));
  ahead.setSharedCore(shared);
}
