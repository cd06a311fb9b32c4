#pragma once
// A picture painted away (scratch-out: dirt, a face mask) or painted on (scratch-in: lipstick, blusher)
// with a brush. The painted state lives in a render texture of the picture's size, which can tell how
// much of it is transparent, so that scenes can react once a treatment has gone far enough.
//
// The owner sets scratchOut, scratchSprite and brushSprite, calls setupScratch and reset, then places
// and adds the layer. It keeps both sprites; neither is a child of the layer.

#include <memory>

#include "engine/RenderTexture.h"
#include "engine/Sprite.h"
#include "layers/Layer.h"
#include "platform/EnhancedRenderTexture.h"

// Off: touches paint one dab each. On, a per-frame tick would paint while the finger is down.
inline constexpr bool DO_SCRATCH_IN_TICK = false;

class ScratchLayer : public Layer {
 public:
  static std::shared_ptr<ScratchLayer> create();
  ScratchLayer();
  std::string className() const override { return "ScratchLayer"; }

  bool scratchOut = true;
  engine::SpritePtr scratchSprite;                   // the picture
  engine::SpritePtr brushSprite;                     // its alpha is the brush's shape
  platform::EnhancedRenderTexturePtr renderTexture;  // the painted state, centred in the layer
  engine::Size brushSize;
  engine::RenderTexturePtr brushTexture;  // scratch-in: a brush-sized pad for one dab
  engine::Vec2 scratchPoint;              // the latest touch point in the layer's space (the texture's too)
  bool scratchBegan = false;

  // Sizes the layer to the picture and makes the render texture once; it keeps its first size.
  void setupScratch(bool setUpBrush = false);
  // Adopts the brush with the blending of the current mode.
  void resetBrush(const engine::SpritePtr& brush);
  float getPercentageTransparent(
      float alphaThreshold = platform::EnhancedRenderTexture::DEFAULT_ALPHA_THRESHOLD);
  // The starting look: the whole picture (scratch-out) or nothing (scratch-in).
  void reset();
  // One dab of the built-in painting at scratchPoint; nothing until resetBrush has run.
  void doScratch();
  // The per-frame form of painting; idle while DO_SCRATCH_IN_TICK is off.
  void tick(float dt);

 protected:
  void doEnter() override;
  void doExit() override;
  bool doTouchBegan(float x, float y) override;
  void doTouchMoved(float x, float y) override;
  void doTouchEnded(float x, float y) override;

 private:
  void scratchOutDab();
  void scratchInDab();
  void makeBrushTexture();

  bool _brushReady = false;
};

using ScratchLayerPtr = std::shared_ptr<ScratchLayer>;
