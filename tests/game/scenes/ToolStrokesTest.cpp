// How the real tools feel on the real content (iPhone 5 class): a few brisk passes of a wiping tool
// wear its layer away and earn the voice line, one dab or one pass only starts it.

#include <gtest/gtest.h>

#include <cmath>

#include "BuiltContent.h"
#include "MakeupFixture.h"
#include "SpaFixture.h"
#include "scenes/spa_treatments.h"

namespace scenes::testing {
namespace {

using engine::Vec2;
using shell::testing::DESKTOP_IPHONE5;
namespace st = spa_treatments;

// A stroke of the tool point along the spots, one touch event each, as a finger makes it. The tool's
// actions see the placement before each event's drag, so a still first move finds the grip and a still
// last one paints the last spot.
template <class Fixture>
void strokeAlong(Fixture& f, ToolLayer& tool, const std::vector<Vec2>& spots) {
  f.press(tool);
  tool.onTouch("moved", f.finger.x, f.finger.y);
  const Vec2 grip = tool.toolPoint - f.finger;
  for (const auto& spot : spots) {
    f.finger = spot - grip;
    tool.onTouch("moved", f.finger.x, f.finger.y);
  }
  tool.onTouch("moved", f.finger.x, f.finger.y);
  f.release();
}

float fraction(ScratchLayer& layer) {
  return layer.getPercentageTransparent(platform::EnhancedRenderTexture::DEFAULT_ALPHA_THRESHOLD);
}

class SpaStrokesTest : public SpaTest {
 public:
  using SpaTest::finger;
  using SpaTest::press;
  using SpaTest::release;

 protected:
  void SetUp() override {
    SpaTest::SetUp();
    if (!haveBuiltContent()) GTEST_SKIP() << "no generated content in " << SALON_BINARY_DIR;
    startOn(DESKTOP_IPHONE5);
    useBuiltContent();
    enterSpa(1);
    settle();
  }
  engine::Rect face() { return __G__nodeRect(*scratch(scene_spa::_tagScratchMask)); }
};

TEST_F(SpaStrokesTest, ThreeBriskPassesOfThePimpleToolClearTheSkinAndOneDabOrOnePassDoNot) {
  turnTo(3);
  auto pimples = scratch(scene_spa::_tagScratchAcnes);
  auto tool = this->tool(3, 2);
  const float untouched = fraction(*pimples);

  strokeAlong(*this, *tool, {face().center(), face().center()});
  EXPECT_LT(fraction(*pimples) - untouched, 0.01f) << "one dab only starts it";
  for (int pass = 0; pass < 3; ++pass) {
    strokeAlong(*this, *tool, zigzag(face(), pass % 2 == 0, pass * 8.0f));
    if (pass > 0) continue;
    EXPECT_LT(fraction(*pimples), st::PIMPLES_CLEAR_FRACTION) << "one pass is not enough";
    EXPECT_EQ(effectCount(scene_spa::voiceLine(5)), 0);
  }
  EXPECT_GE(fraction(*pimples), st::PIMPLES_CLEAR_FRACTION);
  EXPECT_GE(effectCount(scene_spa::voiceLine(5)), 1) << "the clear-skin line";
}

TEST_F(SpaStrokesTest, OneSlowPassOfTheForcepsAlongABrowPlucksMostOfItsHairs) {
  turnTo(3);
  auto hairs = scratch(scene_spa::_tagScratchEyebrows);
  const engine::Rect band = __G__nodeRect(*hairs);
  auto& texture = hairs->renderTexture->getTexture();
  const int width = texture.getPixelsWide(), height = texture.getPixelsHigh();
  // Hair ink (alpha) of the left brow near a path, and of the right brow.
  auto ink = [&](int x0, int x1) {
    long sum = 0;
    for (int y = 0; y < height; ++y)
      for (int x = x0; x < x1; ++x) sum += texture.data()[y * width + x] >> 24;
    return sum;
  };
  // Along the left brow, 2 points a touch event, following the middle of its hairs.
  std::vector<Vec2> path;
  for (int x = 0; x < width / 2; x += 2) {
    double sum = 0, weighted = 0;
    for (int y = 0; y < height; ++y)
      for (int c = std::max(0, x - 10); c < std::min(width / 2, x + 10); ++c) {
        const double a = texture.data()[y * width + c] >> 24;
        sum += a;
        weighted += a * y;
      }
    const float middle = sum > 0 ? static_cast<float>(weighted / sum) : height / 2.0f;
    path.emplace_back(band.minX() + x, band.maxY() - middle);
  }
  const long leftBefore = ink(0, width / 2), rightBefore = ink(width / 2, width);
  ASSERT_GT(leftBefore, 0);
  strokeAlong(*this, *tool(3, 3), path);
  EXPECT_LT(ink(0, width / 2), leftBefore / 2) << "most of the brow's hair ink plucked";
  EXPECT_EQ(ink(width / 2, width), rightBefore) << "the other brow untouched";
}

TEST_F(SpaStrokesTest, TwoPassesOfTheShowerWashAMaskOffAndOneLeavesSomeOfIt) {
  auto mask = scratch(scene_spa::_tagScratchMask);
  auto sponge = tool(1, 2), shower = tool(1, 3);
  strokeAlong(*this, *sponge, zigzag(face(), true));
  strokeAlong(*this, *sponge, zigzag(face(), false, 12));
  const float masked = fraction(*mask);
  ASSERT_LT(masked, 0.5f) << "the sponge covers the face";
  strokeAlong(*this, *shower, zigzag(face(), true));
  EXPECT_GT(fraction(*mask), masked);
  EXPECT_LT(fraction(*mask), 0.98f) << "one pass leaves some of it";
  strokeAlong(*this, *shower, zigzag(face(), false, 12));
  EXPECT_GE(fraction(*mask), 0.99f) << "washed off";
}

class MakeupStrokesTest : public MakeupTest {
 public:
  using MakeupTest::finger;
  using MakeupTest::press;
  using MakeupTest::release;

