/*
 * Draws one crowded frame directly, then again through a recorded DrawList, replayed whole, cut
 * into bands of rows, or painted by BandPainter on several threads, and demands the same bytes
 * each time. The direct frame is the reference, so these tests prove that the ways agree, not that
 * the picture is right. A last test looks at the plan alone: how cut turns a cost for each row
 * into band edges and an order of work.
 */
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

// A picture whose neighbouring pixels differ, so that a shift by one pixel or row shows. Where x +
// y divides by 3 the alpha is halved, which gives the blends two opacities to work on.
TexturePtr pattern(int w, int h, uint32_t alpha) {
  auto t = Texture::create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t a = (x + y) % 3 ? alpha : alpha / 2;
      // The remainder by a + 1 keeps each colour at or below its alpha, as premultiplied pixels
      // require: with alpha 100, 37 * 3 = 111 becomes 111 % 101 = 10.
      t->data()[y * w + x] = argb(a, (x * 37) % (a + 1), (y * 53) % (a + 1), ((x ^ y) * 11) % (a + 1));
    }
  return t;
}

// Every path of the renderer, in one frame: plain and filtered images, turns, tints, opacity, the
// operators that reach outside the source, nested clips, straight and turned fills.
void drawBusyFrame(Renderer& r) {
  // Static, so the pictures are the same in every call and outlive any list recorded from them.
  static const auto back = pattern(W, H, 255), sprite = pattern(9, 7, 200), spot = pattern(5, 5, 120);
  const Rect all(0, 0, 9, 7);
  r.clear({10, 20, 30, 255});
  r.drawTexture(*back, Rect(0, 0, W, H), Size(W / 2.0f, H / 2.0f), AffineTransform::identity(), 1,
                Color3B::white(), BlendFunc::alphaPremultiplied());
  for (int i = 0; i < 12; ++i) {
    const AffineTransform m = AffineTransform::translation(1.3f + i * 2.1f, 0.7f + i * 1.9f) *
                              AffineTransform::rotationDegrees(i * 31.0f) *
                              AffineTransform::scaling(0.6f + i * 0.1f, 0.8f);
    // Sprites 0, 3, 6 and 9 add their light; the other eight blend by alpha.
    const BlendFunc blend = i % 3 == 0 ? BlendFunc::additive() : BlendFunc::alphaNonPremultiplied();
    // The green tint wraps past 255 from the seventh sprite on: 40 * 7 = 280 becomes 24. That only
    // varies the colours, and does so alike in every call.
    r.drawTexture(*sprite, all, Size(4.5f, 3.5f), m, 0.3f + i * 0.05f, Color3B{255, uint8_t(40 * i), 90},
                  blend);
  }
  r.pushClip(Rect(3.5f, 2, 20, 15));
  // Lies partly outside the first clip; the two share x from 6 to 23.5 and y from 4 to 17. Each
  // push needs its pop, and the fill between the two pops is held by the first clip alone.
  r.pushClip(Rect(6, 4, 30, 30));
  r.drawTexture(*spot, Rect(0, 0, 5, 5), Size(6, 6), AffineTransform::rotationDegrees(20), 1,
                Color3B::white(), BlendFunc{BlendFactor::DST_ALPHA, BlendFactor::ZERO});
  r.popClip();
  r.fillRect(Rect(0, 0, 10, 4), AffineTransform::rotationDegrees(-35), {200, 100, 50, 180}, 0.8f);
  r.popClip();
  // The source rectangle reaches one pixel past the 5 by 5 picture on each side, so sampling
  // beyond its edges is compared too.
  r.drawTexture(*spot, Rect(-1, -1, 7, 7), Size(7, 7), AffineTransform::translation(20, 12), 1,
                Color3B::white(), BlendFunc::disable());
  // Puts down no colour of its own: what lies beneath is scaled by one minus the source's alpha,
  // as an eraser does.
  r.drawTexture(*spot, Rect(0, 0, 5, 5), Size(5, 5), AffineTransform::translation(2.5f, 15.25f), 1,
                Color3B::white(), BlendFunc{BlendFactor::ZERO, BlendFactor::ONE_MINUS_SRC_ALPHA});
  r.fillRect(Rect(1, 1, 12.4f, 3.6f), AffineTransform::translation(15, 18), {0, 200, 100, 255}, 0.5f);
}

// Both textures must be W by H, since the byte count is fixed. Tests with frames of other heights
// compare for themselves.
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
  // Must come before the drawing: from here on the calls go into the list instead of the texture.
  recorder.recordInto(&list);
  drawBusyFrame(recorder);
  EXPECT_TRUE(samePixels(*scratch, *Texture::create(W, H))) << "a recording renderer draws nothing";

  auto replayed = Texture::create(W, H);
  Renderer replayer(*replayed, 2);
  // The replaying renderer has the same size and factor as the recording one, so only the list
  // itself can make a difference.
  list.replay(replayer);
  EXPECT_TRUE(samePixels(*replayed, *direct));

  // Every frame shared, and the game's costs, under which this small frame is the caller's alone.
  for (BandPainter::Costs costs : {BandPainter::Costs{}, BandPainter::MEASURED})
    for (int threads : {1, 2, 3, 4, 7, H + 5}) {
      auto banded = Texture::create(W, H);
      BandPainter painter(threads, costs);
      // The pixels are compared straight after this call, so paint must not return before the last
      // band is done. With H + 5 threads there are more threads than rows.
      painter.paint(list, *banded, 2);
      EXPECT_TRUE(samePixels(*banded, *direct)) << threads << " threads, shared from " << costs.shared;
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
      // The last band is cut at the frame's end: 13 rows a band gives 0-13, 13-26, 26-39 and
      // 39-47. The end row is not part of the band.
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
  for (int frame = 0; frame < 60; ++frame) {
    const int i = frame % 3;
    // Painting must work with and without prepare. Heights change every 3 frames in turn and this
    // every 2, so over 60 frames each height meets both cases 10 times.
    if (frame % 2) painter.prepare();
    auto target = Texture::create(W, heights[i]);
    painter.paint(list, *target, 2);
    ASSERT_EQ(std::memcmp(target->data(), expected[i]->data(), size_t(W) * heights[i] * 4), 0)
        << "frame " << frame << ", " << heights[i] << " rows";
  }
}

