/*
 * Checks the shell's services for muting, node rectangles, popups and saving the canvas as a
 * picture. The popup tests share a running scene with one parent layer: open() shows a popup over
 * it and keeps the dismiss function, frames() moves time on, and bannerCalls() tells what the ads
 * manager was asked to do. The picture tests build a node of known colours, save it, and read the
 * written file back to look at its size and pixels.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "engine/LayerNode.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Texture.h"
#include "layers/Layer.h"
#include "shell/services.h"

namespace shell::testing {
namespace {

using Calls = std::vector<std::string>;

// Runs without the fixture, so it resets the audio engine and the globals itself. Unmuting
// restores the default volumes, 0.6 for music and 1.0 for effects.
TEST(SoundMuteTest, MutesByVolumeAndUnmutesToTheDefaults) {
  platform::AudioEngine::reset();
  resetGameState();
  __G__soundMute(true);
  EXPECT_TRUE(__G__isSoundMute);
  EXPECT_FLOAT_EQ(platform::AudioEngine::getInstance().getBackgroundMusicVolume(), 0.0f);
  EXPECT_FLOAT_EQ(platform::AudioEngine::getInstance().getEffectsVolume(), 0.0f);
  __G__soundMute(false);
  EXPECT_FALSE(__G__isSoundMute);
  EXPECT_FLOAT_EQ(platform::AudioEngine::getInstance().getBackgroundMusicVolume(), 0.6f);
  EXPECT_FLOAT_EQ(platform::AudioEngine::getInstance().getEffectsVolume(), 1.0f);
}

class SoundMuteMusicTest : public ShellTest {};

TEST_F(SoundMuteMusicTest, MusicKeepsPlayingWhileMuted) {
  // The name is relative to the assets folder, which the fixture has put on the search path. The
  // content is not audio, but the engine reports the file as playing all the same.
  writeAsset("sfx/bgs/theme.mp3", "not really music");
  auto& audio = platform::AudioEngine::getInstance();
  audio.playBackgroundMusic("sfx/bgs/theme.mp3");
  ASSERT_TRUE(audio.isBackgroundMusicPlaying());
  __G__soundMute(true);
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0.0f);
}

// The rectangle is the unscaled content size centred on the position: 100 - 50 / 2 = 75 and 200 -
// 80 / 2 = 160. The scale of 3 and the rotation of 30 change nothing.
TEST(NodeRectTest, IsTheContentAboutThePositionWhateverTheScale) {
  auto node = engine::Node::create();
  node->setPosition(100, 200);
  node->setContentSize({50, 80});
  node->setScale(3);
  node->setRotation(30);
  EXPECT_EQ(__G__nodeRect(*node), engine::Rect(75, 160, 50, 80));
}

// --- popups ---------------------------------------------------------------------------------------------

class ShowPopupTest : public ShellTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because it resets the director and clears the ads manager, which
    // would undo the lines below.
    ShellTest::SetUp();
    setUpOn(DESKTOP_IPHONE5);
    // Start-up is not run here, so the design resolution is set by hand; the popup needs a canvas
    // to be centred on.
    __G__setDesignResolutionSize(640, 1136);
    ads = installScriptedAds();
    scene = engine::Scene::create("game");
    parent = Layer::create();
    scene->addChild(parent);
    // The scene has to be running, or the stepped frames would not advance the popup's actions.
    engine::Director::getInstance().runWithScene(scene);
  }

  // Opens a popup and keeps its dismiss function.
  LayerPtr open(std::optional<bool> hideBanner) {
    LayerPtr made;
    // The creator receives the dismiss function and must return the layer to show. It runs before
    // __G__showPopup returns, which is why it can capture the local by reference.
    __G__showPopup(
        [&](PopupDismissFunc d) {
          dismiss = std::move(d);
          made = Layer::create();
          return made;
        },
        parent, hideBanner);
    return made;
  }

  bool isResponder(const LayerPtr& layer) {
    auto live = parent->liveTouchResponders();
    return std::find(live.begin(), live.end(), layer) != live.end();
  }

  // Leaves out calls other than showing or hiding, such as a question about the banner's state, so
  // that a test can look at the changes alone.
  Calls bannerCalls() const {
    Calls calls;
    for (const auto& call : ads->calls()) {
      if (call == "showBannerAd" || call == "hideBannerAd") calls.push_back(call);
    }
    return calls;
  }

  std::shared_ptr<platform::ScriptedAdsPopupManager> ads;
  engine::ScenePtr scene;
  LayerPtr parent;
  PopupDismissFunc dismiss;
};

TEST_F(ShowPopupTest, PresentsThePopupAboveTheParentWithAnEntryBounce) {
  LayerPtr popup = open(false);
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->getParent(), parent.get());
  // The middle of the 640 x 1136 canvas.
  EXPECT_EQ(popup->getPosition(), engine::Vec2(320, 568));
  EXPECT_EQ(popup->getLocalZOrder(), 1000000);
  EXPECT_EQ(popup->getTouchPriority(), 1000000);
  EXPECT_TRUE(isResponder(popup));
  EXPECT_EQ(popup->touchDispatcher.lock(), parent);
  // A step is a sixtieth of a second, so the scale peaks at 1.1 after a tenth of a second and
  // settles at 1 after another.
  frames(6);
  EXPECT_NEAR(popup->getScale(), 1.1f, 1e-4);
  frames(6);
  EXPECT_NEAR(popup->getScale(), 1.0f, 1e-4);
}

TEST_F(ShowPopupTest, DismissRemovesThePopupATenthOfASecondLater) {
  LayerPtr popup = open(false);
  // The entry bounce takes 12 frames; 20 let it finish before the popup is dismissed.
  frames(20);
  dismiss();
  // A tenth of a second is 6 frames: after 5 the popup is still attached, and the sixth removes
  // it.
  frames(5);
  EXPECT_EQ(popup->getParent(), parent.get());
  frames(1);
  EXPECT_EQ(popup->getParent(), nullptr);
  EXPECT_FALSE(isResponder(popup));
  EXPECT_FALSE(popup->isTouchEnabled);
}

// With no flag the banner is hidden, and later shown again, only if it was showing. True hides it
// without asking and shows it on dismissal even if it was hidden before. False leaves it alone.
TEST_F(ShowPopupTest, BannerHandlingFollowsTheFlag) {
  struct Case {
    const char* name;
    std::optional<bool> hideBanner;
    bool bannerShowing;
    Calls whileOpen, afterDismiss;
  };
  const Case cases[] = {
      {"absent, banner showing", std::nullopt, true, {"hideBannerAd"}, {"hideBannerAd", "showBannerAd"}},
      {"absent, banner hidden", std::nullopt, false, {}, {}},
      {"true, banner hidden", true, false, {"hideBannerAd"}, {"hideBannerAd", "showBannerAd"}},
      {"false, banner showing", false, true, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.bannerShowing)
      ads->showBannerAd();
    else
      ads->hideBannerAd();
    // The call that put the banner into the row's starting state must not count as one made by the
    // popup.
    ads->clearCalls();
    open(c.hideBanner);
    EXPECT_EQ(bannerCalls(), c.whileOpen);
    dismiss();
    frames(6);
    EXPECT_EQ(bannerCalls(), c.afterDismiss);
    // With an explicit flag the unfiltered list must equal the filtered one, which means the popup
    // made no other call to the ads manager.
    if (c.hideBanner.has_value()) EXPECT_TRUE(ads->calls() == bannerCalls()) << "the banner was asked about";
  }
}

// Removal comes 6 frames after the first dismissal, so gaps of 0, 3 and 10 frames put the second
// call before, during and after the wait.
TEST_F(ShowPopupTest, DismissingTwiceRemovesOnceAndShowsTheBannerOnce) {
  struct Case {
    const char* name;
    int framesBetween;
  };
  for (const Case& c : {Case{"same frame", 0}, Case{"within the tenth", 3}, Case{"after removal", 10}}) {
    SCOPED_TRACE(c.name);
    ads->clearCalls();
    LayerPtr popup = open(true);
    // A second layer with its own place among the responders shows that the extra dismissal takes
    // nothing but the popup.
    LayerPtr other = Layer::create();
    parent->addChild(other);
    parent->addToTouchResponders(other);
    dismiss();
    frames(c.framesBetween);
    dismiss();
    frames(20);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_EQ(bannerCalls(), (Calls{"hideBannerAd", "showBannerAd"}));
    EXPECT_TRUE(isResponder(other));
    // The parent is shared by the rows, so the extra layer is taken out again before the next one.
    parent->removeFromTouchResponders(other);
    other->removeFromParent();
  }
}

TEST_F(ShowPopupTest, APopupGoesWithItsParentAndItsPendingDismissalWithIt) {
  // Counted before the popup exists, so a lower count at the end means that the old scene and its
  // parent layer were freed, not just the popup.
  const int64_t live = engine::Node::liveCount();
  {
    // The inner scope drops the test's own handle on the popup, which would otherwise keep it
    // alive.
    LayerPtr popup = open(true);
    dismiss();
  }
  engine::Director::getInstance().replaceScene(engine::Scene::create("next"));
  frames(1);
  // The fixture's handles go as well, leaving nothing here that holds the old tree. The pending
  // dismissal then never runs, so the banner is hidden but not shown again.
  scene.reset();
  parent.reset();
  frames(20);
  EXPECT_EQ(bannerCalls(), (Calls{"hideBannerAd"}));
  EXPECT_LT(engine::Node::liveCount(), live);
  dismiss();  // a late call finds nothing to remove
}

// --- saving the canvas ----------------------------------------------------------------------------------

class SaveImageFileTest : public ShellTest {
 protected:
  // A canvas-sized node placed by its centre: red left half, blue right half, a green bottom quarter.
  engine::NodePtr picture(engine::Size canvas) {
    auto node = engine::Node::create();
    node->setAnchorPoint({0.5f, 0.5f});
    node->setContentSize(canvas);
    auto red = engine::ColorLayer::create({255, 0, 0, 255}, canvas.width / 2, canvas.height);
    auto blue = engine::ColorLayer::create({0, 0, 255, 255}, canvas.width / 2, canvas.height);
    blue->setPosition(canvas.width / 2, 0);
    auto green = engine::ColorLayer::create({0, 255, 0, 255}, canvas.width, canvas.height / 4);
    node->addChild(red);
    node->addChild(blue);
    // The higher z-order draws green over the lower quarter of both halves.
    node->addChild(green, 1);
    // An off-centre position and unequal scales, so that a save which failed to restore the node,
    // or drew it as placed, would show up in the checks.
    node->setPosition(10, 20);
    node->setScaleX(0.7f);
    node->setScaleY(0.4f);
    return node;
  }

  // JPEG is lossy, so a channel may be off by up to 39.
  static bool near(engine::Color4B c, int r, int g, int b) {
    return std::abs(c.r - r) < 40 && std::abs(c.g - g) < 40 && std::abs(c.b - b) < 40;
  }
};

// The file is in pixels, not points: the 768 x 1024 canvas on the iPad becomes 1536 x 2048.
TEST_F(SaveImageFileTest, WritesAJPEGOfTheCanvasInScreenPixelsAndRestoresTheNode) {
  struct Case {
    const char* name;
    Device device;
    engine::Size design;
    int wide, high;
  };
  const Case cases[] = {
      {"iPad", DESKTOP_IPAD, {768, 1024}, 1536, 2048},
      {"iPhone 5", DESKTOP_IPHONE5, {640, 1136}, 640, 1136},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetGameState();
    setUpOn(c.device);
    __G__setDesignResolutionSize(c.design.width, c.design.height);
    auto node = picture(__G__canvasSize);

    auto path = __G__saveImageFile(*node, "screenshot.jpg");

    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(*path, engine::FileUtils::getInstance().getWritablePath() + "screenshot.jpg");
    EXPECT_EQ(node->getPosition(), engine::Vec2(10, 20));
    EXPECT_FLOAT_EQ(node->getScaleX(), 0.7f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 0.4f);
    auto image = engine::Texture::loadFile(*path);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getPixelsWide(), c.wide);
    EXPECT_EQ(image->getPixelsHigh(), c.high);
    EXPECT_PRED4(near, image->pixelAt(c.wide / 4, c.high / 4), 255, 0, 0);
    EXPECT_PRED4(near, image->pixelAt(c.wide * 3 / 4, c.high / 4), 0, 0, 255);
    // Image rows count from the top, so the green strip at the node's bottom lies in the last
    // rows.
    EXPECT_PRED4(near, image->pixelAt(c.wide / 2, c.high - 10), 0, 255, 0);
    // Just above the green strip: on the iPhone 5 it starts at row 852, and row 832 must still be
    // red.
    EXPECT_PRED4(near, image->pixelAt(5, c.high * 3 / 4 - 20), 255, 0, 0);
  }
}

TEST_F(SaveImageFileTest, AFailedOrRefusedSaveGivesNothing) {
  setUpOn(DESKTOP_IPHONE5);
  __G__setDesignResolutionSize(640, 1136);
  auto node = picture(__G__canvasSize);
  ::testing::internal::CaptureStderr();
  // A folder, a path leading out of the writable directory, an empty name and a bare parent
  // reference are refused before any writing is tried.
  for (const char* name : {"folder/x.jpg", "../escape.jpg", "", ".."}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(__G__saveImageFile(*node, name), std::nullopt);
  }
  const std::string refusals = ::testing::internal::GetCapturedStderr();
  // Writable directories that cannot be written: under a plain file, or a plain file itself.
  std::ofstream(root() / "blocker") << "x";
  std::vector<std::string> traced;
  engine::setTraceSink([&](std::string_view line) { traced.emplace_back(line); });
  // Neither can work as a directory: the first lies beneath a plain file and the second is that
  // file.
  for (const auto& writable : {root() / "blocker" / "sub", root() / "blocker"}) {
    SCOPED_TRACE(writable.string());
    traced.clear();
    engine::FileUtils::getInstance().setWritablePath(writable.string());
    const std::string path = engine::FileUtils::getInstance().getWritablePath() + "screenshot.jpg";
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(__G__saveImageFile(*node, "screenshot.jpg"), std::nullopt);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "saveImageFile: cannot write " + path + "\n");
    EXPECT_EQ(traced, std::vector<std::string>{"0\tphoto\t" + path + "\tfailed"});
    // A save that fails must still put the node back.
    EXPECT_EQ(node->getPosition(), engine::Vec2(10, 20));
  }
  // The sink refers to a local vector, so it is removed before the test returns.
  engine::setTraceSink(nullptr);
  EXPECT_NE(refusals.find("refused file name"), std::string::npos);
  // The writable directory is a child of the root, so a name that climbed one level would have
  // landed here.
  EXPECT_FALSE(std::filesystem::exists(root() / "escape.jpg"));
}

}  // namespace
}  // namespace shell::testing
