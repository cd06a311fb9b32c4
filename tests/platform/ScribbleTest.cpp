#include <cmath>
#include <functional>

#include "Pixels.h"
#include "PlatformFixture.h"
#include "engine/Sprite.h"
#include "platform/EnhancedRenderTexture.h"
#include "platform/Scribble.h"

using platform::EnhancedRenderTexture;
using platform::Scribble;
using platformtest::argb;

namespace {

constexpr int CANVAS = 32, BRUSH = 8;

uint32_t channel(uint32_t word, int shift) { return (word >> shift) & 0xff; }

// a towards b by k/255, rounded per channel: the reference the painter must meet (within 1).
uint32_t mix(uint32_t a, uint32_t b, double k) {
  uint32_t out = 0;
  for (int s = 0; s < 32; s += 8)
    out |= static_cast<uint32_t>(std::lround(channel(a, s) * (1 - k) + channel(b, s) * k)) << s;
  return out;
}

bool near(uint32_t got, uint32_t want) {
  for (int s = 0; s < 32; s += 8)
    if (std::abs(static_cast<int>(channel(got, s)) - static_cast<int>(channel(want, s))) > 1) return false;
  return true;
}

class ScribbleTest : public PlatformFixture {
 protected:
  void SetUp() override {
    PlatformFixture::SetUp();
    // The canvas sits in a moved parent, so world and canvas coordinates differ.
    parent = engine::Node::create();
    parent->setPosition(50, 60);
    canvas = EnhancedRenderTexture::create(CANVAS, CANVAS);
    canvas->setPosition(100, 200);
    parent->addChild(canvas);
    // Brush alpha in three bands: full, half, none.
    brush = engine::Sprite::createWithTexture(platformtest::texture(BRUSH, BRUSH, [](int x, int y) {
      uint32_t a = (x + y) % 3 == 0 ? 255 : (x + y) % 3 == 1 ? 128 : 0;
      return argb(a, a, a, a);
    }));
    picture = engine::Sprite::createWithTexture(
        platformtest::texture(CANVAS, CANVAS, [](int x, int y) { return argb(255, x * 8, y * 8, 77); }));
  }

  // The world point of a point in the canvas's own space.
  engine::Vec2 world(float x, float y) const {
    return {50 + 100 - CANVAS / 2.0f + x, 60 + 200 - CANVAS / 2.0f + y};
  }
  uint32_t* pixels() { return canvas->getTexture().data(); }
  std::vector<uint32_t> snapshot() { return {pixels(), pixels() + CANVAS * CANVAS}; }
  void fillCanvas(uint32_t word) { std::fill(pixels(), pixels() + CANVAS * CANVAS, word); }
  // Brush alpha over canvas pixel (x, y) for a dab of the unscaled brush whose top-left is at (left, top).
  uint32_t brushAlpha(int x, int y, int left, int top, int scale = 1) {
    int u = x - left, v = y - top;
    if (u < 0 || v < 0 || u >= BRUSH * scale || v >= BRUSH * scale) return 0;
    return brush->getTexture()->data()[(v / scale) * BRUSH + u / scale] >> 24;
  }
  // Checks every pixel: where the brush has no alpha nothing changed, elsewhere the expectation holds.
  // The reach of one dab: brush alpha over each canvas pixel.
  std::function<uint32_t(int, int)> dab(int left, int top, int scale = 1) {
    return [=, this](int x, int y) { return brushAlpha(x, y, left, top, scale); };
  }
  template <class Want>
  void expectDab(const std::vector<uint32_t>& before, const std::function<uint32_t(int, int)>& reach,
                 Want want) {
    int changed = 0, covered = 0;
    for (int y = 0; y < CANVAS; ++y)
      for (int x = 0; x < CANVAS; ++x) {
        const size_t i = y * CANVAS + x;
        const uint32_t a = reach(x, y);
        changed += pixels()[i] != before[i];
        if (a == 0) {
          ASSERT_EQ(pixels()[i], before[i]) << "outside the brush at " << x << "," << y;
          continue;
        }
        ++covered;
        const uint32_t expected = want(x, y, a, before[i]);
        ASSERT_TRUE(near(pixels()[i], expected)) << std::hex << "at " << std::dec << x << "," << y << " got "
                                                 << std::hex << pixels()[i] << " want " << expected;
      }
    EXPECT_GT(covered, 0);
    EXPECT_GT(changed, 0);
  }

