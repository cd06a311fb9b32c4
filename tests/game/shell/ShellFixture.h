/*
 * Keeps tests apart although the engine, the platform forms and the shell hold their state in
 * process-wide objects. SetUp clears those objects and builds a temporary folder tree; a test then
 * writes assets, calls setUpOn, installs scripted ads if it needs them, and moves time with
 * frames(). TearDown resets them again and deletes the tree.
 */
#pragma once
// A fresh game run per test: engine, platform forms and the shell's globals reset, the game log
// captured, and a helper that sets the platform and the frame before the shell's set-up.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Errors.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/TextureCache.h"
#include "platform/AdsPopupManager.h"
#include "platform/AudioEngine.h"
#include "platform/ScriptedAdsPopupManager.h"
#include "shell/TargetPlatform.h"
#include "shell/common.h"
#include "shell/main.h"

namespace shell::testing {

struct Device {
  TargetPlatform platform;
  engine::Size frame;  // pixels
  // Divides the frame into points: 1536 x 2048 at 2 gives a visible area of 768 x 1024.
  float pixelsPerPoint = 1;
};

inline const Device DESKTOP_IPHONE4{TargetPlatform::MacOS, {640, 960}};
inline const Device DESKTOP_IPHONE5{TargetPlatform::MacOS, {640, 1136}};
inline const Device DESKTOP_IPAD{TargetPlatform::MacOS, {1536, 2048}, 2};
inline const Device IOS_IPHONE5{TargetPlatform::IPhone, {640, 1136}};
inline const Device IOS_IPAD{TargetPlatform::IPad, {1536, 2048}, 2};
inline const Device ANDROID_PHONE{TargetPlatform::Android, {720, 1280}};

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Director::reset();
    engine::FileUtils::reset();
    engine::TextureCache::getInstance().removeAllTextures();
    platform::AudioEngine::reset();
    platform::AdsPopupManager::setInstance(nullptr);
    resetGameState();
    setTargetPlatform(TargetPlatform::MacOS);
    // The sink holds a pointer to this test, so TearDown must remove it before the object goes
    // away.
    engine::setLogSink([this](std::string_view line) { log.emplace_back(line); });
    // The process id and the test name keep runs that happen side by side out of each other's
    // folders.
    _root = std::filesystem::temp_directory_path() /
            ("shell-test-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(_root);
    std::filesystem::create_directories(_root / "assets" / "iPhone");
    engine::FileUtils::getInstance().setResourceRoot(_root.string());
    engine::FileUtils::getInstance().addSearchPath("assets");
    engine::FileUtils::getInstance().setWritablePath((_root / "writable").string() + "/");
  }

  void TearDown() override {
    // The function may capture the test object, as the start-up tests do, so it must not outlive
    // it.
    main::firstSceneCreateFunc = nullptr;
    engine::Director::reset();
    platform::AdsPopupManager::setInstance(nullptr);
    resetGameState();
    setTargetPlatform(TargetPlatform::MacOS);
    engine::setLogSink(nullptr);
    engine::setErrorHandler(nullptr);
    engine::FileUtils::reset();
    std::filesystem::remove_all(_root);
  }

  // The platform form and frame of a device, then the shell's set-up.
  void setUpOn(const Device& device, bool landscape = false) {
    // The platform and the frame go in first because setUpCommon() derives the device flags and
    // sizes from them.
    setTargetPlatform(device.platform);
    engine::Size frame = device.frame;
    if (landscape) frame = {frame.height, frame.width};
    engine::Director::getInstance().setFrameSize(frame, device.pixelsPerPoint);
    setUpCommon();
  }

  // A file in the assets folder (or under it).
  void writeAsset(const std::string& name, const std::string& content) {
    auto path = _root / "assets" / name;
    // Makes the folders for nested names such as sfx/bgs/theme.mp3.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }

  // The returned handle keeps the manager readable even after start-up has installed another in
  // its place.
  std::shared_ptr<platform::ScriptedAdsPopupManager> installScriptedAds() {
    auto ads = std::make_shared<platform::ScriptedAdsPopupManager>();
    platform::AdsPopupManager::setInstance(ads);
    return ads;
  }

  // Sixty steps make one second of game time.
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine::Director::getInstance().step();
  }

  std::filesystem::path root() const { return _root; }

  std::vector<std::string> log;

 private:
  std::filesystem::path _root;
};

}  // namespace shell::testing
