#include "engine/ScaleCache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "Pixels.h"
#include "engine/BandPainter.h"
#include "engine/Renderer.h"

using namespace engine;
using testpx::argb;

namespace {

constexpr int W = 320, H = 240;
constexpr float PPP = 2;

TexturePtr pattern(int w, int h, uint32_t alpha) {
  auto t = Texture::create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t a = (x * 7 + y * 3) % 5 || alpha == 255 ? alpha : alpha / 3;
      t->data()[y * w + x] = argb(a, (x * 37) % (a + 1), (y * 53) % (a + 1), ((x ^ y) * 11) % (a + 1));
    }
  t->findOpaque();
  t->fixPixels();
  return t;
}

struct Images {
  TexturePtr back = pattern(80, 60, 255), sprite = pattern(50, 45, 230), glow = pattern(40, 40, 140);
};

// A frame as the game draws them: a background and figures that stay put (one fading, one turned and
// added, one under a moving clip, one half off the target), one that moves, one drawn every other frame.
void drawFrame(Renderer& r, const Images& im, int frame) {
  const BlendFunc over = BlendFunc::alphaPremultiplied();
  r.clear({10, 20, 30, 255});
  r.drawTexture(*im.back, Rect(0, 0, 80, 60), Size(W / PPP, H / PPP), AffineTransform::identity(), 1,
                Color3B::white(), over);
  r.drawTexture(*im.sprite, Rect(0, 0, 50, 45), Size(68.5f, 61.6f), AffineTransform::translation(10.15f, 15.3f),
                0.4f + 0.1f * frame, Color3B{255, 200, 120}, over);
  r.drawTexture(*im.glow, Rect(0, 0, 40, 40), Size(64, 64),
                AffineTransform::translation(90, 20) * AffineTransform::rotationDegrees(17), 1, Color3B::white(),
                BlendFunc::additive());
  r.pushClip(Rect(20 + 7.5f * frame, 40, 50, 50));
  r.drawTexture(*im.sprite, Rect(2, 3, 40, 38), Size(72, 68.4f), AffineTransform::translation(15.5f, 35.25f), 1,
                Color3B::white(), over);
  r.popClip();
  r.drawTexture(*im.glow, Rect(0, 0, 40, 40), Size(110, 110), AffineTransform::translation(105.4f, 30.7f), 0.8f,
                Color3B::white(), over);
  r.drawTexture(*im.sprite, Rect(0, 0, 50, 45), Size(75, 67.5f), AffineTransform::translation(5 + 3.3f * frame, 50),
                1, Color3B::white(), over);
  if (frame % 2)
    r.drawTexture(*im.glow, Rect(0, 0, 40, 40), Size(70, 70), AffineTransform::translation(60.3f, 10.6f), 1,
                  Color3B::white(), over);
}

bool samePixels(const Texture& a, const Texture& b) { return std::memcmp(a.data(), b.data(), size_t(W) * H * 4) == 0; }

TexturePtr uncached(const Images& im, int frame) {
  auto t = Texture::create(W, H);
  Renderer r(*t, PPP);
  drawFrame(r, im, frame);
  return t;
}

// A whole frame drawn through the cache, which then ends its frame.
TexturePtr cached(ScaleCache& cache, const Images& im, int frame) {
  auto t = Texture::create(W, H);
  Renderer r(*t, PPP);
  r.useCache(&cache);
  drawFrame(r, im, frame);
  cache.endFrame();
  return t;
}

// A frame drawn within its damage (none: whole), and the layers the cache holds after it (and of them,
// the settled ones, which a copy shares; -1: not checked).
struct DamagedFrame {
  std::vector<PixelBox> damage;
  size_t layers;
  int settled = -1;
};