  std::shared_ptr<engine::Node> parent;
  std::shared_ptr<EnhancedRenderTexture> canvas;
  engine::SpritePtr brush, picture;
};

TEST_F(ScribbleTest, BrushDabRevealsThePictureThroughTheBrushAlpha) {
  auto painter = Scribble::create(brush);
  painter->setBrushType(platform::eScribbleBrushTypeBrush, false);
  const auto before = snapshot();
  painter->paint(picture.get(), canvas.get(), world(16, 16));
  // Centre (16, 16) up from the bottom is pixel (16, 16) down from the top: the dab spans 12..19.
  expectDab(before, dab(12, 12), [&](int x, int y, uint32_t a, uint32_t was) {
    return mix(was, picture->getTexture()->data()[y * CANVAS + x], a / 255.0);
  });
  EXPECT_EQ(pixels()[12 * CANVAS + 12], picture->getTexture()->data()[12 * CANVAS + 12])
      << "full alpha is exact";
}

TEST_F(ScribbleTest, EraserKeepsWhatTheOpacityLeaves) {
  const struct { uint8_t opacity; } cases[] = {{0}, {230}, {255}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.opacity));
    fillCanvas(argb(200, 100, 50, 20));
    auto painter = Scribble::create(brush);
    painter->setBrushType(platform::eScribbleBrushTypeEaser, false);
    brush->setOpacity(c.opacity);
    const auto before = snapshot();
    painter->paint(nullptr, canvas.get(), world(5, 27));  // top-left corner: the dab spans 1..8
    if (c.opacity == 255) {
      EXPECT_EQ(snapshot(), before) << "a fully opaque eraser keeps everything";
      continue;
    }
    expectDab(before, dab(1, 1), [&](int, int, uint32_t a, uint32_t was) {
      return mix(0, was, 1 - a / 255.0 * (1 - c.opacity / 255.0));
    });
    if (c.opacity == 0) EXPECT_EQ(pixels()[1 * CANVAS + 1], 0u) << "opacity 0 erases fully at the first dab";
  }
}

TEST_F(ScribbleTest, ScaledBrushAtTheEdgeCoversItsScaledShapeInsideTheCanvas) {
  auto painter = Scribble::create(brush);
  painter->setBrushType(platform::eScribbleBrushTypeEaser, false);
  brush->setOpacity(0);
  brush->setScale(2);
  fillCanvas(argb(255, 255, 255, 255));
  const auto before = snapshot();
  painter->paint(nullptr, canvas.get(), world(30, 2));  // 16 x 16 dab from (22, 22), cut by the canvas edge
  expectDab(before, dab(22, 22, 2),
            [](int, int, uint32_t a, uint32_t was) { return mix(0, was, 1 - a / 255.0); });
}

TEST_F(ScribbleTest, BlendedStrokeStartsFromTheSavedCanvasAndNeverLaysMoreThanItsOpacity) {
  const uint32_t earlier = argb(255, 0, 0, 255);
  fillCanvas(earlier);
  brush->setOpacity(153);  // 0.6
  auto blended = Scribble::create(brush);
  blended->setBrushType(platform::eScribbleBrushTypeBrush, true);
  blended->saveCanvasTexture(canvas.get());
  const auto before = snapshot();
  blended->paint(picture.get(), canvas.get(), world(16, 16));
  blended->paint(picture.get(), canvas.get(), world(16, 16));
  blended->paint(picture.get(), canvas.get(), world(17, 16));  // overlapping dab, one pixel on
  // The stroke's brush alpha builds up as layers of paint would, each dab laying its share of a stroke
  // of dabs a quarter of a dab apart; the opacity scales the whole stroke.
  auto built = [&](int x, int y) {
    const double share = Scribble::DAB_SPACING / 0.25;
    const double a = brushAlpha(x, y, 12, 12) / 255.0, b = brushAlpha(x, y, 13, 12) / 255.0;
    return 1 - std::pow(1 - a, 2 * share) * std::pow(1 - b, share);
  };
  auto either = [&](int x, int y) { return std::max(brushAlpha(x, y, 12, 12), brushAlpha(x, y, 13, 12)); };
  expectDab(before, either, [&](int x, int y, uint32_t, uint32_t) {
    return mix(earlier, picture->getTexture()->data()[y * CANVAS + x], built(x, y) * 153 / 255.0);
  });
  const size_t thrice = 12 * CANVAS + 13;  // full alpha twice, then half: still one coat at 0.6
  EXPECT_TRUE(near(pixels()[thrice], mix(earlier, picture->getTexture()->data()[thrice], 153 / 255.0)));

  // Without blending the same dabs pile up towards the picture.
  fillCanvas(earlier);
  auto plain = Scribble::create(brush);
  plain->setBrushType(platform::eScribbleBrushTypeBrush, false);
  plain->paint(picture.get(), canvas.get(), world(16, 16));
  plain->paint(picture.get(), canvas.get(), world(16, 16));
  const size_t full = 12 * CANVAS + 12;  // a full-alpha brush pixel
  const uint32_t target = picture->getTexture()->data()[full];
  const double k = 153 / 255.0;
  EXPECT_TRUE(near(pixels()[full], mix(mix(earlier, target, k), target, k)));
}

