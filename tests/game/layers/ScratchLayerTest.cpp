#include <functional>

#include "game/layers/LayerFixture.h"
#include "layers/ScratchLayer.h"
#include "platform/Scribble.h"

namespace {

using engine::BlendFactor;

// A scratch layer over a 40 x 40 point picture that is opaque red only where 10 <= x < 30 and y < 30
// (points from the bottom-left), so 62.5 % of it is transparent. Its centre is at (200, 300), so the
// world point (180 + x, 280 + y) is the layer point (x, y).
class ScratchLayerTest : public LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    engine::Director::getInstance().setFrameSize({640, 1136}, pixelsPerPoint);
  }

  // A texture of w x h points whose pixel at point (x, y) from the bottom-left is given, premultiplied.
  engine::SpritePtr picture(int w, int h, const std::function<uint32_t(float x, float y)>& pixel) {
    const int f = static_cast<int>(pixelsPerPoint);
    auto texture = engine::Texture::create(w * f, h * f);
    for (int row = 0; row < h * f; ++row) {
      for (int col = 0; col < w * f; ++col) {
        texture->data()[row * w * f + col] = pixel((col + 0.5f) / f, h - (row + 0.5f) / f);
      }
    }
    return engine::Sprite::createWithTexture(texture);
  }
  engine::SpritePtr redPicture() {
    return picture(40, 40, [](float x, float y) { return x >= 10 && x < 30 && y < 30 ? 0xffff0000u : 0u; });
  }
  engine::SpritePtr squareBrush() {
    return picture(10, 10, [](float, float) { return 0xffffffffu; });
  }

  ScratchLayerPtr make(bool out, bool withBrush = true) {
    auto layer = ScratchLayer::create();
    layer->scratchOut = out;
    layer->scratchSprite = redPicture();
    layer->brushSprite = squareBrush();
    layer->setupScratch(withBrush);
    layer->reset();
    layer->setPosition(200, 300);
    root->addChild(layer);
    root->addToTouchResponders(layer);
    return layer;
  }

  // A touch at the layer point.
  void touch(const char* kind, float x, float y) { root->onTouch(kind, 180 + x, 280 + y); }

  // The straight colour at a layer point.
  engine::Color4B colourAt(const ScratchLayerPtr& layer, float x, float y) {
    const auto& texture = layer->renderTexture->getTexture();
    const int f = static_cast<int>(pixelsPerPoint);
    return texture.pixelAt(static_cast<int>(x * f), static_cast<int>((40 - y) * f));
  }

  float pixelsPerPoint = 1;
};