// Draws each frame through one cache over the pixels of the whole frame, within its damage: every
// frame must come out whole, with the layers given.
void checkFrames(const std::function<void(Renderer&)>& draw, const std::vector<DamagedFrame>& frames) {
  auto whole = Texture::create(W, H);
  {
    Renderer r(*whole, PPP);
    draw(r);
  }
  ScaleCache cache;
  for (size_t frame = 0; frame < frames.size(); ++frame) {
    const DamagedFrame& f = frames[frame];
    auto t = Texture::create(W, H);
    std::copy(whole->data(), whole->data() + W * H, t->data());
    Renderer r(*t, PPP);
    r.useCache(&cache);
    if (!f.damage.empty()) r.limitTo(f.damage);
    draw(r);
    cache.endFrame();
    EXPECT_TRUE(samePixels(*t, *whole)) << "frame " << frame;
    EXPECT_EQ(cache.layers(), f.layers) << "frame " << frame;
    if (f.settled >= 0) EXPECT_EQ(ScaleCache(cache).layers(), size_t(f.settled)) << "frame " << frame;
  }
}

}  // namespace

TEST(ScaleCache, FramesDrawnThroughTheCacheAreBitForBitTheFramesDrawnWithout) {
  const Images im;
  ScaleCache cache;
  ScaleCache banded;
  BandPainter bands(3);
  for (int frame = 0; frame < 6; ++frame) {
    const auto expected = uncached(im, frame);

    auto direct = Texture::create(W, H);
    Renderer r(*direct, PPP);
    r.useCache(&cache);
    drawFrame(r, im, frame);
    cache.endFrame();
    EXPECT_TRUE(samePixels(*direct, *expected)) << "frame " << frame;

    DrawList list;
    auto scratch = Texture::create(W, H);
    Renderer recorder(*scratch, PPP);
    recorder.recordInto(&list);
    drawFrame(recorder, im, frame);
    auto threaded = Texture::create(W, H);
    bands.paint(list, *threaded, PPP, &banded);
    banded.endFrame();
    EXPECT_TRUE(samePixels(*threaded, *expected)) << "frame " << frame << " in bands";
  }
  // Everything that stayed put is kept (the moving figure and the one drawn every other frame are not).
  EXPECT_EQ(cache.layers(), 5u);
  EXPECT_EQ(banded.layers(), 5u);

  // A copy draws the next frame as the original would, from the same settled layers: the figure under
  // the clip has rows the clip never showed, so its layer is never whole, and stays the original's.
  ScaleCache copy(cache);
  EXPECT_EQ(copy.layers(), 4u);
  EXPECT_LT(copy.bytes(), cache.bytes());
  auto next = Texture::create(W, H);
  Renderer r(*next, PPP);
  r.useCache(&copy);
  drawFrame(r, im, 6);
  EXPECT_TRUE(samePixels(*next, *uncached(im, 6)));

  // A frame that draws none of them lets them go.
  cache.endFrame();
  EXPECT_EQ(cache.layers(), 0u);
  EXPECT_EQ(cache.bytes(), 0u);
}

TEST(ScaleCache, KeepsNothingPastItsCapOrOfPixelsThatMayChange) {
  const Images im;
  ScaleCache small(200 * 1024);  // the background's layer alone is 300 KB
  for (int frame = 0; frame < 4; ++frame) {
    EXPECT_TRUE(samePixels(*cached(small, im, frame), *uncached(im, frame))) << "frame " << frame;
    EXPECT_LE(small.bytes() + small.spareBytes(), 200u * 1024);
  }
  EXPECT_GT(small.layers(), 0u);
  EXPECT_LT(small.layers(), 5u);

  // Pixels written after they were kept: the next frame shows the new pixels.
  ScaleCache cache;
  auto draw = [&](ScaleCache* c) {
    auto t = Texture::create(W, H);
    Renderer r(*t, PPP);
    r.useCache(c);
    r.drawTexture(*im.back, Rect(0, 0, 80, 60), Size(W / PPP, H / PPP), AffineTransform::identity(), 1,
                  Color3B::white(), BlendFunc::alphaPremultiplied());
    if (c) c->endFrame();
    return t;
  };
  for (int frame = 0; frame < 3; ++frame) draw(&cache);
  EXPECT_EQ(cache.layers(), 1u);
  std::fill(im.back->data(), im.back->data() + 80 * 30, argb(255, 250, 0, 0));
  EXPECT_TRUE(samePixels(*draw(&cache), *draw(nullptr)));
  EXPECT_EQ(cache.layers(), 0u);
}

