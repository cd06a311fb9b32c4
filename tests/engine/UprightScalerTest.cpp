/*
 * Checks the scaler for quads that are scaled, shifted or flipped but not turned, pixel for pixel
 * against the compositor. The case table is drawn directly, in bands, within damage boxes and
 * through the layer cache, and each route must end in the same words. Other tests call the scaler
 * without a renderer: each vector kernel against the plain one, a long-lived scaler against fresh
 * ones to test the column tables it keeps, and maps it has to decline. Targets to be compared
 * begin as equal copies of one noise picture, so missed and stray pixels both show.
 */
#include "engine/UprightScaler.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>

#include "Pixels.h"
#include "engine/BandPainter.h"
#include "engine/DrawList.h"
#include "engine/Renderer.h"
#include "engine/ScaleCache.h"

using namespace engine;
using testpx::argb;

namespace {

constexpr int W = 320, H = 240;

// Premultiplied pixels with every kind of alpha: opaque, clear, and in between.
TexturePtr pattern(int w, int h, bool opaque, uint32_t seed) {
  auto t = Texture::create(w, h);
  std::mt19937 rng(seed);
  for (int i = 0; i < w * h; ++i) {
    // Forced opaque, or else an even pick among clear, opaque, random and half alpha, so that
    // shortcuts for the two extremes and the general blend meet side by side in one row.
    const uint32_t a = opaque ? 255 : std::array<uint32_t, 4>{0, 255, static_cast<uint32_t>(rng() % 256), 128}[rng() % 4];
    // No colour may exceed its alpha in a premultiplied pixel; at alpha 0 the remainder is taken
    // by 1, which leaves a colour of 0.
    auto below = [&] { return static_cast<uint32_t>(rng() % (a + 1)); };
    t->data()[i] = argb(a, below(), below(), below());
  }
  t->findOpaque();
  t->fixPixels();
  return t;
}

// A figure standing in clear margins, wider on the left and at the top; pixels not fixed are searched
// for their margins at each draw.
TexturePtr figure(bool fixed) {
  // What stays is columns 9 to 42 and rows 6 to 36, which makes margins of 9 and 5 columns and of
  // 6 and 3 rows. Row 20 is clear up to column 29, so its own margin is far wider than that of its
  // neighbours.
  auto t = pattern(48, 40, false, 8);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 48; ++x)
      if (x < 9 || x >= 43 || y < 6 || y >= 37 || (y == 20 && x < 30)) t->data()[y * 48 + x] = 0;
  // pattern() made this call on the full noise; it is repeated now that the margins have been
  // cleared.
  t->findOpaque();
  if (fixed) t->fixPixels();
  return t;
}

// Only the first call makes the noise. Later calls copy it into a new texture, so a draw on one
// target cannot change where the next one starts.
TexturePtr background() {
  static const TexturePtr pixels = pattern(W, H, false, 99);
  auto t = Texture::create(W, H);
  std::copy_n(pixels->data(), W * H, t->data());
  return t;
}

// Fields left out of a row mean no flip, fade, tint or clip and normal blending. The source is in
// texture pixels and may have fractional edges, while the size is in points and grows with the
// density.
struct Case {
  const char* name;
  int texture;  // index into the images below
  Rect source;
  Size size;
  float x, y;  // where the quad's bottom-left lands
  float flipX = 1, flipY = 1;
  float opacity = 1;
  Color3B tint = Color3B::white();
  bool additive = false;
  bool clip = false;
};

