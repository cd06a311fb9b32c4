/*
 * Sends ad events by name to main::onAdsEvent and checks how the game behaves while an ad covers
 * it and after the ad has gone. The start helper builds a scene with a single root that records
 * its touches; the tests then read that record, the director's pause state, the global intercept
 * flag and the log. On iOS covering pauses the director and a dismissal ends an open touch at
 * once, while on Android the events only set flags. The second fixture installs the desktop
 * placeholder as the ads manager and looks for its banner among the root's children.
 */
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "engine/Scene.h"
#include "layers/Layer.h"
#include "shell/AdsPlaceholder.h"

namespace shell::testing {
namespace {

const char* const COVERING[] = {"interstitialDidShow", "newsblastDidShow", "willPresentModalViewForBanner"};
const char* const UNCOVERING[] = {"interstitialDidDismiss", "newsblastDidClickOK", "newsblastDidClickCancel",
                                  "didDismissModalViewForBanner"};
// Compared with the log by equality, so these texts must match the game's messages character for
// character.
const std::string ENDED_SENT = "++++++ touchEnded sent after interstitial ads / news blast dismissed ++++++";
const std::string FLAG_SET =
    "++++++ global touch intercepted flag set after interstitial ads / news blast dismissed ++++++";

// A scene whose root records the touch events it is sent.
class AdsEventsTest : public ShellTest {
 protected:
  void start(const Device& device) {
    setUpOn(device);
    __G__setDesignResolutionSize(__G__visibleSize.width, __G__visibleSize.height);
    scene = engine::Scene::create("game");
    root = Layer::create();
    // Wraps the layer's own handler and still calls it, so touchHasBegan keeps following the
    // events. The coordinates are cut to whole numbers, which turns 384.0 into "384".
    root->onTouch.replace([this](const auto& previous, std::string_view kind, float x, float y) {
      touches.push_back(std::string(kind) + " " + std::to_string(int(x)) + " " + std::to_string(int(y)));
      return previous(kind, x, y);
    });
    scene->addChild(root);
    engine::Director::getInstance().runWithScene(scene);
    // The flag is static and outlives a scene, so a value left by an earlier test has to be
    // cleared.
    Layer::setGlobalTouchIntercepted(false);
  }
  void send(const std::string& event) { main::onAdsEvent(event, nullptr); }

