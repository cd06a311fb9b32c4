/*
 * Draws turned quads once with the engine's own scaler and once with it switched off, and demands
 * the same word in every pixel. Each row of the case table goes through drawCase straight to a
 * target at two densities, then within damage boxes, then by way of a draw list painted in bands.
 * Further tests drive the scaler directly with 16.16 fixed-point maps, to compare its kernels and
 * to probe the limits of what it accepts. Compared targets start from equal noise, so a pixel
 * wrongly touched or missed shows up.
 */
#include "engine/TurnedScaler.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

#include "Pixels.h"
#include "engine/BandPainter.h"
#include "engine/DrawList.h"
#include "engine/Renderer.h"

using namespace engine;
using testpx::argb;

namespace {

constexpr int W = 200, H = 160;

// Premultiplied pixels with every kind of alpha, and clear margins round a figure where asked.
TexturePtr image(int w, int h, uint32_t seed, bool opaque = false, int margin = 0) {
  auto t = Texture::create(w, h);
  std::mt19937 rng(seed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool clear = x < margin || y < margin || x >= w - margin || y >= h - margin;
      // The list is built before one entry is picked, so a random number is used up for the third
      // entry whichever is chosen. Clear, opaque, random and half alpha each come up about a
      // quarter of the time.
      const uint32_t a = opaque ? 255 : clear ? 0 : std::array<uint32_t, 4>{0, 255, uint32_t(rng() % 256), 128}[rng() % 4];
      // Gives 0 to a, so no colour exceeds its alpha, as premultiplied pixels need. At alpha 0 the
      // whole word becomes 0.
      auto below = [&] { return static_cast<uint32_t>(rng() % (a + 1)); };
      t->data()[y * w + x] = argb(a, below(), below(), below());
    }
  t->findOpaque();
  t->fixPixels();
  return t;
}

// The noise is made once and copied for each caller, because targets are drawn on while the shared
// picture must stay unchanged for the next comparison.
TexturePtr background() {
  static const TexturePtr pixels = image(W, H, 99);
  auto t = Texture::create(W, H);
  std::copy_n(pixels->data(), W * H, t->data());
  return t;
}

::testing::AssertionResult samePixels(const Texture& actual, const Texture& expected) {
  // Reads W * H words from both textures, so both must be full-size targets. The first difference
  // ends the search: index 403 is reported as pixel (3, 2).
  for (int i = 0; i < W * H; ++i)
    if (actual.data()[i] != expected.data()[i]) {
      char text[96];
      std::snprintf(text, sizeof text, "pixel (%d, %d): 0x%08x, expected 0x%08x", i % W, i / W, actual.data()[i],
                    expected.data()[i]);
      return ::testing::AssertionFailure() << text;
    }
  return ::testing::AssertionSuccess();
}

// The defaults describe a plain draw of the whole texture, so a row spells out its fields only as
// far as the last one it changes.
struct Case {
  const char* name;
  int texture;  // index into the images below
  float degrees;
  Size size;    // the quad, in points
  float x, y;   // where its centre lands
  float opacity = 1;
  Color3B tint = Color3B::white();
  bool additive = false;
  bool clip = false;
  Rect source{};  // empty: the whole texture
  float flipX = 1;
};

// Turned a little and a lot, scaled up and down, at fractional places, half off the target, clipped,
// faded, tinted, added, flipped, opaque, part of a source, and tiny sources.
const Case CASES[] = {
    {"a hair", 0, 0.3f, Size(40, 40), 50.2f, 60.7f},
    {"30 degrees, up", 0, 30, Size(64, 64), 100.4f, 80.3f},
    {"45 degrees, down", 0, 45, Size(19.3f, 19.3f), 40.6f, 30.1f},
    {"nearly a quarter", 1, 89.9f, Size(50, 30), 120.5f, 70.5f},
    {"past a half", 0, 213.7f, Size(70, 45), 90.1f, 90.9f},
    {"backwards", 0, -61, Size(33, 57), 60.3f, 100.2f},
    {"half off left and top", 0, 20, Size(80, 80), 5.5f, 150.2f},
    {"half off right and bottom", 1, 160, Size(80, 60), 195.3f, 4.4f},
    {"under a clip", 0, 37, Size(90, 90), 70.7f, 70.2f, 1, Color3B::white(), false, true},
    {"faded", 0, 12, Size(60, 50), 80.4f, 60.6f, 0.37f},
    {"nearly gone", 1, 12, Size(60, 50), 80.4f, 60.6f, 0.002f},
    {"tinted", 0, 75, Size(55, 60), 110.1f, 90.2f, 0.8f, Color3B{255, 120, 40}},
    {"added", 0, 100, Size(60, 60), 100.5f, 80.5f, 1, Color3B::white(), true},
    {"added, faded", 1, 100, Size(60, 60), 100.5f, 80.5f, 0.5f, Color3B::white(), true},
    {"flipped", 0, 25, Size(50, 70), 90.3f, 70.9f, 1, Color3B::white(), false, false, {}, -1},
    {"opaque", 2, 50, Size(45, 35), 60.2f, 60.8f},
    {"part of the source", 0, 40, Size(50, 50), 70.3f, 80.4f, 1, Color3B::white(), false, false, Rect(3.5f, 2.25f, 20, 17.5f)},
    {"in clear margins", 3, 67, Size(62, 62), 100.1f, 80.6f, 0.9f},
    {"one pixel", 4, 33, Size(9, 7), 40.5f, 40.5f},
    {"one row", 5, 10, Size(50, 6), 100.3f, 30.3f},
    {"the largest taken", 6, 5, Size(64, 64), 100.2f, 80.2f},
    {"too large: left to the compositor", 7, 5, Size(64, 64), 100.2f, 80.2f},
};

// Case::texture indexes this list, so the order matters and new images belong at the end. The last
// two differ by a single column, 128 against 129, to sit on either side of the scaler's size
// limit.
struct Images {
  std::vector<TexturePtr> all{image(32, 32, 1), image(24, 40, 2), image(20, 16, 3, true), image(32, 32, 4, false, 7),
                              image(1, 1, 5), image(23, 1, 6), image(128, 128, 7), image(129, 128, 8)};
};

void drawCase(Renderer& r, const Images& im, const Case& c) {
  const Texture& t = *im.all[c.texture];
  const Rect source = c.source.size.width > 0 ? c.source : Rect(0, 0, t.getPixelsWide(), t.getPixelsHigh());
  // The rightmost step applies first: the quad is moved so that its centre is at the origin, then
  // flipped, turned, and moved to (x, y). A 40 by 40 quad has its first corner at (-20, -20) when
  // it is turned, so it spins about its centre.
  const AffineTransform at = AffineTransform::translation(c.x, c.y) * AffineTransform::rotationDegrees(c.degrees) *
                             AffineTransform::scaling(c.flipX, 1) *
                             AffineTransform::translation(-c.size.width / 2, -c.size.height / 2);
  if (c.clip) r.pushClip(Rect(43.3f, 37.7f, 61.2f, 44.1f));
  r.drawTexture(t, source, c.size, at, c.opacity, c.tint,
                c.additive ? BlendFunc::additive() : BlendFunc::alphaPremultiplied());
  if (c.clip) r.popClip();
}

// Only the own flag differs between the two sides of a comparison. Without damage boxes the draw
// may reach the whole target.
TexturePtr drawn(const Images& im, const Case& c, bool own, float ppp, const std::vector<PixelBox>* damage = nullptr) {
  auto t = background();
  Renderer r(*t, ppp);
  r.useOwnScaling(own);
  if (damage) r.limitTo(*damage);
  drawCase(r, im, c);
  return t;
}

}  // namespace

