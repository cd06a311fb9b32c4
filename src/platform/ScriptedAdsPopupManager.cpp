/*
 * Stands in for an advertising service by writing down each operation's name and replying from
 * flags set beforehand. A show operation is recorded whether or not its ad is ready, but posts its
 * event only when it is, so a test sets the flags before triggering the show and then reads the
 * recorded calls.
 */
#include "platform/ScriptedAdsPopupManager.h"

namespace platform {

void ScriptedAdsPopupManager::doConfigNormalAds(const std::string& bannerUnitId,
                                                const std::string& interstitialUnitId) {
  _calls.push_back("configNormalAds");
  // Arguments go into one flat list in call order: configuring normal ads, then cross-promotion,
  // leaves banner, interstitial, cross-promotion.
  _configArguments.push_back(bannerUnitId);
  _configArguments.push_back(interstitialUnitId);
}

void ScriptedAdsPopupManager::doConfigCrossPromote(const std::string& crossPromoteUnitId) {
  _calls.push_back("configCrossPromote");
  _configArguments.push_back(crossPromoteUnitId);
}

void ScriptedAdsPopupManager::doRegisterScriptCallback() { _calls.push_back("registerScriptCallback"); }
void ScriptedAdsPopupManager::doPreloadAllAds() { _calls.push_back("preloadAllAds"); }

void ScriptedAdsPopupManager::doShowBannerAd() {
  _calls.push_back("showBannerAd");
  _bannerShowing = true;
}

void ScriptedAdsPopupManager::doHideBannerAd() {
  _calls.push_back("hideBannerAd");
  _bannerShowing = false;
}

// Asking is recorded too, so a caller that polls the banner adds an entry each time.
bool ScriptedAdsPopupManager::doBannerIsShowing() {
  _calls.push_back("bannerIsShowing");
  return _bannerShowing;
}

void ScriptedAdsPopupManager::doShowInterstitial() {
  _calls.push_back("showInterstitial");
  if (_interstitialReady) postEvent("interstitialDidShow");
}

void ScriptedAdsPopupManager::doShowInterstitialCrossPromote() {
  _calls.push_back("showInterstitialCrossPromote");
  // Same event name as a plain interstitial; only the recorded call tells the two apart.
  if (_crossPromoteReady) postEvent("interstitialDidShow");
}

void ScriptedAdsPopupManager::doShowNewsBlast() {
  _calls.push_back("showNewsBlast");
  if (_newsBlastReady) postEvent("newsblastDidShow");
}

}  // namespace platform
