// The bench demo as headless scripts use it: each bench at the foot of the canvas, among the root's
// responders, its pages turned by a swipe through the director.

#include <gtest/gtest.h>

#include <string>

#include "app/BenchDemoScene.h"
#include "app/SceneCatalogue.h"
#include "engine/Director.h"
#include "engine/TextureCache.h"
#include "layers/BenchLayer.h"
#include "platform/AudioEngine.h"
#include "shell/common.h"

namespace app {
namespace {

// Gives each test a fresh director, audio engine, texture cache and game state, since these are
// shared by the whole process.
class BenchDemoScene : public testing::Test {
 protected:
  void SetUp() override {
    shell::resetGameState();
    engine::Director::reset();
    // The frame must be set after the reset. It has the same size as the design resolution below,
    // 640 by 1136.
    engine::Director::getInstance().setFrameSize({640, 1136}, 1);
    platform::AudioEngine::reset();
    engine::TextureCache::getInstance().removeAllTextures();
    shell::setUpCommon();
    __G__setDesignResolutionSize(640, 1136);
  }
  void TearDown() override {
    engine::Director::reset();
    engine::TextureCache::getInstance().removeAllTextures();
    shell::resetGameState();
  }
  // The scene as --scene starts it; its root.
  LayerPtr start(const std::string& name) {
    std::string argument;
    const SceneEntry* entry = SceneCatalogue::find(name, &argument);
    // An unknown name gives a null root, which the caller has to check.
    if (!entry) return nullptr;
    auto scene = entry->create(argument);
    engine::Director::getInstance().runWithScene(scene);
    // One frame is run so that the scene is live before a test looks at it.
    engine::Director::getInstance().step(1 / 60.f);
    return std::dynamic_pointer_cast<Layer>(scene->getChildren().front());
  }
};

TEST_F(BenchDemoScene, EachBenchStandsAtTheFootOfTheCanvasAndTakesTouches) {
  for (const char* which : {"spa", "makeup", "dress"}) {
    SCOPED_TRACE(which);
    auto root = start(std::string("bench:") + which);
    ASSERT_TRUE(root);
    auto bench = std::dynamic_pointer_cast<ScrollLayer>(root->getChildByTag(BENCH_DEMO_TAG_BENCH));
    ASSERT_TRUE(bench);
    const engine::Size size = bench->getContentSize();
    // A centre at half the size puts the bottom-left corner at the canvas origin.
    EXPECT_EQ(bench->getPosition(), engine::Vec2(size.width / 2, size.height / 2));
    const auto responders = root->liveTouchResponders();
    ASSERT_EQ(responders.size(), 1u);
    EXPECT_EQ(responders.front(), bench);
  }
  // A bench name must be one of the known three, and it cannot be left out.
  EXPECT_FALSE(SceneCatalogue::find("bench:show"));
  EXPECT_FALSE(SceneCatalogue::find("bench"));
}

TEST_F(BenchDemoScene, ASwipeTurnsTheSpaBenchsPage) {
  auto root = start("bench:spa");
  auto bench = std::dynamic_pointer_cast<BenchLayer>(root->getChildByTag(BENCH_DEMO_TAG_BENCH));
  ASSERT_TRUE(bench);
  auto& director = engine::Director::getInstance();
  director.dispatchTouch(engine::TouchKind::Began, {560, 200});
  // Ten moves of 40 points take the finger from 560 to 160. The height of 200 lies within the
  // bench, which is at least 320 points high.
  for (float x = 520; x >= 160; x -= 40) director.dispatchTouch(engine::TouchKind::Moved, {x, 200});
  director.dispatchTouch(engine::TouchKind::Ended, {160, 200});
  // No frame is run after the release, so the page number has to change with the touch itself, not
  // when a scroll ends.
  EXPECT_EQ(bench->currentPage, 2);
}

}  // namespace
}  // namespace app