 protected:
  void SetUp() override {
    MakeupTest::SetUp();
    if (!haveBuiltContent()) GTEST_SKIP() << "no generated content in " << SALON_BINARY_DIR;
    startOn(DESKTOP_IPHONE5);
    useBuiltContent();
    enterMakeup(1);
    settle();
  }
};

// Lipstick at its part opacity builds up to it in a stroke and no further, however often its dabs cross.
TEST_F(MakeupStrokesTest, TheCleanserWipesBlendedLipstickInTwoOrThreePasses) {
  auto lips = paint(scene_makeup::_tagLips);
  const engine::Rect area = __G__nodeRect(*lips);
  turnTo(5);
  std::vector<Vec2> passes;
  for (int pass = 0; pass < 3; ++pass)
    for (const auto& spot : zigzag(area, pass % 2 == 0, pass * 4.0f, 12, 12)) passes.push_back(spot);
  strokeAlong(*this, *tool(5, 1), passes);
  ASSERT_LT(fraction(*lips), 0.9f) << "the lips painted";
  const auto& painted = lips->renderTexture->getTexture();
  const auto& picture = *lips->scratchSprite->getTexture();
  ASSERT_EQ(painted.getPixelsWide(), picture.getPixelsWide());
  int over = 0;
  for (int i = 0; i < painted.getPixelsWide() * painted.getPixelsHigh(); ++i)
    over += static_cast<int>(painted.data()[i] >> 24) > static_cast<int>((picture.data()[i] >> 24) * 0.6 + 2);
  EXPECT_EQ(over, 0) << "pixels past the lipstick's opacity";

  std::vector<float> after;
  for (int pass = 0; pass < 3; ++pass) {
    strokeAlong(*this, cleanser(), zigzag(area, pass % 2 == 0, pass * 8.0f));
    after.push_back(fraction(*lips));
  }
  EXPECT_LT(after[0], 0.99f) << "one pass leaves some of it";
  EXPECT_GE(after[2], 0.99f) << "wiped by the third pass";
}

TEST_F(MakeupStrokesTest, OneDabNeverEarnsAPaintingLineAndAFewPassesDo) {
  const struct {
    int page, index, tag, line;
  } tools[] = {{2, 2, scene_makeup::_tagEyeline, 2},
               {2, 3, scene_makeup::_tagEyeshadow, 3},
               {4, 2, scene_makeup::_tagBlusher, 5}};
  for (const auto& t : tools) {
    SCOPED_TRACE(t.line);
    turnTo(t.page);
    auto layer = paint(t.tag);
    const engine::Rect area = __G__nodeRect(*layer);
    strokeAlong(*this, *tool(t.page, t.index), {area.center()});
    EXPECT_EQ(effectCount(scene_makeup::voiceLine(t.line)), 0) << "a tap";
    for (int pass = 0; pass < 3; ++pass)
      strokeAlong(*this, *tool(t.page, t.index), zigzag(area, pass % 2 == 0, pass * 4.0f, 12, 12));
    EXPECT_EQ(effectCount(scene_makeup::voiceLine(t.line)), 1) << "three passes over the feature";
  }
}

}  // namespace
}  // namespace scenes::testing
