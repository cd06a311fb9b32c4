#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "Pixels.h"
#include "engine/BandPainter.h"
#include "engine/Renderer.h"

using namespace engine;
using testpx::argb;

namespace {

constexpr int W = 61, H = 47;  // odd sizes: bands of unequal rows

TexturePtr pattern(int w, int h, uint32_t alpha) {
  auto t = Texture::create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t a = (x + y) % 3 ? alpha : alpha / 2;
      t->data()[y * w + x] = argb(a, (x * 37) % (a + 1), (y * 53) % (a + 1), ((x ^ y) * 11) % (a + 1));
    }
  return t;
}

// Every path of the renderer, in one frame: plain and filtered images, turns, tints, opacity, the
// operators that reach outside the source, nested clips, straight and turned fills.
void drawBusyFrame(Renderer& r) {
  static const auto back = pattern(W, H, 255), sprite = pattern(9, 7, 200), spot = pattern(5, 5, 120);
  const Rect all(0, 0, 9, 7);
  r.clear({10, 20, 30, 255});
  r.drawTexture(*back, Rect(0, 0, W, H), Size(W / 2.0f, H / 2.0f), AffineTransform::identity(), 1,
                Color3B::white(), BlendFunc::alphaPremultiplied());
  for (int i = 0; i < 12; ++i) {
    const AffineTransform m = AffineTransform::translation(1.3f + i * 2.1f, 0.7f + i * 1.9f) *
                              AffineTransform::rotationDegrees(i * 31.0f) *
                              AffineTransform::scaling(0.6f + i * 0.1f, 0.8f);
    const BlendFunc blend = i % 3 == 0 ? BlendFunc::additive() : BlendFunc::alphaNonPremultiplied();
    r.drawTexture(*sprite, all, Size(4.5f, 3.5f), m, 0.3f + i * 0.05f, Color3B{255, uint8_t(40 * i), 90},
                  blend);
  }
  r.pushClip(Rect(3.5f, 2, 20, 15));
  r.pushClip(Rect(6, 4, 30, 30));
  r.drawTexture(*spot, Rect(0, 0, 5, 5), Size(6, 6), AffineTransform::rotationDegrees(20), 1,
                Color3B::white(), BlendFunc{BlendFactor::DST_ALPHA, BlendFactor::ZERO});
  r.popClip();
  r.fillRect(Rect(0, 0, 10, 4), AffineTransform::rotationDegrees(-35), {200, 100, 50, 180}, 0.8f);
  r.popClip();
  r.drawTexture(*spot, Rect(-1, -1, 7, 7), Size(7, 7), AffineTransform::translation(20, 12), 1,
                Color3B::white(), BlendFunc::disable());
  r.drawTexture(*spot, Rect(0, 0, 5, 5), Size(5, 5), AffineTransform::translation(2.5f, 15.25f), 1,
                Color3B::white(), BlendFunc{BlendFactor::ZERO, BlendFactor::ONE_MINUS_SRC_ALPHA});
  r.fillRect(Rect(1, 1, 12.4f, 3.6f), AffineTransform::translation(15, 18), {0, 200, 100, 255}, 0.5f);
}

bool samePixels(const Texture& a, const Texture& b) {
  return std::memcmp(a.data(), b.data(), size_t(W) * H * 4) == 0;
}

}  // namespace

TEST(BandPainter, ReplayedAndBandedFramesAreBitForBitTheDirectFrame) {
  auto direct = Texture::create(W, H);
  Renderer directRenderer(*direct, 2);
  drawBusyFrame(directRenderer);

  auto scratch = Texture::create(W, H);
  DrawList list;
  Renderer recorder(*scratch, 2);
  recorder.recordInto(&list);
  drawBusyFrame(recorder);
  EXPECT_TRUE(samePixels(*scratch, *Texture::create(W, H))) << "a recording renderer draws nothing";

  auto replayed = Texture::create(W, H);
  Renderer replayer(*replayed, 2);
  list.replay(replayer);
  EXPECT_TRUE(samePixels(*replayed, *direct));

  for (int threads : {1, 2, 3, 4, 7, H + 5}) {
    auto banded = Texture::create(W, H);
    BandPainter painter(threads);
    painter.paint(list, *banded, 2);
    EXPECT_TRUE(samePixels(*banded, *direct)) << threads << " threads";
    painter.paint(list, *banded, 2);  // the workers wait for the next frame and draw it again
    EXPECT_TRUE(samePixels(*banded, *direct)) << threads << " threads, second frame";
  }
}

