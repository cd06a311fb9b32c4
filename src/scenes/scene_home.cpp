/*
 * Builds the title screen's node tree and, once it is entered, starts its music, growth animation
 * and delayed promotion. create() lays out the sprites and the play button on a root that is
 * itself the background picture, adds the snow and the more-games button, and hooks the root's
 * entry and exit. Tapping play hands the loading scene the asset lists and the function that
 * builds the character selection. Sound and timers wait for entry, so a scene that is built but
 * not shown stays silent.
 */
#include "scenes/scene_home.h"

#include <array>
#include <string>

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/ParticleSystem.h"
#include "engine/TextureCache.h"
#include "layers/ButtonLayer.h"
#include "layers/SpriteLayer.h"
#include "menus/MoreGamesUI.h"
#include "platform/AdsPopupManager.h"
#include "platform/AudioEngine.h"
#include "scenes/scene_characters.h"
#include "shell/common.h"
#include "shell/config_preload.h"
#include "shell/scene_loading.h"

namespace scene_home {

namespace {

// Snow lies below the queen, so the flakes fall behind her; the sparkle lies above everything else
// on the root.
constexpr int _Z_SNOW = 8;
constexpr int _Z_MODEL = 9;
constexpr int _Z_FRONT = 10;
constexpr int _Z_MORE_GAMES = 11;
constexpr int _Z_SPARKLE = 100;
constexpr float _START_SCALE = 0.2f;
constexpr float _GROW_SECONDS = 1.0f;

// scene_characters::create is passed on uncalled, so the next scene is not built at the tap.
void _play(ButtonLayer&) {
  const auto& lists = config_preload::characters();
  engine::Director::getInstance().replaceScene(
      scene_loading::create(lists.images, lists.sounds, lists.musics, scene_characters::create));
}

std::vector<LayoutEntry> _layout() {
  LayoutEntry title;
  title.x = __G__iOSPoints(20, 25, 130);
  title.y = __G__iOSPoints(788, 963, 1688);
  title.z = _Z_FRONT;
  title.tag = _tagTitle;
  title.layerClass = classOf<SpriteLayer>();
  title.image = "home/1.png";

  LayoutEntry play;
  play.x = __G__iOSPoints(414, 409, 963);
  play.y = __G__iOSPoints(360, 426, 655);
  play.z = _Z_FRONT;
  play.tag = _tagPlayButton;
  play.touch = 1;
  play.layerClass = classOf<ButtonLayer>();
  play.image = "home/2.png";
  play.attributes = configure<ButtonLayer>([](ButtonLayer& button) {
    // Spaces accepted clicks 3 seconds apart, so a double tap does not ask for the scene change
    // twice.
    button.minClickInterval = PLAY_CLICK_INTERVAL_SECONDS;
    button.clickHandler = _play;
  });

  LayoutEntry overlay;
  overlay.z = _Z_FRONT;
  overlay.tag = _tagOverlay;
  overlay.layerClass = classOf<SpriteLayer>();
  overlay.image = "home/7.png";

  LayoutEntry model;
  model.y = __G__iOSPoints(0, 0, -40);
  model.z = _Z_MODEL;
  model.tag = _tagModel;
  model.layerClass = classOf<SpriteLayer>();
  model.image = __G__iOSValue("home/8i4.png", "home/8i5.png", "home/8.png");

  return {title, play, overlay, model};
}

using _Emitters = std::array<const char*, 4>;
constexpr _Emitters _SNOW = {"particles/snow1.plist", "particles/snow2.plist", "particles/snow3.plist",
                             "particles/snow4.plist"};
constexpr _Emitters _SNOW_IPAD = {"particles/snow1-ipad.plist", "particles/snow2-ipad.plist",
                                  "particles/snow3-ipad.plist", "particles/snow4-ipad.plist"};

std::shared_ptr<Layer> _createSnow() {
  auto snow = Layer::create();
  // The four emitters share the canvas centre and one parent, so a single z places the whole
  // snowfall.
  for (const char* path : __G__iOSValue2(_SNOW, _SNOW_IPAD)) {
    auto emitter = engine::ParticleSystem::create(path);
    emitter->setPosition(__G__canvasCenter);
    snow->addChild(emitter);
  }
  return snow;
}

// The root's own entry; `root` is the layer the slot belongs to, so it outlives every call.
void _enter(SpriteLayer* root) {
  auto& audio = platform::AudioEngine::getInstance();
  audio.stopBackgroundMusic(true);
  audio.playBackgroundMusic(MUSIC, true);
  root->performWithDelay([] { platform::AudioEngine::getInstance().playEffect(VOICE_LINE, false); },
                         VOICE_DELAY_SECONDS);
  auto* ads = platform::AdsPopupManager::sharedManager();
  ads->hideBannerAd();

  auto title = root->getChildByTag(_tagTitle);
  auto play = root->getChildByTag(_tagPlayButton);
  auto sparkle = engine::ParticleSystem::create(
      __G__iOSValue2("particles/playbutton.plist", "particles/playbutton-ipad.plist"));
  if (play) sparkle->setPosition(play->getPosition());
  root->addChild(sparkle, _Z_SPARKLE);
  // Both start at a fifth of their size and reach full size after one second; a tag that finds no
  // child is skipped.
  for (const auto& node : {title, play}) {
    if (!node) continue;
    node->setScale(_START_SCALE);
    node->runAction(engine::actions::scaleTo(_GROW_SECONDS, 1.0f));
  }

  // The entry that finds the flag set clears it and shows the news blast; later entries get the
  // interstitial while the flag stays clear.
  if (__G__isHomeInit) {
    __G__isHomeInit = false;
    root->performWithDelay([] { platform::AdsPopupManager::sharedManager()->showNewsBlast(); },
                           ADS_DELAY_SECONDS);
  } else {
    root->performWithDelay([] { platform::AdsPopupManager::sharedManager()->showInterstitialCrossPromote(); },
                           ADS_DELAY_SECONDS);
  }
}

}  // namespace

engine::ScenePtr create() {
  auto root = SpriteLayer::create(__G__iOSValue(
      "backgrounds/background-3-3.jpg", "backgrounds/background-3-2.jpg", "backgrounds/background-3-1.jpg"));
  // A class-wide default, so it must be set before layout() makes the play button and reset
  // afterwards, or buttons made by other scenes would take it over.
  ButtonLayer::classDefaults.defaultTouchSound = TOUCH_SOUND;
  root->layout(_layout());
  // Made while the default sound is set: it keeps its own touch sound all the same.
  auto moreGames = MoreGamesUI::createButton(__G__moreGamesData, false);
  moreGames->setAnchorPoint({0, 0});
  moreGames->setPosition(__G__iOSPoints(540, 530, 1230), __G__iOSPoints(8, 8, 25));
  moreGames->setScale(1.0f);
  root->addChild(moreGames, _Z_MORE_GAMES, _tagMoreGames);
  root->addToTouchResponders(moreGames);
  ButtonLayer::classDefaults.defaultTouchSound.reset();
  root->enableTouchDispatching(true);

  // A plain pointer: a shared one stored in the root's own slot would keep the root alive for
  // good.
  SpriteLayer* self = root.get();
  root->onEnter.replace([self](const auto& previous) {
    previous();
    _enter(self);
  });
  root->onExit.replace([](const auto& previous) {
    previous();
    engine::TextureCache::getInstance().removeAllTextures();
  });

  root->addChild(_createSnow(), _Z_SNOW);
  // With the anchor at the corner, the picture's bottom-left lands on the scene's origin.
  root->setAnchorPoint({0, 0});
  root->setPosition(0, 0);

  auto scene = engine::Scene::create("home");
  scene->addChild(root);
  return scene;
}

}  // namespace scene_home
