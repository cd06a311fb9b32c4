#pragma once
// Shell tests that draw the loading screen: solid images written into the test's assets, and the frame
// at which each scene started.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Texture.h"
#include "shell/scene_loading.h"

namespace shell::testing {

struct SceneStart {
  std::string name;
  uint64_t frame;
};

class LoadingTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    scene_loading::reset();
    engine::Director::getInstance().setSceneStartListener([this](engine::Scene& scene) {
      starts.push_back({scene.getName(), engine::Director::getInstance().getTotalFrames()});
    });
  }

  void TearDown() override {
    scene_loading::reset();
    ShellTest::TearDown();
  }

  // An opaque image of one colour in the resolution folder (Android has its own).
  void writeImage(const std::string& path, int width, int height, engine::Color4B color,
                  const std::string& folder = "assets/iPhone") {
    auto texture = engine::Texture::create(width, height);
    const uint32_t pixel = 0xff000000u | uint32_t(color.r) << 16 | uint32_t(color.g) << 8 | color.b;
    std::fill(texture->data(), texture->data() + width * height, pixel);
    auto full = root() / folder / path;
    std::filesystem::create_directories(full.parent_path());
    ASSERT_TRUE(texture->savePNG(full.string()));
  }

  // The frame the named scene started at; none: the largest frame number.
  uint64_t startOf(const std::string& name) const {
    for (const SceneStart& start : starts)
      if (start.name == name) return start.frame;
    return UINT64_MAX;
  }

  std::vector<SceneStart> starts;
};

}  // namespace shell::testing
