#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "Pixels.h"
#include "engine/Renderer.h"

using namespace engine;
using testpx::argb;
using testpx::at;

namespace {

constexpr BlendFunc kNormal = BlendFunc::alphaPremultiplied();

// A small opaque image whose every pixel differs, so misplaced pixels show.
TexturePtr pattern(int w, int h) {
  auto t = Texture::create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t->data()[y * w + x] = argb(255, 20 + 40 * x, 20 + 60 * y, 100);
  return t;
}

void draw(Renderer& r, const Texture& t, const AffineTransform& m, float opacity = 1,
          Color3B tint = Color3B::white(), BlendFunc blend = kNormal) {
  r.drawTexture(t, Rect(0, 0, t.getPixelsWide(), t.getPixelsHigh()),
                Size(t.getPixelsWide(), t.getPixelsHigh()), m, opacity, tint, blend);
}

}  // namespace

TEST(Renderer, WorldPointsMapToPixelsWithYDownAndThePointScale) {
  auto dot = testpx::filled(2, 2, argb(255, 255, 0, 0));
  auto target = Texture::create(8, 8);
  Renderer r(*target, 2);
  EXPECT_FLOAT_EQ(r.heightInPoints(), 4);
  // A 1 x 1 point quad at world (1, 0): pixels x 2..3, rows 6..7 (the bottom).
  r.drawTexture(*dot, Rect(0, 0, 2, 2), Size(1, 1), AffineTransform::translation(1, 0), 1, Color3B::white(),
                kNormal);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool inside = x >= 2 && x < 4 && y >= 6;
      EXPECT_EQ(at(*target, x, y), inside ? argb(255, 255, 0, 0) : 0u) << x << "," << y;
    }
}

TEST(Renderer, FastAndTransformedPathsAgreeOnATranslatedImage) {
  auto image = pattern(5, 4);
  auto fast = Texture::create(12, 10), filtered = Texture::create(12, 10);
  Renderer rf(*fast, 1), rt(*filtered, 1);
  draw(rf, *image, AffineTransform::translation(3, 2));
  // Two thousandths of a pixel off the grid take the filtered path; the offset leans the way in which
  // the compositor's 7-bit filter weights truncate to the whole pixel (left in x, up in y).
  draw(rt, *image, AffineTransform::translation(2.998f, 2.002f));
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 12; ++x)
      EXPECT_TRUE(testpx::near(at(*filtered, x, y), at(*fast, x, y))) << x << "," << y;
  EXPECT_EQ(at(*fast, 3, 10 - 2 - 4), at(*image, 0, 0));  // image's top-left at the quad's top-left
}

TEST(Renderer, RotationByNinetyDegreesClockwiseTurnsTheImage) {
  // 3 x 2 image turned clockwise becomes 2 x 3: pixel (col i, row j) lands at (col 1 - j, row i).
  auto image = pattern(3, 2);
  auto target = Texture::create(2, 3);
  Renderer r(*target, 1);
  draw(r, *image, AffineTransform::translation(0, 3) * AffineTransform::rotationDegrees(90));
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 3; ++i)
      EXPECT_TRUE(testpx::near(at(*target, 1 - j, i), at(*image, i, j))) << "source " << i << "," << j;
}

TEST(Renderer, ScalingStretchesEachSourcePixelOverItsShare) {
  auto image = pattern(2, 2);
  auto target = Texture::create(6, 6);
  Renderer r(*target, 1);
  draw(r, *image, AffineTransform::scaling(3, 3));
  // At a scale of 3 the middle pixel of each block samples its source pixel's centre exactly.
  EXPECT_TRUE(testpx::near(at(*target, 1, 1), at(*image, 0, 0)));
  EXPECT_TRUE(testpx::near(at(*target, 4, 1), at(*image, 1, 0)));
  EXPECT_TRUE(testpx::near(at(*target, 1, 4), at(*image, 0, 1)));
  EXPECT_TRUE(testpx::near(at(*target, 4, 4), at(*image, 1, 1)));
}

