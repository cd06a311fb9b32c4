/*
 * Exercises the shared texture cache from loading a file by name through lookup to removal. It
 * checks that a name is decoded once, that only textures held elsewhere survive a purge, and that
 * failed loads leave a trace line and no entry. The exact sizes expected here need a cache that is
 * empty when each test starts.
 */
#include "RenderFixture.h"
#include "engine/Sprite.h"

using namespace engine;
using testpx::argb;

using TextureCacheTest = RenderFixture;

TEST_F(TextureCacheTest, DecodesEachNameOnceUnderTheNameTheCodeUsed) {
  writeImage("ui/a.png", 4, 2, argb(255, 9, 9, 9));
  auto& cache = TextureCache::getInstance();
  auto first = cache.addImage("ui/a.png");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->getName(), "ui/a.png");
  EXPECT_EQ(cache.addImage("ui/a.png"), first);
  EXPECT_EQ(cache.getTextureForKey("ui/a.png"), first);
  EXPECT_EQ(cache.size(), 1u);
  cache.removeTextureForKey("ui/a.png");
  EXPECT_FALSE(cache.getTextureForKey("ui/a.png"));
}

TEST_F(TextureCacheTest, RemovingUnusedTexturesKeepsThoseASpriteHolds) {
  writeImage("a.png", 2, 2, argb(255, 1, 1, 1));
  writeImage("b.png", 2, 2, argb(255, 2, 2, 2));
  auto& cache = TextureCache::getInstance();
  auto held = Sprite::create("a.png");
  // The returned pointer is dropped at once, so nothing but the cache holds b.png, while the
  // sprite also holds a.png.
  cache.addImage("b.png");
  ASSERT_EQ(cache.size(), 2u);
  cache.removeUnusedTextures();
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_EQ(cache.getTextureForKey("a.png"), held->getTexture());
  EXPECT_FALSE(cache.getTextureForKey("b.png"));
  // With the sprite gone, the same call that spared a.png before now has to drop it.
  held.reset();
  cache.removeUnusedTextures();
  EXPECT_EQ(cache.size(), 0u);
}

TEST_F(TextureCacheTest, MissingAndUndecodableFilesAreReportedAndGiveNothing) {
  std::ofstream(path("broken.png")) << "not a picture";
  auto& cache = TextureCache::getInstance();
  EXPECT_FALSE(cache.addImage("nowhere.png"));
  EXPECT_FALSE(cache.addImage("broken.png"));
  EXPECT_EQ(cache.size(), 0u);
  ASSERT_EQ(traced.size(), 2u);
  // Failures are traced in call order, one tab-separated line each, with the name as it was passed
  // in.
  EXPECT_EQ(traced[0], "0\tmissing\tnowhere.png");
  EXPECT_EQ(traced[1], "0\tmissing\tbroken.png");
}

TEST_F(TextureCacheTest, DownloadedFilesAreHeldToIconSizesAndContentToFrameSizes) {
  // The same 1100-pixel-wide picture: content may be that large, an icon the game downloaded may not.
  writeImage("wide.png", 1100, 2, argb(255, 9, 9, 9));
  writeImage("writable/wide.png", 1100, 2, argb(255, 9, 9, 9));
  writeImage("writable/icon.png", 57, 57, argb(255, 9, 9, 9));
  auto& cache = TextureCache::getInstance();
  EXPECT_TRUE(cache.addImage("wide.png"));
  EXPECT_FALSE(cache.addImage(path("writable/wide.png")));
  EXPECT_TRUE(cache.addImage(path("writable/icon.png")));
  // Comparing the whole list also proves that the two accepted files traced nothing.
  EXPECT_EQ(traced, (std::vector<std::string>{"0\tmissing\t" + path("writable/wide.png")}));
}

TEST_F(TextureCacheTest, TexturesAddedByHandAreFoundByTheirKey) {
  auto& cache = TextureCache::getInstance();
  auto t = Texture::create(1, 1);
  cache.addTexture("made", t);
  EXPECT_EQ(cache.getTextureForKey("made"), t);
  EXPECT_EQ(t->getName(), "made");
  cache.removeAllTextures();
  EXPECT_EQ(cache.size(), 0u);
}
