/*
 * Builds the makeup scene and keeps the state its tools work on. create() assembles background,
 * makeup layer, bench, sidebar, menu and cleanser under one root and gathers them in a Stage, but
 * the file-wide stage is filled on entry, when _enter() copies that Stage in. A new makeup layer
 * gets its paint layers at that moment; one that returns from the dress scene is attached with the
 * paint it carries. Sidebar, reset and forward calls find their targets through the stage, so they
 * have nothing to act on once the exit has emptied it. forward() passes the makeup layer on to the
 * dress scene.
 */
#include "scenes/scene_makeup.h"

#include <array>
#include <cmath>
#include <optional>

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/TextureCache.h"
#include "layers/SpriteLayer.h"
#include "menus/config_menu.h"
#include "menus/config_sidebar.h"
#include "platform/AdsPopupManager.h"
#include "platform/AudioEngine.h"
#include "platform/Utils.h"
#include "scenes/makeup_tools.h"
#include "scenes/scene_dress.h"
#include "scenes/scene_home.h"
#include "scenes/scene_spa.h"
#include "shell/common.h"
#include "shell/config_preload.h"
#include "shell/scene_loading.h"
#include "shell/undo_history.h"
#include "tools/config_bench.h"

namespace scene_makeup {

namespace {

constexpr std::array<const char*, 8> _voiceLines = {"sfx/makeup/1-Now let us do your makeup.mp3",
                                                    "sfx/makeup/2-What stunning eyes.mp3",
                                                    "sfx/makeup/3-Beautiful eyeshadow.mp3",
                                                    "sfx/makeup/4-Gorgeous long lashes.mp3",
                                                    "sfx/makeup/5-Such rosy cheeks.mp3",
                                                    "sfx/makeup/6-Those lips look amazing.mp3",
                                                    "sfx/makeup/7-Sparkling earrings how elegant.mp3",
                                                    "sfx/makeup/8-A true queen.mp3"};

// One stage serves whichever makeup scene entered last; it refers to the scene's layers weakly but
// owns the brushes.
Stage _stage;

// Bottom-left corners, iPhone 4 / iPhone 5 / iPad: on the queen (the background layer's pieces), on
// the makeup layer (which carries the queen's move itself), and on the canvas.
engine::Vec2 _onQueen(engine::Vec2 iphone4, engine::Vec2 iphone5, engine::Vec2 ipad) {
  return scene_spa::onQueen(iphone4, iphone5, ipad);
}
engine::Vec2 _onMakeup(engine::Vec2 iphone4, engine::Vec2 iphone5, engine::Vec2 ipad) {
  return __G__iOSShared(iphone4, iphone5, ipad);
}
// Where the makeup layer stands in this scene: its pieces are placed as on the iPhone 5.
engine::Vec2 _makeupLayerPlace() { return scene_spa::onQueen({0, 0}, {0, 0}, {0, 0}); }

LayoutEntry _sprite(const std::string& image, engine::Vec2 at, int z, int tag = 0, bool visible = true) {
  auto entry = SpriteLayer::layoutEntry(image, at, z, tag);
  if (!visible) entry.visible = false;
  return entry;
}

std::vector<LayoutEntry> _backgroundLayout(int n) {
  return {
      _sprite(__G__iOSValue("backgrounds/background-1-3.jpg", "backgrounds/background-1-2.jpg",
                            "backgrounds/background-1-1.jpg"),
              {0, 0}, 0),
      _sprite(numbered("makeup/model-%d.png", n), _onQueen({-13, -109}, {-13, -109}, {0, -509}), 1),
      _sprite("spa/bra.png", _onQueen({92, -79}, {92, -79}, {247, -440}), 4),
  };
}

// The makeup layer's own children, in the order they are added.
std::vector<LayoutEntry> _makeupLayout(int n) {
  // The same corner as the eyelash paint in _paintRows(), which lies beneath this sprite (z 60
  // against 99); move both together.
  const engine::Vec2 lashes = _onMakeup({172, 547}, {172, 547}, {442, 1050});
  LayoutEntry hair =
      _sprite(_defaultHairs(n), _onMakeup({209.5f, 210}, {209.5f, 210}, {530.5f, 254.5f}), 100, _tagHair);
  // The centre lands where the unscaled image's would, and the hair grows about it.
  hair.scale = 2;
  // Pupil, earrings, headwear and necklace start hidden but exist from the start, because later
  // code looks them up by tag and shows or hides them rather than adding them. The paint layers
  // are not in this list: they need the brushes, which are made on entry.
  return {
      _sprite("spa/spa-lash.png", lashes, 99),
      hair,
      _sprite("makeup/pupil/makeup-pupil-1.png", _onMakeup({215, 550}, {215, 550}, {547, 1059}), 90, _tagPupil,
              false),
      _sprite("makeup/earrings/earrings-01.png", _onMakeup({78, 283}, {78, 283}, {231, 407}), 110, _tagEarrings,
              false),
      _sprite("makeup/headwear/headdress-01.png", _onMakeup({93, 607}, {93, 607}, {202, 1129}), 110,
              _tagHeadwear, false),
      _sprite("makeup/necklace/necklace-01.png", _onMakeup({120, 0}, {120, 0}, {340, -252}), 90, _tagNecklace,
              false),
  };
}

struct PaintRow {
  const char* image;
  engine::Vec2 at;
  int z, tag;
  bool solidBrush;
};

// In the order they are added.
std::vector<PaintRow> _paintRows() {
  // z decides what covers what, not the order: eyeliner (50) lies over eyeshadow (40), and all six
  // stay under the hair at 100. The blusher alone takes the solid brush.
  return {
      {_defaultEyebrow, _onMakeup({177, 611}, {177, 611}, {454, 1204}), 70, _tagEyebrow, false},
      {_defaultEyelash, _onMakeup({172, 547}, {172, 547}, {442, 1050}), 60, _tagEyelash, false},
      {_defaultEyeline, _onMakeup({175, 545}, {175, 545}, {450, 1047}), 50, _tagEyeline, false},
      {_defaultEyeshadow, _onMakeup({175, 547}, {175, 547}, {450, 1050}), 40, _tagEyeshadow, false},
      {_defaultLipstickNormal, _onMakeup({253, 419}, {253, 419}, {634, 748}), 30, _tagLips, false},
      {_defaultBlusherNormal, _onMakeup({155, 414}, {155, 414}, {413, 728}), 20, _tagBlusher, true},
  };
}

void _dropUnusedTextures() { engine::TextureCache::getInstance().removeUnusedTextures(); }

// Null when the stage has no makeup layer, when no child has the tag, or when the child is not a
// T, so callers need a single check.
template <class T = engine::Node>
std::shared_ptr<T> _onMakeupLayer(int tag) {
  auto layer = _stage.makeupLayer.lock();
  return layer ? std::dynamic_pointer_cast<T>(layer->getChildByTag(tag)) : nullptr;
}

void _attachMakeupLayer(Layer& background, const MakeupLayerPtr& layer) {
  background.addChild(layer, _zMakeupLayer);
  // It has no responders of its own, so it never takes a touch; it only lets touches through.
  layer->touchThroughTransparent = true;
  background.addToTouchResponders(layer);
}

// Opens on the last page and slides back to the first; the page counter is not touched.
void _scrollThrough(BenchLayer& bench) {
  // Three pages, for example, start at an offset of minus two page widths; a single page gives 0
  // and the slide goes nowhere.
  const float width = bench.getContentSize().width;
  bench.scrollView->setContentOffset({-(bench.pages - 1) * width, 0});
  BenchLayer* self = &bench;
  bench.performWithDelay(
      [self] {
        self->scrollView->setContentOffsetInDuration({0, 0}, SCROLL_THROUGH_SECONDS);
      },
      SCROLL_THROUGH_DELAY_SECONDS);
}

// The old makeup layer is held from creation until entry attaches it.
struct Arrival {
  // Shared so that the entry slot, whose captures are constant, can still move the layer out.
  MakeupLayerPtr oldMakeupLayer;
};

void _enter(Layer* root, const Stage& parts, const std::shared_ptr<Arrival>& arrival) {
  platform::AdsPopupManager::sharedManager()->showBannerAd();
  // The gameplay music that the spa started goes on.
  platform::AudioEngine::getInstance().playEffect(voiceLine(1));

  // Comes before the brushes, since the assignment would wipe them, and before the calls below
  // that look parts up in the stage.
  _stage = parts;
  _stage.brushes = {engine::Sprite::create(BRUSH_SOLID), engine::Sprite::create(BRUSH_SMALL)};
  auto background = parts.backgroundLayer.lock();
  auto bench = parts.bench.lock();
  if (!background || !bench) return;

  // Moving the layer out leaves the arrival empty, so the entry slot stops keeping it alive once
  // the background holds it.
  if (auto old = std::move(arrival->oldMakeupLayer)) {
    // The dress scene shrinks the layer onto the body; size and place are put back here.
    old->setScale(1);
    old->setPosition(_makeupLayerPlace());
    _attachMakeupLayer(*background, old);
    _stage.makeupLayer = old;
    // The id stored on the layer decides the necklace, whatever the sprite shows on arrival: with
    // an id its image is loaded and shown, without one the necklace is hidden.
    if (auto necklace = std::dynamic_pointer_cast<SpriteLayer>(old->getChildByTag(_tagNecklace))) {
      if (old->makeupNecklaceId) necklace->setSprite(numbered(NECKLACE_FORMAT, *old->makeupNecklaceId));
      necklace->setVisible(old->makeupNecklaceId.has_value());
    }
  } else if (auto layer = _stage.makeupLayer.lock()) {
    // A new layer gets its six paint layers here, where the brushes exist; a returning one brings
    // its own, and adding more would stack second copies under the same tags.
    for (const auto& row : _paintRows()) {
      const auto& brush = row.solidBrush ? _stage.brushes.solid : _stage.brushes.small;
      addScratchLayer(row.image, false, brush, layer, row.at.x, row.at.y, row.z, row.tag);
    }
  }

  makeup_tools::configTools();
  // Put away at once, with no slide. It finds sidebar and frame through the stage, so it cannot
  // run before the assignment above.
  toggleSidebar(false, true);

  if (auto next = bench->getTool(NEXT_PAGE, NEXT_INDEX)) {
    // A jump by {0, 0} lands where it began, so the endless hop never drifts.
    next->runAction(
        engine::actions::repeatForever(engine::actions::jumpBy(HOP_SECONDS, {0, 0}, NEXT_HOP_HEIGHT, 1)));
  }
  _scrollThrough(*bench);
  if (auto cleanser = parts.cleanser.lock()) {
    ToolLayer* self = cleanser.get();
    cleanser->performWithDelay(
        [self] {
          self->runAction(engine::actions::moveBy(CLEANSER_RISE_SECONDS, {0, CLEANSER_RISE}));
        },
        CLEANSER_RISE_DELAY_SECONDS);
  }

  // The opening slide and the first voice line play out before the player can act.
  root->onTouch.set([](std::string_view, float, float) { return false; });
  root->performWithDelay([root] { root->onTouch.restore(); }, TOUCH_PAUSE_SECONDS);
}

void _exit(Layer* root) {
  // If another makeup scene has already entered, the stage holds that scene's parts and must be
  // left alone; it is emptied only while it still names this root.
  if (_stage.rootLayer.lock().get() == root) resetStage();
  engine::TextureCache::getInstance().removeAllTextures();
}

void _askToReset() {
  platform::Utils::sharedUtils()->startAlertView(RESET_TITLE, RESET_MESSAGE, "Yes", "Cancel",
                                                 [](const std::string& event, platform::Utils*) {
                                                   if (event == "alertViewYes") resetMakeup();
                                                 });
}

MenuLayerPtr _makeMenu(int characterId, const std::shared_ptr<Layer>& background) {
  auto menu =
      config_menu::createMakeupMenu([characterId, weak = std::weak_ptr<Layer>(background)](MenuLayer& m) {
        m.screenshotLayer = weak;
        m.homeSceneCreateFunc = scene_home::create;
        // Going back passes just the character id, so the makeup done here is not carried to the
        // spa scene.
        m.previousSceneCreateFunc = [characterId] { return scene_spa::create(characterId); };
      });
  menu->onForward.set([](MenuLayer&) { forward(); });
  menu->onReset.set([](MenuLayer&) { _askToReset(); });
  return menu;
}

}  // namespace

std::string _defaultHairs(int characterId) {
  constexpr std::array<const char*, 3> hairs = {
      "makeup/hair/makeup-hair-28.png", "makeup/hair/makeup-hair-6.png", "makeup/hair/makeup-hair-2.png"};
  // Ids 1, 2 and 3 get hair 28, 6 and 2; an id outside that range falls back to hair 28 instead of
  // reading past the array.
  return characterId >= 1 && characterId <= 3 ? hairs[characterId - 1] : hairs[0];
}

std::string voiceLine(int n) { return n >= 1 && n <= 8 ? _voiceLines[n - 1] : ""; }

// Replaces the first "%d" and nothing else: "makeup/model-%d.png" and 2 give "makeup/model-2.png".
// A pattern without it comes back unchanged, and a width such as "%02d" is not recognised.
std::string numbered(const std::string& pattern, int n) {
  std::string out = pattern;
  const auto at = out.find("%d");
  if (at != std::string::npos) out.replace(at, 2, std::to_string(n));
  return out;
}

Stage& stage() { return _stage; }
void resetStage() { _stage = {}; }

engine::ScenePtr create(int characterId, MakeupLayerPtr layerMakeup) {
  auto background = Layer::create();
  background->layout(_backgroundLayout(characterId));
  background->touchThroughTransparent = true;

  auto arrival = std::make_shared<Arrival>();
  MakeupLayerPtr makeupLayer = layerMakeup;
  if (layerMakeup) {
    arrival->oldMakeupLayer = std::move(layerMakeup);
  } else {
    makeupLayer = MakeupLayer::create();
    makeupLayer->setPosition(_makeupLayerPlace());
    makeupLayer->layout(_makeupLayout(characterId));
    _attachMakeupLayer(*background, makeupLayer);
  }

  auto menu = _makeMenu(characterId, background);

  auto bench = config_bench::createMakeupBench();
  const engine::Size benchSize = bench->getContentSize();
  // The position refers to the centre: adding half the size puts the bench's bottom-left corner on
  // the canvas's.
  bench->setPosition(__G__canvasOrigin.x + benchSize.width / 2, __G__canvasOrigin.y + benchSize.height / 2);
  bench->onPagingDone = onPagingDone;

  // Placed from the scene's origin, not the canvas's: only the bench follows the canvas.
  auto sidebarBackground = engine::Sprite::create(SIDEBAR_BACKGROUND);
  const engine::Vec2 sidebarCorner = __G__itemSidebarCorner();
  const engine::Size sidebarFrame =
      __G__iOSPoints(engine::Size{141, 613}, engine::Size{141, 613}, engine::Size{335, 1459});
  shell::stretchOver(*sidebarBackground, {sidebarCorner, sidebarFrame});
  auto sidebar =
      config_sidebar::createSidebar(__G__iOSPoints(141, 141, 335), __G__itemSidebarHeight(), 15, 27);
  // Centred on the same rectangle as its background, which lets toggleSidebar() send both to one
  // x. A width of 141 puts the centre 70.5 right of the corner.
  sidebar->setPosition(sidebarCorner.x + sidebarFrame.width / 2, sidebarCorner.y + sidebarFrame.height / 2);

  auto shelf = engine::Sprite::create(BENCH_BACKGROUND);
  config_bench::placeBenchBackground(*shelf, {0, 0});
  // Made outside a bench build, so it has no touch sound.
  auto cleanser = ToolLayer::create(CLEANSER);
  // It rises by the same points on every class and must end on the shelf, as on the iPhone 5: the
  // iPad's start, risen as much, would float above the bench.
  cleanser->setPosition(__G__iOSShared(engine::Vec2{4 + 89 / 2.0f, -93 / 2.0f},
                                      engine::Vec2{4 + 89 / 2.0f, -93 / 2.0f},
                                      engine::Vec2{26 + 211 / 2.0f, 484 - 221 / 2.0f}));

  auto root = Layer::create();
  root->addChild(shelf, _zShelves);
  root->addChild(sidebarBackground, _zShelves, _tagSidebarBg);
  root->addChild(cleanser, _zShelves, _tagCleanser);
  root->addToTouchResponders(cleanser);
  root->addChild(background, _zBackgroundLayer);
  root->addToTouchResponders(background);
  root->addChild(menu, _zMenu);
  root->addToTouchResponders(menu);
  root->addChild(bench, _zBench);
  root->addToTouchResponders(bench);
  root->addChild(sidebar, _zSidebar);
  root->addToTouchResponders(sidebar);
  root->enableTouchDispatching(true);
  background->setTouchPriority(_touchBackgroundLayer);
  menu->setTouchPriority(_touchMenu);
  bench->setTouchPriority(_touchBench);
  sidebar->setTouchPriority(_touchSidebar);
  cleanser->setTouchPriority(_touchCleanser);

  // Kept local for now: the stage may still belong to a running scene, which reads it until its
  // own exit.
  Stage parts;
  parts.characterId = characterId;
  parts.rootLayer = root;
  parts.backgroundLayer = background;
  parts.makeupLayer = makeupLayer;
  parts.menu = menu;
  parts.bench = bench;
  parts.sidebar = sidebar;
  parts.sidebarBackground = sidebarBackground;
  parts.cleanser = cleanser;
  // The root owns everything the slots reach; the slots hold the parts weakly.
  Layer* self = root.get();
  root->onEnter.replace([self, parts, arrival](const auto& previous) {
    previous();
    _enter(self, parts, arrival);
  });
  root->onExit.replace([self](const auto& previous) {
    previous();
    _exit(self);
  });

  auto scene = engine::Scene::create("makeup");
  scene->addChild(root);
  return scene;
}

void toggleSidebar(bool on, bool notAnimated) {
  auto sidebar = _stage.sidebar.lock();
  auto frame = _stage.sidebarBackground.lock();
  if (!sidebar || !frame) return;
  // Still sliding, or a refill's scroll still pending.
  if (sidebar->getNumberOfRunningActions() > 0) return;
  const float w = frame->getBoundingBox().size.width;
  const float canvasWidth = __G__canvasSize.width;
  // Already in place. Without this check the unanimated branch, which adds a relative move, would
  // push the pair one width further at each call.
  if (std::abs(frame->getPositionX() - (on ? canvasWidth - w / 2 : canvasWidth + w / 2)) < 0.01f) return;
  const float move = on ? -w : w;
  if (notAnimated) {
    frame->setPositionX(frame->getPositionX() + move);
    sidebar->setPositionX(sidebar->getPositionX() + move);
    return;
  }
  namespace a = engine::actions;
  // Half a width either side of the canvas edge: with w = 141 and a canvas 640 wide, a move of
  // -141 gives 569.5 (fully shown) and +141 gives 710.5 (just outside).
  frame->runAction(a::moveTo(SIDEBAR_SLIDE_SECONDS, {canvasWidth + move / 2, frame->getPositionY()}));
  sidebar->runAction(a::moveTo(SIDEBAR_SLIDE_SECONDS, {canvasWidth + move / 2, sidebar->getPositionY()}));
}

void setScratchImage(ScratchLayer& layer, bool scratchOut, const std::string& image, bool reset) {
  layer.scratchOut = scratchOut;
  layer.scratchSprite = engine::Sprite::create(image);
  layer.setupScratch();
  if (reset) layer.reset();
}

void forward() {
  auto layer = _stage.makeupLayer.lock();
  if (!layer) return;
  // Copied now because this scene's exit empties the stage, and the creation function may run
  // after that.
  const int characterId = _stage.characterId;
  const auto& lists = config_preload::dress();
  // The creation function holds the layer for the journey, past this scene's teardown.
  engine::Director::getInstance().replaceScene(scene_loading::create(
      lists.images, lists.sounds, lists.musics,
      [characterId, layer] { return scene_dress::create(characterId, layer, nullptr); }));
}

void resetMakeup() {
  auto layer = _stage.makeupLayer.lock();
  if (!layer) return;
  // Steps recorded before the reset would bring back parts of the old look, so the history goes
  // too.
  undo_history::clear();
  toggleSidebar(false);
  if (auto hair = _onMakeupLayer<SpriteLayer>(_tagHair)) hair->setSprite(_defaultHairs(_stage.characterId));
  for (int tag : {_tagPupil, _tagEarrings, _tagHeadwear}) {
    if (auto part = _onMakeupLayer(tag)) part->setVisible(false);
  }
  // The same six images that _paintRows() starts with; a paint layer added there needs a row here
  // too.
  const std::pair<int, const char*> defaults[] = {
      {_tagEyebrow, _defaultEyebrow},     {_tagEyelash, _defaultEyelash},
      {_tagEyeline, _defaultEyeline},     {_tagEyeshadow, _defaultEyeshadow},
      {_tagLips, _defaultLipstickNormal}, {_tagBlusher, _defaultBlusherNormal}};
  for (const auto& [tag, image] : defaults) {
    if (auto paint = _onMakeupLayer<ScratchLayer>(tag)) setScratchImage(*paint, false, image, true);
  }
  // Comes last: the replaced images count as unused only after the swaps above.
  _dropUnusedTextures();
}

void onPagingDone(ScrollLayer&, int, int) {
  toggleSidebar(false);
  _dropUnusedTextures();
}

ScratchLayerPtr addScratchLayer(const std::string& image, bool scratchOut, const engine::SpritePtr& brush,
                                const std::shared_ptr<Layer>& parent, float x, float y, int z, int tag) {
  auto layer = ScratchLayer::create();
  layer->scratchOut = scratchOut;
  layer->scratchSprite = engine::Sprite::create(image);
  layer->brushSprite = brush;
  layer->setupScratch();
  layer->reset();
  // Hit tests work on it, though it is nobody's responder.
  layer->isTouchEnabled = true;
  const engine::Size size = layer->getContentSize();
  // x and y name the bottom-left corner, the position the centre: a 200 by 100 layer at (172, 547)
  // is centred on (272, 597).
  layer->setPosition(x + size.width / 2, y + size.height / 2);

  // The paint image is held only while the layer is on stage; off it, the creation image is remembered.
  auto backupImage = std::make_shared<std::optional<std::string>>();
  ScratchLayer* self = layer.get();
  layer->onExit.replace([self, image, backupImage](const auto& previous) {
    cclog("cleanup the scratch layer (tag %d) on exit", self->getTag());
    *backupImage = image;
    self->scratchSprite.reset();
    previous();
  });
  layer->onEnter.replace([self, backupImage](const auto& previous) {
    // Runs before previous() so that the layer's own entry already finds its sprite. On the first
    // entry the sprite from creation is still there and nothing is loaded.
    if (!self->scratchSprite && *backupImage) self->scratchSprite = engine::Sprite::create(**backupImage);
    previous();
  });
  // With no parent the layer is returned unattached, z and tag go unused, and the caller's pointer
  // is what keeps it alive.
  if (parent) parent->addChild(layer, z, tag);
  return layer;
}

}  // namespace scene_makeup
