#include <gtest/gtest.h>

#include "app/FrameStep.h"
#include "app/FreedMemory.h"
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/DecodeAhead.h"
#include "engine/Director.h"
#include "engine/FreedPixels.h"
#include "engine/Scene.h"
#include "engine/Texture.h"

namespace app {
namespace {

TEST(FreedMemory, IsHandedBackOnceTheSceneAfterALoadingScreenIsBuilt) {
  auto& director = engine::Director::getInstance();
  director.runWithScene(engine::Scene::create("a"));
  runFrame({});
  const uint64_t start = freedMemoryReturns();
  runFrame({});
  runFrame({});
  EXPECT_EQ(freedMemoryReturns(), start) << "the same scene frees no scene's worth";

  director.replaceScene(engine::Scene::create("b"));
  runFrame({});
  EXPECT_EQ(freedMemoryReturns(), start + 1);
  runFrame({});
  EXPECT_EQ(freedMemoryReturns(), start + 1);

  // Another scene of the same name is a change all the same.
  director.replaceScene(engine::Scene::create("b"));
  runFrame({});
  EXPECT_EQ(freedMemoryReturns(), start + 2);

  // Leaving a scene that ran for long keeps its pages for the scene built next; the change after that
  // one, a loading screen later, hands back what was not reused.
  for (int i = 0; i < 300; ++i) runFrame({});
  director.replaceScene(engine::Scene::create("loading"));
  runFrame({});
  EXPECT_EQ(freedMemoryReturns(), start + 2);
  for (int i = 0; i < 60; ++i) runFrame({});
  // The pixels of pictures gone and not given back yet are freed first, so that they go back too.
  engine::Texture::create(1024, 512).reset();
  ASSERT_GT(engine::FreedPixels::heldBytes(), 0u);
  director.replaceScene(engine::Scene::create("c"));
  runFrame({});
  EXPECT_EQ(freedMemoryReturns(), start + 3);
  EXPECT_EQ(engine::FreedPixels::heldBytes(), 0u);
  engine::Director::reset();
}

// Images decoded ahead are for the taps of the scene that asked for them: they go when it is left after
// a long run, and stay through a loading screen into the scene built after it.
TEST(FreedMemory, ImagesDecodedAheadGoWithTheSceneThatRanLong) {
  auto& ahead = engine::DecodeAhead::getInstance();
  const std::string image =
      (std::filesystem::temp_directory_path() / ("salon-ahead-" + std::to_string(getpid()) + ".png")).string();
  ASSERT_TRUE(engine::Texture::create(16, 16)->savePNG(image));
  auto decodeAhead = [&] {
    ahead.clear();
    ahead.prefetch({image});
    ahead.finish();
    return ahead.bytes() > 0;
  };
  auto& director = engine::Director::getInstance();
  director.runWithScene(engine::Scene::create("a"));
  runFrame({});
  ASSERT_TRUE(decodeAhead());
  for (int i = 0; i < 300; ++i) runFrame({});
  director.replaceScene(engine::Scene::create("loading"));
  runFrame({});
  EXPECT_EQ(ahead.bytes(), 0u);

  ASSERT_TRUE(decodeAhead());
  for (int i = 0; i < 60; ++i) runFrame({});
  director.replaceScene(engine::Scene::create("b"));
  runFrame({});
  EXPECT_GT(ahead.bytes(), 0u);
  ahead.clear();
  std::filesystem::remove(image);
  engine::Director::reset();
}

}  // namespace
}  // namespace app
