#include <optional>
#include <string>
#include <vector>

#include "LoadingFixture.h"
#include "engine/DecodeAhead.h"
#include "engine/ProgressTimer.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "layers/Layer.h"
#include "layers/SpriteLayer.h"
#include "shell/config_preload.h"
#include "shell/loadings/LoadingScreen.h"

namespace shell::testing {
namespace {

using loadings::LoadingScreen;
using Calls = std::vector<std::string>;

constexpr engine::Color4B BG_COLOR{30, 60, 200, 255};
constexpr engine::Color4B FRAME_COLOR{250, 250, 250, 255};
constexpr engine::Color4B FILL_COLOR{230, 40, 120, 255};

// The parts of a loading screen, found the way the screen builds them.
struct Parts {
  LayerPtr root;
  SpriteLayerPtr background, frame;
  std::shared_ptr<engine::ProgressTimer> bar;

  explicit Parts(const engine::ScenePtr& scene) {
    root = std::dynamic_pointer_cast<Layer>(scene->getChildren().at(0));
    background = std::dynamic_pointer_cast<SpriteLayer>(root->getChildByTag(LoadingScreen::_tagBg));
    frame = std::dynamic_pointer_cast<SpriteLayer>(root->getChildByTag(LoadingScreen::_tagProgressBg));
    bar = std::dynamic_pointer_cast<engine::ProgressTimer>(frame->getChildByTag(LoadingScreen::_tagProgress));
  }
};

class LoadingScreenTest : public LoadingTest {
 protected:
  // The ZUM portrait images of the iPhone 5 class, and a scene that uses a picture of its own.
  void SetUp() override {
    LoadingTest::SetUp();
    setUpOn(DESKTOP_IPHONE5);
    ads = installScriptedAds();
    engine::FileUtils::getInstance().addSearchPath("assets/iPhone");
    writeImage("loadings/ZUM/portrait/640x1136.png", 640, 1136, BG_COLOR);
    writeImage("loadings/ZUM/portrait/2.png", 420, 64, FRAME_COLOR);
    writeImage("loadings/ZUM/portrait/1.png", 402, 40, FILL_COLOR);
    writeImage("previous.png", 16, 16, FRAME_COLOR);
    writeImage("home/1.png", 16, 16, FILL_COLOR);
    auto previous = engine::Scene::create("previous");
    previous->addChild(engine::Sprite::create("previous.png"));
    engine::Director::getInstance().runWithScene(previous);
  }

  // Counts its calls and the frames they happen in; onCreate runs first.
  scene_loading::SceneCreateFunc nextScene() {
    return [this] {
      createdAt.push_back(engine::Director::getInstance().getTotalFrames());
      if (onCreate) onCreate();
      return engine::Scene::create("next");
    };
  }

