#include "app/FrameStep.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/DecodeAhead.h"
#include "engine/Director.h"
#include "engine/Scene.h"

namespace app {
namespace {

// On a shared core the images decoded ahead get the rest of a cheap frame only once it is drawn: the
// update of a frame still to be drawn (a tap's, dear to draw) gives nothing away.
TEST(FrameStep, ImagesDecodedAheadGetTheRestOfAFrameOnlyAfterItsDrawing) {
  auto& ahead = engine::DecodeAhead::getInstance();
  const bool shared = ahead.sharedCore();
  ahead.setSharedCore(true);
  const std::string image =
      (std::filesystem::temp_directory_path() / ("salon-step-" + std::to_string(getpid()) + ".png")).string();
  ASSERT_TRUE(engine::Texture::create(64, 64)->savePNG(image));
  auto& director = engine::Director::getInstance();
  director.runWithScene(engine::Scene::create("a"));
  ahead.clear();
  ahead.prefetch({image});

  for (int i = 0; i < 5; ++i) runFrame({});
  EXPECT_EQ(ahead.pending(), 1u) << "decoded in an update";
  // Frames of nothing drawn: each lends its 1.5 ms, until the image is done.
  for (int i = 0; i < 2000 && ahead.pending() > 0; ++i) {
    runFrame({});
    finishFrame();
  }
  EXPECT_EQ(ahead.pending(), 0u);
  EXPECT_GT(ahead.bytes(), 0u);

  ahead.clear();
  ahead.setSharedCore(shared);
  engine::Director::reset();
  std::filesystem::remove(image);
}

}  // namespace
}  // namespace app