TEST(Renderer, OpacityAndTintScaleColourButTintKeepsCoverage) {
  const struct {
    const char* name;
    uint32_t source, dest;
    float opacity;
    Color3B tint;
    uint32_t expected;
  } cases[] = {
      {"half opacity over blue",
       argb(255, 255, 0, 0),
       argb(255, 0, 0, 255),
       0.5f,
       {255, 255, 255},
       argb(255, 128, 0, 127)},
      {"tint an opaque white", argb(255, 255, 255, 255), 0, 1, {255, 128, 0}, argb(255, 255, 128, 0)},
      // A component-alpha tint would also scale the blend factor and let the red through.
      {"tint keeps alpha",
       argb(128, 128, 128, 128),
       argb(255, 255, 0, 0),
       1,
       {0, 255, 0},
       argb(255, 127, 128, 0)},
      {"tint and opacity", argb(255, 255, 255, 255), 0, 0.5f, {0, 0, 255}, argb(128, 0, 0, 128)},
      {"zero opacity draws nothing",
       argb(255, 255, 255, 255),
       argb(255, 1, 2, 3),
       0,
       {255, 255, 255},
       argb(255, 1, 2, 3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto source = testpx::filled(1, 1, c.source);
    auto target = testpx::filled(1, 1, c.dest);
    Renderer r(*target, 1);
    draw(r, *source, AffineTransform::identity(), c.opacity, c.tint);
    EXPECT_TRUE(testpx::near(at(*target, 0, 0), c.expected));
  }
}

TEST(Renderer, ClipsNestByIntersectionAndPopBack) {
  auto target = Texture::create(10, 10);
  Renderer r(*target, 1);
  const Color4B white{255, 255, 255, 255};
  r.pushClip(Rect(2, 2, 6, 6));  // pixels x 2..7, rows 2..7
  r.pushClip(Rect(0, 0, 5, 5));  // with the first: x 2..4, rows 5..7
  r.fillRect(Rect(0, 0, 10, 10), AffineTransform::identity(), white, 1);
  int count = 0;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      const bool inside = x >= 2 && x < 5 && y >= 5 && y < 8;
      EXPECT_EQ(at(*target, x, y) != 0, inside) << x << "," << y;
      count += at(*target, x, y) != 0;
    }
  EXPECT_EQ(count, 9);

  // Textures obey the clip too, and popping restores the outer one.
  r.popClip();
  r.clear({});
  auto image = testpx::filled(10, 10, argb(255, 0, 255, 0));
  draw(r, *image, AffineTransform::identity());
  EXPECT_EQ(at(*target, 1, 1), 0u);
  EXPECT_EQ(at(*target, 2, 2), argb(255, 0, 255, 0));
  EXPECT_EQ(at(*target, 7, 7), argb(255, 0, 255, 0));
  EXPECT_EQ(at(*target, 8, 8), 0u);
  r.popClip();
  draw(r, *image, AffineTransform::identity());
  EXPECT_EQ(at(*target, 0, 0), argb(255, 0, 255, 0));
}

TEST(Renderer, RotatedFillCoversTheDiamondOnly) {
  auto target = Texture::create(20, 20);
  Renderer r(*target, 1);
  // A 10 x 10 square turned 45 degrees about the centre of the target.
  const AffineTransform m = AffineTransform::translation(10, 10) * AffineTransform::rotationDegrees(45) *
                            AffineTransform::translation(-5, -5);
  r.fillRect(Rect(0, 0, 10, 10), m, {0, 0, 255, 255}, 1);
  EXPECT_EQ(at(*target, 10, 10), argb(255, 0, 0, 255));
  EXPECT_EQ(at(*target, 10, 4), argb(255, 0, 0, 255));
  EXPECT_EQ(at(*target, 5, 5), 0u);  // the square's own corner region, outside the diamond
  EXPECT_EQ(at(*target, 0, 0), 0u);
}

TEST(Renderer, UnboundedOperatorsUnderATransformLeaveTheRestOfTheirBoxAlone) {
  // IN clears wherever the source is transparent: only the rotated quad may change.
  auto target = testpx::filled(20, 20, argb(255, 200, 100, 50));
  Renderer r(*target, 1);
  auto piece = testpx::filled(8, 8, argb(128, 0, 0, 128));
  const AffineTransform m = AffineTransform::translation(10, 10) * AffineTransform::rotationDegrees(45) *
                            AffineTransform::translation(-4, -4);
  draw(r, *piece, m, 1, Color3B::white(), {BlendFactor::DST_ALPHA, BlendFactor::ZERO});
  EXPECT_TRUE(testpx::near(at(*target, 10, 10), argb(128, 0, 0, 128)));
  EXPECT_EQ(at(*target, 5, 5), argb(255, 200, 100, 50));  // inside the bounding box, outside the quad
  EXPECT_EQ(at(*target, 15, 15), argb(255, 200, 100, 50));
}

TEST(Renderer, ARectanglePastTheTextureEdgeIsTransparentThere) {
  // A brush-sized piece taken near the picture's edge: under IN the part beyond the picture clears,
  // under OVER it leaves the destination as it was.
  auto picture = testpx::filled(4, 4, argb(255, 0, 255, 0));
  for (auto [blend, outside] : {std::pair{BlendFunc{BlendFactor::DST_ALPHA, BlendFactor::ZERO}, 0u},
                                std::pair{kNormal, argb(255, 255, 0, 0)}}) {
    auto target = testpx::filled(4, 4, argb(255, 255, 0, 0));
    Renderer r(*target, 1);
    r.drawTexture(*picture, Rect(2, 0, 4, 4), Size(4, 4), AffineTransform::identity(), 1, Color3B::white(),
                  blend);
    EXPECT_EQ(at(*target, 1, 1), argb(255, 0, 255, 0));
    EXPECT_EQ(at(*target, 2, 1), outside);
    EXPECT_EQ(at(*target, 3, 3), outside);
  }
}

TEST(Renderer, SourceRectangleSelectsPixelsWithoutBleeding) {
  // Left half red, right half green; drawing the right half scaled up must show no red at all.
  auto image = Texture::create(4, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x)
      image->data()[y * 4 + x] = x < 2 ? argb(255, 255, 0, 0) : argb(255, 0, 255, 0);
  auto target = Texture::create(6, 6);
  Renderer r(*target, 1);
  r.drawTexture(*image, Rect(2, 0, 2, 2), Size(6, 6), AffineTransform::identity(), 1, Color3B::white(),
                kNormal);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(testpx::channel(at(*target, x, y), 16), 0u) << x << "," << y;
  EXPECT_EQ(at(*target, 3, 3), argb(255, 0, 255, 0));
}

TEST(Renderer, DegenerateAndFarAwayQuadsDrawNothing) {
  auto image = pattern(3, 3);
  auto target = Texture::create(4, 4);
  Renderer r(*target, 1);
  const float inf = std::numeric_limits<float>::infinity();
  for (const AffineTransform& m :
       {AffineTransform::scaling(0, 1), AffineTransform::translation(3e9f, -3e9f),
        AffineTransform::translation(inf, 0), AffineTransform{std::nanf(""), 0, 0, 1, 0, 0},
        AffineTransform::translation(-2e9f, 0) * AffineTransform::rotationDegrees(30)}) {
    draw(r, *image, m);
    r.fillRect(Rect(0, 0, 3, 3), m, {255, 255, 255, 255}, 1);
  }
  EXPECT_EQ(countPixelsBelowAlpha(*target, 1), 16u);
}

TEST(Renderer, CurrentTargetIsAStack) {
  auto a = Texture::create(1, 1), b = Texture::create(1, 1);
  Renderer* outer = nullptr;
  {
    Renderer ra(*a, 1), rb(*b, 1);
    EXPECT_EQ(Renderer::current(), nullptr);
    Renderer::pushCurrent(&ra);
    Renderer::pushCurrent(&rb);
    EXPECT_EQ(Renderer::current(), &rb);
    Renderer::popCurrent();
    EXPECT_EQ(Renderer::current(), &ra);
    outer = &ra;
  }
  // A renderer that dies while current does not stay behind as a dangling target.
  EXPECT_NE(Renderer::current(), outer);
  EXPECT_EQ(Renderer::current(), nullptr);
  Renderer::popCurrent();  // popping an empty stack is harmless
}

TEST(Renderer, AnOpaqueImageIsCopiedWithThePixelsItWouldBlendTo) {
  auto blended = pattern(7, 5);
  blended->findOpaque();
  ASSERT_TRUE(blended->isOpaque());
  // The same pixels, decoded: a decoded image with no transparency counts as opaque.
  const std::string file = ::testing::TempDir() + "opaque-pattern.png";
  ASSERT_TRUE(blended->savePNG(file));
  auto copied = Texture::loadFile(file);
  ASSERT_TRUE(copied && copied->isOpaque());
  blended->data();  // writable pixels may change: no longer known opaque
  ASSERT_FALSE(blended->isOpaque());

  struct Case {
    AffineTransform m;
    float opacity;
    Color3B tint;
    BlendFunc blend;
  };
  const Case cases[] = {
      {AffineTransform::translation(3, 2), 1, Color3B::white(), kNormal},
      {AffineTransform::translation(3, 2), 0.4f, Color3B{200, 120, 40}, kNormal},
      {AffineTransform::translation(2.5f, 1.25f) * AffineTransform::scaling(1.7f, 1.3f), 0.8f,
       Color3B::white(), kNormal},
      {AffineTransform::translation(6, 1) * AffineTransform::rotationDegrees(33), 1, Color3B::white(),
       BlendFunc::alphaNonPremultiplied()},
      {AffineTransform::translation(2, 2), 0.6f, Color3B::white(), BlendFunc::additive()},
      {AffineTransform::translation(4.5f, 3) * AffineTransform::rotationDegrees(-20), 1, Color3B::white(),
       BlendFunc::disable()},
  };
  for (const Case& c : cases) {
    auto a = testpx::filled(16, 12, argb(128, 10, 60, 90)), b = testpx::filled(16, 12, argb(128, 10, 60, 90));
    Renderer ra(*a, 1), rb(*b, 1);
    draw(ra, *blended, c.m, c.opacity, c.tint, c.blend);
    draw(rb, *copied, c.m, c.opacity, c.tint, c.blend);
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 16; ++x)
        ASSERT_EQ(at(*b, x, y), at(*a, x, y)) << x << "," << y << " case " << (&c - cases);
  }
  std::remove(file.c_str());
}