// A finger filling a cheek: rows of soft round dabs closer than the brush is wide, zig-zag, at the
// blusher's opacity over a part-opaque picture. Where the fringes of neighbouring dabs overlap the paint
// must build up, or the gaps between dab centres stay light and show as a grid of seams.
TEST_F(ScribbleTest, BlendedFingerFillBuildsUpBetweenDabsWithoutSeams) {
  constexpr int SOFT = 16;
  constexpr uint32_t OPACITY = 229, PICTURE_ALPHA = 160;
  auto soft = engine::Sprite::createWithTexture(platformtest::texture(SOFT, SOFT, [](int x, int y) {
    const double r = std::hypot(x + 0.5 - SOFT / 2.0, y + 0.5 - SOFT / 2.0);
    const auto a = static_cast<uint32_t>(std::lround(255 * std::max(0.0, 1 - r / (SOFT / 2.0))));
    return argb(a, a, a, a);
  }));
  ASSERT_EQ(soft->getTexture()->data()[0] >> 24, 0u) << "the brush's square corners are clear";
  auto pink = engine::Sprite::createWithTexture(
      platformtest::filled(CANVAS, CANVAS, argb(PICTURE_ALPHA, 150, 60, 90)));
  soft->setOpacity(OPACITY);
  auto painter = Scribble::create(soft);
  painter->setBrushType(platform::eScribbleBrushTypeBrush, true);
  painter->saveCanvasTexture(canvas.get());

  // How far a pixel is painted, as a fraction of the picture.
  auto coverage = [&](size_t i) { return (pixels()[i] >> 24) / static_cast<double>(PICTURE_ALPHA); };
  const int columns[] = {8, 14, 20, 26}, rows[] = {10, 17, 24};  // touch points, y down
  int lastX = columns[0], lastY = rows[0];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) {
      const int x = columns[r % 2 ? 3 - c : c], y = rows[r];
      SCOPED_TRACE(testing::Message() << "stroke to " << x << "," << y);
      const auto before = snapshot();
      painter->paint(pink.get(), canvas.get(), world(x, CANVAS - y));
      // Dabs lie along the way from the last point: nothing changes beyond a brush's reach of it.
      const int reachX0 = std::min(x, lastX) - SOFT / 2, reachX1 = std::max(x, lastX) + SOFT / 2;
      const int reachY0 = std::min(y, lastY) - SOFT / 2, reachY1 = std::max(y, lastY) + SOFT / 2;
      lastX = x;
      lastY = y;
      for (int py = 0; py < CANVAS; ++py)
        for (int px = 0; px < CANVAS; ++px) {
          const size_t i = py * CANVAS + px;
          const bool reached = px >= reachX0 && px <= reachX1 && py >= reachY0 && py <= reachY1;
          if (!reached)
            ASSERT_EQ(pixels()[i], before[i]) << "beyond the brush's reach at " << px << "," << py;
          ASSERT_GE(pixels()[i] >> 24, before[i] >> 24) << "coverage fell at " << px << "," << py;
          ASSERT_LE(coverage(i), OPACITY / 255.0 + 0.01) << "past the brush opacity at " << px << "," << py;
        }
    }

  // Between the dab centres the fill is nearly even: no light seams along the cell edges.
  double lightest = 1;
  for (int py = rows[0]; py <= rows[2]; ++py)
    for (int px = columns[0]; px <= columns[3]; ++px)
      lightest = std::min(lightest, coverage(py * CANVAS + px));
  EXPECT_GT(lightest, 0.8 * OPACITY / 255.0);
}