// Scales up and down, uneven, flipped, at fractional offsets, half off the target, clipped, faded,
// tinted, added, opaque and tiny sources.
const Case CASES[] = {
    {"up 2x", 0, Rect(0, 0, 40, 30), Size(80, 60), 10.25f, 20.5f},
    {"up 2x, opaque", 1, Rect(0, 0, 40, 30), Size(80, 60), 10.25f, 20.5f},
    {"up 2.37x, odd offset", 0, Rect(0, 0, 40, 30), Size(94.8f, 71.1f), 3.61f, 7.93f},
    {"down 0.6x", 0, Rect(0, 0, 40, 30), Size(24, 18), 30.3f, 40.7f},
    {"down 0.41x", 2, Rect(0, 0, 120, 90), Size(49.2f, 36.9f), 5.5f, 5.5f},
    {"down 0.2x", 2, Rect(0, 0, 120, 90), Size(24, 18), 60.1f, 60.1f},
    {"uneven", 0, Rect(0, 0, 40, 30), Size(68, 13.5f), 12.2f, 50.9f},
    {"just off one", 0, Rect(0, 0, 40, 30), Size(40.04f, 30.03f), 20.5f, 20.5f},
    {"whole offset", 0, Rect(0, 0, 40, 30), Size(60, 45), 20, 20},
    {"flipped across", 0, Rect(0, 0, 40, 30), Size(70, 50), 100.3f, 10.8f, -1, 1},
    {"flipped down", 1, Rect(0, 0, 40, 30), Size(70, 50), 10.3f, 80.8f, 1, -1},
    {"flipped both", 0, Rect(0, 0, 40, 30), Size(50, 40), 90.6f, 70.1f, -1, -1},
    {"half off left and top", 0, Rect(0, 0, 40, 30), Size(90, 70), -41.3f, 75.6f},
    {"half off right and bottom", 1, Rect(0, 0, 40, 30), Size(90, 70), 120.7f, -30.2f},
    {"under a clip", 0, Rect(0, 0, 40, 30), Size(120, 90), 5.5f, 5.5f, 1, 1, 1, Color3B::white(), false, true},
    {"faded", 0, Rect(0, 0, 40, 30), Size(75, 55), 30.4f, 20.6f, 1, 1, 0.37f},
    {"faded opaque", 1, Rect(0, 0, 40, 30), Size(75, 55), 30.4f, 20.6f, 1, 1, 0.81f},
    {"nearly gone", 0, Rect(0, 0, 40, 30), Size(75, 55), 30.4f, 20.6f, 1, 1, 0.002f},
    {"tinted", 0, Rect(0, 0, 40, 30), Size(75, 55), 30.4f, 20.6f, 1, 1, 0.6f, Color3B{255, 120, 40}},
    {"tinted opaque, flipped", 1, Rect(0, 0, 40, 30), Size(75, 55), 90.4f, 20.6f, -1, 1, 1, Color3B{10, 200, 90}},
    {"tinted in clear margins, added", 6, Rect(0, 0, 48, 40), Size(101, 83), 10.4f, 10.6f, 1, 1, 1, Color3B{128, 128, 128}, true},
    {"tinted, part, down", 2, Rect(13.5f, 7.25f, 50.5f, 40.75f), Size(40, 31), 20.2f, 15.3f, 1, 1, 1, Color3B{250, 5, 127}},
    {"added", 0, Rect(0, 0, 40, 30), Size(75, 55), 30.4f, 20.6f, 1, 1, 1, Color3B::white(), true},
    {"added, faded", 1, Rect(0, 0, 40, 30), Size(75, 55), 30.4f, 20.6f, 1, 1, 0.5f, Color3B::white(), true},
    {"part of the source", 2, Rect(13.5f, 7.25f, 50.5f, 40.75f), Size(101, 81.5f), 20.2f, 15.3f},
    {"one pixel", 3, Rect(0, 0, 1, 1), Size(13, 9), 40.5f, 40.5f},
    {"one row", 4, Rect(0, 0, 23, 1), Size(60, 7), 20.3f, 30.3f},
    {"one column", 5, Rect(0, 0, 1, 19), Size(5, 55), 50.7f, 20.3f},
    {"wider than the target", 2, Rect(0, 0, 120, 90), Size(300, 40), -70.2f, 30.1f},
    {"in clear margins, up", 6, Rect(0, 0, 48, 40), Size(101, 83), 10.4f, 10.6f},
    {"in clear margins, down", 6, Rect(0, 0, 48, 40), Size(31, 27), 50.4f, 60.6f},
    {"in clear margins, flipped", 6, Rect(0, 0, 48, 40), Size(77, 61), 30.4f, 20.6f, -1, 1, 0.7f},
    {"in clear margins, added", 6, Rect(0, 0, 48, 40), Size(77, 61), 30.4f, 20.6f, 1, -1, 1, Color3B::white(), true},
    {"in clear margins, part", 6, Rect(11.5f, 4, 30, 30), Size(77, 61), 30.4f, 20.6f},
    {"in clear margins, not fixed", 7, Rect(0, 0, 48, 40), Size(77, 61), 30.4f, 20.6f, 1, -1},
};

