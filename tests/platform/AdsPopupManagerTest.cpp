/*
 * Runs a scripted ads manager in place of the shared one and checks what it records and which
 * events it sends back. The fixture installs the manager, then registers one callback that notes
 * the event name, the sending manager and the thread it ran on. Tests either call show operations
 * or push events by hand, then step a frame, since queued events reach the callback there. The
 * last tests cover a direct delivery, a manager replaced with events still queued, and a handler
 * that throws.
 */
#include <thread>

#include "PlatformFixture.h"
#include "platform/AdsPopupManager.h"
#include "platform/ScriptedAdsPopupManager.h"

using platform::AdsPopupManager;
using platform::ScriptedAdsPopupManager;

namespace {

class AdsPopupManagerTest : public PlatformFixture {
 protected:
  void SetUp() override {
    PlatformFixture::SetUp();
    ads = std::make_shared<ScriptedAdsPopupManager>();
    // Installed before registering, because the registration goes through sharedManager() and has
    // to land on this instance.
    AdsPopupManager::setInstance(ads);
    AdsPopupManager::sharedManager()->registerScriptCallback(
        [this](const std::string& event, AdsPopupManager* sender) {
          events.push_back(event);
          threads.push_back(std::this_thread::get_id());
          senders.push_back(sender);
        });
  }
  void TearDown() override {
    // The registered lambda writes into this fixture's vectors, so the manager leaves the shared
    // slot before the fixture is destroyed.
    AdsPopupManager::setInstance(nullptr);
    PlatformFixture::TearDown();
  }

  std::shared_ptr<ScriptedAdsPopupManager> ads;
  std::vector<std::string> events;
  std::vector<std::thread::id> threads;
  std::vector<AdsPopupManager*> senders;
};

TEST_F(AdsPopupManagerTest, EveryOperationIsRecordedAndTraced) {
  auto* manager = AdsPopupManager::sharedManager();
  EXPECT_EQ(manager, ads.get());
  manager->configNormalAds("banner-unit", "interstitial-unit");
  manager->configCrossPromote("cp-unit");
  manager->preloadAllAds();
  EXPECT_FALSE(manager->bannerIsShowing());
  manager->showBannerAd();
  manager->showBannerAd();  // harmless when already showing
  EXPECT_TRUE(manager->bannerIsShowing());
  manager->hideBannerAd();
  manager->showInterstitial();
  manager->showInterstitialCrossPromote();
  manager->showNewsBlast();
  // The first entry comes from SetUp, not from this test. Queries are recorded like commands, so
  // bannerIsShowing appears twice, and so does the redundant second showBannerAd.
  const std::vector<std::string> expected = {"registerScriptCallback",
                                             "configNormalAds",
                                             "configCrossPromote",
                                             "preloadAllAds",
                                             "bannerIsShowing",
                                             "showBannerAd",
                                             "showBannerAd",
                                             "bannerIsShowing",
                                             "hideBannerAd",
                                             "showInterstitial",
                                             "showInterstitialCrossPromote",
                                             "showNewsBlast"};
  EXPECT_EQ(ads->calls(), expected);
  EXPECT_EQ(tracedOf("ads"), expected);
  EXPECT_EQ(ads->configArguments(),
            (std::vector<std::string>{"banner-unit", "interstitial-unit", "cp-unit"}));
  // Events come a frame late, so the check for silence means something only after stepping one.
  nextFrame();
  EXPECT_TRUE(events.empty()) << "nothing was ready, so nothing showed";
}

TEST_F(AdsPopupManagerTest, ReadyAdsSendTheirCoveringEventsAtTheNextFrame) {
  ads->setInterstitialReady(true);
  ads->setNewsBlastReady(true);
  ads->showInterstitial();
  ads->showNewsBlast();
  EXPECT_TRUE(events.empty());
  nextFrame();
  EXPECT_EQ(events, (std::vector<std::string>{"interstitialDidShow", "newsblastDidShow"}));
  EXPECT_EQ(senders.front(), ads.get());
}

TEST_F(AdsPopupManagerTest, EventsFromAnotherThread) {
  const std::vector<std::string> all = {"interstitialDidShow",           "newsblastDidShow",
                                        "willPresentModalViewForBanner", "interstitialDidDismiss",
                                        "newsblastDidClickOK",           "newsblastDidClickCancel",
                                        "didDismissModalViewForBanner"};
  // Queued from a network thread, they reach the callback on the game thread, in order.
  std::thread sender([&] {
    for (const auto& e : all) ads->postEvent(e);
  });
  // Joining first makes the unlocked vectors and the emptiness check below free of races: by now
  // each post is complete, yet none has been delivered.
  sender.join();
  EXPECT_TRUE(events.empty());
  nextFrame();
  EXPECT_EQ(events, all);
  for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());

  // Delivered directly, as Android does, they run on the sending thread.
  events.clear();
  // Cleared together with events, so that front() below is the thread of the direct delivery and
  // not one left from the queued batch.
  threads.clear();
  std::thread::id androidThread;
  std::thread direct([&] {
    androidThread = std::this_thread::get_id();
    ads->deliverEvent("interstitialDidDismiss");
  });
  direct.join();
  ASSERT_EQ(events, std::vector<std::string>{"interstitialDidDismiss"});
  EXPECT_EQ(threads.front(), androidThread);
}

TEST_F(AdsPopupManagerTest, QueuedEventsOfAReplacedManagerAreDropped) {
  ads->postEvent("interstitialDidShow");
  AdsPopupManager::setInstance(std::make_shared<ScriptedAdsPopupManager>());
  // Drops the fixture's own reference too, so that the test does not keep the replaced manager
  // alive when the frame runs.
  ads.reset();
  nextFrame();
  EXPECT_TRUE(events.empty());
}

TEST_F(AdsPopupManagerTest, FailingHandlerIsReportedAndLaterEventsStillArrive) {
  // This takes the place of the callback from SetUp. Were both still called, interstitialDidShow
  // would also turn up in events.
  ads->registerScriptCallback([this](const std::string& event, AdsPopupManager*) {
    if (event == "interstitialDidShow") throw std::runtime_error("handler broke");
    events.push_back(event);
  });
  ads->postEvent("interstitialDidShow");
  ads->postEvent("interstitialDidDismiss");
  nextFrame();
  EXPECT_EQ(errors, std::vector<std::string>{"handler broke"});
  EXPECT_EQ(events, std::vector<std::string>{"interstitialDidDismiss"});
}

}  // namespace
