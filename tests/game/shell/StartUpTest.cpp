/*
 * Follows the start-up sequence on desktop, iOS and Android, from the search path and app.csv
 * through the parental gate, advertising and volumes to the application hooks. A test writes the
 * table, picks a device, installs the scripted ads manager and then calls main::main(), which
 * works with what is in place at that moment. The tests near the end call main::startUp() instead;
 * it does the set-up itself and returns whether the sequence succeeded.
 */
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "engine/Scene.h"
#include "menus/parental_gate.h"
#include "platform/Analytics.h"
#include "shell/AdsPlaceholder.h"
#include "shell/ConfigCSV.h"
#include "shell/GameError.h"

namespace shell::testing {
namespace {

using Calls = std::vector<std::string>;

// A row may be shorter than the header, and a device without its own column falls back to the
// first value: on an iPad "banner ad" gives banner6, but "interstitial ad" gives inter4.
const char* const APP_CSV =
    "key,iphone4,iphone5,ipad\n"
    "appstore id,12345\n"
    "flurry key,FLURRYKEY\n"
    "banner ad,banner4,banner5,banner6\n"
    "interstitial ad,inter4\n"
    "interstitial cp,cp4,,cp6\n";

class StartUpTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // The base fixture does not reset analytics.
    platform::Analytics::reset();
    // Stands in for the game's first scene and keeps a handle on it, so that tests can compare it
    // with the running scene. The handle also keeps the scene alive until it is reset.
    main::firstSceneCreateFunc = [this] {
      ++scenesCreated;
      first = engine::Scene::create("first");
      return first;
    };
  }

  engine::ScenePtr first;
  int scenesCreated = 0;
};

