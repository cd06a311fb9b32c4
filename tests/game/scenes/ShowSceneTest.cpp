// The show scene: its parts per device class, what entering starts and when, the background button,
// dragging the queen, the saved photo, and the single arrow back to the dress scene.

#include <gtest/gtest.h>

#include "DressFixture.h"
#include "engine/FileUtils.h"

namespace scenes::testing {
namespace {

using shell::testing::DESKTOP_IPAD;
using shell::testing::DESKTOP_IPHONE4;
using shell::testing::DESKTOP_IPHONE5;
namespace show = scene_show;

engine::Vec2 corner(const engine::Node& node) { return node.getBoundingBox().origin; }

// The music lines of the trace, in order.
std::vector<std::string> musicOf(const std::vector<std::string>& trace) {
  // An event is the text after the line's first tab. A line without a tab is kept whole, because
  // find then gives npos, and npos + 1 wraps round to 0.
  std::vector<std::string> out;
  for (const auto& line : trace) {
    const std::string event = line.substr(line.find('\t') + 1);
    // A prefix test, so "music-stop" and "music" followed by its file both pass, and the order in
    // which they were traced is kept.
    if (event.rfind("music", 0) == 0) out.push_back(event);
  }
  return out;
}

// The first button among the node's descendants that shows the image.
ButtonLayerPtr findButton(const engine::NodePtr& node, const std::string& image) {
  // The search runs depth first and tests the given node before its children. The node must not be
  // null, since its children are read whenever it isn't a match itself.
  if (auto button = std::dynamic_pointer_cast<ButtonLayer>(node)) {
    if (button->getSprite() && button->getSprite()->imagePath() == image) return button;
  }
  for (const auto& child : node->getChildren()) {
    if (auto found = findButton(child, image)) return found;
  }
  return nullptr;
}

TEST(ShowBackgrounds, CycleThroughThreePicturesPerDeviceClass) {
  // With the game state reset there is no device profile left from an earlier test, so the answers
  // below are the fallback ones.
  shell::resetGameState();
  EXPECT_EQ(show::backgroundImage(1), "backgrounds/background-3-3.jpg") << "no profile: the iPhone 4 class";
  EXPECT_EQ(show::backgroundImage(3), "backgrounds/background-5-3.jpg");
}

TEST_F(DressTest, ShowSceneLaysOutTheBackgroundTheChangeButtonAndTheMenuPerDeviceClass) {
  const std::vector<std::pair<const char*, Device>> devices = {
      {"iPhone 4", DESKTOP_IPHONE4}, {"iPhone 5", DESKTOP_IPHONE5}, {"iPad", DESKTOP_IPAD}};
  // Runs parallel to devices: entry d is the file ending that device class d expects.
  const char* suffixes[] = {"-3.jpg", "-2.jpg", "-1.jpg"};
  for (size_t d = 0; d < devices.size(); ++d) {
    SCOPED_TRACE(devices[d].first);
    if (d > 0) {
      // gtest sets the fixture up once per test, so each further device class needs its own
      // teardown and setup by hand. The first pass uses gtest's setup, and gtest's own teardown
      // ends the last one.
      TearDown();
      SetUp();
    }
    startDressOn(devices[d].second);
    auto model = SpriteLayer::create();
    run(show::create(2, model));
    EXPECT_TRUE(isRunning("show"));
    // The file number is the picture's number plus 2, so picture 1 on the iPhone 5 is
    // background-3-2.jpg and picture 3 is background-5-2.jpg.
    for (int n = 1; n <= 3; ++n)
      EXPECT_EQ(show::backgroundImage(n), "backgrounds/background-" + std::to_string(n + 2) + suffixes[d]);

    Layer& root = *show().rootLayer.lock();
    Layer& background = *show().backgroundLayer.lock();
    EXPECT_EQ(background.getParent(), &root);
    EXPECT_EQ(background.getLocalZOrder(), -1000);
    EXPECT_TRUE(background.touchThroughTransparent);
    auto picture = std::dynamic_pointer_cast<SpriteLayer>(background.getChildByTag(show::_tagBackground));
    ASSERT_TRUE(picture);
    EXPECT_EQ(imageOf(*picture), show::backgroundImage(1));
    EXPECT_EQ(corner(*picture), engine::Vec2(0, 0));
    EXPECT_EQ(picture->getLocalZOrder(), 0);
    std::vector<Layer*> inBackground;
    // Raw pointers are enough here, as the responders are compared by identity with the queen's
    // layer.
    for (const auto& r : background.liveTouchResponders()) inBackground.push_back(r.get());
    EXPECT_EQ(inBackground, std::vector<Layer*>{model.get()}) << "only the queen takes touches there";

    auto button = show().changeBackgroundButton.lock();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->getParent(), &root);
    EXPECT_EQ(button->getTag(), 0);
    EXPECT_EQ(button->getLocalZOrder(), 1);
    EXPECT_EQ(imageOf(*button), "menu/16.png");
    // Index 2 is the iPad. Both iPhone classes share one place for the button.
    EXPECT_EQ(corner(*button), d == 2 ? engine::Vec2(660, 170) : engine::Vec2(536, 106));
    EXPECT_EQ(button->touchSound, std::optional<std::string>("sfx/common/menu-item-click.mp3"));

    MenuLayer& menu = *show().menu.lock();
    EXPECT_EQ(menu.getLocalZOrder(), 1000);
    EXPECT_EQ(menu.screenshotLayer.lock().get(), &background);
    EXPECT_FALSE(menu.getButton(MenuLayer::typeReset));
    // The comparison below covers order as well as content: the responders come highest priority
    // first, so the menu at 20 is offered a touch before the button at 1 and the background at 0.
    std::vector<std::pair<Layer*, int>> responders;
    for (const auto& r : root.liveTouchResponders()) responders.emplace_back(r.get(), r->getTouchPriority());
    EXPECT_EQ(responders,
              (std::vector<std::pair<Layer*, int>>{{&menu, 20}, {button.get(), 1}, {&background, 0}}));
  }
}

TEST_F(DressTest, ShowSceneEntryPlaysTheShowMusicAttachesTheQueenAndShowsTheInterstitialLater) {
  startDressOn(DESKTOP_IPHONE5);
  auto model = SpriteLayer::create();
  std::weak_ptr<SpriteLayer> weak = model;
  run(show::create(1, model));
  // The test gives up its own reference, so the lock further down can succeed only if the running
  // scene owns the queen.
  model.reset();

  EXPECT_EQ(musicOf(trace),
            (std::vector<std::string>{"music-stop", "music\tsfx/bgs/catwalk pop.mp3\tloop=1"}));
  EXPECT_EQ(adsCount("showBannerAd"), 1);
  auto queen = weak.lock();
  ASSERT_TRUE(queen) << "the scene's tree holds her";
  EXPECT_EQ(queen->getParent(), show().backgroundLayer.lock().get());
  EXPECT_EQ(queen->getLocalZOrder(), show::_zModel);
  EXPECT_TRUE(queen->touchThroughTransparentStrict);
  EXPECT_TRUE(queen->moveOnTouch);
  EXPECT_EQ(queen->touchDispatcher.lock(), show().backgroundLayer.lock());

  // The two waits bracket the interstitial: nothing after 1.4 seconds, one after 1.55. The 3
  // seconds that follow show that it doesn't repeat.
  seconds(1.4f);
  EXPECT_EQ(adsCount("showInterstitial"), 0);
  seconds(0.15f);
  EXPECT_EQ(adsCount("showInterstitial"), 1);
  seconds(3.0f);
  EXPECT_EQ(adsCount("showInterstitial"), 1);
}

TEST_F(DressTest, ShowBackgroundButtonChangesThePictureAsTheFingerComesDown) {
  startDressOn(DESKTOP_IPHONE5);
  run(show::create(1, SpriteLayer::create()));
  // One node is held through all four presses, which proves that the button changes the image of
  // the existing picture and doesn't put a new one in its place.
  auto picture = show().background.lock();
  const engine::Vec2 at = centre(*show().changeBackgroundButton.lock());
  // The scene opens on picture 1, so four presses give 2, 3, 1, 2 and take in the step from the
  // last picture back to the first.
  for (int expected : {2, 3, 1, 2}) {
    SCOPED_TRACE(expected);
    touch(engine::TouchKind::Began, at.x, at.y);
    // Checked between Began and Ended: the change must come with the press, not with the release.
    EXPECT_EQ(imageOf(*picture), show::backgroundImage(expected));
    touch(engine::TouchKind::Ended, at.x, at.y);
    seconds(0.3f);
  }
  EXPECT_EQ(effectCount(show::CHANGE_BACKGROUND_SOUND), 4);
}

TEST_F(DressTest, ShowQueenFollowsADragOnHerAndIgnoresOneBesideHer) {
  startDressOn(DESKTOP_IPHONE5);
  enterShowFromDress();
  auto queen = show().model.lock();
  ASSERT_TRUE(queen);
  const engine::Vec2 start = queen->getPosition();
  ASSERT_EQ(start, __G__canvasCenter);

  drag(320, 40, 420, 40);  // below the hem, where nothing of her is drawn
  EXPECT_EQ(queen->getPosition(), start);
  drag(320, 500, 420, 550);
  // She moves by the finger's own travel, 420 - 320 = 100 across and 550 - 500 = 50 up, wherever
  // on her the drag began.
  EXPECT_EQ(queen->getPosition(), start + engine::Vec2(100, 50));
}

TEST_F(DressTest, SavedPhotoShowsTheBackgroundAndTheQueenWhereSheWasDraggedWithoutTheMenu) {
  startDressOn(DESKTOP_IPHONE5);
  writeColour("backgrounds/background-4-2.jpg", 640, 1136, 0xffe00000u);
  enterShowFromDress();
  // A purely sideways drag of 100 points, which the pixel checks at x 50 and x 150 rely on.
  drag(320, 500, 420, 500);
  const engine::Vec2 at = centre(*show().changeBackgroundButton.lock());
  tapAt(at);  // background 2
  seconds(0.5f);

  auto& menu = *show().menu.lock();
  menu.onScreenshot(menu);
  seconds(0.3f);
  // The popup's button is looked up by its image from the root layer down, so the test needs no
  // handle to the popup itself.
  auto save = findButton(show().rootLayer.lock(), "menu/share/2.png");
  ASSERT_TRUE(save) << "the save-image popup";
  tapAt(centre(*save));
  seconds(0.2f);
  deliver();

  const std::string path = engine::FileUtils::getInstance().getWritablePath() + "screenshot.jpg";
  EXPECT_EQ(traced("photo"), std::vector<std::string>{"photo\t" + path + "\tsaved"});
  auto photo = engine::Texture::loadFile(path);
  ASSERT_TRUE(photo);
  ASSERT_EQ(photo->getPixelsWide(), 640);
  ASSERT_EQ(photo->getPixelsHigh(), 1136);
  // Texture rows count from the top and scene points from the bottom, so the row is flipped: y 500
  // reads row 635 and y 1100 reads row 35.
  auto pixel = [&](int x, int y) { return photo->pixelAt(x, 1135 - y); };
  // The colours are matched within wide limits because JPEG compression shifts them a little.
  auto isRed = [](engine::Color4B c) { return c.r > 180 && c.g < 60 && c.b < 60; };
  auto isGrey = [](engine::Color4B c) { return std::abs(c.r - 128) < 30 && std::abs(c.g - 128) < 30; };
  EXPECT_TRUE(isRed(pixel(50, 500))) << "the cape's old place shows the new background";
  EXPECT_TRUE(isGrey(pixel(150, 500))) << "the cape moved 100 points right";
  EXPECT_TRUE(isRed(pixel(40, 1100))) << "no menu button in the picture";
}

TEST_F(DressTest, ShowArrowSwitchesToTheGameplayMusicAndHandsTheQueenBackToTheDressScene) {
  startDressOn(DESKTOP_IPHONE5);
  enterShowFromDress();
  // This strong reference keeps her alive through the change of scene, so the dress scene's model
  // can be compared with the very same object.
  auto queen = show().model.lock();
  auto& menu = *show().menu.lock();
  auto arrow = menu.getButton(MenuLayer::typeForward);
  ASSERT_TRUE(arrow);
  EXPECT_FALSE(menu.getButton(MenuLayer::typeBackward)) << "a single arrow";
  EXPECT_EQ(imageOf(*arrow), "menu/4.png");
  // Drops the music lines from entering the show, so that what is compared below comes from the
  // arrow alone.
  trace.clear();

  tapAt(centre(*arrow));
  waitFor("dress");
  EXPECT_EQ(musicOf(trace), (std::vector<std::string>{"music-stop", "music\tsfx/bgs/spa bossa.mp3\tloop=1"}));
  EXPECT_EQ(dress()._layerModel.lock(), queen);
  EXPECT_TRUE(show().rootLayer.expired()) << "the show scene is gone";
  // Dragging was switched on for the show and has to be off again, or she would follow the finger
  // in the dress scene too.
  EXPECT_FALSE(queen->moveOnTouch);
}

}  // namespace
}  // namespace scenes::testing