TEST(Renderer, AClearAndAnOpaqueImageOverItInOnePassGiveTheirPixels) {
  auto image = pattern(7, 5);
  image->findOpaque();
  auto see = pattern(7, 5);  // the same pixels, not known opaque
  struct Case {
    Color4B clear;
    float opacity;
    Vec2 at;
    Rect source{0, 0, 7, 5};
    std::vector<PixelBox> limits;
    int rowBegin = 0, rowEnd = 12;
    bool clipped = false;
    const Texture* texture = nullptr;
    Color3B tint = Color3B::white();
    float scale = 1;
    bool onePass = true;
  };
  const Color4B black{0, 0, 0, 255}, clear{0, 0, 0, 0}, haze{200, 100, 50, 128};
  const Case cases[] = {
      {black, 0.9f, {3, 2}},
      {clear, 0.35f, {-2, 4}},
      {haze, 0.6f, {12, 9}},
      {black, 1, {4, 4}},
      {haze, 0.002f, {3, 2}},
      {black, 0.5f, {2, 1}, Rect(2, 1, 4, 3)},
      {haze, 0.7f, {1, 2}, Rect(0, 0, 7, 5), {{1, 1, 6, 5}, {4, 3, 12, 9}}},
      {black, 0.7f, {1, 2}, Rect(0, 0, 7, 5), {}, 3, 9},
      {clear, 0.7f, {5, 3}, Rect(0, 0, 7, 5), {{0, 2, 16, 7}}, 4, 12},
      {black, 0.4f, {2, 3}, Rect(0, 0, 7, 5), {}, 0, 12, true},
      {black, 0.4f, {2, 3}, Rect(0, 0, 7, 5), {}, 0, 12, false, see.get(), Color3B::white(), 1, false},
      {black, 0.4f, {2, 3}, Rect(0, 0, 7, 5), {}, 0, 12, false, nullptr, Color3B{200, 120, 40}, 1, false},
      {black, 0.4f, {2, 3}, Rect(0, 0, 7, 5), {}, 0, 12, false, nullptr, Color3B::white(), 1.5f, false},
      {black, 0.4f, {2.5f, 3}, Rect(0, 0, 7, 5), {}, 0, 12, false, nullptr, Color3B::white(), 1, false},
  };
  std::mt19937 rng(5);
  for (const Case& c : cases) {
    const Texture& t = c.texture ? *c.texture : *image;
    DrawList list;
    {
      auto scratch = Texture::create(1, 1);
      Renderer recorder(*scratch, 1);
      recorder.recordInto(&list);
      recorder.clear(c.clear);
      recorder.drawTexture(t, c.source, c.source.size * c.scale,
                           AffineTransform::translation(c.at.x, c.at.y), c.opacity, c.tint, kNormal);
    }
    // Over whatever the frames before left, so that a pixel left out shows.
    auto apart = Texture::create(16, 12), together = Texture::create(16, 12);
    for (int i = 0; i < 16 * 12; ++i) apart->data()[i] = together->data()[i] = static_cast<uint32_t>(rng());
    const uint32_t before = together->data()[0];
    Renderer ra(*apart, 1, c.rowBegin, c.rowEnd), rb(*together, 1, c.rowBegin, c.rowEnd);
    for (Renderer* r : {&ra, &rb}) {
      if (!c.limits.empty()) r->limitTo(c.limits);
      if (c.clipped) r->pushClip(Rect(3, 2, 8, 6));
    }
    ra.clear(c.clear);
    ra.drawTexture(t, c.source, c.source.size * c.scale, AffineTransform::translation(c.at.x, c.at.y), c.opacity,
                   c.tint, kNormal);
    const size_t index = &c - cases;
    ASSERT_EQ(rb.clearThenDraw(c.clear, list.commands()[1]), c.onePass) << "case " << index;
    if (!c.onePass) {
      EXPECT_EQ(together->data()[0], before) << "case " << index << ": nothing done";
      list.replay(rb);
    }
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 16; ++x)
        ASSERT_EQ(apart->data()[y * 16 + x], together->data()[y * 16 + x]) << x << "," << y << " case " << index;
  }
}

