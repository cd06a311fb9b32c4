/*
 * Checks which part of its sprite a ProgressTimer draws at a given percentage, as a bar and as a
 * radial sweep, and that it takes over the sprite's image and size. The drawing tests go through
 * shown(), which paints the timer into a small target and turns the result into text, so that each
 * expectation reads as a picture with the top row first.
 */
#include "RenderFixture.h"
#include "engine/ProgressTimer.h"
#include "engine/Renderer.h"

using namespace engine;
using testpx::argb;

using ProgressTimerTest = RenderFixture;

namespace {

// Pixels a progress timer over a 4 x 4 opaque sprite shows, as a string of rows ('#' drawn, '.' not).
std::string shown(ProgressTimer& timer) {
  auto target = Texture::create(4, 4);
  Renderer r(*target, 1);
  // The middle of the target, so that the full sprite covers its 16 pixels exactly.
  timer.setPosition(2, 2);
  timer.visit(r, AffineTransform::identity(), 1);
  std::string rows;
  for (int y = 0; y < 4; ++y) {
    // More than half covered counts as drawn, which settles pixels that an edge only partly
    // covers.
    for (int x = 0; x < 4; ++x) rows += (target->data()[y * 4 + x] >> 24) > 128 ? '#' : '.';
    rows += '\n';
  }
  return rows;
}

}  // namespace

TEST_F(ProgressTimerTest, BarGrowsFromTheMidpointAlongTheChangeRate) {
  const struct {
    const char* name;
    // The midpoint's y counts from the bottom, while the text starts at the top. A rate of 0 keeps
    // the full extent on that axis; with 1 on both, 50 percent shows half of each, 2 x 2 of the 4
    // x 4 pixels.
    Vec2 midpoint, rate;
    float percent;
    const char* expected;
  } cases[] = {
      {"from the left edge", {0, 0}, {1, 0}, 50, "##..\n##..\n##..\n##..\n"},
      {"from the right edge", {1, 0}, {1, 0}, 25, "...#\n...#\n...#\n...#\n"},
      {"from the bottom", {0, 0}, {0, 1}, 50, "....\n....\n####\n####\n"},
      {"from the centre both ways", {0.5f, 0.5f}, {1, 1}, 50, "....\n.##.\n.##.\n....\n"},
      {"nothing at zero", {0, 0}, {1, 0}, 0, "....\n....\n....\n....\n"},
      {"everything at a hundred", {0, 0}, {1, 0}, 100, "####\n####\n####\n####\n"},
  };
  for (const auto& c : cases) {
    auto timer = ProgressTimer::create(Sprite::createWithTexture(testpx::filled(4, 4, argb(255, 0, 0, 255))));
    timer->setType(ProgressTimer::Type::Bar);
    timer->setMidpoint(c.midpoint);
    timer->setBarChangeRate(c.rate);
    timer->setPercentage(c.percent);
    EXPECT_EQ(shown(*timer), c.expected) << c.name;
  }
}

TEST_F(ProgressTimerTest, RadialSweepsClockwiseFromTwelve) {
  auto timer = ProgressTimer::create(Sprite::createWithTexture(testpx::filled(4, 4, argb(255, 0, 0, 255))));
  // No type has been set, so this pins radial as the default.
  EXPECT_EQ(timer->getType(), ProgressTimer::Type::Radial);
  timer->setPercentage(25);
  EXPECT_EQ(shown(*timer), "..##\n..##\n....\n....\n");
  timer->setPercentage(75);
  EXPECT_EQ(shown(*timer), "..##\n..##\n####\n####\n");  // every quadrant but the top-left
}

TEST_F(ProgressTimerTest, ShowsItsSpritesImageAndSize) {
  writeImage("bar.png", 6, 2, argb(255, 0, 255, 0));
  auto timer = ProgressTimer::create(Sprite::create("bar.png"));
  EXPECT_EQ(timer->imagePath(), "bar.png");
  EXPECT_EQ(timer->getContentSize(), Size(6, 2));
  timer->setPercentage(150);
  EXPECT_EQ(timer->getPercentage(), 100);
  timer->setPercentage(-5);
  EXPECT_EQ(timer->getPercentage(), 0);
}
