/*
 * Puts the carousel in a scene and hangs the scene's behaviour on the root's enter,
 * transition-finish and exit slots. Entering hides the banner and schedules the cross promotion,
 * the finished transition starts the music and the opening turn, and leaving drops the cached
 * textures. A chosen queen goes through the loading scene, which is handed a function that creates
 * the spa.
 */
#include "scenes/scene_characters.h"

#include "engine/Director.h"
#include "engine/TextureCache.h"
#include "layers/Layer.h"
#include "platform/AdsPopupManager.h"
#include "platform/AudioEngine.h"
#include "scenes/CharactersRevolver.h"
#include "scenes/config_charactersrevolver.h"
#include "scenes/scene_spa.h"
#include "shell/common.h"
#include "shell/config_preload.h"
#include "shell/scene_loading.h"

namespace scene_characters {

namespace {

void _onChosen(int character) {
  cclog("character %d chosen", character);
  const auto& lists = config_preload::spa();
  // The number is captured by value, because the creation function outlives this call.
  engine::Director::getInstance().replaceScene(scene_loading::create(
      lists.images, lists.sounds, lists.musics, [character] { return scene_spa::create(character); }));
}

}  // namespace

engine::ScenePtr create() {
  auto root = Layer::create();
  auto revolver = config_charactersrevolver::createCharactersRevolver(_onChosen);
  revolver->setPosition(__G__canvasCenter);
  root->addChild(revolver, TAG_REVOLVER, TAG_REVOLVER);
  root->addToTouchResponders(revolver);
  root->enableTouchDispatching(true);

  // Callbacks on the root reach the carousel weakly: the root owns it.
  Layer* self = root.get();
  std::weak_ptr<CharactersRevolver> weakRevolver = revolver;
  root->onEnter.replace([self](const auto& previous) {
    // Each slot runs the handler it replaces first, so the layer's own enter and exit work still
    // happens.
    previous();
    platform::AdsPopupManager::sharedManager()->hideBannerAd();
    self->performWithDelay([] { platform::AdsPopupManager::sharedManager()->showInterstitialCrossPromote(); },
                           CROSS_PROMOTE_DELAY_SECONDS);
  });
  root->onEnterTransitionFinish.replace([weakRevolver](const auto& previous) {
    previous();
    auto carousel = weakRevolver.lock();
    if (!carousel) return;
    // Touch goes off before the opening turn starts, so a swipe cannot interfere as it begins.
    carousel->isTouchEnabled = false;
    auto& audio = platform::AudioEngine::getInstance();
    audio.stopBackgroundMusic(true);
    audio.playBackgroundMusic(MUSIC, true);
    carousel->revolve360(FULL_TURN_SECONDS);
  });
  root->onExit.replace([](const auto& previous) {
    previous();
    engine::TextureCache::getInstance().removeAllTextures();
  });

  auto scene = engine::Scene::create("characters");
  scene->addChild(root);
  return scene;
}

}  // namespace scene_characters
