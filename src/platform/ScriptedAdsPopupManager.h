#pragma once
// The advertising service for tests: records every operation in order and answers as it is told
// (whether an interstitial, a cross-promotion or a news blast is ready, and which event each one sends).

#include <string>
#include <vector>

#include "platform/AdsPopupManager.h"

namespace platform {

class ScriptedAdsPopupManager : public AdsPopupManager {
 public:
  // The operations called so far, by name ("showBannerAd", "configNormalAds", ...).
  const std::vector<std::string>& calls() const { return _calls; }
  void clearCalls() { _calls.clear(); }
  // The arguments of the configuration calls, as given.
  const std::vector<std::string>& configArguments() const { return _configArguments; }

  // When ready, a show operation posts its covering event ("interstitialDidShow", "newsblastDidShow")
  // for the next frame; when not, it does nothing, as a device without a loaded ad does.
  void setInterstitialReady(bool ready) { _interstitialReady = ready; }
  void setCrossPromoteReady(bool ready) { _crossPromoteReady = ready; }
  void setNewsBlastReady(bool ready) { _newsBlastReady = ready; }

 protected:
  void doConfigNormalAds(const std::string& bannerUnitId, const std::string& interstitialUnitId) override;
  void doConfigCrossPromote(const std::string& crossPromoteUnitId) override;
  void doRegisterScriptCallback() override;
  void doPreloadAllAds() override;
  void doShowBannerAd() override;
  void doHideBannerAd() override;
  bool doBannerIsShowing() override;
  void doShowInterstitial() override;
  void doShowInterstitialCrossPromote() override;
  void doShowNewsBlast() override;

 private:
  std::vector<std::string> _calls;
  std::vector<std::string> _configArguments;
  bool _interstitialReady = false;
  bool _crossPromoteReady = false;
  bool _newsBlastReady = false;
};

}  // namespace platform