TEST(TurnedScaler, GivesTheCompositorsPixelsBitForBitWholeInBandsAndWithinDamage) {
  const Images im;
  BandPainter bands(3);
  // The first two boxes overlap; a translucent pixel blended once for each of them would come out
  // different from one blended once.
  const std::vector<PixelBox> damage{{10, 10, 100, 80}, {50, 40, 150, 120}, {160, 5, 190, 150}, {0, 130, 200, 133}};
  for (const Case& c : CASES) {
    for (float ppp : {1.0f, 2.0f}) {
      const auto expected = drawn(im, c, false, ppp);
      EXPECT_TRUE(samePixels(*drawn(im, c, true, ppp), *expected)) << c.name << " at " << ppp << " pixels a point";
    }
    EXPECT_TRUE(samePixels(*drawn(im, c, true, 1, &damage), *drawn(im, c, false, 1, &damage))) << c.name << " within damage";

    DrawList list;
    auto scratch = Texture::create(W, H);
    // The renderer needs a target to be built with, but the picture compared is the one the bands
    // paint from the list onto a fresh background.
    Renderer recorder(*scratch, 1);
    recorder.recordInto(&list);
    drawCase(recorder, im, c);
    auto banded = background();
    bands.paint(list, *banded, 1);
    EXPECT_TRUE(samePixels(*banded, *drawn(im, c, false, 1))) << c.name << " in bands";
  }
}