// The table refers to these by position, so reordering them would silently change what the cases
// test. Entries 6 and 7 hold the same figure, with its pixels fixed and not fixed.
struct Images {
  std::vector<TexturePtr> all{pattern(40, 30, false, 1), pattern(40, 30, true, 2), pattern(120, 90, false, 3),
                              pattern(1, 1, false, 4),   pattern(23, 1, false, 5), pattern(1, 19, false, 6),
                              figure(true), figure(false)};
};

// Scaling by -1 sends a quad from 0..width to -width..0, and adding the width to x brings it back:
// the case flipped across, 70 wide at 100.3, still covers 100.3 to 170.3.
void drawCase(Renderer& r, const Images& im, const Case& c) {
  // A flip turns the quad about its own origin, so the origin moves to keep it on the same side.
  const AffineTransform at = AffineTransform::translation(c.flipX < 0 ? c.x + c.size.width : c.x,
                                                          c.flipY < 0 ? c.y + c.size.height : c.y) *
                             AffineTransform::scaling(c.flipX, c.flipY);
  if (c.clip) r.pushClip(Rect(33.3f, 27.7f, 61.2f, 44.1f));
  r.drawTexture(*im.all[c.texture], c.source, c.size, at, c.opacity, c.tint,
                c.additive ? BlendFunc::additive() : BlendFunc::alphaPremultiplied());
  if (c.clip) r.popClip();
}

// Setting own to false gives the reference picture by the compositor; everything else about the
// draw is the same.
TexturePtr drawn(const Images& im, const Case& c, bool own, float ppp = 1) {
  auto t = background();
  Renderer r(*t, ppp);
  r.useOwnScaling(own);
  drawCase(r, im, c);
  return t;
}