TEST(ScaleCache, ALayerThatOnlyOneBandFilledIsNeverShownWhole) {
  const Images im;
  ScaleCache cache;
  for (int frame = 0; frame < 4; ++frame) {
    auto t = Texture::create(W, H);
    Renderer band(*t, PPP, 100, 140);
    band.useCache(&cache);
    drawFrame(band, im, frame);
    cache.endFrame();
  }
  for (int frame = 4; frame < 9; ++frame)
    EXPECT_TRUE(samePixels(*cached(cache, im, frame), *uncached(im, frame))) << "frame " << frame;
  EXPECT_EQ(cache.layers(), 5u);
}

TEST(ScaleCache, ALayerLetGoLendsItsPixelsToTheNextLayerAndTheyAgeOut) {
  const Images im;
  const TexturePtr other = pattern(80, 60, 255);
  std::fill(other->data(), other->data() + 80 * 20, argb(255, 0, 90, 200));
  other->fixPixels();
  ScaleCache cache(1 << 20);
  auto frame = [&](const Texture* back) {
    auto t = Texture::create(W, H);
    Renderer r(*t, PPP);
    r.useCache(&cache);
    if (back)
      r.drawTexture(*back, Rect(0, 0, 80, 60), Size(W / PPP, H / PPP), AffineTransform::identity(), 1,
                    Color3B::white(), BlendFunc::alphaPremultiplied());
    cache.endFrame();
    EXPECT_LE(cache.bytes() + cache.spareBytes(), 1u << 20);
    return t;
  };
  auto plain = [&](const Texture& back) {
    auto t = Texture::create(W, H);
    Renderer r(*t, PPP);
    r.drawTexture(back, Rect(0, 0, 80, 60), Size(W / PPP, H / PPP), AffineTransform::identity(), 1,
                  Color3B::white(), BlendFunc::alphaPremultiplied());
    return t;
  };
  for (int i = 0; i < 3; ++i) frame(im.back.get());
  const size_t layerBytes = cache.bytes();
  ASSERT_EQ(cache.layers(), 1u);

  // The next background takes the first one's buffer, and shows its own pixels, not the old ones.
  for (int i = 0; i < 2; ++i) frame(other.get());
  EXPECT_EQ(cache.layers(), 0u);
  EXPECT_EQ(cache.spareBytes(), layerBytes);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(samePixels(*frame(other.get()), *plain(*other))) << i;
  EXPECT_EQ(cache.layers(), 1u);
  EXPECT_EQ(cache.bytes(), layerBytes);
  EXPECT_EQ(cache.spareBytes(), 0u);

  // A buffer a copy of the cache still draws from is not lent; a copy keeps drawing right.
  ScaleCache copy(cache);
  frame(nullptr);
  EXPECT_EQ(cache.spareBytes(), 0u);
  auto fromCopy = Texture::create(W, H);
  Renderer r(*fromCopy, PPP);
  r.useCache(&copy);
  r.drawTexture(*other, Rect(0, 0, 80, 60), Size(W / PPP, H / PPP), AffineTransform::identity(), 1,
                Color3B::white(), BlendFunc::alphaPremultiplied());
  EXPECT_TRUE(samePixels(*fromCopy, *plain(*other)));

  // Unclaimed, a spare goes after a while.
  for (int i = 0; i < 3; ++i) frame(im.back.get());
  frame(nullptr);
  EXPECT_EQ(cache.spareBytes(), layerBytes);
  for (int i = 0; i < 200 && cache.spareBytes(); ++i) frame(nullptr);
  EXPECT_EQ(cache.spareBytes(), 0u);
  EXPECT_EQ(cache.bytes(), 0u);
}