TEST_F(StartUpTest, AddsExactlyOneResolutionSearchPath) {
  struct Case {
    const char* name;
    Device device;
    bool package;
    const char* path;
  };
  // With the package present the path loses its "assets/" prefix, except on Android, where the
  // prefix is doubled with or without the package.
  const Case cases[] = {
      {"desktop", DESKTOP_IPHONE5, false, "assets/iPhone"},
      {"desktop with the package", DESKTOP_IPHONE5, true, "iPhone"},
      {"iOS with the package", IOS_IPAD, true, "iPhone"},
      {"Android", ANDROID_PHONE, false, "assets/assets/iPhone"},
      {"Android never uses the package", ANDROID_PHONE, true, "assets/assets/iPhone"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Director::reset();
    resetGameState();
    // Start-up appends to the search paths, so the list goes back to the fixture's single entry;
    // otherwise the rows would pile up.
    engine::FileUtils::getInstance().setSearchPaths({"assets"});
    // Removes the package that an earlier row may have written.
    std::filesystem::remove(root() / "assets" / "assets.pak");
    if (c.package) writeAsset("assets.pak", "pak");
    setUpOn(c.device);
    main::main();
    EXPECT_EQ(engine::FileUtils::getInstance().getSearchPaths(),
              (std::vector<std::string>{"assets", c.path}));
  }
}

TEST_F(StartUpTest, OnIOSReadsTheTableConfiguresAdvertisingAndPreloadsTwoSecondsLater) {
  writeAsset("app.csv", APP_CSV);
  setUpOn(IOS_IPAD);
  // Comes after set-up and before main::main(), which makes the configuration calls on the
  // installed manager.
  auto ads = installScriptedAds();
  main::main();

  EXPECT_EQ(__G__AppStoreID, std::optional<std::string>("12345"));
  ASSERT_TRUE(main::config());
  EXPECT_EQ(engine::Director::getInstance().getRunningScene(), first.get());
  EXPECT_EQ(ads->calls(), (Calls{"configNormalAds", "configCrossPromote", "registerScriptCallback"}));
  // Banner, interstitial, then "interstitial cp", each as resolved for the iPad.
  EXPECT_EQ(ads->configArguments(), (Calls{"banner6", "inter4", "cp6"}));

  // Two seconds are 120 frames: nothing after 119, the preload on the next one, and no repeat in
  // the five seconds that follow.
  frames(119);
  EXPECT_EQ(ads->calls().size(), 3u);
  frames(1);
  EXPECT_EQ(ads->calls().back(), "preloadAllAds");
  frames(300);
  EXPECT_EQ(ads->calls().size(), 4u);
}

// The table's "parental gate" turns the gate off only with "off"; a choice made before start-up (the
// command line) wins over it.
TEST_F(StartUpTest, TheTableTurnsTheParentalGateOffUnlessTheCommandLineChose) {
  struct Case {
    const char* row;
    std::optional<bool> commandLine;
    bool on;
  };
  // The comparison is exact, so "Off" leaves the gate on. A choice made beforehand wins in both
  // directions.
  const Case cases[] = {
      {"", std::nullopt, true},
      {"parental gate,off\n", std::nullopt, false},
      {"parental gate,on\n", std::nullopt, true},
      {"parental gate,Off\n", std::nullopt, true},
      {"parental gate,off\n", true, true},
      {"parental gate,on\n", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    engine::Director::reset();
    resetGameState();
    engine::FileUtils::getInstance().setSearchPaths({"assets"});
    writeAsset("app.csv", std::string(APP_CSV) + c.row);
    // Must follow resetGameState(), which would clear the choice, and come before start-up reads
    // the table.
    if (c.commandLine) parental_gate::setOn(*c.commandLine);
    setUpOn(DESKTOP_IPHONE5);
    main::main();
    EXPECT_EQ(parental_gate::isOn(), c.on);
  }
}

TEST_F(StartUpTest, MissingKeysReachTheServicesAsAbsentOrEmpty) {
  writeAsset("app.csv", "key,iphone4\n");
  setUpOn(IOS_IPHONE5);
  auto ads = installScriptedAds();
  main::main();
  // A missing id replaces the value from set-up with an absent one, while the missing advertising
  // keys arrive as empty strings.
  EXPECT_FALSE(__G__AppStoreID.has_value());
  EXPECT_EQ(ads->configArguments(), (Calls{"", "", ""}));
}

// The table is there but is not loaded: the id keeps its value from set-up, and registering the
// callback is the one call the ads manager gets.
TEST_F(StartUpTest, AndroidReadsNoTableAndMakesNoConfigurationCall) {
  writeAsset("app.csv", APP_CSV);
  setUpOn(ANDROID_PHONE);
  auto ads = installScriptedAds();
  main::main();
  EXPECT_FALSE(main::config());
  EXPECT_EQ(__G__AppStoreID, std::optional<std::string>(""));
  EXPECT_EQ(ads->calls(), (Calls{"registerScriptCallback"}));
}

TEST_F(StartUpTest, PreloadIsCancelledWhenTheFirstSceneIsReplacedWithinTwoSeconds) {
  setUpOn(IOS_IPHONE5);
  auto ads = installScriptedAds();
  main::main();
  // One second, half of the delay before the preload.
  frames(60);
  engine::Director::getInstance().replaceScene(engine::Scene::create("next"));
  frames(1);
  // The preload waits on the first scene, so the test lets go of its handle for the scene to be
  // freed. The 240 frames after that go well past the two seconds.
  first.reset();
  frames(240);
  EXPECT_EQ(ads->calls(), (Calls{"configNormalAds", "configCrossPromote", "registerScriptCallback"}));
}

// The desktop player puts its own placeholder over the scripted manager, so the scripted one must
// stay untouched even after three seconds. The table is still read, as the id shows.
TEST_F(StartUpTest, DesktopPlayerInstallsThePlaceholderAndPreloadsNothing) {
  writeAsset("app.csv", APP_CSV);
  setUpOn(DESKTOP_IPHONE5);
  auto ads = installScriptedAds();
  main::main();
  EXPECT_TRUE(ads->calls().empty());
  EXPECT_NE(dynamic_cast<AdsPlaceholder*>(platform::AdsPopupManager::sharedManager()), nullptr);
  EXPECT_EQ(__G__AppStoreID, std::optional<std::string>("12345"));
  frames(180);
  EXPECT_TRUE(ads->calls().empty());
}

TEST_F(StartUpTest, StartUpUnmutesAtTheDefaultVolumes) {
  setUpOn(DESKTOP_IPHONE5);
  // Muted by hand in both respects, flag and music volume, so that start-up has something to undo.
  __G__isSoundMute = true;
  platform::AudioEngine::getInstance().setBackgroundMusicVolume(0);
  main::main();
  EXPECT_FALSE(__G__isSoundMute);
  EXPECT_FLOAT_EQ(platform::AudioEngine::getInstance().getBackgroundMusicVolume(), 0.6f);
  EXPECT_FLOAT_EQ(platform::AudioEngine::getInstance().getEffectsVolume(), 1.0f);
}

TEST_F(StartUpTest, LaunchHookStartsAnalyticsOnIOSDevicesOnly) {
  struct Case {
    const char* name;
    Device device;
    bool started;
  };
  const Case cases[] = {
      {"iOS", IOS_IPHONE5, true},
      {"desktop", DESKTOP_IPHONE5, false},
      {"Android", ANDROID_PHONE, false},
  };
  writeAsset("app.csv", APP_CSV);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Director::reset();
    resetGameState();
    platform::Analytics::reset();
    setUpOn(c.device);
    installScriptedAds();
    main::main();
    // main::main() has to fill the hook in first; calling an empty std::function would throw.
    ASSERT_TRUE(__G__onApplicationDidFinishLaunching);
    __G__onApplicationDidFinishLaunching();
    EXPECT_EQ(platform::Analytics::isSessionStarted(), c.started);
  }
}

// On iOS each of the two returns to the foreground asks for an interstitial. On Android a
// full-screen ad sets a flag that spares the next return; that return clears it, and the one after
// asks again.
TEST_F(StartUpTest, ForegroundAsksForAnInterstitialExceptOnAndroidAfterAFullScreenAd) {
  setUpOn(IOS_IPHONE5);
  auto ads = installScriptedAds();
  main::main();
  // Drops the configuration calls, leaving those made by the hooks.
  ads->clearCalls();
  __G__onApplicationDidEnterBackground();
  EXPECT_TRUE(__G__isBackground);
  __G__onApplicationWillEnterForeground();
  EXPECT_FALSE(__G__isBackground);
  // On iOS a covering ad does not spare the next return.
  main::onAdsEvent("interstitialDidShow", ads.get());
  __G__onApplicationWillEnterForeground();
  EXPECT_EQ(ads->calls(), (Calls{"showInterstitial", "showInterstitial"}));

  engine::Director::reset();
  resetGameState();
  setUpOn(ANDROID_PHONE);
  ads = installScriptedAds();
  main::main();
  ads->clearCalls();
  main::onAdsEvent("interstitialDidShow", ads.get());
  EXPECT_TRUE(main::interstitialAdsShown());
  __G__onApplicationDidEnterBackground();
  __G__onApplicationWillEnterForeground();
  EXPECT_FALSE(__G__isBackground);
  // The flag is used up by this one return.
  EXPECT_FALSE(main::interstitialAdsShown());
  EXPECT_TRUE(ads->calls().empty());
  __G__onApplicationDidEnterBackground();
  __G__onApplicationWillEnterForeground();
  EXPECT_EQ(ads->calls(), (Calls{"showInterstitial"}));
}

// An error stops the sequence at its step: nothing after it happens, and start-up reports failure.
TEST_F(StartUpTest, AnErrorInAStepStopsTheSequenceAndIsTraced) {
  // Only the frame and the platform are prepared, because main::startUp() runs the set-up itself.
  engine::Director::getInstance().setFrameSize({640, 1136}, 1);
  setTargetPlatform(TargetPlatform::IPhone);
  auto ads = installScriptedAds();
  main::firstSceneCreateFunc = []() -> engine::ScenePtr { throw GameError("the first scene broke"); };

  EXPECT_FALSE(main::startUp());

  EXPECT_EQ(engine::Director::getInstance().getRunningScene(), nullptr);
  EXPECT_TRUE(ads->calls().empty());                   // advertising was never wired
  EXPECT_TRUE(__G__onApplicationWillEnterForeground);  // the hooks, set before, stay
  const std::string dashes(40, '-');
  // The error report makes up the last four entries, so they are counted from the end; set-up may
  // have logged before them. The check also keeps size() - 4 from wrapping around below zero.
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(log[log.size() - 4], dashes);
  EXPECT_EQ(log[log.size() - 3], "the first scene broke\n");
  EXPECT_EQ(log.back(), dashes);
}

TEST_F(StartUpTest, StartUpSucceedsWithoutAConfigurationTable) {
  engine::Director::getInstance().setFrameSize({640, 1136}, 1);
  setTargetPlatform(TargetPlatform::IPhone);
  auto ads = installScriptedAds();
  EXPECT_TRUE(main::startUp());
  EXPECT_EQ(engine::Director::getInstance().getRunningScene(), first.get());
  EXPECT_EQ(scenesCreated, 1);
  EXPECT_FALSE(__G__AppStoreID.has_value());
}

TEST_F(StartUpTest, AMalformedTableStillStartsTheGame) {
  writeAsset("app.csv", "key,iphone4\nappstore id,\"123\nbanner ad,\"b\"x\ninterstitial ad,ok\n");
  engine::Director::getInstance().setFrameSize({640, 1136}, 1);
  setTargetPlatform(TargetPlatform::IPhone);
  auto ads = installScriptedAds();
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(main::startUp());
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("app.csv line 2"), std::string::npos) << err;
  EXPECT_NE(err.find("app.csv line 3"), std::string::npos) << err;
  EXPECT_EQ(engine::Director::getInstance().getRunningScene(), first.get());
  EXPECT_FALSE(__G__AppStoreID.has_value());
  EXPECT_EQ(ads->configArguments(), (Calls{"", "ok", ""}));
}

}  // namespace
}  // namespace shell::testing