  engine::ScenePtr scene;
  LayerPtr root;
  std::vector<std::string> touches;
};

TEST_F(AdsEventsTest, EveryEventIsLogged) {
  start(IOS_IPHONE5);
  // This event neither covers nor uncovers the game, so the log line is its only effect.
  send("bannerDidLoad");
  EXPECT_EQ(log, (std::vector<std::string>{"++++++ AdsPopupManager event: bannerDidLoad ++++++"}));
  EXPECT_FALSE(Layer::GLOBAL_TOUCH_INTERCEPTED);
  EXPECT_FALSE(engine::Director::getInstance().isPaused());
}

TEST_F(AdsEventsTest, OnIOSCoveringPausesAndUncoveringResumes) {
  start(IOS_IPHONE5);
  for (const char* cover : COVERING) {
    // Each covering event is tried with each uncovering one, 3 x 4 = 12 pairs, since the resume
    // must not depend on which ad caused the pause.
    for (const char* uncover : UNCOVERING) {
      SCOPED_TRACE(std::string(cover) + " then " + uncover);
      send(cover);
      EXPECT_TRUE(engine::Director::getInstance().isPaused());
      send(uncover);
      EXPECT_FALSE(engine::Director::getInstance().isPaused());
    }
  }
}

TEST_F(AdsEventsTest, OnIOSDismissalWithATouchOpenSendsOneEndedAtTheCanvasCentre) {
  start(IOS_IPAD);
  __G__setDesignResolutionSize(768, 924);  // a band off the visible origin: the centre is not the point
  root->onTouch("began", 10, 20);
  ASSERT_TRUE(root->touchHasBegan);
  // Drops the "began" just recorded, so the list holds only what the dismissal sends.
  touches.clear();
  log.clear();

  send("interstitialDidDismiss");

  // 768 / 2 = 384 and 924 / 2 = 462; the touch began at (10, 20), so its own position is not
  // reused.
  EXPECT_EQ(touches, (std::vector<std::string>{"ended 384 462"}));
  EXPECT_FALSE(root->touchHasBegan);
  // The flag is the fallback for when no ended event could be sent, so here it stays clear.
  EXPECT_FALSE(Layer::GLOBAL_TOUCH_INTERCEPTED);
  EXPECT_EQ(log, (std::vector<std::string>{"++++++ AdsPopupManager event: interstitialDidDismiss ++++++",
                                           ENDED_SENT}));
}

TEST_F(AdsEventsTest, OnIOSDismissalWithoutAnOpenTouchSetsTheInterceptFlag) {
  start(IOS_IPHONE5);
  send("newsblastDidClickOK");
  EXPECT_TRUE(touches.empty());
  EXPECT_TRUE(Layer::GLOBAL_TOUCH_INTERCEPTED);
  EXPECT_EQ(log.back(), FLAG_SET);
}

TEST_F(AdsEventsTest, OnIOSARootThatIsNotAloneGetsNoEndedButTheFlag) {
  start(IOS_IPHONE5);
  root->onTouch("began", 10, 20);
  // With a second child the scene has no single root to send the event to, even though the first
  // layer's touch is open.
  scene->addChild(Layer::create());
  touches.clear();
  send("didDismissModalViewForBanner");
  EXPECT_TRUE(touches.empty());
  EXPECT_TRUE(Layer::GLOBAL_TOUCH_INTERCEPTED);
}

TEST_F(AdsEventsTest, OnAndroidEventsOnlySetFlags) {
  start(ANDROID_PHONE);
  root->onTouch("began", 10, 20);
  touches.clear();

  for (const char* cover : COVERING) {
    SCOPED_TRACE(cover);
    send(cover);
    EXPECT_TRUE(main::interstitialAdsShown());
    EXPECT_FALSE(engine::Director::getInstance().isPaused());
    send("interstitialDidDismiss");
    EXPECT_FALSE(main::interstitialAdsShown());
  }
  for (const char* uncover : UNCOVERING) {
    SCOPED_TRACE(uncover);
    // Cleared in each round, or the flag set by the previous event would make the check below pass
    // by itself.
    Layer::setGlobalTouchIntercepted(false);
    // Raises the shown flag again, so that each uncovering event has something to lower.
    send("interstitialDidShow");
    send(uncover);
    EXPECT_FALSE(main::interstitialAdsShown());
    EXPECT_TRUE(Layer::GLOBAL_TOUCH_INTERCEPTED);
    EXPECT_EQ(log.back(), FLAG_SET);
  }
  // The open touch is left to the root layer to close on the main thread.
  EXPECT_TRUE(touches.empty());
  EXPECT_TRUE(root->touchHasBegan);
}

// --- the desktop placeholder ------------------------------------------------------------------------------

class AdsPlaceholderTest : public AdsEventsTest {
 protected:
  void SetUp() override {
    AdsEventsTest::SetUp();
    start(DESKTOP_IPAD);
    // The instance is set before sharedManager is asked, so `ads` points at the placeholder. The
    // fixture holds only this raw pointer and does not own the object.
    platform::AdsPopupManager::setInstance(std::make_shared<AdsPlaceholder>());
    ads = platform::AdsPopupManager::sharedManager();
  }
  // Returns each match and not just the first, so a test can tell one banner from two.
  std::vector<engine::NodePtr> banners() const {
    std::vector<engine::NodePtr> found;
    for (const auto& child : root->getChildren()) {
      if (child->getTag() == tagBannerPlaceHolder) found.push_back(child);
    }
    return found;
  }
  platform::AdsPopupManager* ads = nullptr;
};

TEST_F(AdsPlaceholderTest, ShowingTwiceMakesOneRedBannerAlongTheBottom) {
  ads->showBannerAd();
  ads->showBannerAd();
  auto found = banners();
  ASSERT_EQ(found.size(), 1u);
  auto banner = std::dynamic_pointer_cast<engine::ColorLayer>(found[0]);
  ASSERT_TRUE(banner);
  EXPECT_TRUE(banner->isVisible());
  EXPECT_EQ(banner->getColor(), (engine::Color3B{255, 0, 0}));
  EXPECT_EQ(banner->getOpacity(), 255);
  EXPECT_EQ(banner->getLocalZOrder(), 100000);
  EXPECT_EQ(banner->getBoundingBox(), engine::Rect(0, 0, 768, 45));  // 90 pixels of the iPad frame
  // The red strip does not count as an ad: the manager reports no banner while it is visible.
  EXPECT_FALSE(ads->bannerIsShowing());
}

TEST_F(AdsPlaceholderTest, HidingKeepsTheBannerAndShowingAgainReusesIt) {
  ads->hideBannerAd();  // nothing to hide yet
  EXPECT_TRUE(banners().empty());
  ads->showBannerAd();
  auto banner = banners().at(0);
  ads->hideBannerAd();
  EXPECT_FALSE(banner->isVisible());
  ads->showBannerAd();
  // Comparing the pointers shows that it is the same node made visible again, and that no second
  // one was added.
  EXPECT_EQ(banners(), (std::vector<engine::NodePtr>{banner}));
  EXPECT_TRUE(banner->isVisible());
}

TEST_F(AdsPlaceholderTest, ASceneWithoutASingleRootGetsNoBanner) {
  scene->addChild(Layer::create());
  ads->showBannerAd();
  EXPECT_TRUE(banners().empty());
  ads->showInterstitial();
  ads->showNewsBlast();
  ads->showInterstitialCrossPromote();
  // The two layers are still the scene's only children, so none of the four calls added anything
  // to it.
  EXPECT_EQ(scene->getChildrenCount(), 2u);
}

TEST_F(AdsPlaceholderTest, PhoneBannerIsAHundredPointsHigh) {
  // SetUp has already started on the iPad, so the director and the game state are reset before the
  // phone is set up. The manager is asked for again because `ads` still points at the placeholder
  // from SetUp.
  engine::Director::reset();
  resetGameState();
  start(DESKTOP_IPHONE5);
  platform::AdsPopupManager::setInstance(std::make_shared<AdsPlaceholder>());
  platform::AdsPopupManager::sharedManager()->showBannerAd();
  ASSERT_EQ(banners().size(), 1u);
  EXPECT_EQ(banners()[0]->getBoundingBox(), engine::Rect(0, 0, 640, 100));
}

}  // namespace
}  // namespace shell::testing
