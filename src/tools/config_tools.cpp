/*
 * Builds tool behaviours out of closures that it appends to a ToolLayer's press, move and release
 * chains. Press prepares a stroke, moves do the work at the tool's current point, and release ends
 * it. What a stroke must remember, such as a painter, sound handles and played flags, is kept on
 * the tool handed to the callback, so stacked behaviours see each other's state. Companion tools,
 * emitters and layers are captured weakly, and a callback whose target is gone does nothing. The
 * two area sounds are built on actionInsideArea.
 */
#include "tools/config_tools.h"

#include <memory>

#include "engine/Actions.h"
#include "engine/ParticleSystem.h"
#include "layers/BenchLayer.h"
#include "platform/AudioEngine.h"
#include "platform/Scribble.h"

namespace config_tools {

namespace {

constexpr float _BOUNCE_DURATION = 0.5f;
constexpr float _BOUNCE_HEIGHT = 30;
constexpr float _SCRATCH_OUT_OPACITY = 0.9f;
constexpr float _SCRATCH_IN_OPACITY = 1.0f;

// The bench finds the shadow by the tool's tag. A tool whose bench is gone, or that never had one,
// is left as it is.
void _showShadow(ToolLayer& tool, bool visible) {
  if (auto bench = tool.benchParent.lock()) bench->toggleToolShadow(tool.getTag(), visible);
}

// Yields null for an empty function as well as for a null sprite, so callers must test the result.
engine::SpritePtr _brushOf(const BrushSource& source) {
  if (const auto* sprite = std::get_if<engine::SpritePtr>(&source)) return *sprite;
  const auto& make = std::get<std::function<engine::SpritePtr()>>(source);
  return make ? make() : nullptr;
}

// Clears the flag but leaves the old handle on the tool; the next loop overwrites it.
void _stopLoop(ToolLayer& tool) {
  tool.playingSoundInside = false;
  platform::AudioEngine::getInstance().stopEffect(tool.loopSoundHandle);
}

}  // namespace

void bounceAnotherTool(const ToolLayerPtr& tool1, const ToolLayerPtr& tool2) {
  if (!tool1 || !tool2) return;
  // Weak: tool1's chain must not keep its companion alive.
  tool1->addTouchBeganAction([weak = std::weak_ptr<ToolLayer>(tool2)](ToolLayer&, float, float) {
    // Locked at each press, so a companion destroyed after attaching is simply skipped.
    auto other = weak.lock();
    // Touch off means it is hopping, flying back or disabled: one hop at a time.
    if (!other || !other->isTouchEnabled) return;
    // The actions belong to the hopping tool itself. A shared pointer inside them would make the
    // tool own itself while they are held, hence the plain pointer.
    ToolLayer* hopper = other.get();
    namespace a = engine::actions;
    // The hop has no displacement, so the tool lands where it started, half a second later. Touch
    // goes off before the jump and comes back after it, which is what the test above relies on to
    // refuse a second hop.
    other->runAction(a::sequence({
        a::call([hopper] {
          hopper->isTouchEnabled = false;
          _showShadow(*hopper, false);
        }),
        a::jumpBy(_BOUNCE_DURATION, {0, 0}, _BOUNCE_HEIGHT, 1),
        a::call([hopper] {
          hopper->isTouchEnabled = true;
          _showShadow(*hopper, true);
        }),
    }));
  });
}

void withParticleAnimation(const ToolLayerPtr& tool, const std::string& particlePlist,
                           std::optional<engine::Vec2> particlePosition, int particleZ,
                           const engine::NodePtr& particleLayer) {
  if (!tool) return;
  // Fixed when the behaviour is attached: a later change of the tool's local point does not move
  // the emission point.
  const engine::Vec2 position = particlePosition.value_or(tool->toolPointLocal);
  auto emitter = engine::ParticleSystem::create(particlePlist);
  // Free: the particles stay where they were emitted while the emitter follows the tool.
  emitter->setPositionType(engine::ParticleSystem::PositionType::Free);
  // Keeps the emitter silent until the first press.
  emitter->stopSystem();
  if (particleLayer) {
    particleLayer->addChild(emitter, particleZ);
  } else {
    emitter->setPosition(position);
    tool->addChild(emitter, particleZ);
  }

  // The parent node owns the emitter; the chains only look it up.
  std::weak_ptr<engine::ParticleSystem> weakEmitter = emitter;
  std::weak_ptr<engine::Node> weakLayer = particleLayer;
  // Remembered apart from the weak pointer, which could not tell a layer that was never given from
  // one that has since gone.
  const bool onLayer = particleLayer != nullptr;
  // Carries the emission point from the tool's own space through world space into the layer's, so
  // it stays right wherever the tool and the layer stand.
  auto follow = [weakEmitter, weakLayer, position](ToolLayer& t, float, float) {
    auto e = weakEmitter.lock();
    auto layer = weakLayer.lock();
    if (e && layer) e->setPosition(layer->convertToNodeSpace(t.convertToWorldSpace(position)));
  };
  tool->addTouchBeganAction([weakEmitter, onLayer, follow](ToolLayer& t, float x, float y) {
    // The emitter must be moved before it restarts; otherwise the first particles would appear
    // where the last stroke ended and, being free, stay there.
    if (onLayer) follow(t, x, y);
    if (auto e = weakEmitter.lock()) e->resetSystem();
  });
  // An emitter that is the tool's child moves with it and needs no following.
  if (onLayer) tool->addTouchMovedAction(follow);
  tool->addTouchEndedAction([weakEmitter](ToolLayer&, float, float) {
    if (auto e = weakEmitter.lock()) e->stopSystem();
  });
}

// Press creates the painter, each move paints one dab and release drops the painter and reports
// the transparency. The opacity is a fraction from 0 to 1, since it is scaled to a byte for the
// brush.
void performScratch(const ToolLayerPtr& tool, const ScratchLayerPtr& scratch, bool scratchOutOrNot,
                    BrushSource brushSprite, PercentageCallback percentageCallback,
                    std::optional<float> scratchOpacity, bool eraseOnScratch) {
  if (!tool || !scratch) return;
  const auto type = scratchOutOrNot ? platform::eScribbleBrushTypeEaser : platform::eScribbleBrushTypeBrush;
  const float opacity = scratchOpacity.value_or(scratchOutOrNot ? _SCRATCH_OUT_OPACITY : _SCRATCH_IN_OPACITY);
  // Blending keeps a part-opaque colour from piling up over itself within a stroke.
  const bool blending = !scratchOutOrNot && opacity < 1.0f;
  std::weak_ptr<ScratchLayer> weakScratch = scratch;

  tool->addTouchBeganAction(
      [weakScratch, brushSprite = std::move(brushSprite), blending](ToolLayer& t, float, float) {
        auto layer = weakScratch.lock();
        if (!layer) return;
        // Asked for at each press, even when an earlier behaviour has already set the painter; in
        // that case this brush goes unused.
        auto brush = _brushOf(brushSprite);
        // Behaviours stacked on one tool share the painter of the first.
        if (!t.scribblePainter) {
          // Without a brush no painter is made, and the moves skip painting unless another stacked
          // behaviour supplies one.
          if (!brush) return;
          t.scribblePainter = platform::Scribble::create(brush);
        }
        // Taken at press, before this stroke's first dab, so that blending has the canvas as it
        // was when the stroke began.
        if (blending) t.scribblePainter->saveCanvasTexture(layer->renderTexture);
      });

  tool->addTouchMovedAction(
      [weakScratch, type, opacity, blending, eraseOnScratch](ToolLayer& t, float, float) {
        auto layer = weakScratch.lock();
        auto& painter = t.scribblePainter;
        if (!layer || !painter || !painter->getBrush()) return;
        const auto& brush = painter->getBrush();
        // The erasing pass changes the brush and painter that the real dab uses too, so it must
        // come first; opacity and type are set again below.
        if (eraseOnScratch) {
          brush->setOpacity(0);
          painter->setBrushType(platform::eScribbleBrushTypeEaser, blending);
          painter->paint(layer->scratchSprite, layer->renderTexture, t.toolPoint);
        }
        // Truncates: 0.9 gives 229 and 1.0 gives 255. It is set at every move because stacked
        // behaviours share the brush and may want other opacities.
        brush->setOpacity(static_cast<uint8_t>(255 * opacity));
        painter->setBrushType(type, blending);
        painter->paint(layer->scratchSprite, layer->renderTexture, t.toolPoint);
      });

  tool->addTouchEndedAction(
      [weakScratch, percentageCallback = std::move(percentageCallback)](ToolLayer& t, float, float) {
        // Dropping the painter makes the next press build a new one with a newly requested brush.
        // With stacked behaviours the first release drops it and the later ones find it already
        // empty.
        t.scribblePainter.reset();
        auto layer = weakScratch.lock();
        // The callback also runs after a stroke that painted nothing; it is left out only when the
        // layer is gone or no callback was given.
        if (layer && percentageCallback) {
          percentageCallback(
              layer->getPercentageTransparent(platform::EnhancedRenderTexture::DEFAULT_ALPHA_THRESHOLD));
        }
      });
}

void actionInsideArea(const ToolLayerPtr& tool, engine::Rect areaRect,
                      std::optional<engine::Vec2> detectPoint, AreaAction insideAction,
                      AreaAction outsideAction, AreaAction touchBeganAction, AreaAction touchEndedAction) {
  if (!tool) return;
  tool->addTouchMovedAction([areaRect, detectPoint, inside = std::move(insideAction),
                             outside = std::move(outsideAction)](ToolLayer& t, float x, float y) {
    // Without a detect point the tool point is read anew at each move.
    const engine::Vec2 point = detectPoint.value_or(t.toolPoint);
    const auto& action = areaRect.containsPoint(point) ? inside : outside;
    if (action) action(t, x, y);
  });
  // Empty actions are not appended, because the chains would otherwise hold functions that cannot
  // be called.
  if (touchBeganAction) tool->addTouchBeganAction(std::move(touchBeganAction));
  if (touchEndedAction) tool->addTouchEndedAction(std::move(touchEndedAction));
}

// The flag turns a stream of moves into single starts and stops. For moves outside, inside,
// inside, outside, inside, the sound starts at the second, goes on at the third, stops at the
// fourth and starts again at the fifth.
void playLoopSoundInsideArea(const ToolLayerPtr& tool, engine::Rect areaRect,
                             std::optional<engine::Vec2> detectPoint, const std::string& sound) {
  actionInsideArea(
      tool, areaRect, detectPoint,
      [sound](ToolLayer& t, float, float) {
        if (t.playingSoundInside) return;
        t.playingSoundInside = true;
        auto& audio = platform::AudioEngine::getInstance();
        // Press clears the flag without stopping anything, so a loop may still be held here; it is
        // stopped before its handle is overwritten and lost.
        if (t.loopSoundHandle) audio.stopEffect(t.loopSoundHandle);
        t.loopSoundHandle = audio.playEffect(sound, true);
      },
      [](ToolLayer& t, float, float) {
        if (t.playingSoundInside) _stopLoop(t);
      },
      [](ToolLayer& t, float, float) { t.playingSoundInside = false; },
      [](ToolLayer& t, float, float) {
        if (t.playingSoundInside) _stopLoop(t);
      });
}

void playOneOffSoundInsideArea(const ToolLayerPtr& tool, engine::Rect areaRect,
                               std::optional<engine::Vec2> detectPoint, const std::string& sound,
                               bool playOnceGlobally) {
  // Used at press and release alike, so each stroke starts with the per-stroke flag down. The
  // tool-wide flag is not touched.
  auto newStroke = [](ToolLayer& t, float, float) { t.oneOffSoundPlayed = false; };
  actionInsideArea(
      tool, areaRect, detectPoint,
      [sound, playOnceGlobally](ToolLayer& t, float, float) {
        if (playOnceGlobally && t.oneOffSoundPlayedGlobally) return;
        if (t.oneOffSoundPlayed) return;
        t.oneOffSoundPlayed = true;
        // Set even when this behaviour does not ask for it, so a stacked one that plays once
        // globally counts this sound as its own.
        t.oneOffSoundPlayedGlobally = true;
        platform::AudioEngine::getInstance().playEffect(sound);
      },
      {}, newStroke, newStroke);
}

void playSoundOnPickup(const ToolLayerPtr& tool, const std::string& sound, bool isLoop) {
  if (!tool) return;
  tool->addTouchBeganAction([sound, isLoop](ToolLayer& t, float, float) {
    t.soundOnPickupHandle = platform::AudioEngine::getInstance().playEffect(sound, isLoop);
  });
  // Release also cuts short a sound that is not looped, if it is still playing.
  tool->addTouchEndedAction([](ToolLayer& t, float, float) {
    platform::AudioEngine::getInstance().stopEffect(t.soundOnPickupHandle);
  });
}

}  // namespace config_tools