// One straight blended stroke of a soft round brush: the paint fades out across the brush's soft rim as
// the brush itself does, instead of filling the rim to the stroke's full strength as a hard-edged band.
TEST_F(ScribbleTest, BlendedStrokeOfASoftBrushFadesOutAcrossItsRim) {
  constexpr int SOFT = 16;
  auto soft = engine::Sprite::createWithTexture(platformtest::texture(SOFT, SOFT, [](int x, int y) {
    const double r = std::hypot(x + 0.5 - SOFT / 2.0, y + 0.5 - SOFT / 2.0);
    const auto a = static_cast<uint32_t>(std::lround(255 * std::max(0.0, 1 - r / (SOFT / 2.0))));
    return argb(a, a, a, a);
  }));
  soft->setOpacity(229);
  auto painter = Scribble::create(soft);
  painter->setBrushType(platform::eScribbleBrushTypeBrush, true);
  painter->saveCanvasTexture(canvas.get());
  auto white = engine::Sprite::createWithTexture(platformtest::filled(CANVAS, CANVAS, argb(255, 255, 255, 255)));
  for (int x = 0; x <= CANVAS; x += 4) painter->paint(white.get(), canvas.get(), world(x, 16));
  // Coverage a given number of pixels off the stroke's line, as a fraction of the stroke's opacity.
  auto coverage = [&](int off) { return (pixels()[(15 - off) * CANVAS + 16] >> 24) / 229.0; };
  EXPECT_GT(coverage(0), 0.9);
  EXPECT_LT(coverage(5), 0.75) << "the rim, three brush pixels from its edge, fills up";
  EXPECT_GT(coverage(5), 0.2);
  EXPECT_LT(coverage(6), coverage(4));
}

// A fast finger: two touch points far apart. The stroke is continuous between them, each canvas and
// brush type keeping its own way, and a point far off the canvas costs only the dabs over the canvas.
TEST_F(ScribbleTest, StrokeLaysDabsAlongTheWayBetweenItsPoints) {
  auto solid =
      engine::Sprite::createWithTexture(platformtest::filled(BRUSH, BRUSH, argb(255, 255, 255, 255)));
  solid->setOpacity(0);
  const struct {
    const char* name;
    engine::Vec2 from, to;
  } ways[] = {{"across", world(4, 16), world(28, 16)},
              {"diagonal", world(4, 4), world(28, 28)},
              {"from far away", world(-1e7f, 16), world(28, 16)}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    fillCanvas(argb(255, 255, 255, 255));
    auto painter = Scribble::create(solid);
    painter->setBrushType(platform::eScribbleBrushTypeEaser, false);
    painter->paint(nullptr, canvas.get(), way.from);
    painter->paint(nullptr, canvas.get(), way.to);
    // Every canvas pixel on the way between the two points is cleared.
    const engine::Vec2 a = canvas->getSprite()->convertToNodeSpace(way.from);
    const engine::Vec2 b = canvas->getSprite()->convertToNodeSpace(way.to);
    for (float t = 0; t <= 1; t += 0.01f) {
      const float x = a.x + (b.x - a.x) * t, y = a.y + (b.y - a.y) * t;
      if (x < 0 || x >= CANVAS) continue;
      const int px = static_cast<int>(x), py = CANVAS - 1 - static_cast<int>(y);
      ASSERT_EQ(pixels()[py * CANVAS + px], 0u) << "a gap at " << px << "," << py;
    }
  }

  // Erasing then painting one canvas in the same stroke: the paint follows its own way, not the eraser's.
  fillCanvas(0);
  auto painter = Scribble::create(solid);
  solid->setOpacity(255);
  for (engine::Vec2 point : {world(4, 16), world(28, 16)}) {
    painter->setBrushType(platform::eScribbleBrushTypeEaser, false);
    painter->paint(nullptr, canvas.get(), point);
    painter->setBrushType(platform::eScribbleBrushTypeBrush, false);
    painter->paint(picture.get(), canvas.get(), point);
  }
  for (int x = 4; x < 28; ++x)
    EXPECT_EQ(pixels()[15 * CANVAS + x], picture->getTexture()->data()[15 * CANVAS + x]) << x;
}

