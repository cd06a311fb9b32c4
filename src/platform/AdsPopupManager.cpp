/*
 * Sends advertising requests to one installed manager and brings its events back to the game. A
 * public operation writes its trace first and then calls the matching do hook, so a form that
 * overrides the hook cannot lose the trace. Events go through deliverEvent, directly or by way of
 * the callback queue, to the one registered callback.
 */
#include "platform/AdsPopupManager.h"

#include "engine/Errors.h"
#include "engine/Log.h"
#include "platform/CallbackQueue.h"

namespace platform {

namespace {
std::shared_ptr<AdsPopupManager>& _instance() {
  static std::shared_ptr<AdsPopupManager> manager;
  return manager;
}

void _traceAds(std::string_view operation) { engine::trace("ads", {operation}); }
}  // namespace

AdsPopupManager* AdsPopupManager::sharedManager() {
  // Built on first use if nothing is installed. The returned pointer owns nothing, so setInstance
  // can end its life.
  if (!_instance()) _instance() = std::make_shared<AdsPopupManager>();
  return _instance().get();
}

void AdsPopupManager::setInstance(std::shared_ptr<AdsPopupManager> manager) {
  // After a null manager, the next sharedManager call makes a plain one again.
  _instance() = std::move(manager);
}

void AdsPopupManager::configNormalAds(const std::string& bannerUnitId,
                                      const std::string& interstitialUnitId) {
  _traceAds("configNormalAds");
  doConfigNormalAds(bannerUnitId, interstitialUnitId);
}

void AdsPopupManager::configCrossPromote(const std::string& crossPromoteUnitId) {
  _traceAds("configCrossPromote");
  doConfigCrossPromote(crossPromoteUnitId);
}

void AdsPopupManager::registerScriptCallback(EventCallback callback) {
  _traceAds("registerScriptCallback");
  {
    // The lock ends before the hook runs: a hook that delivers an event at once locks this same
    // mutex in callback().
    std::lock_guard lock(_mutex);
    _callback = std::move(callback);
  }
  doRegisterScriptCallback();
}

void AdsPopupManager::preloadAllAds() {
  _traceAds("preloadAllAds");
  doPreloadAllAds();
}

void AdsPopupManager::showBannerAd() {
  _traceAds("showBannerAd");
  doShowBannerAd();
}

void AdsPopupManager::hideBannerAd() {
  _traceAds("hideBannerAd");
  doHideBannerAd();
}

bool AdsPopupManager::bannerIsShowing() {
  _traceAds("bannerIsShowing");
  return doBannerIsShowing();
}

void AdsPopupManager::showInterstitial() {
  _traceAds("showInterstitial");
  doShowInterstitial();
}

void AdsPopupManager::showInterstitialCrossPromote() {
  _traceAds("showInterstitialCrossPromote");
  doShowInterstitialCrossPromote();
}

void AdsPopupManager::showNewsBlast() {
  _traceAds("showNewsBlast");
  doShowNewsBlast();
}

AdsPopupManager::EventCallback AdsPopupManager::callback() const {
  std::lock_guard lock(_mutex);
  return _callback;
}

void AdsPopupManager::deliverEvent(const std::string& event) {
  // A copy: the handler may register another callback while it runs.
  EventCallback handler = callback();
  // Without a registered callback the event is dropped.
  if (handler) engine::guard([&] { handler(event, this); });
}

void AdsPopupManager::postEvent(const std::string& event) {
  // A manager gone by the next frame takes its events with it.
  std::weak_ptr<AdsPopupManager> target = weak_from_this();
  // Expired here means that no shared_ptr owns this manager.
  if (target.expired()) {
    CallbackQueue::getInstance().post([this, event] { deliverEvent(event); });  // not shared: caller keeps it
    return;
  }
  CallbackQueue::getInstance().post([target, event] {
    // The locked pointer keeps the manager alive through the handler, even if that handler
    // installs another one.
    if (auto manager = target.lock()) manager->deliverEvent(event);
  });
}

}  // namespace platform
