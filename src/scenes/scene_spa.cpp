/*
 * Builds and runs the screen where the player cleans and treats the queen's face with tools from a
 * paged bench. create assembles the tree of face pictures, menu and bench, and leaves the paint
 * layers, the brushes and the tool setup to the moment the root enters the stage. From then on the
 * wink loop and the page handler find the face through the shared stage record and look its parts
 * up by tag; before entry and after exit they return without doing anything. Leaving clears that
 * record and the texture cache, and the way forward goes through a loading scene to makeup.
 */
#include "scenes/scene_spa.h"

#include <array>

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/TextureCache.h"
#include "layers/SpriteLayer.h"
#include "menus/config_menu.h"
#include "platform/AdsPopupManager.h"
#include "platform/AudioEngine.h"
#include "scenes/scene_home.h"
#include "scenes/scene_makeup.h"
#include "scenes/spa_treatments.h"
#include "shell/common.h"
#include "shell/config_preload.h"
#include "shell/scene_loading.h"
#include "tools/config_bench.h"

namespace scene_spa {

namespace {

constexpr std::array<const char*, 9> _voiceLines = {
    "sfx/spa/1-Welcome to the spa your majesty.mp3", "sfx/spa/2-Ooh so fresh and bubbly.mp3",
    "sfx/spa/3-Lovely a nice warm rinse.mp3",        "sfx/spa/4-Your skin feels so smooth.mp3",
    "sfx/spa/5-Wow perfectly clear skin.mp3",        "sfx/spa/6-Time for perfect eyebrows.mp3",
    "sfx/spa/7-This mask is so relaxing.mp3",        "sfx/spa/8-Your skin is glowing.mp3",
    "sfx/spa/9-Flawless simply flawless.mp3"};

// Filled by _enter, not by create, so a scene that is built but not yet running does not disturb
// the record of the one still on screen.
Stage _stage;

// The number goes in without padding: "spa/model-" and 2 give "spa/model-2.png".
std::string _numbered(const char* prefix, int n, const char* suffix = ".png") {
  return prefix + std::to_string(n) + suffix;
}

// Bottom-left corners, iPhone 4 / iPhone 5 / iPad.
engine::Vec2 _place(engine::Vec2 iphone4, engine::Vec2 iphone5, engine::Vec2 ipad) {
  return onQueen(iphone4, iphone5, ipad);
}
// Shared by the model picture and the skin paint layer above it, so that the painted skin lies
// exactly on the face. _closedEyesPlace does the same for the closed eyes and their cream.
engine::Vec2 _modelPlace() { return _place({-13, -109}, {-13, -109}, {0, -509}); }
engine::Vec2 _closedEyesPlace() { return _place({174, 545}, {174, 545}, {450, 1050}); }

LayoutEntry _sprite(const std::string& image, engine::Vec2 at, int z, int tag = 0) {
  return SpriteLayer::layoutEntry(image, at, z, tag);
}

// The picture is in the tree from the start, just not drawn, so it can later be shown by its tag
// without creating or placing anything.
LayoutEntry _hidden(LayoutEntry entry, int touch = -1) {
  entry.visible = false;
  entry.touch = touch;
  return entry;
}

// The z values leave gaps for the paint layers of _scratchRows: the creamed skin (2) goes between
// the model (1) and the closed eyes (3), and dirt, acne, brows and mask (10 to 13) go over hair
// and towel (5, 6) but under the eye masks and cream pictures (30, 31). A change here has to be
// checked against both lists.
std::vector<LayoutEntry> _layout(int n) {
  const auto eyeMask = "spa/spa-eyemask-left.png";
  return {
      _sprite(__G__iOSValue("backgrounds/background-1-3.jpg", "backgrounds/background-1-2.jpg",
                            "backgrounds/background-1-1.jpg"),
              {0, 0}, 0),
      _sprite(_numbered("spa/model-", n), _modelPlace(), 1),
      _hidden(_sprite(_numbered("spa/spa-closedeyes-", n), _closedEyesPlace(), 3, _tagClosedEye)),
      _sprite("spa/bra.png", _place({92, -79}, {92, -79}, {247, -440}), 4),
      _sprite(_numbered("spa/spa-hair", n), _place({91, 530}, {91, 530}, {247, 1023}), 5),
      _sprite("spa/spa-towel.png", _place({97, 679}, {97, 679}, {267, 1338}), 6),
      _hidden(_sprite(eyeMask, _place({161, 503}, {161, 503}, {417, 919}), 30, _tagEyeMaskLeft), 1),
      _hidden(_sprite(eyeMask, _place({322, 503}, {322, 503}, {786, 918}), 30, _tagEyeMaskRight), 1),
      _hidden(_sprite("spa/tools/14b.png", _place({447, 377}, {447, 377}, {987, 669}), 31, _tagBBCreamBottle), 1),
      _hidden(_sprite("spa/tools/14d.png", _place({416, 449}, {416, 449}, {921, 851}), 31, _tagBBCreamSpot)),
      _hidden(_sprite("spa/tools/14e.png", _place({298, 193}, {298, 193}, {698, 384}), 31, _tagBBCreamFinger)),
  };
}

// One paint layer to be made on entry. With scratchOut true the image is there at first and is
// rubbed away, as the dirt is; with false it starts out clear and is painted in, as the mask is.
struct ScratchRow {
  std::string image;
  bool scratchOut;
  engine::Vec2 at;
  int z, tag;
  bool hidden = false;
};

// In the order they are added.
std::vector<ScratchRow> _scratchRows(int n) {
  return {
      {"spa/spa-dirty.png", true, _place({208, 357}, {208, 357}, {542, 601}), 10, _tagScratchDirt},
      {"spa/spa-acne.png", true, _place({253, 357}, {253, 357}, {542, 601}), 11, _tagScratchAcnes},
      {_numbered("spa/spa-brown-", n), true, _place({196, 616}, {196, 616}, {482, 1217}), 12,
       _tagScratchEyebrows},
      {MASK_CLEANSER, false, _place({161, 359}, {161, 359}, {417, 601}), 13, _tagScratchMask},
      {_numbered("spa/spa-skin-color-", n), false, _modelPlace(), 2, _tagScratchBBCreamedModel},
      {_numbered("spa/spa-closedeyes-suncream-", n), false, _closedEyesPlace(), 4, _tagScratchBBCreamedEyes,
       true},
  };
}

// The jump has no displacement, so the node lands where it started and does not drift however
// often it repeats.
engine::ActionPtr _hopForever(float height) {
  return engine::actions::repeatForever(engine::actions::jumpBy(HOP_SECONDS, {0, 0}, height, 1));
}

// Opens on the last page and slides back to the first; the page counter is not touched.
void _scrollThrough(BenchLayer& bench) {
  const float width = bench.getContentSize().width;
  // Pages lie side by side to the right, so showing a later one means a negative offset: with 4
  // pages of width 640, the last one is at -1920.
  bench.scrollView->setContentOffset({-(bench.pages - 1) * width, 0});
  BenchLayer* self = &bench;
  bench.performWithDelay(
      [self] {
        self->scrollView->setContentOffsetInDuration({0, 0}, SCROLL_THROUGH_SECONDS);
      },
      SCROLL_THROUGH_DELAY_SECONDS);
}

// The order matters: the stage record comes first because winkEyes finds the face through it, and
// the paint layers come before winkEyes because it looks up the eyelid layer once, when the loop
// starts. Started earlier, the loop would blink the closed eyes without their cream.
void _enter(Layer* root, int characterId, const Stage& parts) {
  auto& audio = platform::AudioEngine::getInstance();
  audio.stopBackgroundMusic(true);
  audio.playBackgroundMusic(MUSIC, true);
  audio.playEffect(voiceLine(1));
  platform::AdsPopupManager::sharedManager()->showBannerAd();

  _stage = parts;
  // Set after the copy of parts, which carries no brushes and would overwrite them. Every paint
  // layer starts with the large one.
  _stage.brushes = {engine::Sprite::create(BRUSH_LARGE), engine::Sprite::create(BRUSH_MEDIUM),
                    engine::Sprite::create(BRUSH_SMALL)};
  auto background = parts.backgroundLayer.lock();
  auto bench = parts.bench.lock();
  if (!background || !bench) return;
  for (const auto& row : _scratchRows(characterId)) {
    auto layer = addScratchLayer(row.image, row.scratchOut, _stage.brushes.large, background, row.at.x,
                                 row.at.y, row.z, row.tag);
    if (row.hidden) layer->setVisible(false);
  }

  spa_treatments::configTools();
  winkEyes(true);
  // The face mask's pictures of the later pages, decoded while the player looks: decoded on the page
  // turn, they took 0.8-1.2 ms of its frame on the iPad.
  engine::TextureCache::getInstance().decodeAhead({MASK_FROSTING, MASK_ICE});

  // The finger is still hidden here; its hop runs from entry on, so it is already moving whenever
  // it is shown.
  if (auto finger = background->getChildByTag(_tagBBCreamFinger))
    finger->runAction(_hopForever(FINGER_HOP_HEIGHT));
  if (auto next = bench->getTool(NEXT_PAGE, NEXT_INDEX)) {
    next->runAction(_hopForever(NEXT_HOP_HEIGHT));
    next->enableOnTouchAnimation = true;
    next->tapHandler = [characterId](Layer&) { forward(characterId); };
  }
  _scrollThrough(*bench);

  // The opening slide and the first voice line play out before the player can act.
  root->onTouch.set([](std::string_view, float, float) { return false; });
  root->performWithDelay([root] { root->onTouch.restore(); }, TOUCH_PAUSE_SECONDS);
}

// The record is cleared only if it still belongs to this root: if another spa scene has entered
// meanwhile, its record must survive the exit of the old one.
void _exit(Layer* root) {
  if (_stage.rootLayer.lock().get() == root) resetStage();
  engine::TextureCache::getInstance().removeAllTextures();
}

}  // namespace

engine::Vec2 onQueen(engine::Vec2 iphone4, engine::Vec2 iphone5, engine::Vec2 ipad) {
  return __G__iOSShared(iphone4, iphone5, ipad) + __G__sharedGroupShift();
}
// Only the corner takes the group shift; the size stays as it is.
engine::Rect onQueen(engine::Rect iphone4, engine::Rect iphone5, engine::Rect ipad) {
  const engine::Rect r = __G__iOSShared(iphone4, iphone5, ipad);
  return {r.origin + __G__sharedGroupShift(), r.size};
}

// Lines count from 1 and the array from 0, so 9 reads the last entry, index 8; 0 and 10 give "".
std::string voiceLine(int n) { return n >= 1 && n <= 9 ? _voiceLines[n - 1] : ""; }

Stage& stage() { return _stage; }
void resetStage() { _stage = {}; }

engine::ScenePtr create(int characterId) {
  auto background = Layer::create();
  background->layout(_layout(characterId));

  auto menu = config_menu::createSpaMenu([weak = std::weak_ptr<Layer>(background)](MenuLayer& m) {
    m.screenshotLayer = weak;
    m.homeSceneCreateFunc = scene_home::create;
    m.previousSceneCreateFunc = scene_home::create;
  });
  menu->onForward.set([characterId](MenuLayer&) { forward(characterId); });

  auto bench = config_bench::createSpaBench();
  const engine::Size benchSize = bench->getContentSize();
  // The position is the bench's centre, hence the half sizes: they put its bottom-left corner on
  // the canvas origin.
  bench->setPosition(__G__canvasOrigin.x + benchSize.width / 2, __G__canvasOrigin.y + benchSize.height / 2);
  bench->onPagingDone = onPagingDone;

  auto root = Layer::create();
  auto benchBackground = engine::Sprite::create(BENCH_BACKGROUND);
  config_bench::placeBenchBackground(*benchBackground, __G__canvasOrigin);
  root->addChild(benchBackground, _zBenchBackground);
  background->touchThroughTransparent = true;
  root->addChild(background, _zBackgroundLayer);
  root->addToTouchResponders(background);
  root->addChild(menu, _zMenu);
  root->addToTouchResponders(menu);
  root->addChild(bench, _zBench);
  root->addToTouchResponders(bench);
  root->enableTouchDispatching(true);
  background->setTouchPriority(_touchBackgroundLayer);
  menu->setTouchPriority(_touchMenu);
  bench->setTouchPriority(_touchBench);

  Stage parts;
  parts.characterId = characterId;
  parts.rootLayer = root;
  parts.backgroundLayer = background;
  parts.menu = menu;
  parts.bench = bench;
  // The root owns everything the slots reach; the slots hold the parts weakly.
  Layer* self = root.get();
  // The entry work runs after the layer's own onEnter. parts is captured by value and holds its
  // layers weakly, so the root's slot does not keep the root alive.
  root->onEnter.replace([self, characterId, parts](const auto& previous) {
    previous();
    _enter(self, characterId, parts);
  });
  root->onExit.replace([self](const auto& previous) {
    previous();
    _exit(self);
  });

  auto scene = engine::Scene::create("spa");
  scene->addChild(root);
  return scene;
}

// With true the eyes open and the wink loop starts; with false the loop stops and the eyes stay
// shut. The cream on the lids is shown and hidden together with the closed eyes, as it would
// otherwise hang over open ones.
void winkEyes(bool enabled) {
  auto background = _stage.backgroundLayer.lock();
  if (!background) return;
  auto closed = background->getChildByTag(_tagClosedEye);
  auto eyelids = background->getChildByTag(_tagScratchBBCreamedEyes);
  if (!closed) return;
  closed->setVisible(!enabled);
  if (eyelids) eyelids->setVisible(!enabled);
  // One wink at a time: a second start must not run a second, out-of-step loop.
  closed->stopActionByTag(WINK_ACTION_TAG);
  if (!enabled) return;

  std::weak_ptr<engine::Node> weakClosed = closed, weakEyelids = eyelids;
  auto show = [weakClosed, weakEyelids](bool visible) {
    return engine::actions::call([weakClosed, weakEyelids, visible] {
      if (auto c = weakClosed.lock()) c->setVisible(visible);
      if (auto e = weakEyelids.lock()) e->setVisible(visible);
    });
  };
  namespace a = engine::actions;
  // One round lasts twice WINK_SECONDS, half of it open and half shut, and begins with the eyes
  // open.
  auto wink = a::repeatForever(
      a::sequence({show(false), a::delay(WINK_SECONDS), show(true), a::delay(WINK_SECONDS)}));
  // The tag is what the stopActionByTag above finds on the next call.
  wink->setTag(WINK_ACTION_TAG);
  closed->runAction(wink);
}

// Puts the face and the bench in order for the new page: the mask is wiped and gets that page's
// picture, and props belonging to a page that is not showing go back to the bench.
void onPagingDone(ScrollLayer& scroll, int currentPage, int previousPage) {
  auto background = _stage.backgroundLayer.lock();
  if (!background) return;
  auto* bench = dynamic_cast<BenchLayer*>(&scroll);

  if (auto mask = std::dynamic_pointer_cast<ScratchLayer>(background->getChildByTag(_tagScratchMask))) {
    const char* image = currentPage == 1   ? MASK_CLEANSER
                        : currentPage == 2 ? MASK_FROSTING
                        : currentPage == 4 ? MASK_ICE
                                           : nullptr;
    mask->scratchOut = false;
    // On a page without a mask picture, such as 3, the layer keeps its last sprite but is still
    // set up again and cleared, so the mask painted on page 2 does not stay on the face.
    if (image) mask->scratchSprite = engine::Sprite::create(image);
    mask->setupScratch();
    mask->reset();
  }

  auto show = [&](int tag, bool visible) {
    if (auto node = background->getChildByTag(tag)) node->setVisible(visible);
  };
  // A slice is either on the bench or on an eye. Away from their page both return to the bench and
  // the eye masks are hidden; on the page itself nothing is touched. The cream tube and its three
  // pictures follow the same rule below.
  if (currentPage != SLICES_PAGE) {
    for (int index : {SLICE_LEFT_INDEX, SLICE_RIGHT_INDEX}) {
      if (auto slice = bench ? bench->getTool(SLICES_PAGE, index) : nullptr) slice->setVisible(true);
    }
    show(_tagEyeMaskLeft, false);
    show(_tagEyeMaskRight, false);
  }
  if (currentPage != TUBE_PAGE) {
    show(_tagBBCreamBottle, false);
    show(_tagBBCreamSpot, false);
    show(_tagBBCreamFinger, false);
    if (auto tube = bench ? bench->getTool(TUBE_PAGE, TUBE_INDEX) : nullptr) tube->setVisible(true);
  }
  // Comes last, when the mask has already let go of its former sprite, so that picture can be
  // dropped too if nothing else uses it.
  engine::TextureCache::getInstance().removeUnusedTextures();
}

// Reached from both the menu's arrow and the bench's next button. The makeup scene is created by
// the loading scene's callback and gets no makeup layer, so it starts with a fresh one.
void forward(int characterId) {
  const auto& lists = config_preload::makeup();
  engine::Director::getInstance().replaceScene(
      scene_loading::create(lists.images, lists.sounds, lists.musics,
                            [characterId] { return scene_makeup::create(characterId); }));
}

// x and y are the bottom-left corner, and the brush is shared with the caller, not copied. With a
// null parent the layer is returned unattached, and the caller has to keep it.
ScratchLayerPtr addScratchLayer(const std::string& image, bool scratchOut, const engine::SpritePtr& brush,
                                const std::shared_ptr<Layer>& parent, float x, float y, int z, int tag) {
  auto layer = ScratchLayer::create();
  layer->scratchOut = scratchOut;
  layer->scratchSprite = engine::Sprite::create(image);
  layer->brushSprite = brush;
  // Image, brush and scratchOut are set before this, and reset follows it; onPagingDone keeps the
  // same order when it changes the mask.
  layer->setupScratch();
  layer->reset();
  // Hit tests work on it, though it is nobody's responder yet.
  layer->isTouchEnabled = true;
  const engine::Size size = layer->getContentSize();
  // The size is known only after the setup. A layer of 100 by 60 meant for corner (208, 357) gets
  // its centre at (258, 387).
  layer->setPosition(x + size.width / 2, y + size.height / 2);
  ScratchLayer* self = layer.get();
  // The paint image is released on exit and not put back on a later entry, so a layer made here
  // serves one stay on the stage.
  layer->onExit.replace([self](const auto& previous) {
    cclog("cleanup the scratch layer (tag %d) on exit", self->getTag());
    self->scratchSprite.reset();
    previous();
  });
  if (parent) parent->addChild(layer, z, tag);
  return layer;
}

}  // namespace scene_spa
