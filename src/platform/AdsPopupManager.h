#pragma once
// The advertising service. The game reaches it through sharedManager(); a build or a test installs its
// own form with setInstance() (the desktop placeholder, the scripted form). Every operation is traced
// as `ads OPERATION`; forms override the do...() hooks, never the traced operations.
//
// Events reach the callback given to registerScriptCallback either at once on the calling thread
// (deliverEvent, as Android delivers them) or queued from any thread and delivered on the game thread
// at the next frame (postEvent).

#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace platform {

class AdsPopupManager : public std::enable_shared_from_this<AdsPopupManager> {
 public:
  using EventCallback = std::function<void(const std::string& event, AdsPopupManager* sender)>;

  // The installed form; a plain AdsPopupManager (traces only, nothing ready) when none is.
  static AdsPopupManager* sharedManager();
  static void setInstance(std::shared_ptr<AdsPopupManager> manager);

  AdsPopupManager() = default;
  virtual ~AdsPopupManager() = default;
  AdsPopupManager(const AdsPopupManager&) = delete;
  AdsPopupManager& operator=(const AdsPopupManager&) = delete;

  void configNormalAds(const std::string& bannerUnitId, const std::string& interstitialUnitId);
  void configCrossPromote(const std::string& crossPromoteUnitId);
  void registerScriptCallback(EventCallback callback);
  void preloadAllAds();
  void showBannerAd();
  void hideBannerAd();
  bool bannerIsShowing();
  void showInterstitial();
  void showInterstitialCrossPromote();
  void showNewsBlast();

  // Calls the registered callback now, on this thread (guarded).
  void deliverEvent(const std::string& event);
  // Thread-safe: queues the event for the game thread's next frame.
  void postEvent(const std::string& event);

 protected:
  virtual void doConfigNormalAds(const std::string& bannerUnitId, const std::string& interstitialUnitId) {}
  virtual void doConfigCrossPromote(const std::string& crossPromoteUnitId) {}
  virtual void doRegisterScriptCallback() {}
  virtual void doPreloadAllAds() {}
  virtual void doShowBannerAd() { _bannerShowing = true; }
  virtual void doHideBannerAd() { _bannerShowing = false; }
  virtual bool doBannerIsShowing() { return _bannerShowing; }
  virtual void doShowInterstitial() {}
  virtual void doShowInterstitialCrossPromote() {}
  virtual void doShowNewsBlast() {}

  bool _bannerShowing = false;

 private:
  EventCallback callback() const;

  // Guards the callback: events may be delivered from another thread.
  mutable std::mutex _mutex;
  EventCallback _callback;
};

}  // namespace platform