  std::shared_ptr<platform::ScriptedAdsPopupManager> ads;
  std::vector<uint64_t> createdAt;
  std::function<void()> onCreate;
};

// What one frame of the loading screen looked like once it had run.
struct Frame {
  float percentage;
  uint8_t background, frame, bar;  // opacities of the two images and the bar
  bool preloadLogged, previousCached, preloadedCached;
};

// The first frame (counted from the entry frame) at which pred holds; -1 when none.
template <class Pred>
int firstFrame(const std::vector<Frame>& frames, Pred pred) {
  for (size_t i = 0; i < frames.size(); ++i)
    if (pred(frames[i])) return static_cast<int>(i);
  return -1;
}

TEST_F(LoadingScreenTest, FollowsItsTimelineAndCreatesTheNextSceneOnlyAfterTheFade) {
  std::optional<Frame> atCreation;
  std::vector<Frame> timeline;
  const auto& cache = engine::TextureCache::getInstance();
  auto record = [&](const Parts& parts) {
    const bool logged = std::any_of(log.begin(), log.end(), [](const std::string& line) {
      return line.starts_with("loaded 1 images, 0 sounds and 0 musics in ");
    });
    return Frame{parts.bar->getPercentage(),
                 parts.background->getSprite()->getOpacity(),
                 parts.frame->getSprite()->getOpacity(),
                 parts.bar->getOpacity(),
                 logged,
                 cache.getTextureForKey("previous.png") != nullptr,
                 cache.getTextureForKey("home/1.png") != nullptr};
  };
  std::shared_ptr<Parts> parts;
  onCreate = [&] { atCreation = record(*parts); };
  auto loading =
      scene_loading::create(std::vector<std::string>{"home/1.png"}, std::nullopt, std::nullopt, nextScene());
  parts = std::make_shared<Parts>(loading);
  engine::Director::getInstance().replaceScene(loading);
  frames(1);

  // Entered: the banner is hidden at once, nothing else has happened yet.
  const uint64_t entry = startOf("loading");
  EXPECT_EQ(ads->calls(), Calls{"hideBannerAd"});
  for (int i = 0; i < 70; ++i) {
    timeline.push_back(record(*parts));
    frames(1);
  }

  // The bar fills over half a second, starting on the frame after the entry.
  EXPECT_EQ(timeline[1].percentage, 0);
  EXPECT_NEAR(timeline[17].percentage, 50, 4);
  EXPECT_NEAR(firstFrame(timeline, [](const Frame& f) { return f.percentage == 100; }), 31, 1);
  // The preload at 0.3 seconds, into a cache already rid of the previous scene's picture: a preload
  // before the clean-up would have lost its own image.
  const int preload = firstFrame(timeline, [](const Frame& f) { return f.preloadLogged; });
  EXPECT_NEAR(preload, 18, 1);
  EXPECT_FALSE(timeline[preload].previousCached);
  EXPECT_TRUE(timeline[preload].preloadedCached);
  EXPECT_TRUE(timeline[preload - 1].previousCached);
  // Nothing fades before the check at 0.5 seconds finds the preload done; then all three fade together.
  EXPECT_NEAR(firstFrame(timeline, [](const Frame& f) { return f.background < 255; }), 31, 1);
  for (const Frame& f : timeline) {
    EXPECT_EQ(f.frame, f.background);
    EXPECT_EQ(f.bar, f.background);
  }
  EXPECT_NEAR(timeline[45].background, 128, 10);
  // The next scene about a second after the entry: once, after the fade, and running in that frame.
  ASSERT_EQ(createdAt.size(), 1u);
  EXPECT_NEAR(static_cast<double>(createdAt[0] - entry), 60, 1);
  EXPECT_EQ(startOf("next"), createdAt[0]);
  ASSERT_TRUE(atCreation);
  EXPECT_EQ(atCreation->background, 0);
  // The frame and the bar take their last step in the same frame, before the next scene is shown.
  const Frame& shownLast = timeline.at(createdAt[0] - entry + 1);
  EXPECT_EQ(shownLast.frame, 0);
  EXPECT_EQ(shownLast.bar, 0);
  EXPECT_EQ(ads->calls(), Calls{"hideBannerAd"});
}

TEST_F(LoadingScreenTest, ATouchOnTheLoadingScreenChangesNothing) {
  auto loading = scene_loading::create(std::nullopt, std::nullopt, std::nullopt, nextScene());
  Parts parts(loading);
  engine::Director::getInstance().replaceScene(loading);
  frames(1);
  const uint64_t entry = startOf("loading");

  auto& director = engine::Director::getInstance();
  EXPECT_FALSE(director.hasTouchHandler(parts.root.get()));
  EXPECT_TRUE(parts.root->touchResponders.empty());
  // A tap on the bar and a drag across the screen while the bar fills.
  const engine::Rect bar = parts.bar->worldBoundingBox();
  frames(10);
  director.dispatchTouch(engine::TouchKind::Began, bar.center());
  frames(1);
  director.dispatchTouch(engine::TouchKind::Ended, bar.center());
  frames(1);
  director.dispatchTouch(engine::TouchKind::Began, {10, 10});
  for (int i = 0; i < 5; ++i) {
    director.dispatchTouch(engine::TouchKind::Moved, {10.0f + 100 * i, 10.0f + 200 * i});
    frames(1);
  }
  director.dispatchTouch(engine::TouchKind::Ended, {500, 810});
  EXPECT_FALSE(parts.root->touchHasBegan);
  frames(60);

  ASSERT_EQ(createdAt.size(), 1u);
  EXPECT_NEAR(static_cast<double>(createdAt[0] - entry), 60, 1);
}

TEST_F(LoadingScreenTest, IsAPlainLayerWithTheBackgroundTheFrameAndAnEmptyBarInIt) {
  auto loading = scene_loading::create(std::nullopt, std::nullopt, std::nullopt, nextScene());
  EXPECT_EQ(loading->getName(), "loading");
  ASSERT_EQ(loading->getChildrenCount(), 1u);
  Parts parts(loading);
  ASSERT_TRUE(parts.root && parts.background && parts.frame && parts.bar);
  EXPECT_EQ(parts.root->className(), "Layer");
  EXPECT_EQ(parts.root->getChildrenCount(), 2u);

  EXPECT_EQ(parts.background->getLocalZOrder(), 0);
  EXPECT_EQ(parts.background->worldBoundingBox(), engine::Rect(0, 0, 640, 1136));
  EXPECT_EQ(parts.frame->getLocalZOrder(), 1);
  EXPECT_EQ(parts.frame->getScale(), 1.0f);
  for (const LayerPtr& layer : {parts.root, LayerPtr(parts.background), LayerPtr(parts.frame)})
    EXPECT_FALSE(layer->isTouchEnabled);

  // The bar grows from its left edge, sideways only, from nothing.
  EXPECT_EQ(parts.bar->getType(), engine::ProgressTimer::Type::Bar);
  EXPECT_EQ(parts.bar->getMidpoint(), engine::Vec2(0, 0));
  EXPECT_EQ(parts.bar->getBarChangeRate(), engine::Vec2(1, 0));
  EXPECT_EQ(parts.bar->getPercentage(), 0);
  EXPECT_EQ(parts.bar->getLocalZOrder(), 10);
  EXPECT_EQ(parts.bar->getPosition(), engine::Vec2(420 / 2 + 1, 64 / 2 - 2));
  EXPECT_EQ(parts.bar->imagePath(), "loadings/ZUM/portrait/1.png");
}

TEST_F(LoadingScreenTest, ComingBackAfterTheCacheWasEmptiedDecodesNoPictureAgain) {
  Parts first(scene_loading::create(std::nullopt, std::nullopt, std::nullopt, nextScene()));
  const engine::Texture* background = first.background->getSprite()->getTexture().get();
  const engine::Texture* fill = first.bar->getSprite()->getTexture().get();
  ASSERT_TRUE(background && fill);

  // Every scene empties the cache as it goes.
  engine::TextureCache::getInstance().removeAllTextures();
  Parts again(scene_loading::create(std::nullopt, std::nullopt, std::nullopt, nextScene()));
  EXPECT_EQ(again.background->getSprite()->getTexture().get(), background);
  EXPECT_EQ(again.bar->getSprite()->getTexture().get(), fill);
  EXPECT_EQ(engine::TextureCache::getInstance().getTextureForKey("loadings/ZUM/portrait/640x1136.png").get(),
            background);

  // A fresh start decodes them anew.
  engine::TextureCache::getInstance().removeAllTextures();
  scene_loading::reset();
  Parts fresh(scene_loading::create(std::nullopt, std::nullopt, std::nullopt, nextScene()));
  EXPECT_NE(fresh.background->getSprite()->getTexture().get(), background);
}

TEST_F(LoadingScreenTest, ChoosingTheBrandAtStartUpHasItsPicturesDecodedAhead) {
  // Chosen, the brand's pictures of this class and orientation are queued; once they are decoded, the
  // first screen shows the very images decoded ahead instead of decoding them in the frame that brings it.
  auto& ahead = engine::DecodeAhead::getInstance();
  ASSERT_TRUE(scene_loading::load("loadings/ZUM/scene_loading"));
  ahead.finish();
  Parts first(scene_loading::create(std::nullopt, std::nullopt, std::nullopt, nextScene()));
  EXPECT_TRUE(ahead.holds(first.background->getSprite()->getTexture().get()));
  EXPECT_TRUE(ahead.holds(first.frame->getSprite()->getTexture().get()));
  EXPECT_TRUE(ahead.holds(first.bar->getSprite()->getTexture().get()));

  // Kept by the screen from then on: choosing again queues nothing.
  ahead.clear();
  ASSERT_TRUE(scene_loading::load("loadings/ZUM/scene_loading"));
  EXPECT_EQ(ahead.pending(), 0u);
}

TEST_F(LoadingScreenTest, NeedsAFunctionThatCreatesTheNextScene) {
  EXPECT_THROW(scene_loading::create(std::nullopt, std::nullopt, std::nullopt, nullptr), std::exception);
}

class LoadingBrandTest : public LoadingTest {};

TEST_F(LoadingBrandTest, ShowsTheImagesAndFramePositionOfTheBrandOrientationAndClass) {
  struct Case {
    const char* name;
    Device device;
    bool landscape;
    const char* module;  // loaded after start-up; nullptr: the one start-up chose
    const char* background;
    const char* folder;  // of the frame and the fill
    engine::Vec2 frameCorner;
  };
  const char* const QEV = "loadings/QEV/scene_loading";
  // clang-format off
  const Case cases[] = {
      {"Android portrait", ANDROID_PHONE, false, nullptr, "loadings/QEV/portrait/640x1136.png",
       "loadings/QEV/portrait/", {72, 87}},
      {"Android landscape", ANDROID_PHONE, true, nullptr, "loadings/QEV/landscape/640x1136.png",
       "loadings/QEV/landscape/", {320, 61}},
      {"iPhone 4 portrait", DESKTOP_IPHONE4, false, nullptr, "loadings/ZUM/portrait/640x960.png",
       "loadings/ZUM/portrait/", {108, 143}},
      {"iPhone 5 portrait", DESKTOP_IPHONE5, false, nullptr, "loadings/ZUM/portrait/640x1136.png",
       "loadings/ZUM/portrait/", {110, 220}},
      {"iPad portrait", DESKTOP_IPAD, false, nullptr, "loadings/ZUM/portrait/768x1024.png",
       "loadings/ZUM/portrait/", {174, 112}},
      {"iPhone 4 landscape", DESKTOP_IPHONE4, true, nullptr, "loadings/ZUM/landscape/640x960.png",
       "loadings/ZUM/landscape/", {270, 58}},
      {"iPhone 5 landscape", DESKTOP_IPHONE5, true, nullptr, "loadings/ZUM/landscape/640x1136.png",
       "loadings/ZUM/landscape/", {358, 66}},
      {"iPad landscape", DESKTOP_IPAD, true, nullptr, "loadings/ZUM/landscape/768x1024.png",
       "loadings/ZUM/landscape/", {302, 64}},
      {"iOS iPad portrait", IOS_IPAD, false, nullptr, "loadings/ZUM/portrait/768x1024.png",
       "loadings/ZUM/portrait/", {174, 112}},
      // The QEV values Android never picks, through the module loaded by hand.
      {"QEV, iPhone 4 portrait", DESKTOP_IPHONE4, false, QEV, "loadings/QEV/portrait/640x960.png",
       "loadings/QEV/portrait/", {72, 72}},
      {"QEV, iPhone 4 landscape", DESKTOP_IPHONE4, true, QEV, "loadings/QEV/landscape/640x960.png",
       "loadings/QEV/landscape/", {232, 60}},
      {"QEV, iPad portrait", DESKTOP_IPAD, false, QEV, "loadings/QEV/portrait/768x1024.png",
       "loadings/QEV/portrait/", {136, 99}},
      {"QEV, iPad landscape", DESKTOP_IPAD, true, QEV, "loadings/QEV/landscape/768x1024.png",
       "loadings/QEV/landscape/", {264, 108}},
  };
  // clang-format on
  main::firstSceneCreateFunc = [] { return engine::Scene::create("first"); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Director::reset();
    resetGameState();
    engine::FileUtils::getInstance().setSearchPaths({"assets"});
    setUpOn(c.device, c.landscape);
    main::main();
    if (c.module) ASSERT_TRUE(scene_loading::load(c.module));
    const std::string folder =
        c.device.platform == TargetPlatform::Android ? "assets/assets/iPhone" : "assets/iPhone";
    const std::string frameImage = std::string(c.folder) + "2.png",
                      fillImage = std::string(c.folder) + "1.png";
    writeImage(c.background, 8, 8, BG_COLOR, folder);
    writeImage(frameImage, 420, 64, FRAME_COLOR, folder);
    writeImage(fillImage, 402, 40, FILL_COLOR, folder);

    Parts parts(scene_loading::create(std::nullopt, std::nullopt, std::nullopt, [] { return nullptr; }));
    EXPECT_EQ(parts.background->getSprite()->imagePath(), c.background);
    EXPECT_EQ(parts.background->getBoundingBox().origin, engine::Vec2(0, 0));
    EXPECT_EQ(parts.frame->getSprite()->imagePath(), frameImage);
    EXPECT_EQ(parts.frame->getBoundingBox().origin, c.frameCorner);
    EXPECT_EQ(parts.bar->imagePath(), fillImage);
    EXPECT_GT(parts.bar->getContentSize().width, 0);  // the image was found
  }
}

TEST_F(LoadingBrandTest, StartUpLoadsTheBrandsModuleAndKeepsItForAnUnknownName) {
  main::firstSceneCreateFunc = [] { return engine::Scene::create("first"); };
  setUpOn(ANDROID_PHONE);
  main::main();
  EXPECT_EQ(scene_loading::loadedModule(), "loadings/QEV/scene_loading");
  EXPECT_FALSE(scene_loading::load("loadings/XYZ/scene_loading"));
  EXPECT_EQ(scene_loading::loadedModule(), "loadings/QEV/scene_loading");

  engine::Director::reset();
  resetGameState();
  EXPECT_EQ(scene_loading::loadedModule(), "");
  setUpOn(IOS_IPHONE5);
  main::main();
  EXPECT_EQ(scene_loading::loadedModule(), "loadings/ZUM/scene_loading");
}

// A scene whose button goes through the loading screen to a scene named "next".
engine::ScenePtr _sceneWithButton() {
  auto scene = engine::Scene::create("first");
  auto root = Layer::create();
  root->enableTouchDispatching(true);
  auto button = SpriteLayer::create(100, 100);
  button->setPosition(320, 568);
  button->tapHandler = [](Layer&) {
    const auto& lists = config_preload::characters();
    engine::Director::getInstance().replaceScene(scene_loading::create(
        lists.images, lists.sounds, lists.musics, [] { return engine::Scene::create("next"); }));
  };
  root->addChild(button);
  root->addToTouchResponders(button);
  scene->addChild(root);
  return scene;
}

TEST_F(LoadingBrandTest, ATapChangesScenesThroughTheLoadingScreenWhoseBarIsDrawnFilling) {
  main::firstSceneCreateFunc = _sceneWithButton;
  setUpOn(DESKTOP_IPHONE5);
  main::main();
  writeImage("loadings/ZUM/portrait/640x1136.png", 640, 1136, BG_COLOR);
  writeImage("loadings/ZUM/portrait/2.png", 420, 64, FRAME_COLOR);
  writeImage("loadings/ZUM/portrait/1.png", 402, 40, FILL_COLOR);
  auto& director = engine::Director::getInstance();
  std::weak_ptr<engine::Scene> first = director.getRunningScenePtr();

  director.dispatchTouch(engine::TouchKind::Began, {320, 568});
  frames(1);
  director.dispatchTouch(engine::TouchKind::Ended, {320, 568});
  frames(1);
  ASSERT_EQ(director.getRunningScene()->getName(), "loading");
  // The screen's state lives on its root: both go once the next scene runs.
  std::weak_ptr<engine::Node> loadingRoot = director.getRunningScene()->getChildren().at(0);
  EXPECT_TRUE(first.expired());

  // A third of a second in, the bar has filled past its middle but not to its end. The frame's corner
  // is at (110, 220) and the bar's middle 211 points to its right, 30 up; pixels count from the top.
  frames(20);
  auto shot = engine::Texture::create(640, 1136);
  engine::Renderer renderer(*shot, 1);
  director.drawScene(renderer);
  const int barY = 1136 - (220 + 30);
  EXPECT_EQ(shot->pixelAt(5, 5), BG_COLOR);
  EXPECT_EQ(shot->pixelAt(110 + 211 - 201 + 5, barY), FILL_COLOR);   // the bar's left end
  EXPECT_EQ(shot->pixelAt(110 + 211, barY), FILL_COLOR);             // its middle
  EXPECT_EQ(shot->pixelAt(110 + 211 + 201 - 5, barY), FRAME_COLOR);  // its right end, still empty
  EXPECT_EQ(shot->pixelAt(110 + 5, barY), FRAME_COLOR);              // the frame around it

  frames(40);
  EXPECT_EQ(director.getRunningScene()->getName(), "next");
  EXPECT_NEAR(static_cast<double>(startOf("next") - startOf("loading")), 60, 1);
  EXPECT_TRUE(loadingRoot.expired());
}

}  // namespace
}  // namespace shell::testing
