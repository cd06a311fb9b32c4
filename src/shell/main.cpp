/*
 * Takes the process from launch to its first running scene, then reacts to callbacks. startUp()
 * fills the shared globals and calls main(), which fixes the canvas and asset path, reads the
 * configuration, preloads, sets the hooks, picks the loading screen, runs the first scene and
 * connects advertising. The order matters, since later steps use the screen profile, the
 * configuration and the scene made by earlier ones. Afterwards the foreground hook and onAdsEvent
 * work together through _interstitialAdsShown.
 */
#include "shell/main.h"

#include <atomic>
#include <cstdio>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "layers/Layer.h"
#include "menus/parental_gate.h"
#include "platform/AdsPopupManager.h"
#include "platform/Analytics.h"
#include "platform/Utils.h"
#include "scenes/scene_home.h"
#include "shell/AdsPlaceholder.h"
#include "shell/ConfigCSV.h"
#include "shell/GameError.h"
#include "shell/TargetPlatform.h"
#include "shell/common.h"
#include "shell/config_preload.h"
#include "shell/scene_loading.h"
#include "shell/services.h"

namespace shell::main {

// Can be replaced before main() runs, to start from another scene; main() throws on an empty
// function or a null scene.
std::function<engine::ScenePtr()> firstSceneCreateFunc = scene_home::create;

namespace {

// Written by the advertising thread on Android, read by the foreground hook on the main thread.
std::atomic<bool> _interstitialAdsShown{false};
// Stays null on Android, where main() reads no table; _configValue then gives nullopt for any key.
std::shared_ptr<ConfigCSV> _config;

const char* const _DASHES_30 = "------------------------------";

// Needs the orientation and device class that setUpCommon() establishes. A portrait iPad gives 768
// x 1024, a landscape one 1024 x 768; Android takes the iPhone 5 pair.
engine::Size _designResolution() {
  if (__G__isOrientationLandscape) {
    return __G__iOSValue(engine::Size(960, 640), engine::Size(1136, 640), engine::Size(1024, 768));
  }
  return __G__iOSValue(engine::Size(640, 960), engine::Size(640, 1136), engine::Size(768, 1024));
}

void _logScreenProfile() {
  cclog("%s", "");
  cclog("%s", _DASHES_30);
  cclog("frame size: %.2f, %.2f", __G__frameSize.width, __G__frameSize.height);
  cclog("visible size: %.2f, %.2f", __G__visibleSize.width, __G__visibleSize.height);
  cclog("canvas origin: %.2f, %.2f", __G__canvasOrigin.x, __G__canvasOrigin.y);
  cclog("canvas size: %.2f, %.2f", __G__canvasSize.width, __G__canvasSize.height);
  cclog("canvas scale factor: %.2f", __G__canvasScaleFactor);
  cclog("%s", _DASHES_30);
  // On Android the picker yields "iphone5", so the line below reads "using iphone5 size graphics".
  const char* graphics = __G__iOSValue("iphone4", "iphone5", "ipad");
  if (__G__isAndroid) {
    cclog("Android device, using %s size graphics", graphics);
  } else {
    cclog("iOS device: %s", graphics);
  }
  cclog("is orientation landscape: %s", __G__isOrientationLandscape ? "true" : "false");
  cclog("%s", "");
}

void _addResolutionSearchPath() {
  auto& files = engine::FileUtils::getInstance();
  // Outside Android, the presence of assets.pak drops the leading "assets/" from the search path;
  // on Android the pak is not looked for.
  if (!__G__isAndroid && platform::Utils::isFileExist("assets.pak")) {
    files.addSearchPath("iPhone");
  } else {
    files.addSearchPath(__G__isAndroid ? "assets/assets/iPhone" : "assets/iPhone");
  }
}

std::optional<std::string> _configValue(const char* key) {
  return _config ? _config->string(key) : std::nullopt;
}

// The hooks capture nothing: they read the globals and _config when the host calls them, not when
// they are assigned.
void _assignHooks() {
  __G__onApplicationDidFinishLaunching = [] {
    if (!__G__isDesktopPlayer && !__G__isAndroid)
      platform::Analytics::startSession(_configValue("flurry key"));
  };
  __G__onApplicationWillEnterForeground = [] {
    // exchange reads and clears the flag in one atomic step, so one shown ad holds back one return
    // at most; the next return shows an interstitial again.
    __G__isBackground = false;
    // Some full-screen ads bring the activity back without a dismiss event: that return shows none.
    if (__G__isAndroid && _interstitialAdsShown.exchange(false)) return;
    platform::AdsPopupManager::sharedManager()->showInterstitial();
  };
  __G__onApplicationDidEnterBackground = [] { __G__isBackground = true; };
}

void _wireAdvertising(const engine::ScenePtr& firstScene) {
  // On the desktop the placeholder takes the manager's place, with no units configured, no event
  // callback and no timed preload.
  if (__G__isDesktopPlayer) {
    platform::AdsPopupManager::setInstance(std::make_shared<AdsPlaceholder>());
    return;
  }
  auto* ads = platform::AdsPopupManager::sharedManager();
  if (!__G__isAndroid) {
    // The service takes texts: a unit the table lacks goes on as the empty text.
    ads->configNormalAds(_configValue("banner ad").value_or(""),
                         _configValue("interstitial ad").value_or(""));
    ads->configCrossPromote(_configValue("interstitial cp").value_or(""));
  }
  ads->registerScriptCallback(onAdsEvent);
  // On the first scene, so that replacing it within the delay cancels the call.
  firstScene->performWithDelay([] { platform::AdsPopupManager::sharedManager()->preloadAllAds(); }, 2.0f);
}

// Each name here has its counterpart in _isUncovering; the news blast has two, one for each
// button. An event in neither list is only logged.
bool _isCovering(const std::string& event) {
  return event == "interstitialDidShow" || event == "newsblastDidShow" ||
         event == "willPresentModalViewForBanner";
}

bool _isUncovering(const std::string& event) {
  return event == "interstitialDidDismiss" || event == "newsblastDidClickOK" ||
         event == "newsblastDidClickCancel" || event == "didDismissModalViewForBanner";
}

// iOS only (events arrive on the main thread there): closes a touch the advertisement interrupted.
bool _sendEndedToOpenTouch() {
  auto scene = engine::Director::getInstance().getRunningScenePtr();
  if (!scene || scene->getChildrenCount() != 1) return false;
  auto root = std::dynamic_pointer_cast<Layer>(scene->getChildren().front());
  if (!root || !root->touchHasBegan) return false;
  cclog("++++++ touchEnded sent after interstitial ads / news blast dismissed ++++++");
  // The finger's last position is not known here, so the middle of the canvas serves: (320, 480)
  // on a 640 x 960 canvas.
  root->onTouch("ended", __G__canvasSize.width / 2, __G__canvasSize.height / 2);
  return true;
}

}  // namespace

void main() {
  // Memory: ownership is deterministic, so there is no collector to tune.
  const engine::Size design = _designResolution();
  // Must precede the profile log, since the canvas values are zero until this call.
  __G__setDesignResolutionSize(design.width, design.height);
  _logScreenProfile();
  _addResolutionSearchPath();

  // Read before advertising is wired, because _wireAdvertising takes its unit names from this
  // table.
  if (!__G__isAndroid) {
    _config = ConfigCSV::create("app.csv");
    __G__AppStoreID = _config->string("appstore id");
    parental_gate::configure(_config->string("parental gate"));
  }

  config_preload::build();
  for (const auto* lists : {&config_preload::global(), &config_preload::home()})
    __G__loadResources(lists->images, lists->sounds, lists->musics);
  __G__soundMute(false);
  _assignHooks();

  char module[64];
  // The longest result, such as "loadings/QEV/scene_loading", has 26 characters and fits the 64
  // bytes with its terminator.
  std::snprintf(module, sizeof module, "loadings/%s/scene_loading", __G__isAndroid ? "QEV" : "ZUM");
  if (!scene_loading::load(module)) throw GameError(std::string("start-up: no module ") + module);
  platform::Utils::sharedUtils();
  // The scene modules compute their device constants when their scenes are created: nothing to load.

  if (!firstSceneCreateFunc) throw GameError("start-up: no first scene to run");
  engine::ScenePtr scene = firstSceneCreateFunc();
  if (!scene) throw GameError("start-up: the first scene could not be created");
  engine::Director::getInstance().runWithScene(scene);

  // Comes after the scene exists, because the ad preload is timed on that scene.
  _wireAdvertising(scene);
}

// Turns a failure into a trace and false, so no exception reaches the caller. The second handler
// catches thrown values that do not derive from std::exception.
bool startUp() {
  try {
    setUpCommon();
    main();
    return true;
  } catch (const std::exception& error) {
    __G__TRACKBACK__(error);
  } catch (...) {
    __G__TRACKBACK__("unknown error");
  }
  return false;
}

// Off Android a covering event pauses the game and an uncovering one resumes it. On Android the
// first only sets the flag, which is cleared by the dismissal or, if none comes, by the foreground
// hook.
void onAdsEvent(const std::string& event, platform::AdsPopupManager* sender) {
  cclog("++++++ AdsPopupManager event: %s ++++++", event.c_str());
  if (_isCovering(event)) {
    if (__G__isAndroid) {
      _interstitialAdsShown = true;  // the host pauses the game as the activity leaves
    } else {
      platform::Utils::pauseGame();
    }
    return;
  }
  if (!_isUncovering(event)) return;

  // Android may call from another thread: flags only, no node.
  if (__G__isAndroid) {
    _interstitialAdsShown = false;
  } else {
    platform::Utils::resumeGame();
    if (_sendEndedToOpenTouch()) return;
  }
  cclog("++++++ global touch intercepted flag set after interstitial ads / news blast dismissed ++++++");
  // Reached on Android after an uncovering event, and elsewhere only when no open touch was
  // closed.
  Layer::setGlobalTouchIntercepted(true);
}

bool interstitialAdsShown() { return _interstitialAdsShown; }

std::shared_ptr<ConfigCSV> config() { return _config; }

// Clears this namespace's own run state and the chosen loading module; firstSceneCreateFunc keeps
// whatever was assigned to it.
void resetState() {
  _interstitialAdsShown = false;
  _config.reset();
  scene_loading::reset();
}

}  // namespace shell::main