// A canvas with two strokes drawn into it knows their bounds; drawn under any bounded operator and
// transform it must give exactly the pixels that the same canvas, known painted everywhere, gives.
TEST(Renderer, ACanvasDrawnByItsPaintedBoundsGivesThePixelsOfTheWholeCanvas) {
  auto strokes = Texture::create(40, 30);
  EXPECT_TRUE(strokes->paintedBounds().empty()) << "a new texture is transparent";
  {
    Renderer painter(*strokes, 1);
    draw(painter, *pattern(5, 4), AffineTransform::translation(9, 13));
    draw(painter, *pattern(3, 3), AffineTransform::translation(16.5f, 19.25f), 0.7f);
  }
  // Rows from the top: 30 - 13 - 4 = 13 down to 30 - 19.25 - 3, rounded outwards.
  EXPECT_EQ(strokes->paintedBounds(), (PixelBox{9, 7, 20, 17}));
  auto whole = Texture::create(40, 30);
  std::copy_n(static_cast<const Texture&>(*strokes).data(), 40 * 30, whole->data());
  ASSERT_EQ(whole->paintedBounds(), (PixelBox{0, 0, 40, 30}));

  const BlendFunc erase{BlendFactor::ZERO, BlendFactor::ONE_MINUS_SRC_ALPHA};
  struct Case {
    AffineTransform m;
    float opacity;
    Color3B tint;
    BlendFunc blend;
  };
  std::vector<Case> cases = {
      {AffineTransform::translation(3, 2), 1, Color3B::white(), kNormal},
      {AffineTransform::translation(-12, -9), 0.5f, Color3B{200, 120, 40}, kNormal},
      {AffineTransform::translation(2.5f, 1.25f), 1, Color3B::white(), kNormal},
      {AffineTransform::scaling(2, 2), 1, Color3B::white(), kNormal},  // a shared picture on a dense frame
      {AffineTransform::translation(1, 3) * AffineTransform::scaling(0.55f, 0.8f), 0.8f, Color3B::white(),
       BlendFunc::additive()},
      {AffineTransform::translation(30, -4) * AffineTransform::rotationDegrees(33), 1, Color3B::white(), erase},
      {AffineTransform::translation(4, 6), 1, Color3B::white(), erase},
  };
  std::mt19937 random(7);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  const BlendFunc blends[] = {kNormal, BlendFunc::additive(), erase, BlendFunc::alphaNonPremultiplied()};
  for (int i = 0; i < 40; ++i) {
    cases.push_back({AffineTransform::translation(uniform(-20, 40), uniform(-15, 30)) *
                         AffineTransform::rotationDegrees(uniform(-180, 180)) *
                         AffineTransform::scaling(uniform(0.3f, 3), uniform(0.3f, 3)),
                     uniform(0.2f, 1), Color3B::white(), blends[i % 4]});
  }
  for (const Case& c : cases) {
    auto a = testpx::filled(48, 40, argb(160, 10, 60, 90)), b = testpx::filled(48, 40, argb(160, 10, 60, 90));
    Renderer ra(*a, 1), rb(*b, 1);
    ra.pushClip(Rect(2, 1, 41, 36));
    rb.pushClip(Rect(2, 1, 41, 36));
    draw(ra, *strokes, c.m, c.opacity, c.tint, c.blend);
    draw(rb, *whole, c.m, c.opacity, c.tint, c.blend);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 48; ++x)
        ASSERT_EQ(at(*a, x, y), at(*b, x, y)) << x << "," << y << " case " << (&c - cases.data());
  }
}

