#pragma once
// The advertising service of the desktop player: a red band where the banner would be, on the running
// scene's root layer; everything else does nothing. It never reports a banner as showing, so popups
// leave it alone unless asked.

#include "platform/AdsPopupManager.h"

inline constexpr int tagBannerPlaceHolder = 99999;

class AdsPlaceholder : public platform::AdsPopupManager {
 protected:
  void doShowBannerAd() override;
  void doHideBannerAd() override;
  bool doBannerIsShowing() override { return false; }
  void doShowInterstitial() override {}
  void doShowInterstitialCrossPromote() override {}
  void doShowNewsBlast() override {}
};