TEST_F(ScratchLayerTest, DabsChangeTheTransparentShareExactly) {
  struct Case {
    const char* name;
    bool out;
    float pixelsPerPoint;
    float afterReset, afterFirst, afterOutside, afterEdge, afterCorner;
  };
  const std::vector<Case> cases = {
      {"scratch-out erases the picture", true, 1, 0.625f, 0.6875f, 0.6875f, 0.71875f, 0.749375f},
      {"scratch-in reveals it", false, 1, 1.0f, 0.9375f, 0.9375f, 0.90625f, 0.875625f},
      {"scratch-out, two pixels a point", true, 2, 0.625f, 0.6875f, 0.6875f, 0.71875f, 0.749375f},
      {"scratch-in, two pixels a point", false, 2, 1.0f, 0.9375f, 0.9375f, 0.90625f, 0.875625f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pixelsPerPoint = c.pixelsPerPoint;
    SetUp();
    auto layer = make(c.out);
    EXPECT_FLOAT_EQ(layer->getPercentageTransparent(), c.afterReset);
    touch("began", 20, 20);  // wholly on the red
    EXPECT_FLOAT_EQ(layer->getPercentageTransparent(), c.afterFirst);
    EXPECT_TRUE(layer->scratchBegan);
    // A hole in the picture, or the picture's own colour.
    const engine::Color4B painted = c.out ? engine::Color4B{0, 0, 0, 0} : engine::Color4B{255, 0, 0, 255};
    EXPECT_EQ(colourAt(layer, 20, 20), painted);
    touch("moved", 20, 35);  // above the red, where the picture is empty
    EXPECT_FLOAT_EQ(layer->getPercentageTransparent(), c.afterOutside);
    touch("moved", 10, 20);  // half on its left edge
    EXPECT_FLOAT_EQ(layer->getPercentageTransparent(), c.afterEdge);
    touch("moved", 12, 2);  // reaching past the bottom edge: 7 x 7 points of red
    EXPECT_FLOAT_EQ(layer->getPercentageTransparent(), c.afterCorner);
    touch("ended", 10, 20);
    EXPECT_FALSE(layer->scratchBegan);

    layer->reset();
    EXPECT_FLOAT_EQ(layer->getPercentageTransparent(), c.afterReset);
    TearDown();
  }
}

TEST_F(ScratchLayerTest, ResetBrushSetsTheBlendingOfTheMode) {
  auto out = make(true);
  EXPECT_EQ(out->brushSprite->getBlendFunc(),
            (engine::BlendFunc{BlendFactor::ZERO, BlendFactor::ONE_MINUS_SRC_ALPHA}));
  EXPECT_FALSE(out->brushTexture);

  auto in = make(false);
  auto brush = squareBrush();
  brush->setScale(2);
  in->resetBrush(brush);
  EXPECT_EQ(in->brushSprite, brush);
  EXPECT_EQ(in->brushSize, engine::Size(20, 20));
  EXPECT_EQ(brush->getBlendFunc(), engine::BlendFunc::alphaNonPremultiplied());
  ASSERT_TRUE(in->brushTexture);
  EXPECT_EQ(in->brushTexture->getContentSize(), engine::Size(20, 20));
  EXPECT_EQ(in->brushTexture->getSprite()->getBlendFunc(), engine::BlendFunc::alphaNonPremultiplied());
}

TEST_F(ScratchLayerTest, ThresholdDefaultsToATenthOfFullAlpha) {
  auto layer = ScratchLayer::create();
  layer->scratchSprite = picture(20, 20, [](float, float) { return 0x14141414u; });  // alpha 20 of 255
  layer->setupScratch();
  layer->reset();
  EXPECT_FLOAT_EQ(layer->getPercentageTransparent(), 1.0f);
  EXPECT_FLOAT_EQ(layer->getPercentageTransparent(0.05f), 0.0f);
}

TEST_F(ScratchLayerTest, SetupAgainResizesTheLayerButKeepsTheTexture) {
  auto layer = make(true);
  auto texture = layer->renderTexture;
  layer->scratchSprite = picture(60, 20, [](float, float) { return 0xff00ff00u; });
  layer->setupScratch(true);
  EXPECT_EQ(layer->getContentSize(), engine::Size(60, 20));
  EXPECT_EQ(layer->renderTexture, texture);
  EXPECT_EQ(texture->getContentSize(), engine::Size(40, 40));
  EXPECT_FLOAT_EQ(layer->getPercentageTransparent(), 0.625f);  // the old painting stays until reset
}

TEST_F(ScratchLayerTest, WithoutResetBrushOnlyThePainterPaints) {
  auto layer = make(false, false);
  touch("began", 20, 20);
  touch("ended", 20, 20);
  EXPECT_FLOAT_EQ(layer->getPercentageTransparent(), 1.0f);

  auto painter = platform::Scribble::create(squareBrush());
  painter->setBrushType(platform::eScribbleBrushTypeBrush);
  painter->paint(layer->scratchSprite.get(), layer->renderTexture.get(), {200, 300});
  EXPECT_FLOAT_EQ(layer->getPercentageTransparent(), 0.9375f);
}

TEST_F(ScratchLayerTest, EnterAndExitAreLoggedWithTheTag) {
  auto layer = ScratchLayer::create();
  layer->scratchOut = false;
  layer->scratchSprite = redPicture();
  layer->brushSprite = squareBrush();
  layer->setupScratch(true);
  root->addChild(layer, 0, 12);
  ASSERT_TRUE(layer->brushTexture);
  root->removeChild(layer);
  EXPECT_EQ(log, (std::vector<std::string>{"register scratch tick callback for layer tag 12",
                                           "unregister scratch tick callback for layer tag 12"}));
  EXPECT_FALSE(layer->brushTexture);

  // Carried into another tree, it paints there again.
  layer->reset();
  layer->setPosition(200, 300);
  root->addChild(layer);
  root->addToTouchResponders(layer);
  touch("began", 20, 20);
  EXPECT_FLOAT_EQ(layer->getPercentageTransparent(), 0.9375f);
}

}  // namespace
