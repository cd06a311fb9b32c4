/*
 * Gives each test fresh engine singletons and a private temporary folder, then collects trace
 * lines and error messages in vectors the tests can read. SetUp resets the engine before
 * configuring it and installs the platform last; TearDown undoes this. Callbacks wait until a test
 * calls nextFrame, so tests decide when answers arrive.
 */
#pragma once
// A clean engine and platform for each test: director and files reset, a folder of the test's own
// (resources, writable directory, pictures), headless platform forms, and the trace recorded without
// its frame numbers.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Director.h"
#include "engine/Errors.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/TextureCache.h"
#include "platform/Analytics.h"
#include "platform/AudioEngine.h"
#include "platform/Platform.h"

class PlatformFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep parallel runs apart. Leftovers from an earlier run with the
    // same id are removed first.
    _dir = std::filesystem::temp_directory_path() /
           ("salon-platform-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(_dir);
    std::filesystem::create_directories(_dir / "resources");
    engine::Director::reset();
    engine::FileUtils::reset();
    engine::FileUtils::getInstance().setResourceRoot((_dir / "resources").string());
    engine::FileUtils::getInstance().setWritablePath((_dir / "writable").string());
    engine::TextureCache::getInstance().removeAllTextures();
    engine::setTraceSink([this](std::string_view line) {
      // Cuts up to the first tab, so "12\thttp\turl" is stored as "http\turl". A line without a
      // tab is kept whole.
      auto tab = line.find('\t');
      traced.emplace_back(tab == std::string_view::npos ? line : line.substr(tab + 1));
    });
    engine::setErrorHandler([this](const std::exception& e) { errors.push_back(e.what()); });
    platform::Options options;
    options.picturesDir = (_dir / "pictures").string();
    // Points at the local machine, so a catalogue request made in a test stays off the network.
    options.catalogueURL = "http://127.0.0.1:9/catalogue?game=salon";
    install(options);
  }

  void TearDown() override {
    // Shut down while the sink and handler are still in place. Both capture this, so they must be
    // cleared before the fixture is destroyed.
    platform::shutdown();
    platform::Analytics::reset();
    engine::setTraceSink(nullptr);
    engine::setErrorHandler(nullptr);
    engine::TextureCache::getInstance().removeAllTextures();
    engine::Director::reset();
    engine::FileUtils::reset();
    std::filesystem::remove_all(_dir);
  }

  // Called at the end of SetUp, so an override finds the engine and folders ready.
  virtual void install(const platform::Options& options) { platform::install(options); }

  // One frame of the platform's side.
  void nextFrame() { platform::deliverPendingCallbacks(); }

  // Trace lines of one kind, without the kind.
  std::vector<std::string> tracedOf(std::string_view kind) const {
    std::vector<std::string> out;
    // The tab in the prefix stops a kind from matching a longer one that begins with it.
    // "photo\ta.jpg\tsaved" yields "a.jpg\tsaved".
    std::string prefix = std::string(kind) + "\t";
    for (const auto& line : traced)
      if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size()));
    return out;
  }

  std::string path(const std::string& relative) const { return (_dir / relative).string(); }
  std::string resource(const std::string& relative) const { return path("resources/" + relative); }
  void writeFile(const std::string& fullPath, const std::string& content) {
    std::filesystem::create_directories(std::filesystem::path(fullPath).parent_path());
    // The temporary stream closes at the end of the statement, so the content can be read back at
    // once.
    std::ofstream(fullPath, std::ios::binary) << content;
  }
  static std::string readFile(const std::string& fullPath) {
    std::ifstream in(fullPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  std::vector<std::string> traced;
  std::vector<std::string> errors;

 private:
  std::filesystem::path _dir;
};
