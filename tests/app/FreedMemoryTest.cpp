#include <gtest/gtest.h>

#include "app/FrameStep.h"
#include "app/FreedMemory.h"
#include "engine/Director.h"
#include "engine/Scene.h"

namespace app {
namespace {

TEST(FreedMemory, IsHandedBackOnceAtEachSceneChange) {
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
  engine::Director::reset();
}

}  // namespace
}  // namespace app
