/*
 * Wires the spa's tools to the queen by hanging closures on their touch events, built mostly from
 * the config_tools behaviours. configTools is the entry point: it takes the bench from the scene's
 * stage, fetches tools by page and index, and gives them their sounds, particles, scratch layers
 * and voice lines. The closures find the queen's parts by tag on the background layer, so the
 * stage and those layers must exist before it runs. Tools that work over the face stop the wink
 * when touched and start it again when released. Forceps and cream need memory between touches and
 * keep it in a small shared struct captured by their closures.
 */
#include "scenes/spa_treatments.h"

#include <memory>

#include "engine/Actions.h"
#include "engine/ParticleSystem.h"
#include "layers/BenchLayer.h"
#include "layers/ScratchLayer.h"
#include "layers/SpriteLayer.h"
#include "platform/AudioEngine.h"
#include "platform/Scribble.h"
#include "scenes/scene_spa.h"
#include "shell/common.h"
#include "shell/services.h"
#include "shell/undo_history.h"
#include "tools/config_tools.h"

namespace spa_treatments {

namespace {

using scene_spa::winkEyes;

void _play(const std::string& sound) { platform::AudioEngine::getInstance().playEffect(sound); }

ToolLayer::Action _wink(bool enabled) {
  return [enabled](ToolLayer&, float, float) { winkEyes(enabled); };
}

// Null when no spa runs, because the stage holds the layer weakly; callers test the result before
// using it.
std::shared_ptr<Layer> _background() { return scene_spa::stage().backgroundLayer.lock(); }

// Asked at every pick-up: the scene alone holds its brushes, and lets them go when it is left.
config_tools::BrushSource _brush(engine::SpritePtr scene_spa::Brushes::*which) {
  return std::function<engine::SpritePtr()>([which] { return scene_spa::stage().brushes.*which; });
}

// Looks the part up by tag and casts it, so a missing background, an unknown tag and a child of
// another type all give null. Callers that want something other than a scratch layer must name the
// type.
template <class T = ScratchLayer>
std::shared_ptr<T> _part(int tag) {
  auto background = _background();
  return background ? std::dynamic_pointer_cast<T>(background->getChildByTag(tag)) : nullptr;
}

// A missing part gives an empty rectangle. The callers here take the rectangle once, while
// configuring, so a part moved later would leave their areas behind.
engine::Rect _rectOf(int tag) {
  auto node = _part<engine::Node>(tag);
  return node ? __G__nodeRect(*node) : engine::Rect();
}

void _setImage(SpriteLayer& layer, const char* image) {
  if (auto sprite = layer.getSprite()) sprite->setTexture(image);
}

// The forceps' snapping while the tool point is over the eyebrow band.
struct Forceps {
  bool oneOffSoundOnFirstPickup = false;
  // True while the snap action runs; it keeps a second one from being started and lets a stop
  // without a start do nothing.
  bool playingForcepsAnimation = false;
  // Weak, because the tool owns the emitter as its child.
  std::weak_ptr<engine::ParticleSystem> forcepsEmitter;
};

// Can be called repeatedly: only the first call after a start does the work. The open image is set
// back explicitly, since the action may be cut off while the forceps are shut.
void _stopSnapping(Forceps& state, ToolLayer& tool) {
  if (!state.playingForcepsAnimation) return;
  state.playingForcepsAnimation = false;
  tool.stopActionByTag(SNAP_ACTION_TAG);
  _setImage(tool, FORCEPS_OPEN);
  if (auto emitter = state.forcepsEmitter.lock()) emitter->stopSystem();
}

void _configForceps(const ToolLayerPtr& forceps) {
  auto state = std::make_shared<Forceps>();
  forceps->addTouchBeganAction([state](ToolLayer&, float, float) {
    if (state->oneOffSoundOnFirstPickup) return;
    state->oneOffSoundOnFirstPickup = true;
    _play(scene_spa::voiceLine(6));
  });
  config_tools::playLoopSoundInsideArea(forceps, _rectOf(scene_spa::_tagScratchEyebrows), {}, FORCEPS_SOUND);
  // Hairs are scratched out of the eyebrow layer itself, while the snapping further down follows
  // the separate eyebrow band; the two areas are independent.
  config_tools::performScratch(forceps, _part(scene_spa::_tagScratchEyebrows), true,
                               _brush(&scene_spa::Brushes::small));

  auto began = [state](ToolLayer& tool, float, float) {
    state->playingForcepsAnimation = false;
    // The emitter from an earlier pick-up is reused, so repeated touches don't pile up children on
    // the tool.
    if (state->forcepsEmitter.lock()) return;
    auto emitter = engine::ParticleSystem::create(
        __G__iOSValue2("particles/eyebrow2.plist", "particles/eyebrow2-ipad.plist"));
    // Stopped straight after creation, so no hairs fly until the tool point reaches the band and
    // resetSystem starts it.
    emitter->stopSystem();
    emitter->setPosition(tool.toolPointLocal);
    tool.addChild(emitter, FORCEPS_EMITTER_Z);  // behind the forceps' own image
    state->forcepsEmitter = emitter;
  };
  auto inside = [state](ToolLayer& tool, float, float) {
    if (state->playingForcepsAnimation) return;
    state->playingForcepsAnimation = true;
    ToolLayer* self = &tool;  // the action belongs to the tool and ends with it
    namespace a = engine::actions;
    // One round takes twice SNAP_SECONDS: 0.2 s open, then shut, 0.2 s shut, then open again, so
    // 0.4 s per snap.
    auto snap = a::repeatForever(
        a::sequence({a::delay(SNAP_SECONDS), a::call([self] { _setImage(*self, FORCEPS_SHUT); }),
                     a::delay(SNAP_SECONDS), a::call([self] { _setImage(*self, FORCEPS_OPEN); })}));
    // _stopSnapping finds the action by this tag; without it the snapping could not be ended.
    snap->setTag(SNAP_ACTION_TAG);
    tool.runAction(snap);
    if (auto emitter = state->forcepsEmitter.lock()) emitter->resetSystem();
  };
  auto stop = [state](ToolLayer& tool, float, float) { _stopSnapping(*state, tool); };
  config_tools::actionInsideArea(forceps, eyebrowBandArea(), {}, inside, stop, began, stop);
}

void _configSteamMachine(const ToolLayerPtr& machine, const std::shared_ptr<BenchLayer>& bench) {
  machine->addTouchBeganAction(_wink(false));
  // The steam is attached to the bench with a high z, unlike the shower and the powder, whose
  // particles go to the background layer.
  config_tools::withParticleAnimation(
      machine, __G__iOSValue2("particles/steam.plist", "particles/steam-ipad.plist"),
      __G__iOSShared(engine::Vec2{50, 187.5f}, engine::Vec2{50, 187.5f}, engine::Vec2{120, 430}),
      STEAM_EMITTER_Z, bench);
  config_tools::playSoundOnPickup(machine, STEAM_SOUND, true);
  machine->addTouchEndedAction(_wink(true));
}

void _configPimpleTool(const ToolLayerPtr& tool) {
  config_tools::performScratch(tool, _part(scene_spa::_tagScratchAcnes), true,
                               _brush(&scene_spa::Brushes::small), [](float percentage) {
                                 logMaskFraction(percentage);
                                 // With the limit at 0.9, a stroke ending at 0.93 transparent
                                 // plays the line and one ending at 0.85 is only logged. Later
                                 // strokes on an already cleared layer play it again.
                                 if (percentage >= PIMPLES_CLEAR_FRACTION) _play(scene_spa::voiceLine(5));
                               });
}

void _configPowder(const ToolLayerPtr& tool, const std::string& particles, const std::string& sound) {
  tool->addTouchBeganAction(_wink(false));
  config_tools::withParticleAnimation(tool, particles, {}, scene_spa::_zEmitters, _background());
  config_tools::playSoundOnPickup(tool, sound, true);
  tool->addTouchEndedAction([](ToolLayer&, float, float) {
    winkEyes(true);
    _play(scene_spa::voiceLine(9));
  });
}

void _voiceOnFace(const ToolLayerPtr& tool, int line) {
  config_tools::playOneOffSoundInsideArea(tool, _rectOf(scene_spa::_tagScratchMask), {},
                                          scene_spa::voiceLine(line));
}

// An eye takes the slice when the slice shows, the eye is bare and the tool point is over it.
bool _layOn(ToolLayer& slice, int maskTag, engine::Rect eye) {
  // A slice already laid is hidden, so further moves of the same drag fail the visibility test and
  // cannot cover the second eye too.
  auto mask = _part<SpriteLayer>(maskTag);
  if (!mask || !slice.isVisible() || mask->isVisible() || !eye.containsPoint(slice.toolPoint)) return false;
  _play(CUCUMBER_SOUND);
  mask->setVisible(true);
  slice.setVisible(false);
  std::weak_ptr<engine::Node> weakSlice = slice.shared_from_this();
  // Set afresh at each laying, because either slice may lie on either eye: the tap has to bring
  // back the slice that was actually used. The weak pointer keeps the mask from holding the slice
  // alive.
  mask->tapHandler = [weakSlice](Layer& taken) {
    _play(CUCUMBER_SOUND);
    taken.setVisible(false);
    if (auto s = weakSlice.lock()) s->setVisible(true);
  };
  return true;
}

// One stroke of cream: the skin layer K takes the touch, the eyelid layer E follows it.
struct Cream {
  // Set by the bottle's press and cleared by the tube's tap or by an undo; while it is set,
  // further taps on the bottle do nothing.
  bool hasPressedOnce = false;
  // One painter per layer, made when a stroke begins and dropped when it ends, so strokes don't
  // share one.
  std::shared_ptr<platform::Scribble> skinPainter, eyelidPainter;
};

// Without a painter, as when the brush was missing at the start of the stroke, nothing is painted.
void _paintCream(const std::shared_ptr<platform::Scribble>& painter, ScratchLayer& layer, float x, float y) {
  if (!painter) return;
  painter->setBrushType(platform::eScribbleBrushTypeBrush, false);
  painter->paint(layer.scratchSprite, layer.renderTexture, {x, y});
}

// Takes the painter by reference and drops the caller's own, which ends the stroke; the next one
// then has to create a new painter. The fraction is measured after that.
float _creamFraction(std::shared_ptr<platform::Scribble>& painter, ScratchLayer& layer) {
  painter.reset();
  const float fraction =
      layer.getPercentageTransparent(platform::EnhancedRenderTexture::DEFAULT_ALPHA_THRESHOLD);
  cclog("%.2f percentage transparent", fraction);
  return fraction;
}

void _takeOutOfResponders(const std::shared_ptr<Layer>& background, const ScratchLayerPtr& skin,
                          const ScratchLayerPtr& eyelids) {
  background->removeFromTouchResponders(skin);
  background->removeFromTouchResponders(eyelids);
}

// Idle: the tube on the bench, no bottle, spot or finger, and no stroke of cream waiting.
void _idle(Cream& cream) {
  cream.hasPressedOnce = false;
  auto background = _background();
  auto skin = _part(scene_spa::_tagScratchBBCreamedModel);
  auto eyelids = _part(scene_spa::_tagScratchBBCreamedEyes);
  if (background && skin && eyelids) _takeOutOfResponders(background, skin, eyelids);
  for (int tag : {scene_spa::_tagBBCreamBottle, scene_spa::_tagBBCreamSpot, scene_spa::_tagBBCreamFinger}) {
    if (auto node = _part<engine::Node>(tag)) node->setVisible(false);
  }
}

// Replaces the skin layer's own touch painting for good: it only gets touches while a responder.
void _givePainting(const ScratchLayerPtr& skin, const std::shared_ptr<Cream>& cream,
                   const ToolLayerPtr& tube) {
  std::weak_ptr<ToolLayer> weakTube = tube;
  ScratchLayer* k = skin.get();  // the slots belong to K and end with it
  skin->onTouchBegan.set([cream, weakTube](float x, float y) {
    // A second press of the bottle falls through the untouchable bottle onto the skin: it is no stroke
    // and must not use the cream up. (Changed on purpose: the press used to count as an empty stroke.)
    auto pressed = _part<SpriteLayer>(scene_spa::_tagBBCreamBottle);
    if (pressed && pressed->isVisible() && pressed->worldBoundingBox().containsPoint({x, y})) return false;
    auto medium = scene_spa::stage().brushes.medium;
    // If the brush is gone the painter stays null, and the stroke runs through without painting.
    if (!cream->skinPainter && medium) cream->skinPainter = platform::Scribble::create(medium);
    if (!cream->eyelidPainter && medium) cream->eyelidPainter = platform::Scribble::create(medium);
    if (auto t = weakTube.lock()) t->setVisible(true);
    if (auto bottle = _part<SpriteLayer>(scene_spa::_tagBBCreamBottle)) {
      _setImage(*bottle, BOTTLE_IMAGE);
      bottle->setVisible(false);
      bottle->isTouchEnabled = true;
    }
    for (int tag : {scene_spa::_tagBBCreamSpot, scene_spa::_tagBBCreamFinger}) {
      if (auto node = _part<engine::Node>(tag)) node->setVisible(false);
    }
    winkEyes(false);  // the eyes close, so cream reaches the eyelids
    return true;
  });
  skin->onTouchMoved.set([k, cream](float x, float y) {
    // The same point goes to both layers, so skin and eyelids receive matching strokes although
    // only the skin layer was made a responder.
    _paintCream(cream->skinPainter, *k, x, y);
    if (auto eyelids = _part(scene_spa::_tagScratchBBCreamedEyes))
      _paintCream(cream->eyelidPainter, *eyelids, x, y);
  });
  skin->onTouchEnded.set([k, cream, weakTube](float, float) {
    // The fraction counts bare skin, so less means more cream: 0.75 plays the line, 0.85 stays
    // silent.
    if (_creamFraction(cream->skinPainter, *k) < CREAM_BARE_FRACTION) _play(scene_spa::voiceLine(8));
    auto eyelids = _part(scene_spa::_tagScratchBBCreamedEyes);
    if (eyelids) _creamFraction(cream->eyelidPainter, *eyelids);
    winkEyes(true);
    auto background = _background();
    auto self = std::static_pointer_cast<ScratchLayer>(k->shared_from_this());
    // This is what limits a press to one stroke: with the skin layer out of the responders, more
    // cream needs the tube and then the bottle again.
    if (background) _takeOutOfResponders(background, self, eyelids);
    // Undone, the stroke takes its cream off and the cream is idle, whatever was pressed since.
    undo_history::onUndoOfLastStroke([cream, weakTube] {
      _idle(*cream);
      if (auto t = weakTube.lock()) t->setVisible(true);
    });
  });
}

}  // namespace

// The two eye areas overlap slightly: on the phone this one spans x 161 to 329 and the right one
// starts at 322. eyeMaskConfig tries the left first, so a point at x 325 goes to the left eye
// while that is bare.
engine::Rect leftEyeArea() {
  return scene_spa::onQueen(engine::Rect(161, 503, 168, 170), engine::Rect(161, 503, 168, 170),
                            engine::Rect(417, 919, 400, 405));
}
engine::Rect rightEyeArea() {
  return scene_spa::onQueen(engine::Rect(322, 503, 168, 170), engine::Rect(322, 503, 168, 170),
                            engine::Rect(786, 918, 400, 405));
}
engine::Rect eyebrowBandArea() {
  const engine::Rect band(198, 620, 248, 50);
  return scene_spa::onQueen(band, band, engine::Rect(482, 1217, 591, 120));
}

void logMaskFraction(float percentage) { cclog("%.2f transparent of mask layer", percentage); }

// The false passed to performScratch makes the tool add to the mask, where configShower passes
// true to take it off.
void configMaskScratchInTool(const ToolLayerPtr& tool, const std::string& loopSound, const Report& report) {
  if (!tool) return;
  tool->addTouchBeganAction(_wink(false));
  config_tools::playLoopSoundInsideArea(tool, _rectOf(scene_spa::_tagScratchMask), {}, loopSound);
  config_tools::performScratch(tool, _part(scene_spa::_tagScratchMask), false,
                               _brush(&scene_spa::Brushes::medium), report);
  tool->addTouchEndedAction(_wink(true));
}

void configShower(const ToolLayerPtr& tool, const Report& report) {
  if (!tool) return;
  tool->addTouchBeganAction(_wink(false));
  config_tools::withParticleAnimation(
      tool, __G__iOSValue2("particles/shower.plist", "particles/shower-ipad.plist"),
      __G__iOSShared(engine::Vec2{56, 800}, engine::Vec2{56, 800}, engine::Vec2{56, 1900}),
      scene_spa::_zEmitters, _background());
  config_tools::playSoundOnPickup(tool, SHOWER_SOUND, true);
  // Both washes share the tool's one painter in a stroke.
  const auto large = _brush(&scene_spa::Brushes::large);
  // Only the mask's wash carries the report, so the dirt's fraction is not logged.
  config_tools::performScratch(tool, _part(scene_spa::_tagScratchMask), true, large, report);
  config_tools::performScratch(tool, _part(scene_spa::_tagScratchDirt), true, large);
  tool->addTouchEndedAction(_wink(true));
}

void eyeMaskConfig(const ToolLayerPtr& slice) {
  if (!slice) return;
  slice->addTouchMovedAction([](ToolLayer& s, float, float) {
    // The right eye is tried only when the left refuses, so one move lays at most one slice.
    if (!_layOn(s, scene_spa::_tagEyeMaskLeft, leftEyeArea()))
      _layOn(s, scene_spa::_tagEyeMaskRight, rightEyeArea());
  });
}

// The cycle is tube, bottle, stroke: tapping the tube swaps it for the bottle, pressing the bottle
// opens the skin layer to touches, and the stroke brings the tube back. If a part is missing, the
// tube is left unconfigured.
void bbCreamConfig(const ToolLayerPtr& tube) {
  auto background = _background();
  auto bottle = _part<SpriteLayer>(scene_spa::_tagBBCreamBottle);
  auto skin = _part(scene_spa::_tagScratchBBCreamedModel);
  auto eyelids = _part(scene_spa::_tagScratchBBCreamedEyes);
  if (!tube || !background || !bottle || !skin || !eyelids) return;
  auto cream = std::make_shared<Cream>();
  std::weak_ptr<ToolLayer> weakTube = tube;
  std::weak_ptr<ScratchLayer> weakSkin = skin;

  tube->tapHandler = [cream](Layer& t) {
    auto background = _background();
    auto bottle = _part<SpriteLayer>(scene_spa::_tagBBCreamBottle);
    auto skin = _part(scene_spa::_tagScratchBBCreamedModel);
    auto eyelids = _part(scene_spa::_tagScratchBBCreamedEyes);
    if (!background || !bottle || !skin || !eyelids) return;
    // Ends any access left from an earlier press before the layers are cleared, so the face takes
    // no cream until the bottle is pressed. Tapping the tube also discards the cream already on
    // the face.
    _takeOutOfResponders(background, skin, eyelids);
    skin->reset();
    eyelids->reset();
    t.setVisible(false);
    _setImage(*bottle, BOTTLE_IMAGE);
    cream->hasPressedOnce = false;
    bottle->isTouchEnabled = true;
    bottle->setVisible(true);
  };

  bottle->tapHandler = [cream, weakTube, weakSkin](Layer& b) {
    // One press per tap of the tube; the flag is raised further down, after the checks, so a press
    // that fails them is not used up.
    if (cream->hasPressedOnce) return;
    auto background = _background();
    auto skin = weakSkin.lock();
    if (!background || !skin) return;
    _play(BOTTLE_SOUND);
    cream->hasPressedOnce = true;
    b.isTouchEnabled = false;  // strokes on the face now reach the skin layer
    if (auto* sprite = dynamic_cast<SpriteLayer*>(&b)) _setImage(*sprite, BOTTLE_PRESSED_IMAGE);
    for (int tag : {scene_spa::_tagBBCreamSpot, scene_spa::_tagBBCreamFinger}) {
      if (auto node = _part<engine::Node>(tag)) node->setVisible(true);
    }
    skin->setTouchPriority(0);
    background->addToTouchResponders(skin);
    // Sets the skin layer's touch slots again at each press, with the same shared cream state.
    _givePainting(skin, cream, weakTube.lock());
  };
}

// Does nothing without a bench or a background. Pages and indexes must match the bench's layout,
// because tools are known here only by their place.
void configTools() {
  auto bench = scene_spa::stage().bench.lock();
  if (!bench || !_background()) return;
  auto tool = [&](int page, int index) { return bench->getTool(page, index); };
  const Report report = logMaskFraction;

  config_tools::bounceAnotherTool(tool(1, 1), tool(1, 2));
  configMaskScratchInTool(tool(1, 2), SPONGE_SOUND, report);
  _voiceOnFace(tool(1, 2), 2);
  configShower(tool(1, 3), report);
  _voiceOnFace(tool(1, 3), 3);

  config_tools::bounceAnotherTool(tool(2, 1), tool(2, 2));
  configMaskScratchInTool(tool(2, 2), SCRUB_SOUND, report);
  _voiceOnFace(tool(2, 2), 4);
  configShower(tool(2, 3), report);
  _voiceOnFace(tool(2, 3), 3);

  // The helpers for this page use the tool at once without testing it, unlike the public ones, so
  // a missing tool has to be caught here.
  if (auto machine = tool(3, 1)) _configSteamMachine(machine, bench);
  if (auto pimple = tool(3, 2)) _configPimpleTool(pimple);
  if (auto forceps = tool(3, 3)) _configForceps(forceps);

  config_tools::bounceAnotherTool(tool(4, 1), tool(4, 2));
  configMaskScratchInTool(tool(4, 2), FACIAL_MASK_SOUND, report);
  _voiceOnFace(tool(4, 2), 7);
  // The plate lies under the slices: it neither dims nor takes their touches.
  if (auto plate = tool(4, 3)) plate->isTouchEnabled = false;
  // Both slices get the same behaviour; neither is tied to an eye.
  eyeMaskConfig(tool(4, 4));
  eyeMaskConfig(tool(4, 5));
  configShower(tool(4, 6), report);
  _voiceOnFace(tool(4, 6), 3);

  bbCreamConfig(tool(5, 1));

  config_tools::bounceAnotherTool(tool(6, 1), tool(6, 2));
  // Tested here for the same reason: _configPowder uses its tool directly.
  if (auto sponge = tool(6, 2)) {
    _configPowder(sponge, __G__iOSValue2("particles/powder1.plist", "particles/powder1-ipad.plist"),
                  POWDER_SPONGE_SOUND);
  }
  config_tools::bounceAnotherTool(tool(6, 3), tool(6, 4));
  if (auto brush = tool(6, 4)) {
    _configPowder(brush, __G__iOSValue2("particles/powder2.plist", "particles/powder2-ipad.plist"),
                  POWDER_TOOL_SOUND);
  }
}

}  // namespace spa_treatments