// Band renderers skip what cannot reach their rows: whatever the rows, cut anywhere, they add up to
// the frame of one renderer.
TEST(BandPainter, BandsOfAnyHeightAddUpToTheDirectFrame) {
  auto direct = Texture::create(W, H);
  Renderer whole(*direct, 2);
  drawBusyFrame(whole);
  DrawList list;
  Renderer recorder(*Texture::create(W, H), 2);
  recorder.recordInto(&list);
  drawBusyFrame(recorder);
  for (int rows : {1, 2, 3, 5, 8, 13, H - 1}) {
    auto banded = Texture::create(W, H);
    for (int y = 0; y < H; y += rows) {
      Renderer band(*banded, 2, y, std::min(H, y + rows));
      list.replay(band);
    }
    EXPECT_TRUE(samePixels(*banded, *direct)) << rows << " rows a band";
  }
}

// Frames of other heights, and so other band counts, follow one another on the same workers.
TEST(BandPainter, FramesOfChangingHeightsEachComeOutWhole) {
  DrawList list;
  Renderer recorder(*Texture::create(W, H), 2);
  recorder.recordInto(&list);
  drawBusyFrame(recorder);
  const int heights[] = {H, 9, 230};
  TexturePtr expected[3];
  for (int i = 0; i < 3; ++i) {
    expected[i] = Texture::create(W, heights[i]);
    Renderer r(*expected[i], 2);
    list.replay(r);
  }
  BandPainter painter(4);
  EXPECT_EQ(painter.bandsFor(9), 1);
  EXPECT_EQ(painter.bandsFor(230), 16);
  for (int frame = 0; frame < 60; ++frame) {
    const int i = frame % 3;
    if (frame % 2) painter.prepare();
    auto target = Texture::create(W, heights[i]);
    painter.paint(list, *target, 2);
    ASSERT_EQ(std::memcmp(target->data(), expected[i]->data(), size_t(W) * heights[i] * 4), 0)
        << "frame " << frame << ", " << heights[i] << " rows";
  }
}

TEST(BandPainter, ABandRendererChangesOnlyItsOwnRows) {
  auto frame = Texture::create(W, H);
  std::fill(frame->data(), frame->data() + W * H, 0xdeadbeefu);
  Renderer band(*frame, 2, 10, 20);
  drawBusyFrame(band);
  auto direct = Texture::create(W, H);
  Renderer whole(*direct, 2);
  drawBusyFrame(whole);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const uint32_t expected = y >= 10 && y < 20 ? direct->data()[y * W + x] : 0xdeadbeefu;
      ASSERT_EQ(frame->data()[y * W + x], expected) << x << "," << y;
    }
}

// Bands cover every row once and no band holds more than an even share of the rows; given damage,
// none holds more than an even share of its pixels either, so a frame changed in one corner is still
// drawn by every thread.
TEST(BandPainter, BandsShareTheRowsAndTheDamagedPixelsEvenly) {
  const BandPainter painter(4);
  constexpr int ROWS = 2048, COLUMNS = 1536, EVEN = 16;
  const std::vector<std::vector<PixelBox>> cases = {
      {{100, 1800, 300, 2000}},                       // one box low down
      {{0, 0, COLUMNS, 40}, {700, 1500, 800, 1900}},  // two boxes far apart
      {{-50, -50, 10, 100}, {1500, 2000, 1600, 2200}},  // boxes past the target
      {{0, 1000, COLUMNS, 1020}},                      // a few rows
      {},                                              // nothing
      {{10, 10, 10, 500}, {0, 300, COLUMNS, 300}},     // empty boxes
  };
  for (size_t c = 0; c < cases.size(); ++c) {
    const std::vector<PixelBox>& damage = cases[c];
    const std::vector<int> edges = painter.bandEdges(ROWS, COLUMNS, &damage);
    ASSERT_GE(edges.size(), size_t(EVEN + 1)) << "case " << c;
    EXPECT_EQ(edges.front(), 0) << "case " << c;
    EXPECT_EQ(edges.back(), ROWS) << "case " << c;
    int64_t total = 0, most = 0;
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
      ASSERT_LT(edges[i], edges[i + 1]) << "case " << c;
      EXPECT_LE(edges[i + 1] - edges[i], ROWS / EVEN) << "case " << c;
      int64_t pixels = 0;
      for (const PixelBox& b : damage) {
        const int y0 = std::clamp(b.y0, edges[i], edges[i + 1]), y1 = std::clamp(b.y1, edges[i], edges[i + 1]);
        pixels += int64_t(y1 - y0) * std::max(0, std::clamp(b.x1, 0, COLUMNS) - std::clamp(b.x0, 0, COLUMNS));
      }
      total += pixels;
      most = std::max(most, pixels);
    }
    // Cut between rows, a share is off by at most one row of damage; damage a few rows high is not
    // cut into bands thinner than a few rows.
    if (total > 0) EXPECT_LE(most, std::max(total / EVEN + COLUMNS, int64_t(16) * COLUMNS)) << "case " << c;
  }
  const std::vector<int> whole = painter.bandEdges(ROWS, COLUMNS, nullptr);
  ASSERT_EQ(whole.size(), size_t(EVEN + 1));
  for (size_t i = 0; i < whole.size(); ++i) EXPECT_EQ(whole[i], int(ROWS * i / EVEN));
}