TEST(ScaleCache, ALayerIsMadeForWhatAFrameShowsMostOfAndFilledOverTheFramesThatShowItsRows) {
  const Images im;
  // Pixels (11, 13) to (311, 233).
  auto draw = [&](Renderer& r) {
    r.clear({10, 20, 30, 255});
    r.drawTexture(*im.sprite, Rect(0, 0, 50, 45), Size(150, 110), AffineTransform::translation(5.5f, 3.25f), 1,
                  Color3B::white(), BlendFunc::alphaPremultiplied());
  };
  // Only a settled layer is shared with a copy.
  checkFrames(draw, {
                        {{}, 0, 0},
                        {{}, 0, 0},
                        {{{0, 100, W, 110}}, 0, 0},  // a few of its rows changed: drawn as it is
                        {{{0, 0, W, 140}}, 1, 0},    // most of it: a layer, filled in those rows
                        {{{40, 140, 60, H}}, 1, 1},  // the rest of its rows: whole
                    });
}

TEST(ScaleCache, AFigureDrawnInPiecesIsKeptInAFrameThatChangedLittle) {
  const Images im;
  // The figure of pixels (11, 13) to (311, 233), drawn in three clipped pieces, as around what hides
  // its middle: no piece shows half of it.
  auto draw = [&](Renderer& r) {
    r.clear({10, 20, 30, 255});
    for (const Rect& piece : {Rect(0, 0, 55, 120), Rect(55, 0, 50, 120), Rect(105, 0, 55, 120)}) {
      r.pushClip(piece);
      r.drawTexture(*im.sprite, Rect(0, 0, 50, 45), Size(150, 110), AffineTransform::translation(5.5f, 3.25f), 1,
                    Color3B::white(), BlendFunc::alphaPremultiplied());
      r.popClip();
    }
  };
  checkFrames(draw, {
                        {{}, 0},
                        {{}, 0},
                        {{}, 0},                                          // a whole frame shows it piece by piece
                        {{{0, 0, W, 140}}, 0},                            // so does a frame that changed a lot
                        {{{12, 14, 20, 22}, {300, 220, 310, 232}}, 1},  // a little damage spanning most of it
                    });
}

TEST(ScaleCache, FiguresThatComeToRestTogetherAreKeptOverAFewFramesDrawnTheSameMeanwhile) {
  // Four figures of 600 x 600 pixels at rest from the first frame: a frame fills about a million pixels
  // of new layers, so two are kept in the third frame and the other two in the fourth.
  constexpr int w = 2400, h = 600;
  const TexturePtr figure = pattern(100, 100, 230);
  auto draw = [&](ScaleCache* cache) {
    auto t = Texture::create(w, h);
    Renderer r(*t, 1);
    r.useCache(cache);
    r.clear({10, 20, 30, 255});
    for (int i = 0; i < 4; ++i)
      r.drawTexture(*figure, Rect(0, 0, 100, 100), Size(600, 600), AffineTransform::translation(600.0f * i, 0), 1,
                    Color3B::white(), BlendFunc::alphaPremultiplied());
    if (cache) cache->endFrame();
    return t;
  };
  const TexturePtr whole = draw(nullptr);
  ScaleCache cache;
  const size_t kept[] = {0, 0, 2, 4, 4};
  for (size_t frame = 0; frame < std::size(kept); ++frame) {
    const TexturePtr t = draw(&cache);
    EXPECT_EQ(cache.layers(), kept[frame]) << "frame " << frame;
    EXPECT_EQ(std::memcmp(t->data(), whole->data(), size_t(w) * h * 4), 0) << "frame " << frame;
  }
}