// Whatever draws into a texture reports it, so that its painted bounds hold every pixel that is not
// transparent and an unchanged row is known unchanged.
TEST(Renderer, DrawsReportWhatTheyChangeInTheirTarget) {
  auto target = Texture::create(20, 16);
  Renderer r(*target, 1);
  r.clear({0, 0, 0, 0});
  EXPECT_TRUE(target->paintedBounds().empty());
  const uint64_t cleared = target->changes();
  r.fillRect(Rect(2, 3, 4, 2), AffineTransform::identity(), {255, 0, 0, 255}, 1);  // rows 11, 12
  EXPECT_EQ(target->paintedBounds(), (PixelBox{2, 11, 6, 13}));
  for (int y = 0; y < 16; ++y) EXPECT_EQ(target->rowChangedSince(y, cleared), y == 11 || y == 12) << y;
  r.fillRect(Rect(0, 0, 3, 3), AffineTransform::translation(14, 8) * AffineTransform::rotationDegrees(45),
             {0, 255, 0, 255}, 1);
  const PixelBox b = target->paintedBounds();
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 20; ++x)
      if (at(*target, x, y) != 0) EXPECT_TRUE(x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1) << x << "," << y;
  r.clear({0, 0, 0, 1});
  EXPECT_EQ(target->paintedBounds(), (PixelBox{0, 0, 20, 16})) << "an opaque clear paints everything";
  const uint64_t before = target->changes();
  target->data();  // writable pixels may change anywhere
  EXPECT_TRUE(target->rowChangedSince(5, before));
}

