/*
 * Builds a scene whose root layer holds a background, a frame and a progress bar, then drives it
 * by timers on that root. Entry starts a repeating check, a delayed load and the bar's fill. The
 * load sets loadResourcesDone; the check sees it, starts the fades and then replaces the scene
 * with what the stored function creates. The bar runs on its own clock and does not measure the
 * load. Decoded pictures outlive a screen in one static list, shared by the brands.
 */
#include "shell/loadings/LoadingScreen.h"

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/ProgressTimer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "layers/Layer.h"
#include "layers/SpriteLayer.h"
#include "platform/AdsPopupManager.h"
#include "shell/GameError.h"
#include "shell/common.h"
#include "shell/loadResources.h"

namespace loadings {

namespace {

// With the check running at half-second steps, a short load begun at 0.3 seconds is noticed at
// about 0.5, when the bar is nearly full. The fade then takes the screen to about 1 second before
// the next scene is created.
constexpr float _PRELOAD_DELAY = 0.3f;
constexpr float _FILL_DURATION = 0.5f;
constexpr float _FADE_DURATION = 0.5f;

template <class T>
T _byClass(const std::array<T, 3>& values) {
  return __G__iOSValue(values[0], values[1], values[2]);
}

// A sprite layer that takes no touch, placed by its bottom-left corner.
LayoutEntry _imageEntry(engine::Vec2 corner, int z, int tag, const char* image) {
  return SpriteLayer::layoutEntry(image, corner, z, tag);
}

// The screen comes back between every two scenes, each of which empties the texture cache as it goes.
// Its pictures stay decoded here (some 3 MB on the iPad) and go back into the cache when it is built
// again, so that the frame that brings it back does not decode them anew.
std::vector<engine::TexturePtr>& _keptPictures() {
  static std::vector<engine::TexturePtr> kept;
  return kept;
}

// Runs before create() builds its sprites. A name the cache already holds keeps its present
// texture.
void _restorePictures() {
  auto& cache = engine::TextureCache::getInstance();
  for (const auto& texture : _keptPictures()) {
    if (!cache.getTextureForKey(texture->getName())) cache.addTexture(texture->getName(), texture);
  }
}

const BrandOrientation& _lookOf(const Brand& brand) {
  return __G__isOrientationLandscape ? brand.landscape : brand.portrait;
}

std::array<const char*, 3> _picturesOf(const BrandOrientation& look) {
  return {_byClass(look.background), look.frame, look.fill};
}

// Refills the list from the cache, so at most three pictures are held and those of a former
// orientation or brand are dropped. A picture the cache does not hold is left out.
void _keepPictures(const BrandOrientation& look) {
  auto& kept = _keptPictures();
  kept.clear();
  const auto& cache = engine::TextureCache::getInstance();
  for (const char* name : _picturesOf(look)) {
    if (auto texture = cache.getTextureForKey(name)) kept.push_back(std::move(texture));
  }
}

}  // namespace

LoadingScreen::LoadingScreen(Layer* root, const scene_loading::PathList& images,
                             const scene_loading::PathList& sounds, const scene_loading::PathList& musics,
                             scene_loading::SceneCreateFunc nextSceneCreateFunc)
    : _root(root),
      _images(images),
      _sounds(sounds),
      _musics(musics),
      _nextSceneCreateFunc(std::move(nextSceneCreateFunc)) {}

void LoadingScreen::decodeAhead(const Brand& brand) {
  // Kept pictures will be put back into the cache by create(), so there is nothing to decode.
  // After forgetPictures() this goes ahead again.
  if (!_keptPictures().empty()) return;
  const auto pictures = _picturesOf(_lookOf(brand));
  engine::TextureCache::getInstance().decodeAhead({pictures.begin(), pictures.end()});
}

void LoadingScreen::forgetPictures() { _keptPictures().clear(); }

engine::ScenePtr LoadingScreen::create(const Brand& brand, const scene_loading::PathList& images,
                                       const scene_loading::PathList& sounds,
                                       const scene_loading::PathList& musics,
                                       scene_loading::SceneCreateFunc nextSceneCreateFunc) {
  // Checked before anything is built; otherwise the failure would show only after the fades, with
  // no scene to go to.
  if (!nextSceneCreateFunc) throw shell::GameError("loading screen: no function to create the next scene");

  _restorePictures();
  auto root = Layer::create();
  const BrandOrientation& look = _lookOf(brand);
  LayoutEntry frameEntry = _imageEntry(_byClass(look.framePosition), 1, _tagProgressBg, look.frame);
  frameEntry.scale = 1.0f;
  root->layout({_imageEntry({0, 0}, 0, _tagBg, _byClass(look.background)), frameEntry});

  auto frame = root->getChildByTag(_tagProgressBg);
  auto bar = engine::ProgressTimer::create(engine::Sprite::create(look.fill));
  bar->setType(engine::ProgressTimer::Type::Bar);
  // Midpoint x 0 with a change rate of 1 across and 0 upwards makes the bar grow from its left
  // edge at full height.
  bar->setMidpoint({0, 0});
  bar->setBarChangeRate({1, 0});
  bar->setPercentage(0);
  const engine::Size frameSize = frame->getContentSize();
  // The middle of the frame, moved 1 right and 2 down: a frame of 400 x 40 gives (201, 18).
  bar->setPosition(frameSize.width / 2 + 1, frameSize.height / 2 - 2);
  frame->addChild(bar, 10, _tagProgress);
  _keepPictures(look);

  // Held by the root's slots only, so the screen's state goes with its root.
  std::shared_ptr<LoadingScreen> screen(
      new LoadingScreen(root.get(), images, sounds, musics, std::move(nextSceneCreateFunc)));
  root->onEnter.set([] { platform::AdsPopupManager::sharedManager()->hideBannerAd(); });
  root->onEnterTransitionFinish.set([screen] { screen->onEnterTransitionFinish(); });

  auto scene = engine::Scene::create("loading");
  scene->addChild(root);
  return scene;
}

void LoadingScreen::onEnterTransitionFinish() {
  // Entering again must not leave the earlier check running beside the new one.
  if (_checkHandle) _root->unschedule(*_checkHandle);
  // The callbacks hold a bare this: they are scheduled on the root, whose slot owns the screen.
  _checkHandle = _root->schedule([this](float) { checkResourcesLoad(); }, _checkCompletionInterval);
  _root->performWithDelay([this] { loadResources(); }, _PRELOAD_DELAY);
  // On the next frame, so that the bar starts filling once the screen has been drawn.
  _root->performWithDelay([this] { bar()->runAction(engine::actions::progressTo(_FILL_DURATION, 100)); }, 0);
}

void LoadingScreen::loadResources() {
  // First, so that the previous scene's textures are gone before anything new is decoded.
  engine::TextureCache::getInstance().removeUnusedTextures();
  __G__loadResources(_images, _sounds, _musics);
  // Set only after the lists have been walked, so the check cannot start the fades before the load
  // call has returned.
  loadResourcesDone = true;
}

void LoadingScreen::checkResourcesLoad() {
  if (!loadResourcesDone) return;
  // Clearing the flag and removing the timer let one load start one scene change, even if this is
  // called again.
  loadResourcesDone = false;
  if (_checkHandle) {
    _root->unschedule(*_checkHandle);
    _checkHandle.reset();
  }

  using namespace engine::actions;
  // The scene change hangs on the background's fade alone; the frame and bar fade for the same
  // time, so they end with it. The closure copies the create function and so does not need the
  // screen.
  imageOf(_tagBg)->runAction(sequence({
      fadeOut(_FADE_DURATION),
      call([next = _nextSceneCreateFunc] {
        engine::ScenePtr scene = next();
        if (!scene) throw shell::GameError("loading screen: the next scene could not be created");
        engine::Director::getInstance().replaceScene(scene);
      }),
  }));
  imageOf(_tagProgressBg)->runAction(fadeOut(_FADE_DURATION));
  bar()->runAction(fadeOut(_FADE_DURATION));
}

// The bar is a child of the frame layer, so it is reached in two steps.
engine::Node* LoadingScreen::bar() const {
  return _root->getChildByTag(_tagProgressBg)->getChildByTag(_tagProgress).get();
}

engine::Node* LoadingScreen::imageOf(int tag) const {
  auto layer = _root->getChildByTag(tag);
  if (auto image = layer->getChildByTag(SpriteLayer::kTagSprite)) return image.get();
  return layer.get();
}

}  // namespace loadings
