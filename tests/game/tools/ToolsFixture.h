#pragma once
// A tool held straight under the root, sound files that exist (so that effects get real handles), and
// the sound calls read back from the trace.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "game/layers/LayerFixture.h"
#include "layers/ToolLayer.h"

class ToolsTest : public LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    engine::FileUtils::reset();
    _dir = std::filesystem::temp_directory_path() /
           ("tools-test-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(_dir);
    std::filesystem::create_directories(_dir);
    engine::FileUtils::getInstance().addSearchPath(_dir.string());
  }
  void TearDown() override {
    LayerTest::TearDown();
    engine::FileUtils::reset();
    std::filesystem::remove_all(_dir);
  }

  // A file under the test's search path; returns its name.
  std::string file(const std::string& name, const std::string& content = "") {
    auto path = _dir / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
    return name;
  }

  // A 100 x 60 tool centred at (300, 400), a responder of the root; its tool point is its centre.
  ToolLayerPtr heldTool(const ToolLayer::Attributes& attributes = {}) {
    auto tool = ToolLayer::create(image("tool.png", 100, 60), attributes);
    tool->setPosition(300, 400);
    root->addChild(tool);
    root->addToTouchResponders(tool);
    return tool;
  }

  void press(float x = 300, float y = 400) { root->onTouch("began", x, y); }
  // Then the tool flies home, with its touch off until it is there.
  void release(float x, float y) {
    root->onTouch("ended", x, y);
    seconds(0.25f);
  }
  // The moved chain sees the tool where the previous event left it; a second move at the same point
  // brings the tool point there.
  void holdAt(float x, float y) {
    root->onTouch("moved", x, y);
    root->onTouch("moved", x, y);
  }

  // "play PATH loop=N #H" and "stop #H", in order.
  std::vector<std::string> sounds() const {
    std::vector<std::string> out;
    for (const auto& line : trace) {
      std::vector<std::string> f;
      std::stringstream in(line);
      for (std::string field; std::getline(in, field, '\t');) f.push_back(field);
      if (f.size() >= 5 && f[1] == "effect")
        out.push_back("play " + f[2] + " " + f[3] + " #" + f[4].substr(7));
      if (f.size() >= 3 && f[1] == "effect-stop") out.push_back("stop #" + f[2].substr(7));
    }
    return out;
  }

 private:
  std::filesystem::path _dir;
};