TEST(ScaleCache, ALargeNewLayerIsFilledOverAFewFramesItsOtherRowsDrawnFilteredMeanwhile) {
  // A figure of 1200 x 600 pixels at rest: its layer (720,000 pixels) is made in the third frame and
  // filled some 300,000 pixels a frame, so it settles in the fifth; every frame is the uncached one.
  constexpr int w = 1200, h = 600;
  const TexturePtr figure = pattern(100, 100, 230);
  auto draw = [&](ScaleCache* cache) {
    auto t = Texture::create(w, h);
    Renderer r(*t, 1);
    r.useCache(cache);
    r.clear({10, 20, 30, 255});
    r.drawTexture(*figure, Rect(0, 0, 100, 100), Size(1200, 600), AffineTransform::translation(0.25f, 0), 1,
                  Color3B::white(), BlendFunc::alphaPremultiplied());
    if (cache) cache->endFrame();
    return t;
  };
  const TexturePtr whole = draw(nullptr);
  ScaleCache cache;
  const size_t made[] = {0, 0, 1, 1, 1, 1}, settled[] = {0, 0, 0, 0, 1, 1};
  for (size_t frame = 0; frame < std::size(made); ++frame) {
    const TexturePtr t = draw(&cache);
    EXPECT_EQ(cache.layers(), made[frame]) << "frame " << frame;
    EXPECT_EQ(ScaleCache(cache).layers(), settled[frame]) << "frame " << frame;
    EXPECT_EQ(std::memcmp(t->data(), whole->data(), size_t(w) * h * 4), 0) << "frame " << frame;
  }
}

// A capture of what the frames show draws from a copy holding the settled layers only: the same pixels,
// and nothing of the original or the copy changes, not even for a drawing one frame short of its layer.
TEST(ScaleCache, ASettledCopyDrawsFromTheSettledLayersAndMakesNone) {
  const Images im;
  ScaleCache cache;
  for (int frame = 0; frame < 6; ++frame) {
    auto t = Texture::create(W, H);
    Renderer r(*t, PPP);
    r.useCache(&cache);
    drawFrame(r, im, frame);
    // Drawn in the last two frames only: seen twice, a layer at its next frame.
    if (frame >= 4)
      r.drawTexture(*im.back, Rect(0, 0, 80, 60), Size(95, 71), AffineTransform::translation(30.3f, 20.1f), 1,
                    Color3B::white(), BlendFunc::alphaPremultiplied());
    cache.endFrame();
  }
  const size_t layers = cache.layers(), bytes = cache.bytes();
  auto copy = cache.settledCopy();
  EXPECT_EQ(copy->layers(), 4u);
  for (int pass = 0; pass < 2; ++pass) {
    auto t = Texture::create(W, H);
    Renderer r(*t, PPP);
    r.useCache(copy.get());
    drawFrame(r, im, 6);
    r.drawTexture(*im.back, Rect(0, 0, 80, 60), Size(95, 71), AffineTransform::translation(30.3f, 20.1f), 1,
                  Color3B::white(), BlendFunc::alphaPremultiplied());
    auto expected = uncached(im, 6);
    Renderer e(*expected, PPP);
    e.drawTexture(*im.back, Rect(0, 0, 80, 60), Size(95, 71), AffineTransform::translation(30.3f, 20.1f), 1,
                  Color3B::white(), BlendFunc::alphaPremultiplied());
    EXPECT_TRUE(samePixels(*t, *expected)) << "pass " << pass;
  }
  EXPECT_EQ(copy->layers(), 4u);
  EXPECT_EQ(cache.layers(), layers);
  EXPECT_EQ(cache.bytes(), bytes);
}

// Memory written ahead in frames with time to spare is where the next new layers go, within the cap
// with the layers and spares; the frames are the same.
TEST(ScaleCache, NewLayersAreMadeInMemoryPreparedAheadWithinTheCap) {
  const Images im;
  constexpr size_t CAP = 1u << 20;
  ScaleCache cache(CAP);
  while (cache.prepare(4 * CAP, 64u << 10)) {
  }
  EXPECT_EQ(cache.preparedBytes(), CAP) << "no more than the cap";
  for (int frame = 0; frame < 3; ++frame)
    EXPECT_TRUE(samePixels(*cached(cache, im, frame), *uncached(im, frame))) << "frame " << frame;
  ASSERT_GT(cache.layers(), 0u);
  EXPECT_EQ(cache.preparedBytes() + cache.bytes(), CAP) << "the layers were cut from it";
  while (cache.prepare(4 * CAP, 64u << 10)) {
  }
  EXPECT_EQ(cache.preparedBytes() + cache.bytes() + cache.spareBytes(), CAP);
}
