#include "scenes/scene_show.h"


#include "engine/Director.h"
#include "engine/PixelReserve.h"
#include "engine/RenderTexture.h"
#include "engine/TextureCache.h"
#include "menus/config_menu.h"
#include "menus/config_popup.h"
#include "platform/AdsPopupManager.h"
#include "platform/AudioEngine.h"
#include "scenes/scene_characters.h"
#include "scenes/scene_dress.h"
#include "scenes/scene_home.h"
#include "scenes/scene_spa.h"
#include "shell/common.h"
#include "shell/config_preload.h"
#include "shell/scene_loading.h"

namespace scene_show {

namespace {

Stage _stage;

// The background a press shows next, and the save popup's pictures, are decoded while the player looks
// (full-screen pictures: decoded on the press, they took 13-45 ms on the iPad). The backgrounds make room
// first, as the one shown is held by its sprite anyway.
void _decodeNextBackgroundAhead() {
  engine::TextureCache::getInstance().decodeAhead({backgroundImage(_stage.nextBackground)}, true);
}

void _changeBackground() {
  auto background = _stage.background.lock();
  if (!background) return;
  background->setSprite(backgroundImage(_stage.nextBackground));
  _stage.nextBackground = _stage.nextBackground % BACKGROUNDS + 1;
  _decodeNextBackgroundAhead();
}

void _backToDress(int characterId, const std::weak_ptr<SpriteLayer>& weakModel) {
  auto& audio = platform::AudioEngine::getInstance();
  audio.stopBackgroundMusic(true);
  audio.playBackgroundMusic(scene_spa::MUSIC, true);
  auto model = weakModel.lock();
  const auto& lists = config_preload::dress();
  // The creation function holds the model until the dress scene has it.
  engine::Director::getInstance().replaceScene(scene_loading::create(
      lists.images, lists.sounds, lists.musics,
      [characterId, model] { return scene_dress::create(characterId, nullptr, model); }));
}

LayoutEntry _changeBackgroundEntry() {
  LayoutEntry entry;
  const engine::Vec2 at =
      __G__iOSPoints(engine::Vec2(536, 106), engine::Vec2(536, 106), engine::Vec2(1320, 340));
  entry.x = at.x;
  entry.y = at.y;
  entry.z = 1;
  entry.tag = _tagChangeBackground;
  entry.touch = _touchChangeBackground;
  entry.layerClass = classOf<ButtonLayer>();
  entry.image = CHANGE_BACKGROUND_BUTTON;
  entry.attributes = configure<ButtonLayer>([](ButtonLayer& button) {
    button.touchSound = CHANGE_BACKGROUND_SOUND;
    // At the finger's touch, not when it lifts.
    button.touchBeganHandler = [](Layer&, float, float) -> std::optional<bool> {
      _changeBackground();
      return std::nullopt;
    };
  });
  return entry;
}

// The camera's capture and the saved photo are each a picture of the whole canvas, made on a tap: their
// pages are written in the time frames leave while the player looks, instead of faulted in on the tap.
void _keepCapturesReady() { engine::RenderTexture::keepOneReady(__G__canvasSize.width, __G__canvasSize.height); }

struct Arrival {
  SpriteLayerPtr model;
};

void _enter(Layer* root, const Stage& parts, Arrival& arrival) {
  _stage = parts;
  auto& audio = platform::AudioEngine::getInstance();
  audio.stopBackgroundMusic(true);
  audio.playBackgroundMusic(scene_characters::MUSIC, true);
  root->performWithDelay([] { platform::AdsPopupManager::sharedManager()->showInterstitial(); },
                         INTERSTITIAL_DELAY_SECONDS);

  auto background = parts.backgroundLayer.lock();
  if (background && arrival.model) {
    auto model = arrival.model;
    model->touchThroughTransparentStrict = true;
    background->addChild(model, _zModel);
    arrival = {};
    background->addToTouchResponders(model);
    model->moveOnTouch = true;
    _stage.model = model;
  }
  platform::AdsPopupManager::sharedManager()->showBannerAd();
  _keepCapturesReady();
  _decodeNextBackgroundAhead();
  engine::TextureCache::getInstance().decodeAhead(config_popup::saveImagePictures());
}

void _exit(Layer* root) {
  if (_stage.rootLayer.lock().get() == root) resetStage();
  engine::PixelReserve::getInstance().clear();
  engine::TextureCache::getInstance().removeAllTextures();
}

}  // namespace

std::string backgroundImage(int n) {
  // iPhone 4, iPhone 5, iPad; in cycling order.
  static const char* const images[BACKGROUNDS][3] = {
      {"backgrounds/background-3-3.jpg", "backgrounds/background-3-2.jpg", "backgrounds/background-3-1.jpg"},
      {"backgrounds/background-4-3.jpg", "backgrounds/background-4-2.jpg", "backgrounds/background-4-1.jpg"},
      {"backgrounds/background-5-3.jpg", "backgrounds/background-5-2.jpg", "backgrounds/background-5-1.jpg"},
  };
  if (n < 1 || n > BACKGROUNDS) return "";
  const auto& choice = images[n - 1];
  return __G__iOSValue(choice[0], choice[1], choice[2]);
}

Stage& stage() { return _stage; }
void resetStage() { _stage = {}; }

engine::ScenePtr create(int characterId, SpriteLayerPtr layerModel) {
  auto background = Layer::create();
  LayoutEntry picture;
  picture.tag = _tagBackground;
  picture.layerClass = classOf<SpriteLayer>();
  picture.image = backgroundImage(1);
  background->layout({picture});

  auto menu = config_menu::createShowMenu([weak = std::weak_ptr<Layer>(background)](MenuLayer& m) {
    m.screenshotLayer = weak;
    m.homeSceneCreateFunc = scene_home::create;
  });
  std::weak_ptr<SpriteLayer> weakModel = layerModel;
  // The single arrow stands in the forward place and leads back.
  menu->onForward.set([characterId, weakModel](MenuLayer&) { _backToDress(characterId, weakModel); });

  auto root = Layer::create();
  root->layout({_changeBackgroundEntry()});
  background->touchThroughTransparent = true;  // a touch counts only where the model is hit
  root->addChild(background, _zBackgroundLayer);
  root->addToTouchResponders(background);
  root->addChild(menu, _zMenu);
  root->addToTouchResponders(menu);
  root->enableTouchDispatching(true);
  menu->setTouchPriority(_touchMenu);

  Stage parts;
  parts.characterId = characterId;
  parts.rootLayer = root;
  parts.backgroundLayer = background;
  parts.background = std::dynamic_pointer_cast<SpriteLayer>(background->getChildByTag(_tagBackground));
  parts.menu = menu;
  parts.changeBackgroundButton =
      std::dynamic_pointer_cast<ButtonLayer>(root->getChildByTag(_tagChangeBackground));
  parts.model = layerModel;
  auto arrival = std::make_shared<Arrival>(Arrival{std::move(layerModel)});
  Layer* self = root.get();
  root->onEnter.replace([self, parts, arrival](const auto& previous) {
    previous();
    _enter(self, parts, *arrival);
  });
  root->onExit.replace([self](const auto& previous) {
    previous();
    _exit(self);
  });

  auto scene = engine::Scene::create("show");
  scene->addChild(root);
  return scene;
}

}  // namespace scene_show
