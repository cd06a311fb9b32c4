/*
 * Runs the shell's set-up on tables of platforms and frame sizes and checks the globals, pickers
 * and log lines that result. Most tests choose a device with setUpOn and then compare the __G__
 * values; a table test resets the game state first, so that no row sees flags from the row before.
 * The canvas test skips setUpOn and writes the sizes straight into the globals, which exercises
 * the canvas arithmetic alone. The log test goes on to run main::main(), since the block it checks
 * is written there.
 */
#include <string>

#include "ShellFixture.h"
#include "engine/Scene.h"

namespace shell::testing {
namespace {

using engine::Size;
using engine::Vec2;

class ScreenProfileTest : public ShellTest {};

// The canvas keeps the visible width and takes the smaller of the visible and design heights,
// centred vertically. A visible 720 x 1280 with a design of 640 x 1136 gives 720 x 1136, and (1280
// - 1136) / 2 = 72 puts the origin at (0, 72). When the screen is shorter than the design, as 1024
// against 1136, the canvas is the whole visible area and the origin stays at zero.
TEST_F(ScreenProfileTest, CanvasIsABandOfTheVisibleWidthCentredWhenTallerThanTheDesign) {
  struct Case {
    Size frame, visible, design;
    Vec2 origin;
    Size size;
    Vec2 center;
    // Visible width over frame width: 768 / 1536 = 0.5 on a screen with two pixels to the point.
    float scaleFactor;
  };
  const Case cases[] = {
      {{1024, 868}, {1024, 868}, {1024, 768}, {0, 50}, {1024, 768}, {512, 434}, 1.0f},
      {{640, 1024}, {640, 1024}, {640, 1136}, {0, 0}, {640, 1024}, {320, 512}, 1.0f},
      {{1536, 2048}, {768, 1024}, {768, 1024}, {0, 0}, {768, 1024}, {384, 512}, 0.5f},
      {{720, 1280}, {720, 1280}, {640, 1136}, {0, 72}, {720, 1136}, {360, 640}, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "visible " << c.visible.width << " x " << c.visible.height);
    // Both sizes must be in place before the design resolution is set, because that call derives
    // the canvas from them.
    __G__frameSize = c.frame;
    __G__visibleSize = c.visible;
    __G__setDesignResolutionSize(c.design.width, c.design.height);
    EXPECT_EQ(__G__designResolutionSize, c.design);
    EXPECT_EQ(__G__canvasOrigin, c.origin);
    EXPECT_EQ(__G__canvasSize, c.size);
    EXPECT_EQ(__G__canvasCenter, c.center);
    EXPECT_FLOAT_EQ(__G__canvasScaleFactor, c.scaleFactor);
  }
}

// Set-up alone leaves the optional empty. Tests that need a canvas without running start-up must
// therefore call __G__setDesignResolutionSize themselves.
TEST_F(ScreenProfileTest, DesignResolutionIsAbsentUntilStartUp) {
  setUpOn(DESKTOP_IPHONE5);
  EXPECT_FALSE(__G__designResolutionSize.has_value());
}

TEST_F(ScreenProfileTest, DeviceClassFollowsTheDetectionTable) {
  struct Case {
    const char* name;
    TargetPlatform platform;
    Size frame;
    bool landscape, ipad, iphone, iphone5;
    const char* triple;  // what __G__iOSValue picks
    const char* pair;    // what __G__iOSValue2 picks
  };
  // The two iPhone flags are independent: a desktop frame of 1136 x 640 sets __G__isIPHONE5 but
  // not __G__isIPHONE, and the three-way picker still gives "iphone5". Android sets none of the
  // iOS flags and yet picks "iphone5" too. A desktop frame that matches no row, such as 800 x 600,
  // falls back to the first argument of both pickers.
  const Case cases[] = {
      {"desktop 640x1136", TargetPlatform::MacOS, {640, 1136}, false, false, true, true, "iphone5", "iphone"},
      {"desktop 1136x640", TargetPlatform::MacOS, {1136, 640}, true, false, false, true, "iphone5", "iphone"},
      {"desktop 640x960", TargetPlatform::MacOS, {640, 960}, false, false, true, false, "iphone4", "iphone"},
      {"desktop 960x640", TargetPlatform::MacOS, {960, 640}, true, false, true, false, "iphone4", "iphone"},
      {"desktop 1536x2048", TargetPlatform::MacOS, {1536, 2048}, false, true, false, false, "ipad", "ipad"},
      {"desktop 2048x1536", TargetPlatform::MacOS, {2048, 1536}, true, true, false, false, "ipad", "ipad"},
      {"desktop 800x600, no row",
       TargetPlatform::MacOS,
       {800, 600},
       true,
       false,
       false,
       false,
       "iphone4",
       "iphone"},
      // Equal sides are portrait: the portrait row's width 640 matches, the landscape one would not.
      {"desktop 640x640", TargetPlatform::MacOS, {640, 640}, false, false, true, false, "iphone4", "iphone"},
      {"iPhone 640x1136", TargetPlatform::IPhone, {640, 1136}, false, false, true, true, "iphone5", "iphone"},
      {"iPhone 1136x640", TargetPlatform::IPhone, {1136, 640}, true, false, true, true, "iphone5", "iphone"},
      {"iPhone 640x960", TargetPlatform::IPhone, {640, 960}, false, false, true, false, "iphone4", "iphone"},
      {"iPhone 750x1334",
       TargetPlatform::IPhone,
       {750, 1334},
       false,
       false,
       true,
       false,
       "iphone4",
       "iphone"},
      {"iPhone 1136x1136",
       TargetPlatform::IPhone,
       {1136, 1136},
       false,
       false,
       true,
       true,
       "iphone5",
       "iphone"},
      {"iPad 1536x2048", TargetPlatform::IPad, {1536, 2048}, false, true, false, false, "ipad", "ipad"},
      {"iPad 2048x1536", TargetPlatform::IPad, {2048, 1536}, true, true, false, false, "ipad", "ipad"},
      {"Android phone",
       TargetPlatform::Android,
       {720, 1280},
       false,
       false,
       false,
       false,
       "iphone5",
       "iphone"},
      {"Android tablet",
       TargetPlatform::Android,
       {1536, 2048},
       false,
       false,
       false,
       false,
       "iphone5",
       "iphone"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetGameState();
    setUpOn({c.platform, c.frame});
    EXPECT_EQ(__G__isOrientationLandscape, c.landscape);
    EXPECT_EQ(__G__isIPAD, c.ipad);
    EXPECT_EQ(__G__isIPHONE, c.iphone);
    EXPECT_EQ(__G__isIPHONE5, c.iphone5);
    EXPECT_EQ(__G__isDesktopPlayer, c.platform == TargetPlatform::MacOS);
    EXPECT_EQ(__G__isAndroid, c.platform == TargetPlatform::Android);
    // Wrapped in std::string so that the text is compared; two const char* values would be
    // compared as pointers.
    EXPECT_EQ(std::string(__G__iOSValue("iphone4", "iphone5", "ipad")), c.triple);
    EXPECT_EQ(std::string(__G__iOSValue2("iphone", "ipad")), c.pair);
  }
}

// The frame is in pixels and the visible area in points: 1536 x 2048 at two pixels per point gives
// 768 x 1024, with its centre at (384, 512).
TEST_F(ScreenProfileTest, SetUpReadsTheVisibleAreaAndSetsTheRunDefaults) {
  setUpOn(DESKTOP_IPAD);
  EXPECT_EQ(__G__frameSize, Size(1536, 2048));
  EXPECT_EQ(__G__visibleSize, Size(768, 1024));
  EXPECT_EQ(__G__visibleOrigin, Vec2(0, 0));
  EXPECT_EQ(__G__visibleCenter, Vec2(384, 512));
  EXPECT_FALSE(__G__isBackground);
  EXPECT_TRUE(__G__isHomeInit);
  // The optional already holds a value after set-up. Start-up tests rely on this to tell an id
  // that was left alone from one replaced by an absent value.
  EXPECT_EQ(__G__AppStoreID, std::optional<std::string>(""));
  EXPECT_FALSE(__G__isSoundMute);
  EXPECT_FLOAT_EQ(__G__defaultMusicVolume, 0.6f);
  EXPECT_FLOAT_EQ(__G__defaultEffectsVolume, 1.0f);
  // The three application hooks are still empty here; main::main() is what fills them in.
  EXPECT_FALSE(__G__onApplicationDidFinishLaunching);
  EXPECT_FALSE(__G__onApplicationWillEnterForeground);
  EXPECT_FALSE(__G__onApplicationDidEnterBackground);
}

TEST_F(ScreenProfileTest, PickersKeepTheTypeTheCallerGives) {
  setUpOn(DESKTOP_IPAD);
  // The result has the common type of the arguments, double here. If the first argument's type
  // decided, 3.5 would come back as 3.
  EXPECT_EQ(__G__iOSValue(1, 2, 3.5), 3.5);
  // A std::string and a literal may be mixed, as the literal converts to std::string.
  EXPECT_EQ(__G__iOSValue2(std::string("phone"), "pad"), "pad");
  // The device changes within the test, so the iPad flags are cleared before the second set-up.
  resetGameState();
  setUpOn(DESKTOP_IPHONE4);
  EXPECT_EQ(__G__iOSValue(Size(1, 1), Size(2, 2), Size(3, 3)), Size(1, 1));
}

// The block start-up logs, for each device class and orientation.
TEST_F(ScreenProfileTest, StartUpLogsTheScreenProfileLineForLine) {
  struct Case {
    const char* name;
    Device device;
    bool landscape;
    std::vector<std::string> lines;
  };
  // Thirty dashes here; the error report in the same log uses forty.
  const std::string dashes(30, '-');
  // The lines follow from the device: on the iPad, 768 / 1536 is logged as a scale factor of 0.50,
  // and on the Android phone a canvas of 1136 within 1280 is logged with the origin at 72.00. The
  // empty strings at both ends are log entries of their own, so they count in the comparison.
  const Case cases[] = {
      {"iPhone 5",
       DESKTOP_IPHONE5,
       false,
       {"", dashes, "frame size: 640.00, 1136.00", "visible size: 640.00, 1136.00",
        "canvas origin: 0.00, 0.00", "canvas size: 640.00, 1136.00", "canvas scale factor: 1.00", dashes,
        "iOS device: iphone5", "is orientation landscape: false", ""}},
      {"iPhone 4",
       DESKTOP_IPHONE4,
       false,
       {"", dashes, "frame size: 640.00, 960.00", "visible size: 640.00, 960.00", "canvas origin: 0.00, 0.00",
        "canvas size: 640.00, 960.00", "canvas scale factor: 1.00", dashes, "iOS device: iphone4",
        "is orientation landscape: false", ""}},
      {"iPad",
       DESKTOP_IPAD,
       false,
       {"", dashes, "frame size: 1536.00, 2048.00", "visible size: 768.00, 1024.00",
        "canvas origin: 0.00, 0.00", "canvas size: 768.00, 1024.00", "canvas scale factor: 0.50", dashes,
        "iOS device: ipad", "is orientation landscape: false", ""}},
      {"iPhone 5 landscape",
       DESKTOP_IPHONE5,
       true,
       {"", dashes, "frame size: 1136.00, 640.00", "visible size: 1136.00, 640.00",
        "canvas origin: 0.00, 0.00", "canvas size: 1136.00, 640.00", "canvas scale factor: 1.00", dashes,
        "iOS device: iphone5", "is orientation landscape: true", ""}},
      {"iPad landscape",
       DESKTOP_IPAD,
       true,
       {"", dashes, "frame size: 2048.00, 1536.00", "visible size: 1024.00, 768.00",
        "canvas origin: 0.00, 0.00", "canvas size: 1024.00, 768.00", "canvas scale factor: 0.50", dashes,
        "iOS device: ipad", "is orientation landscape: true", ""}},
      {"Android",
       ANDROID_PHONE,
       false,
       {"", dashes, "frame size: 720.00, 1280.00", "visible size: 720.00, 1280.00",
        "canvas origin: 0.00, 72.00", "canvas size: 720.00, 1136.00", "canvas scale factor: 1.00", dashes,
        "Android device, using iphone5 size graphics", "is orientation landscape: false", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous row left its first scene running, so the director is reset along with the
    // globals.
    engine::Director::reset();
    resetGameState();
    setUpOn(c.device, c.landscape);
    main::firstSceneCreateFunc = [] { return engine::Scene::create("first"); };
    // Drops whatever set-up logged, so that index 0 is the first line written by main::main().
    log.clear();
    main::main();
    // Fatal on purpose of the next line: with fewer entries, begin() + size would run past the end
    // of the log. Entries after the block are not compared.
    ASSERT_GE(log.size(), c.lines.size());
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + c.lines.size()), c.lines);
  }
}

}  // namespace
}  // namespace shell::testing