TEST_F(ScribbleTest, PainterKeepsItsBrushAndIgnoresMissingParts) {
  auto painter = Scribble::create(brush);
  EXPECT_EQ(painter->getBrush(), brush);
  const auto before = snapshot();
  painter->paint(nullptr, canvas.get(), world(16, 16));  // a brush dab needs a picture
  painter->paint(picture.get(), static_cast<EnhancedRenderTexture*>(nullptr), world(16, 16));
  painter->paint(picture.get(), canvas.get(), world(-100, -100));  // wholly outside
  EXPECT_EQ(snapshot(), before);
}

// Two pixels a point: the dab of a 4-point brush (8 texture pixels) covers 8 x 8 canvas pixels.
TEST(ScribbleOnTheIpadClass, PointsBecomePixelsOnBothSides) {
  engine::Director::reset();
  engine::Director::getInstance().setFrameSize({1536, 2048}, 2);
  auto canvas = EnhancedRenderTexture::create(16, 16);  // 32 x 32 pixels
  canvas->setPosition(8, 8);
  auto brush = engine::Sprite::createWithTexture(platformtest::filled(8, 8, argb(255, 255, 255, 255)));
  ASSERT_EQ(brush->getContentSize(), (engine::Size{4, 4}));
  std::fill(canvas->getTexture().data(), canvas->getTexture().data() + 32 * 32, argb(255, 9, 9, 9));
  auto painter = Scribble::create(brush);
  painter->setBrushType(platform::eScribbleBrushTypeEaser, false);
  brush->setOpacity(0);
  painter->paint(nullptr, canvas.get(),
                 {4, 12});  // 4 points in, 4 down from the top: centred on pixel (8, 8)
  int cleared = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const bool inside = x >= 4 && x < 12 && y >= 4 && y < 12;
      const uint32_t p = canvas->getTexture().data()[y * 32 + x];
      EXPECT_EQ(p == 0, inside) << x << "," << y;
      cleared += p == 0;
    }
  EXPECT_EQ(cleared, 64);
  engine::Director::reset();
}

// An image shared by every class holds one pixel a point; on the iPad's canvas of two it is revealed at
// the canvas's density, nearest pixel: exactly as a copy of it made at that density would be.
TEST(ScribbleOnTheIpadClass, APictureOfAnotherDensityPaintsAsItsCopyAtTheCanvasDensity) {
  engine::Director::reset();
  engine::Director::getInstance().setFrameSize({1536, 2048}, 2);
  auto pattern = [](int x, int y) { return argb(255, (x * 37) % 256, (y * 53) % 256, (x ^ y) % 256); };
  auto low = platformtest::texture(23, 19, pattern);
  low->setPixelsPerPoint(1);
  auto copy = platformtest::texture(46, 38, [&](int x, int y) { return pattern(x / 2, y / 2); });
  auto brush = engine::Sprite::createWithTexture(platformtest::texture(10, 10, [](int x, int y) {
    const uint32_t a = (x + 2 * y) % 4 == 0 ? 0 : 60 + 40 * ((x * y) % 5);
    return argb(a, a, a, a);
  }));
  for (bool blended : {false, true}) {
    SCOPED_TRACE(blended ? "blended" : "plain");
    auto paintWith = [&](const engine::TexturePtr& image) {
      auto canvas = EnhancedRenderTexture::create(20, 20);  // 40 x 40 pixels, a little wider than the picture
      canvas->setPosition(10, 10);
      std::fill(canvas->getTexture().data(), canvas->getTexture().data() + 40 * 40, argb(255, 9, 90, 9));
      auto picture = engine::Sprite::createWithTexture(image);
      auto painter = Scribble::create(brush);
      painter->setBrushType(platform::eScribbleBrushTypeBrush, blended);
      if (blended) painter->saveCanvasTexture(canvas);
      for (engine::Vec2 at : {engine::Vec2(2, 3), engine::Vec2(9.5f, 7), engine::Vec2(17, 18.5f), engine::Vec2(21, 2)})
        painter->paint(picture.get(), canvas.get(), at);
      const uint32_t* p = canvas->getTexture().data();
      return std::vector<uint32_t>(p, p + 40 * 40);
    };
    const auto fromLow = paintWith(low), fromCopy = paintWith(copy);
    EXPECT_EQ(fromLow, fromCopy);
    EXPECT_NE(fromLow, std::vector<uint32_t>(40 * 40, argb(255, 9, 90, 9))) << "the dabs painted";
  }
  engine::Director::reset();
}

}  // namespace
