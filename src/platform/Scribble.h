#pragma once
// The brush painter behind scratching. One dab puts the brush sprite (its size, scale and opacity read
// at paint time) centred on a world point and changes the render texture's pixels through the brush's
// alpha:
//   eScribbleBrushTypeBrush: moves the pixels towards the target sprite's pixels at the same place (the
//     target picture lies on the render texture, bottom-left on bottom-left, as a scratch layer's does),
//     by brush alpha x opacity;
//   eScribbleBrushTypeEaser: keeps of each pixel 1 - brush alpha x (1 - opacity), so opacity 0 erases
//     fully at the first dab and 0.9 wears the picture away over many.
// With blending, a brush dab starts from the canvas saved by saveCanvasTexture: the stroke's brush alpha
// builds up where its dabs overlap, each dab laying its share of a stroke of dabs a quarter of a dab
// apart (so a soft brush's rim stays soft however closely the dabs lie), and the canvas moves towards the
// target by that times the opacity, so a part-opaque stroke fills evenly but never lays more than its
// opacity over itself.
// A stroke is continuous: after its first dab on a canvas, each paint lays dabs evenly along the way
// from the last point to the new one, at most DAB_SPACING of the dab's width apart, the last on the point;
// so a fast finger leaves no gaps and a wiping tool wears a spot away in a few passes. (The painter was
// once one dab per call: a stroke wiped a spot only after dozens of touch events.)

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/RenderTexture.h"
#include "engine/Sprite.h"
#include "platform/EnhancedRenderTexture.h"

namespace platform {

enum ScribbleBrushType { eScribbleBrushTypeBrush, eScribbleBrushTypeEaser };

class Scribble {
 public:
  // Watches painting for an undo history: `beforePaint` is told before a dab may change a render
  // texture, `strokeEnded` when the last painter alive is freed (a stroke's painters live for its
  // touch). Empty functions watch nothing.
  struct Observer {
    std::function<void(engine::RenderTexture& texture)> beforePaint;
    std::function<void()> strokeEnded;
  };
  static void setObserver(Observer observer);

  // The game's `new`; the painter is freed with its last reference (the game's `delete`).
  static std::shared_ptr<Scribble> create(engine::SpritePtr brush);
  explicit Scribble(engine::SpritePtr brush);
  ~Scribble();
  Scribble(const Scribble&) = delete;
  Scribble& operator=(const Scribble&) = delete;

  void setBrushType(ScribbleBrushType type, bool blending = false);
  ScribbleBrushType getBrushType() const { return _type; }
  bool isBlending() const { return _blending; }
  // Copies the render texture's pixels as the base of blended dabs in this stroke.
  void saveCanvasTexture(engine::RenderTexture* renderTexture);
  void saveCanvasTexture(const engine::RenderTexturePtr& renderTexture) {
    saveCanvasTexture(renderTexture.get());
  }
  // A stroke's first paint on a canvas lays one dab at the world point; the next ones lay dabs along the
  // way to it. Each canvas and brush type keeps its own way, so one painter can serve several layers,
  // or erase and paint one layer, in the same stroke.
  void paint(engine::Sprite* targetSprite, engine::RenderTexture* renderTexture, engine::Vec2 worldPoint);
  void paint(const engine::SpritePtr& targetSprite, const engine::RenderTexturePtr& renderTexture,
             engine::Vec2 worldPoint) {
    paint(targetSprite.get(), renderTexture.get(), worldPoint);
  }
  const engine::SpritePtr& getBrush() const { return _brush; }

  // Dabs along a stroke, as a fraction of the dab's width apart.
  static constexpr float DAB_SPACING = 1.0f / 16;

 private:
  // Where a stroke last painted on a canvas with a brush type, in canvas pixels (y down).
  struct Trail {
    const engine::Texture* canvas;
    ScribbleBrushType type;
    float x, y;
  };
  void _dab(engine::Sprite* targetSprite, engine::Texture& canvas, float centreX, float centreY, int dabW,
            int dabH);

  engine::SpritePtr _brush;
  ScribbleBrushType _type = eScribbleBrushTypeBrush;
  bool _blending = false;
  const engine::Texture* _savedFor = nullptr;  // which texture the saved canvas belongs to
  std::vector<uint32_t> _savedCanvas;
  std::vector<uint8_t> _strokeUnpainted;  // 255 - the brush alpha this stroke has built up
  std::vector<Trail> _trails;
};

}  // namespace platform
