/*
 * Wires the bench tools of the makeup scene to the sidebar and to the layers of the face. Touching
 * a chooser makes it the working tool and refills the sidebar; a click there changes a layer that
 * is found by its tag on the makeup layer, and the strokes of the painting tools then work on such
 * a layer. The stage of scene_makeup is the shared state, holding the parts, the working tool, the
 * chosen item and the voice flags. It must have its bench and makeup layer before configTools
 * runs, which otherwise returns without wiring. The lash colour and shape are kept outside the
 * stage.
 */
#include "scenes/makeup_tools.h"

#include <memory>
#include <vector>

#include "engine/Random.h"
#include "engine/TextureCache.h"
#include "layers/BenchLayer.h"
#include "layers/ScratchLayer.h"
#include "layers/SpriteLayer.h"
#include "platform/AudioEngine.h"
#include "scenes/scene_makeup.h"
#include "shell/common.h"
#include "shell/services.h"
#include "tools/config_tools.h"

namespace makeup_tools {

// The two lash tools pick from one series of pictures, so a choice with one needs the last choice
// of the other to find its picture.
int _eyelashColor = 1;
int _eyelashShape = 1;

namespace {

namespace mk = scene_makeup;
using Report = config_tools::PercentageCallback;

constexpr float _PAINT_OPACITY = 0.6f;
constexpr float _BLUSHER_OPACITY = 0.9f;
constexpr float _LASH_OPACITY = 1.0f;

void _play(int voiceLine) { platform::AudioEngine::getInstance().playEffect(mk::voiceLine(voiceLine)); }

// Gives nullptr when the makeup layer is gone, when it has no child with the tag, or when that
// child is of another type than T. Looking the child up at each click means the handlers hold no
// pointer to it.
template <class T = engine::Node>
std::shared_ptr<T> _onMakeupLayer(int tag) {
  auto layer = mk::stage().makeupLayer.lock();
  return layer ? std::dynamic_pointer_cast<T>(layer->getChildByTag(tag)) : nullptr;
}

// A missing part gives an empty rectangle.
engine::Rect _rectOf(int tag) {
  auto node = _onMakeupLayer(tag);
  return node ? __G__nodeRect(*node) : engine::Rect();
}

// The brushes are made anew on every entry, so the tools ask for them at every stroke.
config_tools::BrushSource _smallBrush() {
  return std::function<engine::SpritePtr()>([] { return mk::stage().brushes.small; });
}
config_tools::BrushSource _solidBrush() {
  return std::function<engine::SpritePtr()>([] { return mk::stage().brushes.solid; });
}

void _logFraction(float percentage) { cclog("%.2f transparent of scratch layer", percentage); }

// Logs, and plays the voice line once a scene when the layer is painted far enough.
Report _praise(bool mk::Stage::*played, float fraction, int voiceLine) {
  // The reported value is the share still transparent, so it falls as the player paints: against a
  // limit of 0.9, a report of 0.93 only logs and one of 0.9 plays the line. The flag is named by a
  // member pointer and read from the current stage at each report, so no reference into an old
  // stage is kept.
  return [played, fraction, voiceLine](float percentage) {
    _logFraction(percentage);
    auto& stage = mk::stage();
    if (percentage > fraction || stage.*played) return;
    stage.*played = true;
    _play(voiceLine);
  };
}

// An empty function means the item number is the picture number. The lash functions also store the
// choice, so call this once per click.
int _itemNumber(IndexFunction indexFunction, int item) { return indexFunction ? indexFunction(item) : item; }

// Compares addresses; a working tool that no longer exists locks to nullptr and matches no tool.
bool _isWorkingTool(const ToolLayer& tool) { return mk::stage().workingBenchTool.lock().get() == &tool; }

void _paint(const ToolLayerPtr& tool, int layerTag, config_tools::BrushSource brush, Report report,
            float opacity, bool eraseFirst = false) {
  // The false paints the layer in; the cleanser passes true here to wipe.
  config_tools::performScratch(tool, _onMakeupLayer<ScratchLayer>(layerTag), false, std::move(brush),
                               std::move(report), opacity, eraseFirst);
}

// Voice line 6 once a scene for both lipsticks: the one that plays it silences its sister.
void _lipstickVoice(const ToolLayerPtr& lipstick, const ToolLayerPtr& sister) {
  if (!lipstick) return;
  // Measured once, when the tools are set up; the area does not follow the lips if they move
  // later.
  const engine::Rect lips = _rectOf(mk::_tagLips);
  config_tools::playOneOffSoundInsideArea(lipstick, lips, {}, mk::voiceLine(6), true);
  // The two lipsticks refer to each other through these actions, so a shared pointer here would
  // form a cycle that keeps both alive.
  config_tools::actionInsideArea(lipstick, lips, {},
                                 [weak = std::weak_ptr<ToolLayer>(sister)](ToolLayer&, float, float) {
                                   if (auto other = weak.lock()) other->oneOffSoundPlayedGlobally = true;
                                 });
}

void _configCleanser(const ToolLayerPtr& cleanser) {
  if (!cleanser) return;
  cleanser->addTouchBeganAction([](ToolLayer&, float, float) { mk::toggleSidebar(false); });
  // One stroke wipes them all, sharing the painter of the first.
  for (int tag : {mk::_tagEyebrow, mk::_tagEyeline, mk::_tagEyelash, mk::_tagEyeshadow, mk::_tagLips,
                  mk::_tagBlusher}) {
    // Wiping only logs its progress and earns no praise, so the voice flags stay as they are.
    config_tools::performScratch(cleanser, _onMakeupLayer<ScratchLayer>(tag), true, _solidBrush(),
                                 _logFraction);
  }
}

}  // namespace

// Five colours per shape: shape 3 in colour 2 is picture (3 - 1) * 5 + 2 = 12, and shape 4 in
// colour 5 is the last, 20.
int eyelashImageNumber() { return (_eyelashShape - 1) * 5 + _eyelashColor; }

void resetRunState() {
  _eyelashColor = 1;
  _eyelashShape = 1;
}

void reloadSidebar(const std::string& iconFormat, int first, int last,
                   const SidebarLayer::ClickHandler& onClick, const SidebarLayer::Attributes& attributes,
                   bool resetItemWanted) {
  auto sidebar = mk::stage().sidebar.lock();
  if (!sidebar) return;
  sidebar->clear();
  for (int n = last; n >= first; --n) sidebar->addItem(mk::numbered(iconFormat, n), n, onClick, attributes);
  if (resetItemWanted) sidebar->addItem(SIDEBAR_RESET_ITEM, mk::_tagSidebarResetButton, onClick, attributes);
  sidebar->scanThroughAnimate(SCAN_DELAY_SECONDS, SCAN_SECONDS);
  // Comes after the refill, so that the new icons are already in use when the pictures of the
  // cleared ones are dropped.
  engine::TextureCache::getInstance().removeUnusedTextures();
}

namespace {

// A tool's sidebar icons, decoded while the player looks, so that the tap that opens its sidebar decodes
// nothing (the hair tool's 35 icons took some 7 ms on the iPad). Small pictures: all of them come to 5 MB.
void _decodeIconsAhead(const std::string& iconFormat, int first, int last, bool resetItemWanted) {
  std::vector<std::string> icons;
  for (int n = last; n >= first; --n) icons.push_back(mk::numbered(iconFormat, n));
  if (resetItemWanted) icons.push_back(SIDEBAR_RESET_ITEM);
  engine::TextureCache::getInstance().decodeAhead(icons);
}

}  // namespace

void configSidebarForImageReplacing(const ToolLayerPtr& tool, int layerTag, const std::string& iconFormat,
                                    int first, int last, const std::string& bigImageFormat,
                                    IndexFunction indexFunction, bool resetItemWanted) {
  if (!tool) return;
  _decodeIconsAhead(iconFormat, first, last, resetItemWanted);
  // The handler ends up inside the tool's own touch action, so a shared pointer to the tool would
  // make it own itself and never be freed.
  std::weak_ptr<ToolLayer> weakTool = tool;
  SidebarLayer::ClickHandler choose = [weakTool, layerTag, bigImageFormat, indexFunction](Layer& item, float,
                                                                                          float) {
    auto target = _onMakeupLayer<SpriteLayer>(layerTag);
    if (!target) return;
    // The reset item only hides the image. The next choice shows it again before setting its
    // picture.
    if (item.getTag() == mk::_tagSidebarResetButton) {
      target->setVisible(false);
      return;
    }
    target->setVisible(true);
    target->setSprite(mk::numbered(bigImageFormat, _itemNumber(indexFunction, item.getTag())));

    auto chooser = weakTool.lock();
    const bool praised = layerTag == mk::_tagHeadwear || layerTag == mk::_tagEarrings;
    if (!chooser || chooser->oneOffSoundPlayed || !praised) return;
    // The earrings line comes by chance, until it has played once.
    if (layerTag == mk::_tagEarrings && engine::randomIntRange(1, 100) <= EARRINGS_DRAW_SILENT_UP_TO) return;
    // Set only when a line is about to play: an earrings draw of 1 to 60 returns above with the
    // flag still down, so the next choice draws again, with 40 chances in 100.
    chooser->oneOffSoundPlayed = true;
    _play(layerTag == mk::_tagHeadwear ? 8 : 7);
  };
  tool->addTouchBeganAction([iconFormat, first, last, choose, resetItemWanted](ToolLayer& t, float, float) {
    mk::toggleSidebar(true);
    // A second touch on the working tool only slides the sidebar in; its items stay as they are.
    if (_isWorkingTool(t)) return;
    mk::stage().workingBenchTool = std::static_pointer_cast<ToolLayer>(t.shared_from_this());
    reloadSidebar(iconFormat, first, last, choose, {}, resetItemWanted);
  });
}

// The choice handler and the touch action work together through the stage's selectedItem: a click
// sets it, taking the sidebar over from another tool clears it, and while it is empty a touch puts
// the default image on the paint layer.
void configSidebarForScratch(const ToolLayerPtr& tool, int layerTag, const std::string& iconFormat, int first,
                             int last, const std::string& bigImageFormat, IndexFunction indexFunction,
                             bool clearOnChoice, std::optional<std::string> defaultImage) {
  if (!tool) return;
  _decodeIconsAhead(iconFormat, first, last, false);
  SidebarLayer::ClickHandler choose = [layerTag, bigImageFormat, indexFunction, clearOnChoice](Layer& item,
                                                                                               float, float) {
    auto paint = _onMakeupLayer<ScratchLayer>(layerTag);
    if (!paint) return;
    mk::setScratchImage(*paint, false,
                        mk::numbered(bigImageFormat, _itemNumber(indexFunction, item.getTag())),
                        clearOnChoice);
    // From now on a touch on this tool leaves the chosen image alone instead of going back to the
    // default.
    mk::stage().selectedItem = std::static_pointer_cast<Layer>(item.shared_from_this());
  };
  tool->addTouchBeganAction(
      [layerTag, iconFormat, first, last, choose, defaultImage](ToolLayer& t, float, float) {
        mk::toggleSidebar(true);
        auto& stage = mk::stage();
        if (!_isWorkingTool(t)) {
          stage.workingBenchTool = std::static_pointer_cast<ToolLayer>(t.shared_from_this());
          // A choice made for the previous tool must not count as one for this tool, or its
          // default would be skipped.
          stage.selectedItem.reset();
          reloadSidebar(iconFormat, first, last, choose, {}, false);
        }
        // Nothing chosen since the sidebar became this tool's: the default colour, over what is painted.
        auto paint = _onMakeupLayer<ScratchLayer>(layerTag);
        // Without a default, as for the two lash tools, the layer keeps the image it has.
        if (!stage.selectedItem.lock() && defaultImage && paint)
          mk::setScratchImage(*paint, false, *defaultImage, false);
      });
}

void configTools() {
  auto bench = mk::stage().bench.lock();
  if (!bench || !mk::stage().makeupLayer.lock()) return;
  // A tool the bench does not give may come back as nullptr; the two sidebar functions, the
  // lipstick voice and the cleanser set-up return at once on that.
  auto tool = [&](int page, int index) { return bench->getTool(page, index); };
  // The choice is stored before the number is worked out: colour 4 while shape 2 is current gives
  // (2 - 1) * 5 + 4 = 9. The shape function mirrors this and keeps the colour.
  auto lashColour = [](int i) {
    _eyelashColor = i;
    return eyelashImageNumber();
  };
  auto lashShape = [](int i) {
    _eyelashShape = i;
    return eyelashImageNumber();
  };

  configSidebarForImageReplacing(tool(1, 1), mk::_tagHair, "makeup/hair/%d.png", 1, 35,
                                 "makeup/hair/makeup-hair-%d.png", {}, false);
  configSidebarForImageReplacing(tool(1, 2), mk::_tagPupil, "makeup/pupil/%d.png", 1, 9,
                                 "makeup/pupil/makeup-pupil-%d.png", {}, false);
  configSidebarForImageReplacing(tool(6, 1), mk::_tagEarrings, "makeup/earrings/%d.png", 1, 18,
                                 "makeup/earrings/earrings-0%d.png", {}, true);
  configSidebarForImageReplacing(tool(6, 2), mk::_tagHeadwear, "makeup/headwear/%d.png", 1, 15,
                                 "makeup/headwear/headdress-0%d.png", {}, true);
  configSidebarForScratch(tool(2, 1), mk::_tagEyebrow, "makeup/eyebrow/%d.png", 1, 6,
                          "makeup/eyebrow/makeup-brow-%d.png", {}, false, mk::_defaultEyebrow);
  configSidebarForScratch(tool(2, 2), mk::_tagEyeline, "makeup/eyeline/%d.png", 1, 6,
                          "makeup/eyeline/makeup-eyeline-%d.png", {}, false, mk::_defaultEyeline);
  configSidebarForScratch(tool(2, 3), mk::_tagEyeshadow, "makeup/eyeshadow/%d.png", 1, 10,
                          "makeup/eyeshadow/makeup-eyeshadow-%d.png", {}, false, mk::_defaultEyeshadow);
  // The first lash tool only picks a colour. Painting is wired below to the second, the shape
  // tool, and both work on the same layer.
  configSidebarForScratch(tool(3, 1), mk::_tagEyelash, "makeup/eyelash/color/%d.png", 1, 5,
                          "makeup/eyelash/makeup-eyelash-%d.png", lashColour, false, {});
  configSidebarForScratch(tool(3, 2), mk::_tagEyelash, "makeup/eyelash/shape/%d.png", 1, 4,
                          "makeup/eyelash/makeup-eyelash-%d.png", lashShape, false, {});
  configSidebarForScratch(tool(4, 1), mk::_tagBlusher, "makeup/blusher/normal/%d.png", 1, 5,
                          "makeup/blusher/normal/makeup-blusher-%d.png", {}, false,
                          mk::_defaultBlusherNormal);
  // The starry icons carry on the numbering of the normal ones, 6 to 10 after 1 to 5, and the
  // lipsticks do the same with 9 to 16 after 1 to 8. Item numbers therefore serve directly as
  // picture numbers.
  configSidebarForScratch(tool(4, 3), mk::_tagBlusher, "makeup/blusher/starry/%d.png", 6, 10,
                          "makeup/blusher/starry/makeup-blusher-%d.png", {}, false,
                          mk::_defaultBlusherStarry);
  configSidebarForScratch(tool(5, 1), mk::_tagLips, "makeup/lipstick/normal/%d.png", 1, 8,
                          "makeup/lipstick/normal/makeup-lipstick-%d.png", {}, false,
                          mk::_defaultLipstickNormal);
  configSidebarForScratch(tool(5, 2), mk::_tagLips, "makeup/lipstick/starry/%d.png", 9, 16,
                          "makeup/lipstick/starry/makeup-lipstick-%d.png", {}, false,
                          mk::_defaultLipstickStarry);

  // Blusher is split over two tools: the chooser at 1 or 3 sets the colour, and the brush next to
  // it at 2 or 4 paints. The call pairs each chooser with its brush.
  config_tools::bounceAnotherTool(tool(4, 1), tool(4, 2));
  config_tools::bounceAnotherTool(tool(4, 3), tool(4, 4));

  _paint(tool(2, 1), mk::_tagEyebrow, _smallBrush(), _logFraction, _PAINT_OPACITY);
  _paint(tool(2, 2), mk::_tagEyeline, _smallBrush(),
         _praise(&mk::Stage::playEyelineVoiceOnce, EYELINE_VOICE_FRACTION, 2), _PAINT_OPACITY);
  _paint(tool(2, 3), mk::_tagEyeshadow, _smallBrush(),
         _praise(&mk::Stage::playEyeshadowVoiceOnce, EYESHADOW_VOICE_FRACTION, 3), _PAINT_OPACITY);
  // A new lash replaces the old where it is painted.
  _paint(tool(3, 2), mk::_tagEyelash, _smallBrush(), _logFraction, _LASH_OPACITY, true);
  // Both brushes share one layer and one flag, so the praise comes once a scene whichever of them
  // gets there.
  for (auto blusher : {tool(4, 2), tool(4, 4)}) {
    _paint(blusher, mk::_tagBlusher, _solidBrush(),
           _praise(&mk::Stage::playBlusherVoiceOnce, BLUSHER_VOICE_FRACTION, 5), _BLUSHER_OPACITY);
  }
  _paint(tool(5, 1), mk::_tagLips, _smallBrush(), _logFraction, _PAINT_OPACITY);
  _paint(tool(5, 2), mk::_tagLips, _smallBrush(), _logFraction, _PAINT_OPACITY);

  if (auto lashes = tool(3, 2)) {
    config_tools::playOneOffSoundInsideArea(lashes, _rectOf(mk::_tagEyelash), {}, mk::voiceLine(4), true);
  }
  // Called once each way, so that whichever lipstick touches the lips first can silence the other.
  _lipstickVoice(tool(5, 1), tool(5, 2));
  _lipstickVoice(tool(5, 2), tool(5, 1));

  _configCleanser(mk::stage().cleanser.lock());

  // The next button is fetched like a tool, by its page and place on the bench.
  if (auto next = tool(mk::NEXT_PAGE, mk::NEXT_INDEX)) {
    next->enableOnTouchAnimation = true;
    next->clickHandler = [](ButtonLayer&) { mk::forward(); };
  }
}

}  // namespace makeup_tools