TEST(TurnedScaler, ThePlainKernelGivesTheVectorKernelsPixels) {
  // Random affine maps, both operators and opacities, onto a busy target; rows of every length, so that
  // the sixteen-pixel kernel's last group is masked at every count.
  const auto src = image(29, 23, 7);
  const TurnedScaler::Source from{src->data(), 29, 23, 29};
  TurnedScaler plain(UprightScaler::Kernel::Plain);
  for (auto kernel : {UprightScaler::Kernel::Narrow, UprightScaler::Kernel::Widest}) {
    // A kernel this machine cannot run is skipped, so how much is compared depends on the
    // processor.
    if (!UprightScaler::available(kernel)) continue;
    TurnedScaler vector(kernel);
    // Seeding again for each kernel gives them all the same 300 rounds.
    std::mt19937 rng(11);
    // In 16.16 fixed point 0x10000 is one source pixel, so these steps range from about -1.53 to
    // 1.53 source pixels for each target pixel.
    auto coefficient = [&] { return static_cast<int32_t>(rng() % 200000) - 100000; };
    for (int round = 0; round < 300; ++round) {
      // The offsets run from -10 to just under 30 source pixels, so on a 29 by 23 source a draw
      // may start inside the picture or outside it.
      const int32_t inverse[3][3] = {{coefficient(), coefficient(), static_cast<int32_t>(rng() % (40 << 16)) - (10 << 16)},
                                     {coefficient(), coefficient(), static_cast<int32_t>(rng() % (40 << 16)) - (10 << 16)},
                                     {0, 0, 0x10000}};
      const auto op = rng() % 2 ? TurnedScaler::Op::Over : TurnedScaler::Op::Add;
      const uint8_t opacity = rng() % 3 ? 255 : rng() % 256;
      const int x0 = rng() % 40, y0 = rng() % 40, w = 1 + rng() % 90, h = 1 + rng() % 70;
      auto a = background(), b = background();
      // The target pointer starts at column 5 of row 3, whatever x0 and y0 are. The largest draw,
      // 90 by 70, ends at column 94 and row 72, inside the 200 by 160 target.
      ASSERT_TRUE(plain.draw(from, inverse, x0, y0, w, h, a->data() + 3 * W + 5, W, op, opacity));
      ASSERT_TRUE(vector.draw(from, inverse, x0, y0, w, h, b->data() + 3 * W + 5, W, op, opacity));
      EXPECT_TRUE(samePixels(*b, *a)) << "kernel " << int(kernel) << ", round " << round;
    }
  }
}

TEST(TurnedScaler, LeavesLargeSourcesProjectionsSrcAndFarAwayPositionsAlone) {
  // Steps of a half and a quarter source pixel; the two maps below each change one entry of this
  // one, so a refusal can only come from that entry.
  const int32_t turned[3][3] = {{0x8000, 0x4000, 0}, {-0x4000, 0x8000, 0}, {0, 0, 0x10000}};
  const int32_t projective[3][3] = {{0x8000, 0x4000, 0}, {-0x4000, 0x8000, 0}, {1, 0, 0x10000}};
  // 0x7ff00000 is 32752 source pixels. At half a pixel a column, the position reaches 32768, the
  // limit of signed 16.16, by column 32 of the 50 asked for.
  const int32_t farAway[3][3] = {{0x8000, 0x4000, 0x7ff00000}, {-0x4000, 0x8000, 0}, {0, 0, 0x10000}};
  EXPECT_TRUE(TurnedScaler::takes(turned, 128, 128, TurnedScaler::Op::Over, 0, 0, 50, 50));
  EXPECT_FALSE(TurnedScaler::takes(turned, 129, 128, TurnedScaler::Op::Over, 0, 0, 50, 50));
  // The refusals from here on use a 32 by 32 source, so size cannot be the reason for them.
  EXPECT_FALSE(TurnedScaler::takes(turned, 32, 32, TurnedScaler::Op::Src, 0, 0, 50, 50));
  EXPECT_FALSE(TurnedScaler::takes(projective, 32, 32, TurnedScaler::Op::Over, 0, 0, 50, 50));
  EXPECT_FALSE(TurnedScaler::takes(farAway, 32, 32, TurnedScaler::Op::Add, 0, 0, 50, 50));
}
