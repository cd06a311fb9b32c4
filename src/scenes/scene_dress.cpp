/*
 * Builds the dressing scene, runs its bench and sidebar, and passes the dressed figure on. create
 * assembles the layers and hooks the root's enter slot; _enter then fills the stage, attaches the
 * head or a reused model, and wires the clicks. The toggles, reloadSidebar and the item handlers
 * work through that stage, so they do nothing until the scene has entered. A category click
 * refills the sidebar, and an item click swaps the picture of a part found by tag. Going back
 * takes the makeup layer along, going forward the whole model, and _exit empties the stage.
 */
#include "scenes/scene_dress.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/TextureCache.h"
#include "layers/ButtonLayer.h"
#include "menus/config_menu.h"
#include "menus/config_sidebar.h"
#include "platform/AdsPopupManager.h"
#include "platform/AudioEngine.h"
#include "platform/Utils.h"
#include "scenes/scene_home.h"
#include "scenes/scene_makeup.h"
#include "scenes/scene_show.h"
#include "shell/common.h"
#include "shell/config_preload.h"
#include "shell/scene_loading.h"
#include "shell/undo_history.h"
#include "tools/config_bench.h"

namespace scene_dress {

namespace {

// Line 4 has no use in this scene.
constexpr std::array<const char*, 8> _voiceLines = {
    "sfx/dress/1-Let us find you a royal outfit.mp3",
    "sfx/dress/2-That dress is stunning.mp3",
    "sfx/dress/3-What a majestic cape.mp3",
    "",
    "sfx/dress/5-A perfect necklace.mp3",
    "sfx/dress/6-Those earrings suit you.mp3",
    "sfx/dress/7-Fit for a queen.mp3",
    "sfx/dress/8-You look magnificent.mp3",
};

// Categories count from 1, so category c is entry c - 1 of _dressItemData.
constexpr int _CATEGORIES = 8;
constexpr int _NECKLACE_CATEGORY = 5;
constexpr int _GARMENTS_AHEAD = 8;  // about what the sidebar shows at once

// Written by _enter and emptied by _exit or resetStage. Its pointers to layers are weak and must
// be locked, and checked, at each use.
Stage _stage;

// Places on the canvas (iPhone 4 / iPhone 5 / iPad frame pixels), and on the model: her pictures are
// shared by every class, so her pieces keep their iPhone 5 places on the iPad (__G__iOSShared).
engine::Vec2 _place(engine::Vec2 iphone4, engine::Vec2 iphone5, engine::Vec2 ipad) {
  return __G__iOSPoints(iphone4, iphone5, ipad);
}
engine::Vec2 _onModel(engine::Vec2 iphone4, engine::Vec2 iphone5, engine::Vec2 ipad) {
  return __G__iOSShared(iphone4, iphone5, ipad);
}

engine::Size _sidebarFrame() {
  return __G__iOSPoints(engine::Size(141, 613), engine::Size(141, 613), engine::Size(335, 1459));
}
float _benchHeight() { return __G__iOSPoints(235.f, 235.f, 559.f); }


LayoutEntry _sprite(const std::string& image, engine::Vec2 at, int z, int tag, bool visible = true) {
  auto entry = SpriteLayer::layoutEntry(image, at, z, tag);
  if (!visible) entry.visible = false;
  return entry;
}

// Only the cape and the dress start visible, and they are also the only categories with a default
// number in _dressItemData. Keep the two in step, or a reset will give another outfit than the
// opening one. The cape lies at z 1, behind the body at 2.
std::vector<LayoutEntry> _modelLayout(int characterId) {
  return {
      _sprite("dress/capes/capes-01.png", _onModel({0, 100}, {0, 100}, {40, 215}), 1, _tagCape),
      _sprite(numbered("dress/model-body-%d.png", characterId), _onModel({34, 108}, {34, 108}, {117, 215}), 2,
              0),
      _sprite("dress/shoes/shoes-01.png", _onModel({222, 87}, {222, 87}, {527, 214}), 3, _tagShoes, false),
      _sprite("dress/dress/dress-01.png", _onModel({25, 83}, {25, 83}, {87, 215}), 3, _tagDress),
      _sprite("dress/gloves/gloves-01.png", _onModel({20, 571}, {20, 571}, {48, 1094}), 4, _tagGloves, false),
      _sprite("dress/scepter/hand-01.png", _onModel({351, 400}, {351, 400}, {789, 852}), 5, _tagScepter, false),
      _sprite("dress/necklace/necklace-01.png", _onModel({256, 702}, {256, 702}, {609, 1486}), 7, _tagNecklace,
              false),
  };
}

SpriteLayerPtr _buildModel(int characterId) {
  auto model = SpriteLayer::create();
  model->setPosition(__G__canvasCenter + __G__sharedGroupShift());
  model->layout(_modelLayout(characterId));
  return model;
}

// The head shrunk onto the body, drawn above every part of it.
void _attachMakeup(SpriteLayer& model, const MakeupLayerPtr& makeup) {
  makeup->setScale(__G__iOSShared(0.240f, 0.240f, 0.209f));
  makeup->setPosition(_onModel({250.5f, 709.4f}, {250.5f, 709.4f}, {559, 1509}));
  // A necklace chosen on an earlier visit travels on the makeup layer as a number. A fresh model
  // starts without one, so the number is turned back into a picture here: 12 gives
  // dress/necklace/necklace-012.png.
  if (makeup->makeupNecklaceId) {
    // The close-up necklace of the makeup scene gives way to the one on the body.
    if (auto own = makeup->getChildByTag(_tagMakeupNecklace)) own->setVisible(false);
    if (auto necklace = std::dynamic_pointer_cast<SpriteLayer>(model.getChildByTag(_tagNecklace))) {
      necklace->setSprite(
          numbered(_dressItemData()[_NECKLACE_CATEGORY - 1].bigImage, *makeup->makeupNecklaceId));
      necklace->setVisible(true);
    }
  }
  // From here on the model owns the head, so whoever takes the model also takes the makeup.
  model.addChild(makeup, _zMakeupOnModel, _tagLayerMakeup);
}

// Earrings and headwear sit on the makeup layer, the other parts directly on the model. The result
// is nullptr when the parent is gone or has no sprite layer with the tag, and the callers then
// leave everything unchanged.
SpriteLayerPtr _target(const DressItem& item) {
  auto model = _stage._layerModel.lock();
  if (!model) return nullptr;
  engine::NodePtr parent = model;
  if (item.onMakeupLayer) parent = _stage._layerMakeup.lock();
  if (!parent) return nullptr;
  return std::dynamic_pointer_cast<SpriteLayer>(parent->getChildByTag(item.tag));
}

// The default image shown, or the part hidden when the category has none.
void _putDefault(const DressItem& item) {
  auto target = _target(item);
  if (!target) return;
  if (item.defaultNumber) {
    target->setSprite(numbered(item.bigImage, *item.defaultNumber));
    target->setVisible(true);
  } else {
    target->setVisible(false);
  }
}

void _sparkle() {
  auto emitter = _stage._emitter.lock();
  // Clicks while it sparkles do not make it last longer.
  if (!emitter || emitter->isActive()) return;
  // Restarts the emitter and stops it after SPARKLE_SECONDS. The delay is scheduled on the emitter
  // itself, and the callback takes a plain pointer so that the emitter does not end up owning
  // itself.
  emitter->resetSystem();
  engine::ParticleSystem* self = emitter.get();
  emitter->performWithDelay([self] { self->stopSystem(); }, SPARKLE_SECONDS);
}

// The garment a category shows now, so that Ctrl+Z can put it back after a choice: its picture, whether
// it shows, and the necklace the makeup layer remembers.
void _rememberGarment(int category, const std::string& what) {
  // Must run before the change, since it records what the part shows at the moment of the call.
  const DressItem& item = _dressItemData()[category - 1];
  auto target = _target(item);
  if (!target) return;
  auto sprite = target->getSprite();
  const std::string image = sprite ? sprite->imagePath() : "";
  const bool visible = target->isVisible();
  std::optional<int> necklace;
  if (auto makeup = _stage._layerMakeup.lock()) necklace = makeup->makeupNecklaceId;
  // The undo step may outlive the model, so it holds the part weakly and does nothing once the
  // part is gone.
  std::weak_ptr<SpriteLayer> weakTarget = target;
  undo_history::pushChoice(what, [weakTarget, image, visible, necklace, category] {
    auto target = weakTarget.lock();
    if (!target) return;
    // A part that had no sprite keeps its present picture; just its visibility is put back.
    if (!image.empty()) target->setSprite(image);
    target->setVisible(visible);
    // The remembered number has to go back together with the picture, or the next model built for
    // this head would wear the undone necklace.
    if (category != _NECKLACE_CATEGORY) return;
    if (auto makeup = _stage._layerMakeup.lock()) makeup->makeupNecklaceId = necklace;
  });
}

void _chooseItem(int category, int number) {
  const DressItem& item = _dressItemData()[category - 1];
  auto target = _target(item);
  if (!target) return;
  _rememberGarment(category, "garment " + numbered(item.bigImage, number));
  target->setVisible(true);
  target->setSprite(numbered(item.bigImage, number));
  _sparkle();
  if (category == _NECKLACE_CATEGORY) {
    // Leaves the number for _attachMakeup, which dresses the next new model with it.
    if (auto makeup = _stage._layerMakeup.lock()) makeup->makeupNecklaceId = number;
  }
  // Only the second change since the category was opened earns praise.
  if (++_stage.itemChangedCount[category] == 2 && item.voice) {
    platform::AudioEngine::getInstance().playEffect(voiceLine(*item.voice));
  }
}

void _resetItem(int category) {
  const DressItem& item = _dressItemData()[category - 1];
  // A reset can be undone like a choice, but it does not count towards the praise.
  _rememberGarment(category, "garment reset " + std::to_string(category));
  _putDefault(item);
  if (category == _NECKLACE_CATEGORY) {
    // With the number gone, the next new model starts without a necklace.
    if (auto makeup = _stage._layerMakeup.lock()) makeup->makeupNecklaceId.reset();
  }
}

void _resetAll() {
  // The recorded steps would put back garments from before the reset, so they go first.
  undo_history::clear();
  toggleSidebar(false, false);
  toggleBench(true);
  // _putDefault is called directly rather than through _resetItem, so the reset leaves no undo
  // steps behind.
  for (const auto& item : _dressItemData()) _putDefault(item);
  engine::TextureCache::getInstance().removeUnusedTextures();
}

void _askReset() {
  platform::Utils::sharedUtils()->startAlertView(RESET_TITLE, RESET_MESSAGE, "Yes", "Cancel",
                                                 [](const std::string& event, platform::Utils*) {
                                                   // Any event other than the yes answer leaves the
                                                   // outfit as it is.
                                                   if (event == "alertViewYes") _resetAll();
                                                 });
}

void _openCategory(int category) {
  platform::AudioEngine::getInstance().playEffect(CATEGORY_SOUND);
  // The bench and the sidebar take turns: opening a category lowers the one and slides in the
  // other, and the show-bench button does the reverse.
  toggleBench(false);
  toggleSidebar(true, false);
  // Reopening the category on show keeps its selection and its counter.
  if (_stage.workingCategory == category) return;
  _stage.workingCategory = category;
  // Also sets the category's change counter back to zero.
  reloadSidebar(category);
  // The garments the sidebar shows first, while the player chooses.
  const DressItem& item = _dressItemData()[category - 1];
  std::vector<std::string> garments;
  // For the dresses this runs from 1 to min(32, 1 + 8 - 1) = 8. The min keeps a category with
  // fewer garments from asking for pictures past its last.
  for (int n = item.first; n <= std::min(item.last, item.first + _GARMENTS_AHEAD - 1); ++n)
    garments.push_back(numbered(item.bigImage, n));
  engine::TextureCache::getInstance().decodeAhead(garments, true);
}

void _backward(int characterId) {
  // The stage holds the layer weakly, so it is locked before the scene that owns it is replaced.
  auto makeup = _stage._layerMakeup.lock();
  const auto& lists = config_preload::makeup();
  // The creation function holds the makeup layer until the makeup scene has it.
  engine::Director::getInstance().replaceScene(
      scene_loading::create(lists.images, lists.sounds, lists.musics,
                            [characterId, makeup] { return scene_makeup::create(characterId, makeup); }));
}

void _forward(int characterId) {
  auto model = _stage._layerModel.lock();
  // The show needs a model to present, so without one the scene stays.
  if (!model) return;
  const auto& lists = config_preload::show();
  // The creation function holds the model until the show scene has it.
  engine::Director::getInstance().replaceScene(
      scene_loading::create(lists.images, lists.sounds, lists.musics,
                            [characterId, model] { return scene_show::create(characterId, model); }));
}

std::vector<LayoutEntry> _rootLayout() {
  LayoutEntry benchBackground = _sprite(BENCH_BACKGROUND, {0, 0}, 1, _tagBenchBg);
  LayoutEntry sidebarBackground =
      _sprite(SIDEBAR_BACKGROUND, __G__itemSidebarCorner(), 1, _tagSidebarBg);
  LayoutEntry showBench;
  const engine::Vec2 at = _place({9, 246}, {9, 246}, {15, 575});
  showBench.x = at.x;
  showBench.y = at.y;
  showBench.z = 1;
  showBench.tag = _tagShowBenchButton;
  showBench.touch = 1;
  showBench.layerClass = classOf<ButtonLayer>();
  showBench.image = SHOW_BENCH_BUTTON;
  showBench.attributes = configure<ButtonLayer>([](ButtonLayer& b) { b.minClickInterval = 0.5f; });
  return {benchBackground, sidebarBackground, showBench};
}

// What the root's enter slot needs; the travelling layer is let go of once attached.
struct Arrival {
  // create fills one of the two: the reused model when it is given one, which already carries its
  // head, and otherwise the makeup layer for the newly built model.
  MakeupLayerPtr makeup;
  SpriteLayerPtr reusedModel;
};

void _enter(Layer* root, const Stage& parts, Arrival& arrival) {
  platform::AdsPopupManager::sharedManager()->showBannerAd();
  platform::AudioEngine::getInstance().playEffect(voiceLine(1));
  // Done on entering rather than in create, so that building this scene does not disturb the stage
  // of one still running. It comes before toggleSidebar below, which reads the stage.
  _stage = parts;

  auto background = parts._layerBackground.lock();
  auto bench = parts._layerBench.lock();
  if (!background || !bench) return;
  if (arrival.reusedModel) {
    auto model = arrival.reusedModel;
    // The model comes from another scene, so its touch settings and its position are set anew for
    // this one.
    model->moveOnTouch = false;
    model->touchThroughTransparentStrict = false;
    model->setPosition(__G__canvasCenter + __G__sharedGroupShift());
    background->addChild(model, _layerModelZOrder);
    _stage._layerModel = model;
    // create left this pointer empty for a reused model; the head is found on the model by its
    // tag.
    _stage._layerMakeup = std::dynamic_pointer_cast<MakeupLayer>(model->getChildByTag(_tagLayerMakeup));
  } else if (auto model = parts._layerModel.lock(); model && arrival.makeup) {
    _attachMakeup(*model, arrival.makeup);
    _stage._layerMakeup = arrival.makeup;
  }
  // The enter slot keeps the Arrival as long as the root lives, so a pointer left in it would hold
  // on to the model or the head after they have moved on. Emptied, it also keeps a second entry
  // from attaching them again.
  arrival = {};

  // Moves the sidebar off the right edge in one step, so the scene opens with the bench alone.
  toggleSidebar(false, true);

  if (auto button = std::dynamic_pointer_cast<ButtonLayer>(root->getChildByTag(_tagShowBenchButton))) {
    button->clickHandler = [](ButtonLayer&) {
      toggleSidebar(false, false);
      toggleBench(true);
      platform::AudioEngine::getInstance().playEffect(SHOW_BENCH_SOUND);
    };
  }
  for (int category = 1; category <= _CATEGORIES; ++category) {
    bench->onClick[category] = [category](Layer&) { _openCategory(category); };
  }
  if (auto next = std::dynamic_pointer_cast<ButtonLayer>(bench->container->getChildByTag(_tagNextButton))) {
    next->enableOnTouchAnimation = true;
    std::weak_ptr<MenuLayer> menu = parts._layerMenu;
    // The next button runs the menu's own forward slot, so both ways forward share one handler.
    // The weak pointer keeps the bench from owning the menu.
    bench->onClick[_tagNextButton] = [menu](Layer&) {
      if (auto m = menu.lock()) m->onForward(*m);
    };
    const float height = next->getContentSize().height;
    // A jump with no sideways distance makes the button hop on the spot, half its own height each
    // time.
    next->runAction(
        engine::actions::repeatForever(engine::actions::jumpBy(HOP_SECONDS, {0, 0}, height / 2, 1)));
  }
  bench->scanThroughAnimate(0.5f, 0.5f);

  // The opening sweep and the greeting play out before the player can act.
  root->onTouch.set([](std::string_view, float, float) { return false; });
  root->performWithDelay([root] { root->onTouch.restore(); }, TOUCH_PAUSE_SECONDS);
}

void _exit(Layer* root) {
  // If another dress scene has entered before this one leaves, the stage already belongs to that
  // one and must not be emptied.
  if (_stage._layer.lock().get() == root) resetStage();
  engine::TextureCache::getInstance().removeAllTextures();
}

}  // namespace

// The order of the rows is the category number and must match the bench's buttons and
// _NECKLACE_CATEGORY, which points at the fifth row. Each row gives the icon pattern with its
// first and last number, the picture pattern, whether the part sits on the makeup layer, its tag,
// the default picture if there is one, and the voice line. The table is built at the first call
// and then shared.
const std::vector<DressItem>& _dressItemData() {
  static const std::vector<DressItem> items = {
      {"dress/icons/dress/%d.png", 1, 32, "dress/dress/dress-0%d.png", false, _tagDress, 1, 2},
      {"dress/icons/shoes/%d.png", 1, 10, "dress/shoes/shoes-0%d.png", false, _tagShoes, std::nullopt,
       std::nullopt},
      {"dress/icons/capes/%d.png", 1, 12, "dress/capes/capes-0%d.png", false, _tagCape, 1, 3},
      {"dress/icons/gloves/%d.png", 1, 10, "dress/gloves/gloves-0%d.png", false, _tagGloves, std::nullopt, 7},
      {"dress/icons/necklace/%d.png", 1, 17, "dress/necklace/necklace-0%d.png", false, _tagNecklace,
       std::nullopt, 5},
      {"makeup/earrings/%d.png", 1, 18, "makeup/earrings/earrings-0%d.png", true, _tagMakeupEarrings,
       std::nullopt, 6},
      {"makeup/headwear/%d.png", 1, 15, "makeup/headwear/headdress-0%d.png", true, _tagMakeupHeadwear,
       std::nullopt, 7},
      {"dress/icons/scepter/%d.png", 1, 12, "dress/scepter/hand-0%d.png", false, _tagScepter, std::nullopt,
       8},
  };
  return items;
}

std::string numbered(const std::string& pattern, int n) {
  char text[160];
  // The pattern must hold a single %d. The zero in the garment names is fixed text and not
  // padding: 7 gives dress-07.png and 12 gives dress-012.png. Text beyond 159 characters is cut
  // off.
  std::snprintf(text, sizeof text, pattern.c_str(), n);
  return text;
}

// Lines count from 1; a number outside 1 to 8 gives an empty path instead of reading past the
// array.
std::string voiceLine(int n) { return n >= 1 && n <= 8 ? _voiceLines[n - 1] : ""; }

Stage& stage() { return _stage; }
// Assigning a fresh stage clears the pointers, the open category and the change counters together.
void resetStage() { _stage = {}; }

engine::ScenePtr create(int characterId, MakeupLayerPtr layerMakeup, SpriteLayerPtr layerModel) {
  auto arrival = std::make_shared<Arrival>();
  // A given model wins: the layerMakeup argument is then ignored, because the head comes in on the
  // model.
  if (layerModel) {
    arrival->reusedModel = layerModel;
  } else {
    arrival->makeup = std::move(layerMakeup);
  }

  auto background = Layer::create();
  background->layout(
      {_sprite(__G__iOSValue("backgrounds/background-2-3.jpg", "backgrounds/background-2-2.jpg",
                             "backgrounds/background-2-1.jpg"),
               {0, 0}, 0, 0)});
  SpriteLayerPtr model = layerModel;
  if (!model) {
    model = _buildModel(characterId);
    // A new model goes onto the background at once, while a reused one is attached only in _enter.
    background->addChild(model, _layerModelZOrder);
  }

  // The background goes to the menu as a weak pointer, so the menu does not keep it alive.
  auto menu = config_menu::createDressMenu([weak = std::weak_ptr<Layer>(background)](MenuLayer& m) {
    m.screenshotLayer = weak;
    m.homeSceneCreateFunc = scene_home::create;
  });
  menu->onBackward.set([characterId](MenuLayer&) { _backward(characterId); });
  menu->onForward.set([characterId](MenuLayer&) { _forward(characterId); });
  menu->onReset.set([](MenuLayer&) { _askReset(); });

  const float benchHeight = _benchHeight();
  auto bench = config_bench::createDressBench(__G__canvasSize.width, benchHeight);
  // The position is that of the bench's centre, so half its height is added to rest it on the
  // lower edge of the canvas. toggleBench works out the same place for the shown bench, which
  // makes showing it at the start a no-op.
  bench->setPosition(__G__canvasOrigin.x + __G__canvasSize.width / 2, __G__canvasOrigin.y + benchHeight / 2);

  const float sidebarWidth = __G__iOSPoints(141.f, 141.f, 335.f);
  auto sidebar = config_sidebar::createSidebar(sidebarWidth, __G__itemSidebarHeight(), 15, 27);
  const engine::Vec2 sidebarCorner = __G__itemSidebarCorner();
  sidebar->setPosition(sidebarCorner.x + sidebarWidth / 2, sidebarCorner.y + _sidebarFrame().height / 2);

  auto root = Layer::create();
  root->layout(_rootLayout());
  // The stretched height matters beyond looks: toggleBench reads the shelf's bounding box to know
  // how far to slide.
  if (auto shelf = root->getChildByTag(_tagBenchBg))
    shell::stretchOver(*shelf, {{0, 0}, {__G__canvasSize.width, benchHeight}});
  if (auto frame = root->getChildByTag(_tagSidebarBg)) shell::stretchOver(*frame, {sidebarCorner, _sidebarFrame()});
  // Out of the camera's picture: the menu photographs the background layer only.
  root->addChild(background, _zBackgroundLayer);
  root->addChild(menu, _zMenu);
  root->addToTouchResponders(menu);
  root->addChild(bench, _zBench);
  root->addToTouchResponders(bench);
  root->addChild(sidebar, _zSidebar);
  root->addToTouchResponders(sidebar);
  menu->setTouchPriority(_touchMenu);
  bench->setTouchPriority(_touchBench);
  sidebar->setTouchPriority(_touchSidebar);
  root->enableTouchDispatching(true);

  auto emitter = engine::ParticleSystem::create(
      __G__iOSValue2("particles/dressblink.plist", "particles/dressblink-ipad.plist"));
  emitter->setPosition(__G__canvasCenter);
  root->addChild(emitter, _zEmitter);
  // Silent from the start; _sparkle switches it on.
  emitter->stopSystem();

  Stage parts;
  parts.characterId = characterId;
  parts._layer = root;
  parts._layerBackground = background;
  parts._layerModel = model;
  parts._layerMakeup = layerModel ? nullptr : arrival->makeup;
  parts._layerMenu = menu;
  parts._layerBench = bench;
  parts._layerSidebar = sidebar;
  parts._emitter = emitter;
  Layer* self = root.get();
  // The slots live in the root, so they use a plain pointer to it. The parts are copied in as weak
  // pointers, whereas the Arrival is shared and keeps the travelling layer alive until _enter
  // takes it.
  root->onEnter.replace([self, parts, arrival](const auto& previous) {
    previous();
    _enter(self, parts, *arrival);
  });
  root->onExit.replace([self](const auto& previous) {
    previous();
    _exit(self);
  });

  // Every category's icons, decoded while the player looks, so that opening one decodes nothing.
  std::vector<std::string> icons{SIDEBAR_RESET_ITEM};
  for (const DressItem& item : _dressItemData())
    for (int n = item.first; n <= item.last; ++n) icons.push_back(numbered(item.icons, n));
  // Only icons are asked for here; the large garment pictures wait until _openCategory knows which
  // category is wanted.
  engine::TextureCache::getInstance().decodeAhead(icons);

  auto scene = engine::Scene::create("dress");
  scene->addChild(root);
  return scene;
}

// Builds the figure in the opening outfit without a dress scene, and does not touch the stage. A
// null makeup layer gives a body without a head.
SpriteLayerPtr createModel(int characterId, const MakeupLayerPtr& layerMakeup) {
  auto model = _buildModel(characterId);
  if (layerMakeup) _attachMakeup(*model, layerMakeup);
  return model;
}

// Works on centres: on a canvas 640 wide with a frame 141 wide, the shown place is 640 - 70.5 =
// 569.5 and the hidden one 710.5, just off the right edge. The call does nothing while the sidebar
// has running actions or when the frame is already in place, so repeated calls do not add up.
void toggleSidebar(bool show, bool notAnimated) {
  auto root = _stage._layer.lock();
  auto sidebar = _stage._layerSidebar.lock();
  if (!root || !sidebar) return;
  auto background = root->getChildByTag(_tagSidebarBg);
  if (!background || sidebar->getNumberOfRunningActions() > 0) return;
  const float w = background->getBoundingBox().size.width;
  const float target = __G__canvasSize.width + (show ? -w : w) / 2;
  if (std::fabs(background->getPositionX() - target) < 0.01f) return;
  if (notAnimated) {
    // The two places are exactly one frame width apart, so shifting both nodes by w lands them on
    // the target.
    const float move = show ? -w : w;
    for (engine::Node* node : {background.get(), static_cast<engine::Node*>(sidebar.get())})
      node->setPositionX(node->getPositionX() + move);
    return;
  }
  for (engine::Node* node : {background.get(), static_cast<engine::Node*>(sidebar.get())})
    node->runAction(engine::actions::moveTo(SLIDE_SECONDS, {target, node->getPositionY()}));
}

// The same scheme as toggleSidebar, upright: with a shelf 235 high the centre goes 117.5 above the
// canvas origin when shown and 117.5 below it when hidden. A call during a slide is dropped, not
// queued.
void toggleBench(bool show) {
  auto root = _stage._layer.lock();
  auto bench = _stage._layerBench.lock();
  if (!root || !bench) return;
  auto background = root->getChildByTag(_tagBenchBg);
  if (!background || bench->getNumberOfRunningActions() > 0) return;
  const float h = background->getBoundingBox().size.height;
  const float target = __G__canvasOrigin.y + (show ? h : -h) / 2;
  if (std::fabs(background->getPositionY() - target) < 0.01f) return;
  for (engine::Node* node : {background.get(), static_cast<engine::Node*>(bench.get())})
    node->runAction(engine::actions::moveTo(SLIDE_SECONDS, {node->getPositionX(), target}));
}

// A category outside 1 to 8 is ignored, which keeps the table and counter lookups in range.
void reloadSidebar(int category) {
  auto sidebar = _stage._layerSidebar.lock();
  if (!sidebar || category < 1 || category > _CATEGORIES) return;
  const DressItem& item = _dressItemData()[category - 1];
  sidebar->clear();
  // The praise comes when the counter reaches exactly 2, so starting again at zero lets a newly
  // opened category earn it once more.
  _stage.itemChangedCount[category] = 0;
  // Items go in from last to first and the reset item after them, the same order as in the makeup
  // scene's sidebar.
  for (int n = item.last; n >= item.first; --n) {
    sidebar->addItem(numbered(item.icons, n), n,
                     [category, n](Layer&, float, float) { _chooseItem(category, n); });
  }
  sidebar->addItem(SIDEBAR_RESET_ITEM, _tagSidebarResetButton,
                   [category](Layer&, float, float) { _resetItem(category); });
  sidebar->scanThroughAnimate(0.1f, 0.3f);
  // Runs after the refill, so the new icons are already in use when the leftovers of the previous
  // category are dropped.
  engine::TextureCache::getInstance().removeUnusedTextures();
}

}  // namespace scene_dress