TEST(BandPainter, ABandRendererChangesOnlyItsOwnRows) {
  auto frame = Texture::create(W, H);
  // A marker value in every pixel. The busy frame begins with a clear, which would wipe it out
  // everywhere if the clear were not held to the band's rows.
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


// Bands cover every row once, are taken dearest first, and share the cost as planned: on four threads,
// the first four an eighth each and the last eight a thirty-second, each off by its last rows at most.
// Cheap frames go fewer ways, or to the caller alone.
TEST(BandPainter, BandsShareTheCostTheDearestFirst) {
  constexpr int ROWS = 2048, THREADS = 4;
  const BandPainter painter(THREADS, BandPainter::MEASURED);
  const int64_t unit = BandPainter::MEASURED.band;
  // Builds a cost for each row from spans of first row, end row (not included) and cost.
  // Overlapping spans add up, which is how one dear row is set on a cheap ground.
  auto profile = [&](std::initializer_list<std::tuple<int, int, int64_t>> spans) {
    std::vector<int64_t> rows(ROWS, 0);
    for (auto [y0, y1, cost] : spans)
      for (int y = y0; y < y1; ++y) rows[y] += cost;
    return rows;
  };
  struct Case {
    const char* name;
    std::vector<int64_t> rows;
    size_t fewest, most;  // bands
  };
  // Costs are in units of the painter's own band cost, so the cases keep their meaning if the
  // measured numbers change. In the case too cheap to share, the division rounds down, so 200 rows
  // together cost at most the sharing limit.
  const Case cases[] = {
      {"even", profile({{0, ROWS, 40 * unit / 100}}), 16, 24},
      {"a box low down", profile({{1800, 2000, 2 * unit}}), 16, 26},
      {"two boxes far apart", profile({{0, 40, 4 * unit}, {1500, 1900, unit}}), 16, 26},
      {"one dear row", profile({{0, ROWS, unit / 100}, {1000, 1001, 40 * unit}}), 8, 26},
      {"three quarters of the cost of sixteen bands", profile({{0, ROWS, 24 * unit / ROWS}}), 12, 20},
      {"a few bands' worth", profile({{0, 1000, 10 * unit / 1000}}), 4, 12},
      {"too cheap to share", profile({{0, 200, BandPainter::MEASURED.shared / 200}}), 1, 1},
      {"nothing", profile({}), 1, 1},
  };
  for (const Case& c : cases) {
    // Band i covers the rows from edges[i] up to edges[i + 1], and order lists the band numbers as
    // they are to be taken. Hence one more edge than bands.
    const BandPainter::Bands b = painter.cut(c.rows);
    const size_t n = b.order.size();
    ASSERT_EQ(b.edges.size(), n + 1) << c.name;
    EXPECT_GE(n, c.fewest) << c.name;
    EXPECT_LE(n, c.most) << c.name;
    EXPECT_EQ(b.edges.front(), 0) << c.name;
    EXPECT_EQ(b.edges.back(), ROWS) << c.name;
    std::vector<int64_t> cost(n, 0);
    int64_t total = 0, dearestRow = 0;
    for (size_t i = 0; i < n; ++i) {
      // Rising edges that start at 0 and end at ROWS leave no gap, overlap or empty band.
      ASSERT_LT(b.edges[i], b.edges[i + 1]) << c.name;
      // A shared frame's band has at most 2048 / 8 = 256 rows, however cheap they are, so sharing
      // means at least 8 bands.
      if (n > 1) EXPECT_LE(b.edges[i + 1] - b.edges[i], ROWS / (2 * THREADS)) << c.name;
      if (n > 1) EXPECT_GE(b.edges[i + 1] - b.edges[i], 8) << c.name;
      for (int y = b.edges[i]; y < b.edges[i + 1]; ++y) cost[i] += c.rows[y], dearestRow = std::max(dearestRow, c.rows[y]);
      total += cost[i];
    }
    std::vector<int> sorted = b.order;
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 0; i < n; ++i) ASSERT_EQ(sorted[i], int(i)) << c.name << ": each band taken once";
    for (size_t i = 1; i < n; ++i) EXPECT_GE(cost[b.order[i - 1]], cost[b.order[i]]) << c.name;
    // The shares below belong to a plan of sixteen bands or more; cheaper frames are cut into
    // fewer and larger ones. It also keeps n - 8 from wrapping below zero.
    if (n < 16) continue;
    // A row cannot be split, so a band may overshoot its share. With one row of 40 units in a
    // total of about 60, an eighth is 7.5, yet the band with that row costs over 40.
    const int64_t slack = 8 * dearestRow;
    EXPECT_LE(cost[b.order[0]], total / 8 + slack) << c.name;
    for (size_t i = n - 8; i < n; ++i) EXPECT_LE(cost[b.order[i]], total / 32 + slack) << c.name;
  }
  EXPECT_EQ(BandPainter(1).cut(cases[0].rows).order.size(), 1u) << "one thread draws one band";
}
