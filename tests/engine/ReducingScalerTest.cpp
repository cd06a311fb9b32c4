#include "engine/ReducingScaler.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

#include "Pixels.h"
#include "engine/Texture.h"

using namespace engine;
using testpx::argb;

namespace {

constexpr int W = 200, H = 120;
constexpr int32_t ONE = 0x10000;

// Premultiplied pixels with every kind of alpha; a figure also stands in clear margins, with a clear
// row across it, and carries each row's margins as a fixed texture does.
TexturePtr pattern(int w, int h, bool opaque, bool margins, uint32_t seed) {
  auto t = Texture::create(w, h);
  std::mt19937 rng(seed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t a = opaque ? 255 : std::array<uint32_t, 4>{0, 255, static_cast<uint32_t>(rng() % 256), 128}[rng() % 4];
      if (margins && (x < w / 5 || x >= w - 3 || y < 2 || y == h / 2)) a = 0;
      auto below = [&] { return static_cast<uint32_t>(rng() % (a + 1)); };
      t->data()[y * w + x] = argb(a, below(), below(), below());
    }
  t->fixPixels();
  return t;
}

TexturePtr busy() {
  static const TexturePtr pixels = pattern(W, H, false, false, 99);
  auto t = Texture::create(W, H);
  std::copy_n(pixels->data(), W * H, t->data());
  return t;
}

bool same(const Texture& a, const Texture& b) { return std::equal(a.data(), a.data() + W * H, b.data()); }

}  // namespace

// Scales from half the size to a third up, rows taken either way, at any offset, every operator and
// opacity, half off the source, onto a busy target; drawn whole by the upright scaler, and by one reducing
// scaler in bands of rows, as layers and frame bands draw.
TEST(ReducingScaler, GivesTheUprightScalersPixelsBitForBit) {
  if (!ReducingScaler::available()) GTEST_SKIP() << "no AVX-512 here";
  const TexturePtr sources[] = {pattern(57, 41, false, false, 1), pattern(57, 41, true, false, 2),
                                pattern(90, 33, false, true, 3)};
  struct Fixed {
    const char* name;
    int32_t scaleX, scaleY;
  };
  // Whole steps put every sample on a column (its left weight is the whole 128); the bounds of the range.
  const Fixed fixed[] = {{"whole steps", ONE, ONE}, {"half the size", 2 * ONE, -2 * ONE}, {"a third up", 0xc000, 0xc000}};
  std::mt19937 rng(17);
  ReducingScaler kept;
  for (int round = 0; round < 300; ++round) {
    const auto& src = sources[round % 3];
    UprightScaler::Source from{src->data(), src->getPixelsWide(), src->getPixelsHigh(), src->getPixelsWide()};
    if (round % 2) from.rowSpans = src->rowSpans();
    const auto step = [&] { return static_cast<int32_t>(0xc000 + rng() % (2 * ONE - 0xc000 + 1)); };
    UprightScaler::Inverse inverse{step(), static_cast<int32_t>(rng() % (40 * ONE)) - 10 * ONE,
                                   (rng() % 2 ? 1 : -1) * step(), static_cast<int32_t>(rng() % (60 * ONE)) - 10 * ONE};
    if (round < static_cast<int>(std::size(fixed))) {
      inverse.scaleX = fixed[round].scaleX, inverse.scaleY = fixed[round].scaleY;
      inverse.offsetX = 3 * ONE, inverse.offsetY = inverse.scaleY < 0 ? 40 * ONE : 0;
    }
    const auto op = static_cast<UprightScaler::Op>(rng() % 3);
    const uint8_t opacity = rng() % 3 ? 255 : rng() % 256;
    const int x0 = rng() % 30, y0 = rng() % 20, w = 1 + rng() % 120, h = 1 + rng() % 70;
    ASSERT_TRUE(ReducingScaler::takes(inverse, x0, y0, w, h));

    auto expected = busy(), whole = busy(), banded = busy();
    UprightScaler upright;
    ASSERT_TRUE(upright.draw(from, inverse, x0, y0, w, h, expected->data() + 3 * W + 5, W, op, opacity));
    ReducingScaler fresh;
    ASSERT_TRUE(fresh.draw(from, inverse, x0, y0, w, h, whole->data() + 3 * W + 5, W, op, opacity));
    for (int y = 0; y < h; y += 9)
      kept.draw(from, inverse, x0, y0 + y, w, std::min(9, h - y), banded->data() + (3 + y) * W + 5, W, op, opacity);
    const std::string what = round < static_cast<int>(std::size(fixed)) ? fixed[round].name : "round " + std::to_string(round);
    EXPECT_TRUE(same(*whole, *expected)) << what;
    EXPECT_TRUE(same(*banded, *expected)) << what << " in bands";
  }
}

TEST(ReducingScaler, TakesHalfTheSizeToAThirdUpNotFlippedLeftToRightNorTintedOnTheWay) {
  const struct {
    const char* what;
    UprightScaler::Inverse inverse;
    bool taken;
  } cases[] = {
      {"the save popup's photo", {0x13666, 0, -0x13666, 2048 * ONE}, true},
      {"its size", {ONE, 0, ONE, 0}, true},
      {"half", {2 * ONE, 0, 2 * ONE, 0}, true},
      {"less than half", {2 * ONE + 1, 0, ONE, 0}, false},
      {"a third up", {0xc000, 0, 0xc000, 0}, true},
      {"more than a third up", {ONE, 0, 0xbfff, 0}, false},
      {"flipped left to right", {-ONE, 100 * ONE, ONE, 0}, false},
      {"beyond the fixed-point range", {ONE, 1 << 30, ONE, 0}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(ReducingScaler::takes(c.inverse, 0, 0, 64, 64), c.taken) << c.what;
  // A source tinted as it is read is left to the upright scaler, and so is everything without the
  // vector kernel.
  auto t = busy();
  const auto src = pattern(8, 8, true, false, 4);
  UprightScaler::Source from{src->data(), 8, 8, 8};
  from.tint = 0xff8040c0u;
  EXPECT_FALSE(ReducingScaler().draw(from, {ONE, 0, ONE, 0}, 0, 0, 8, 8, t->data(), W, UprightScaler::Op::Over, 255));
  from.tint = 0xffffffffu;
  EXPECT_EQ(ReducingScaler().draw(from, {ONE, 0, ONE, 0}, 0, 0, 8, 8, t->data(), W, UprightScaler::Op::Over, 255),
            ReducingScaler::available());
}