// A drawing under one clip of several pieces is, pixel for pixel, the drawing under each piece's own clip
// in turn, on every path (copy, own scalers, the compositor's transforms, fills), within an outer clip,
// within damage and in a band.
TEST(Renderer, ADrawingUnderAClipOfPiecesIsTheDrawingUnderEachPieceInTurn) {
  const int w = 96, h = 80;
  auto soft = Texture::create(24, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 24; ++x) {
      const uint32_t a = (x * 11 + y * 7) % 256;
      soft->data()[y * 24 + x] = argb(a, a * x / 24, a * y / 20, a / 2);
    }
  auto photo = pattern(40, 30);
  const std::vector<PixelBox> pieces{{4, 6, 30, 20}, {50, 6, 90, 20}, {10, 40, 70, 76}};
  const Rect outer(0, 0, 80, 70);  // pixels x 0..79, rows 10..79: cuts the second and third piece
  struct Drawing {
    const char* name;
    std::function<void(Renderer&)> draw;
  };
  const Drawing drawings[] = {
      {"a copy", [&](Renderer& r) { draw(r, *photo, AffineTransform::translation(3, 4)); }},
      {"scaled upright, faded", [&](Renderer& r) { draw(r, *soft, AffineTransform::translation(2.3f, 1.7f) * AffineTransform::scaling(3.1f, 2.6f), 0.7f); }},
      {"small and turned, added",
       [&](Renderer& r) {
         draw(r, *soft, AffineTransform::translation(40, 20) * AffineTransform::rotationDegrees(23), 1, Color3B::white(),
              BlendFunc::additive());
       }},
      {"large and turned", [&](Renderer& r) { draw(r, *photo, AffineTransform::translation(30, -10) * AffineTransform::rotationDegrees(31) * AffineTransform::scaling(2, 2)); }},
      {"tinted", [&](Renderer& r) { draw(r, *soft, AffineTransform::scaling(3.5f, 3.5f), 1, Color3B{200, 120, 60}); }},
      {"a fill", [&](Renderer& r) { r.fillRect(Rect(5, 5, 70, 60), AffineTransform::identity(), {40, 200, 90, 180}, 0.8f); }},
  };
  struct Limit {
    const char* name;
    std::vector<PixelBox> damage;
    int rowBegin, rowEnd;
  };
  const Limit limits[] = {{"whole", {}, 0, h}, {"within damage", {{0, 0, 40, 50}, {60, 15, 96, 80}}, 0, h}, {"a band", {}, 13, 45}};
  for (const Drawing& d : drawings)
    for (const Limit& l : limits) {
      auto together = testpx::filled(w, h, argb(255, 30, 60, 90)), apart = testpx::filled(w, h, argb(255, 30, 60, 90));
      Renderer a(*together, 1, l.rowBegin, l.rowEnd), b(*apart, 1, l.rowBegin, l.rowEnd);
      if (!l.damage.empty()) a.limitTo(l.damage), b.limitTo(l.damage);
      a.pushClip(outer);
      a.pushClip(pieces);
      d.draw(a);
      a.popClip();
      a.popClip();
      for (const PixelBox& p : pieces) {
        b.pushClip(outer);
        b.pushClip(Rect(p.x0, h - p.y1, p.x1 - p.x0, p.y1 - p.y0));
        d.draw(b);
        b.popClip();
        b.popClip();
      }
      EXPECT_EQ(std::memcmp(together->data(), apart->data(), size_t(w) * h * 4), 0) << d.name << ", " << l.name;
    }
}
