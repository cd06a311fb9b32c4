#include <gtest/gtest.h>

#include "app/FrameStep.h"
#include "app/FreedMemory.h"
#include "engine/Director.h"
#include "engine/Scene.h"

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
  director.replaceScene(engine::Scene::create("c"));
  runFrame({});
  EXPECT_EQ(freedMemoryReturns(), start + 3);
  engine::Director::reset();
}

}  // namespace
}  // namespace app
