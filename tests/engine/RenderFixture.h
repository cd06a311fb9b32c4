#pragma once
// A clean engine for scene-level drawing tests: director, files and texture cache reset, with a
// resource folder of its own where tests write small images.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "Pixels.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/TextureCache.h"

class RenderFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    _dir = std::filesystem::temp_directory_path() /
           ("salon-render-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(_dir);
    std::filesystem::create_directories(_dir);
    engine::Director::reset();
    engine::FileUtils::reset();
    engine::FileUtils::getInstance().setResourceRoot(_dir.string());
    engine::FileUtils::getInstance().setWritablePath((_dir / "writable").string());
    engine::TextureCache::getInstance().removeAllTextures();
    engine::setTraceSink([this](std::string_view line) { traced.emplace_back(line); });
  }
  void TearDown() override {
    engine::setTraceSink(nullptr);
    engine::TextureCache::getInstance().removeAllTextures();
    engine::Director::reset();
    engine::FileUtils::reset();
    std::filesystem::remove_all(_dir);
  }

  // Writes a PNG of one premultiplied colour under the resource folder.
  void writeImage(const std::string& name, int w, int h, uint32_t word) {
    std::filesystem::create_directories((_dir / name).parent_path());
    ASSERT_TRUE(testpx::filled(w, h, word)->savePNG((_dir / name).string()));
  }
  std::string path(const std::string& name) const { return (_dir / name).string(); }

  std::vector<std::string> traced;

 private:
  std::filesystem::path _dir;
};