::testing::AssertionResult samePixels(const Texture& actual, const Texture& expected) {
  // The size is taken from the first texture, so the second must have at least as many pixels and
  // the same width for the reported position to hold.
  const int n = actual.getPixelsWide() * actual.getPixelsHigh();
  for (int i = 0; i < n; ++i) {
    if (actual.data()[i] != expected.data()[i]) {
      char text[96];
      std::snprintf(text, sizeof text, "pixel (%d, %d): 0x%08x, expected 0x%08x", i % actual.getPixelsWide(),
                    i / actual.getPixelsWide(), actual.data()[i], expected.data()[i]);
      return ::testing::AssertionFailure() << text;
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace

TEST(UprightScaler, GivesTheCompositorsPixelsBitForBit) {
  const Images im;
  for (const Case& c : CASES) {
    // Two densities turn one row into two scales: 40 source pixels on 24 points shrink to 0.6 at
    // one pixel a point and grow to 1.2 at two.
    for (float ppp : {1.0f, 2.0f}) {
      const auto expected = drawn(im, c, false, ppp);
      const auto actual = drawn(im, c, true, ppp);
      EXPECT_TRUE(samePixels(*actual, *expected)) << c.name << " at " << ppp << " pixels a point";
    }
  }
}

TEST(UprightScaler, BandsKeptLayersAndDamageGiveThePixelsOfTheCompositor) {
  const Images im;
  BandPainter bands(3);
  // Sums the layers the cache ends up with over all cases. Without the check on it at the end, a
  // cache that never kept a layer would pass every pixel comparison.
  size_t kept = 0;
  for (const Case& c : CASES) {
    const auto expected = drawn(im, c, false);
    DrawList list;
    // This target only serves to construct the recorder; the comparison looks at what the bands
    // paint from the list.
    auto scratch = Texture::create(W, H);
    Renderer recorder(*scratch, 1);
    recorder.recordInto(&list);
    drawCase(recorder, im, c);
    auto banded = background();
    bands.paint(list, *banded, 1);
    EXPECT_TRUE(samePixels(*banded, *expected)) << c.name << " in bands";

    // Drawn only within overlapping boxes of damage: each pixel once, none outside.
    const std::vector<PixelBox> damage{{10, 10, 100, 80}, {50, 40, 200, 150}, {250, 5, 300, 230}, {0, 200, 320, 203}};
    // Indexed by the flag itself: 0 is the compositor's picture and 1 the scaler's.
    TexturePtr limited[2];
    for (bool own : {false, true}) {
      limited[own] = background();
      Renderer r(*limited[own], 1);
      r.useOwnScaling(own);
      r.limitTo(damage);
      drawCase(r, im, c);
    }
    EXPECT_TRUE(samePixels(*limited[1], *limited[0])) << c.name << " within damage";

    // The third frame running fills a layer (SRC through the scaler); the fourth draws from it.
    const auto large = drawn(im, c, false, 2);
    // Each case gets a new cache, so layers and frame counts from one cannot help the next. Within
    // a case it outlives the targets and renderers, which are made anew for each frame.
    ScaleCache cache;
    for (int frame = 0; frame < 4; ++frame) {
      auto t = background();
      Renderer r(*t, 2);
      r.useCache(&cache);
      drawCase(r, im, c);
      // Closes the frame for the cache, which needs to see the same draw in frames running before
      // it fills a layer.
      cache.endFrame();
      EXPECT_TRUE(samePixels(*t, *large)) << c.name << ", frame " << frame << " through the cache";
    }
    kept += cache.layers();
  }
  EXPECT_GE(kept, 10u);
}

TEST(UprightScaler, EveryKernelGivesThePlainKernelsPixels) {
  // Random upright maps, every operator and opacities, onto a busy target; the first rounds shrink by
  // about two columns a pixel, where eight pixels reach as many columns as a vector kernel holds.
  const auto src = pattern(37, 29, false, 7);
  // Not const, because each round sets its tint. The last number is the row stride in pixels, here
  // equal to the width.
  UprightScaler::Source from{src->data(), 37, 29, 37};
  for (auto kernel : {UprightScaler::Kernel::Narrow, UprightScaler::Kernel::Wide, UprightScaler::Kernel::Widest}) {
    if (!UprightScaler::available(kernel)) continue;
    // The same seed for each kernel, so a failing round number means the same draw whichever
    // kernel reports it.
    std::mt19937 rng(11);
    // Both scalers live through all 200 rounds, so anything kept from one draw is also tried
    // against the next, different one.
    UprightScaler plain(UprightScaler::Kernel::Plain), vector(kernel);
    for (int round = 0; round < 200; ++round) {
      // One value in five flips; the two axes draw their signs separately.
      const auto sign = [&] { return rng() % 5 ? 1 : -1; };
      // The first 40 rounds step from 1.94 to 2.39 source columns a pixel (0x1f000 plus up to 39
      // times 0x300). Later ones range from about 0.12 to 2.41, which covers enlarging as well as
      // shrinking.
      const int32_t columns = round < 40 ? 0x1f000 + round * 0x300 : static_cast<int32_t>(8000 + rng() % 150000);
      // Offsets are 16.16 as well: 0 to 4 source pixels across in the first rounds, and otherwise
      // -20 to 40, so that some draws begin off the source.
      const UprightScaler::Inverse inverse{sign() * columns,
                                           round < 40 ? static_cast<int32_t>(rng() % (4 << 16))
                                                      : static_cast<int32_t>(rng() % (60 << 16)) - (20 << 16),
                                           sign() * static_cast<int32_t>(8000 + rng() % 150000),
                                           static_cast<int32_t>(rng() % (60 << 16)) - (20 << 16)};
      // The cast covers every operator only as long as the enum has three values numbered from 0.
      const auto op = static_cast<UprightScaler::Op>(rng() % 3);
      const uint8_t opacity = rng() % 3 ? 255 : rng() % 256;
      const int x0 = rng() % (round < 40 ? 4 : 40), y0 = rng() % 40, w = 1 + rng() % 70, h = 1 + rng() % 50;
      // Two rounds in three keep the white tint; the others take a random colour with the top byte
      // held at 255.
      from.tint = rng() % 3 ? 0xffffffffu : 0xff000000u | (rng() & 0xffffff);
      auto a = background(), b = background();
      // A scaler may decline a map, so its answer is compared too. When both decline, the pixel
      // check still proves that neither wrote anything different. The widest draw ends at column
      // 74 and the tallest at row 52, inside the target.
      const bool drew = plain.draw(from, inverse, x0, y0, w, h, a->data() + 3 * W + 5, W, op, opacity);
      EXPECT_EQ(vector.draw(from, inverse, x0, y0, w, h, b->data() + 3 * W + 5, W, op, opacity), drew);
      EXPECT_TRUE(samePixels(*b, *a)) << "kernel " << int(kernel) << ", round " << round;
    }
  }
}

TEST(UprightScaler, DrawsOfTheSameColumnsShareTablesAndOtherColumnsGetTheirOwn) {
  // One scaler draws in bands of rows (the same columns), then with each thing the columns depend on
  // changed in turn; every draw must give what a fresh scaler gives.
  const auto src = pattern(37, 29, false, 5);
  // The values that the column tables depend on; the row mapping stays fixed for all steps.
  struct Step {
    const char* name;
    int32_t scaleX, offsetX;
    int x0, width, sourceWidth;
  };
  // The order matters, as each row is tried against the tables left by the one before. The flipped
  // rows start at 42 (0x2a0000) and go back 0.578 a column: from column 4, 61 columns reach down
  // to about source column 5, but 40 columns only to about 17.
  const Step steps[] = {
      {"first", 0x9000, 0x18000, 3, 61, 37},
      {"again", 0x9000, 0x18000, 3, 61, 37},
      {"another scale", 0x9400, 0x18000, 3, 61, 37},
      {"another offset", 0x9400, 0x1a000, 3, 61, 37},
      {"another start", 0x9400, 0x1a000, 4, 61, 37},
      {"flipped", -0x9400, 0x2a0000, 4, 61, 37},
      {"flipped, narrower", -0x9400, 0x2a0000, 4, 40, 37},  // its first source column moves
      {"a narrower source", -0x9400, 0x2a0000, 4, 40, 12},
  };
  for (auto kernel : {UprightScaler::Kernel::Plain, UprightScaler::Kernel::Narrow, UprightScaler::Kernel::Wide,
                      UprightScaler::Kernel::Widest}) {
    if (!UprightScaler::available(kernel)) continue;
    // Lives through all the steps and the figures after them, while its rival is built anew for
    // each draw and so can have nothing stale.
    UprightScaler kept(kernel);
    for (const Step& step : steps) {
      // Only the width shrinks to 12 in the last step. The stride stays 37, so rows are still
      // found at the right place in the same pixels.
      const UprightScaler::Source from{src->data(), step.sourceWidth, 29, 37};
      // Half a source row for each target row from a quarter on, so the 50 rows drawn stay within
      // the 29 of the source.
      const UprightScaler::Inverse inverse{step.scaleX, step.offsetX, 0x8000, 0x4000};
      auto a = background(), b = background();
      // Bands start at 0, 7 and so on up to 49, where only a single row is left.
      for (int y = 0; y < 50; y += 7) {
        const int h = std::min(7, 50 - y);
        UprightScaler fresh(kernel);
        // The band's y goes both to the map and to the target address, so the bands join into one
        // continuous picture in rows 2 to 51.
        fresh.draw(from, inverse, step.x0, y, step.width, h, a->data() + (y + 2) * W + 5, W, UprightScaler::Op::Over, 255);
        kept.draw(from, inverse, step.x0, y, step.width, h, b->data() + (y + 2) * W + 5, W, UprightScaler::Op::Over, 255);
      }
      EXPECT_TRUE(samePixels(*b, *a)) << "kernel " << int(kernel) << ", " << step.name;
    }
    // A frame in bands draws several figures a band, each its own columns, more of them than are kept:
    // every set is found again, or built again once let go.
    auto a = background(), b = background();
    for (int y = 0; y < 50; y += 7)
      for (int figure = 0; figure < 20; ++figure) {
        // Twenty figures go round the eight steps more than twice. Figures sharing a step still
        // differ, because each moves the offset by a further 0x800, which is 1/32 of a source
        // pixel.
        const Step& step = steps[figure % std::size(steps)];
        const UprightScaler::Source from{src->data(), step.sourceWidth, 29, 37};
        const UprightScaler::Inverse inverse{step.scaleX, step.offsetX + 0x800 * figure, 0x8000, 0x4000};
        const int h = std::min(7, 50 - y);
        UprightScaler fresh(kernel);
        // The figures overlap and are blended at opacity 200, so the result depends on their
        // order; both targets get them in the same one.
        fresh.draw(from, inverse, step.x0, y, step.width, h, a->data() + (y + 2) * W + 5, W, UprightScaler::Op::Over, 200);
        kept.draw(from, inverse, step.x0, y, step.width, h, b->data() + (y + 2) * W + 5, W, UprightScaler::Op::Over, 200);
      }
    EXPECT_TRUE(samePixels(*b, *a)) << "kernel " << int(kernel) << ", figures in bands";
  }
}

TEST(UprightScaler, TakesOnlyUprightMapsAndLeavesFarAwayOnesAlone) {
  // Half a source pixel a column from 3, and two rows back for each target row from 16: a scale
  // with a downward flip, which still counts as upright.
  const int32_t scaled[3][3] = {{0x8000, 0, 0x30000}, {0, -0x20000, 0x100000}, {0, 0, 0x10000}};
  const auto inverse = UprightScaler::upright(scaled);
  ASSERT_TRUE(inverse);
  EXPECT_EQ(inverse->scaleX, 0x8000);
  EXPECT_EQ(inverse->offsetY, 0x100000);
  // A single unit off the diagonal, 1/65536 of a pixel, is enough to be refused; there is no
  // tolerance for nearly upright maps.
  const int32_t turned[3][3] = {{0x8000, 1, 0}, {0, 0x8000, 0}, {0, 0, 0x10000}};
  EXPECT_FALSE(UprightScaler::upright(turned));
  // A column step of zero would read one source column for the whole width, so such a map is no
  // scale at all.
  const int32_t flat[3][3] = {{0, 0, 0}, {0, 0x8000, 0}, {0, 0, 0x10000}};
  EXPECT_FALSE(UprightScaler::upright(flat));

  const auto src = pattern(64, 8, false, 3);
  const UprightScaler::Source from{src->data(), 64, 8, 64};
  auto t = background();
  // An untouched copy to hold the target against, since a declined draw must not have written any
  // pixel before it gave up.
  const auto before = background();
  UprightScaler scaler;
  // Positions past the 32-bit stepping, and a source shrunk to a few pixels, are the compositor's.
  EXPECT_FALSE(scaler.draw(from, {0x10000, 0x7ff00000, 0x10000, 0}, 0, 0, 10, 10, t->data(), W,
                           UprightScaler::Op::Over, 255));
  // 0x400000 is 64 source pixels a column, so the whole width of the 64-pixel source would fall on
  // one target pixel.
  EXPECT_FALSE(scaler.draw(from, {0x400000, 0, 0x10000, 0}, 0, 0, 2, 2, t->data(), W, UprightScaler::Op::Src, 255));
  EXPECT_TRUE(samePixels(*t, *before));
}
