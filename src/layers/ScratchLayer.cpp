/*
 * Paints brush dabs into a render texture at the touch point, either cutting holes in a picture or
 * revealing it piece by piece. setupScratch makes the texture, resetBrush prepares the brush for
 * the mode in scratchOut, and reset draws the starting look. Touches then update scratchPoint and
 * call doScratch, which picks the dab for the mode. The sprites are not children of the layer, so
 * they are drawn by explicit visits between begin and end.
 */
#include "layers/ScratchLayer.h"

#include "shell/common.h"

namespace {
using engine::BlendFactor;
constexpr engine::BlendFunc _ERASE{BlendFactor::ZERO, BlendFactor::ONE_MINUS_SRC_ALPHA};
constexpr engine::BlendFunc _NORMAL{BlendFactor::SRC_ALPHA, BlendFactor::ONE_MINUS_SRC_ALPHA};
// The new pixel is multiplied by the alpha already there and replaces it: over alpha 0.5 the
// picture comes out at half strength, over 0 it vanishes.
constexpr engine::BlendFunc _KEEP_WHERE_DRAWN{BlendFactor::DST_ALPHA, BlendFactor::ZERO};
}  // namespace

std::shared_ptr<ScratchLayer> ScratchLayer::create() { return engine::make<ScratchLayer>(); }

ScratchLayer::ScratchLayer() {
  setIgnoreAnchorPointForPosition(false);
  setAnchorPoint({0.5f, 0.5f});
}

void ScratchLayer::setupScratch(bool setUpBrush) {
  if (scratchSprite) setContentSize(scratchSprite->getContentSize());
  if (!renderTexture) {
    const engine::Size size = getContentSize();
    renderTexture = platform::EnhancedRenderTexture::create(size.width, size.height);
    renderTexture->setPosition(size.width / 2, size.height / 2);
    addChild(renderTexture);
  }
  // Without this flag the caller must run resetBrush itself, or doScratch paints nothing.
  if (setUpBrush) resetBrush(brushSprite);
}

void ScratchLayer::resetBrush(const engine::SpritePtr& brush) {
  brushSprite = brush;
  brushTexture.reset();
  // Cleared first, so that a null brush leaves painting switched off.
  _brushReady = false;
  if (!brush) return;
  // The scale counts: a brush 40 wide at scale 0.5 gives a brushSize of 20. The size and blending
  // are fixed here, so after changing the scale or scratchOut call resetBrush again.
  brushSize = {brush->getContentSize().width * brush->getScaleX(),
               brush->getContentSize().height * brush->getScaleY()};
  if (scratchOut) {
    // Keeps the destination only where the brush is transparent: the brush cuts a hole of its shape.
    brush->setBlendFunc(_ERASE);
  } else {
    brush->setBlendFunc(_NORMAL);
    makeBrushTexture();
  }
  _brushReady = true;
}

void ScratchLayer::makeBrushTexture() {
  brushTexture = engine::RenderTexture::create(brushSize.width, brushSize.height);
  brushTexture->getSprite()->setBlendFunc(_NORMAL);
}

float ScratchLayer::getPercentageTransparent(float alphaThreshold) {
  // The 1 is a stand-by value for a layer without a render texture, not a measurement.
  return renderTexture ? renderTexture->getPercentageTransparent(alphaThreshold) : 1.0f;
}

void ScratchLayer::reset() {
  if (!renderTexture) return;
  if (!scratchOut) {
    renderTexture->clear(0, 0, 0, 0);
    return;
  }
  renderTexture->beginWithClear(0, 0, 0, 0);
  if (scratchSprite) {
    const engine::Size size = getContentSize();
    scratchSprite->setPosition(size.width / 2, size.height / 2);
    scratchSprite->visit();
  }
  renderTexture->end();
}

void ScratchLayer::doScratch() {
  if (!_brushReady || !brushSprite || !renderTexture) return;
  if (scratchOut) {
    scratchOutDab();
  } else {
    scratchInDab();
  }
}

void ScratchLayer::scratchOutDab() {
  brushSprite->setPosition(scratchPoint);
  // Begins without clearing, so earlier dabs stay.
  renderTexture->begin();
  brushSprite->visit();
  renderTexture->end();
}

void ScratchLayer::scratchInDab() {
  if (!scratchSprite || !scratchSprite->getTexture()) return;
  // Given up on leaving the stage; a layer that travels to the next scene paints again there.
  if (!brushTexture) makeBrushTexture();
  const float w = brushSize.width, h = brushSize.height;
  // The picture's piece under the brush; the texture's y axis runs downwards.
  const float textureHeight = scratchSprite->getTexture()->getContentSize().height;
  // Example: texture height 200, point y = 150 and h = 20 give a top edge of 200 - 150 - 10 = 40,
  // so the piece covers rows 40 to 60 counted from the top.
  auto piece = engine::Sprite::createWithTexture(
      scratchSprite->getTexture(), {scratchPoint.x - w / 2, textureHeight - scratchPoint.y - h / 2, w, h});
  piece->setBlendFunc(_KEEP_WHERE_DRAWN);

  brushSprite->setPosition(w / 2, h / 2);
  piece->setPosition(w / 2, h / 2);
  // The pad is reused from dab to dab and must start empty. The brush goes first because the piece
  // is blended by the alpha the brush leaves behind.
  brushTexture->beginWithClear(0, 0, 0, 0);
  brushSprite->visit();
  piece->visit();  // keeps the picture's colours where the brush has alpha
  brushTexture->end();

  brushTexture->setPosition(scratchPoint);
  renderTexture->begin();
  brushTexture->visit();
  renderTexture->end();
}

void ScratchLayer::tick(float) {
  if (DO_SCRATCH_IN_TICK && scratchBegan) doScratch();
}

void ScratchLayer::doEnter() {
  cclog("register scratch tick callback for layer tag %d", getTag());
  if (DO_SCRATCH_IN_TICK) scheduleUpdate([this](float dt) { tick(dt); });
  Layer::doEnter();
}

void ScratchLayer::doExit() {
  cclog("unregister scratch tick callback for layer tag %d", getTag());
  if (DO_SCRATCH_IN_TICK) unscheduleUpdate();
  // Only the pad is dropped; renderTexture stays, and with it what has been painted.
  brushTexture.reset();
  Layer::doExit();
}

bool ScratchLayer::doTouchBegan(float x, float y) {
  scratchBegan = true;
  scratchPoint = convertToNodeSpace({x, y});
  // The dab comes before the base call, so a touchBeganHandler that asks for the transparency
  // already sees it.
  if (!DO_SCRATCH_IN_TICK) doScratch();
  return Layer::doTouchBegan(x, y);
}

void ScratchLayer::doTouchMoved(float x, float y) {
  scratchPoint = convertToNodeSpace({x, y});
  if (!DO_SCRATCH_IN_TICK) doScratch();
  Layer::doTouchMoved(x, y);
}

void ScratchLayer::doTouchEnded(float x, float y) {
  scratchBegan = false;
  Layer::doTouchEnded(x, y);
}
