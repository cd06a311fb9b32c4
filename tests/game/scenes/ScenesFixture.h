#pragma once
// A game run on one device class with small stand-in pictures written into the test's assets, the
// trace and the scripted advertising service recorded, and touches sent through the director as the
// host sends them.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/ImageDensity.h"
#include "engine/Log.h"
#include "engine/Texture.h"
#include "game/shell/ShellFixture.h"
#include "menus/SidebarLayer.h"
#include "scenes/config_charactersrevolver.h"
#include "shell/common.h"
#include "shell/scene_loading.h"

namespace scenes::testing {

using shell::testing::Device;

// The tags of a sidebar's items that an edge of its window cuts, shown in part.
inline std::vector<int> itemsCutByTheWindow(const SidebarLayer& sidebar) {
  const float bottom = sidebar.convertToWorldSpace({0, 0}).y;
  const float top = bottom + sidebar.getContentSize().height;
  std::vector<int> cut;
  for (const auto& item : sidebar.container->getChildren()) {
    const engine::Rect box = item->getBoundingBox();
    const float low = sidebar.container->convertToWorldSpace(box.origin).y;
    const float high = sidebar.container->convertToWorldSpace({box.maxX(), box.maxY()}).y;
    if ((low < bottom && high > bottom) || (low < top && high > top)) cut.push_back(item->getTag());
  }
  return cut;
}

class ScenesTest : public shell::testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    scene_loading::reset();
    config_charactersrevolver::resetRunState();
    engine::setTraceSink([this](std::string_view line) { trace.emplace_back(line); });
    engine::Director::getInstance().setSceneStartListener(
        [this](engine::Scene& scene) { starts.push_back(scene.getName()); });
  }

  void TearDown() override {
    engine::setTraceSink(nullptr);
    config_charactersrevolver::resetRunState();
    scene_loading::reset();
    ShellTest::TearDown();
  }

  // The shell's set-up and the design resolution on the device, with the resolution folder searched.
  void startOn(const Device& device) {
    setUpOn(device);
    const bool ipad = device.pixelsPerPoint > 1;
    __G__setDesignResolutionSize(ipad ? 768 : 640, ipad ? 1024 : device.frame.height);
    engine::FileUtils::getInstance().addSearchPath("assets/iPhone");
    ads = installScriptedAds();
  }

  // A picture under assets/iPhone: opaque grey inside the rectangle (pixels from the bottom-left),
  // transparent elsewhere; an empty rectangle makes it opaque all over.
  void writeImage(const std::string& path, int width, int height, engine::Rect opaque = {}) {
    auto texture = engine::Texture::create(width, height);
    for (int row = 0; row < height; ++row) {
      for (int col = 0; col < width; ++col) {
        const float y = static_cast<float>(height - 1 - row);
        const bool inside =
            opaque.size.width == 0 || opaque.containsPoint({static_cast<float>(col) + 0.5f, y + 0.5f});
        texture->data()[row * width + col] = inside ? 0xff808080u : 0u;
      }
    }
    auto full = root() / "assets" / "iPhone" / path;
    std::filesystem::create_directories(full.parent_path());
    ASSERT_TRUE(texture->savePNG(full.string()));
  }

  // The content's density table: the pictures drawn for the iPad frame alone, two pixels a point.
  void writeDensityTable(const std::vector<std::string>& forIPadAlone) {
    auto full = root() / "assets" / "iPhone" / engine::ImageDensity::DENSITY_TABLE;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream out(full);
    for (const auto& path : forIPadAlone) out << path << "\t2\n";
  }

  // Runs `body` on each desktop device class, each on a fresh game.
  template <class Body>
  void onEveryDeviceClass(Body body) {
    const std::pair<const char*, Device> devices[] = {
        {"iPhone 4", shell::testing::DESKTOP_IPHONE4},
        {"iPhone 5", shell::testing::DESKTOP_IPHONE5},
        {"iPad", shell::testing::DESKTOP_IPAD}};
    bool fresh = true;
    for (const auto& [name, device] : devices) {
      SCOPED_TRACE(name);
      if (!fresh) {
        TearDown();
        SetUp();
      }
      fresh = false;
      body(device);
    }
  }

  // Whole frames, rounded to the nearest, as the host's clock counts.
  void seconds(float s) { frames(static_cast<int>(s * 60 + 0.5f)); }

  // One touch event, then its frame runs (as a script's down, move and up do).
  void touch(engine::TouchKind kind, float x, float y) {
    engine::Director::getInstance().dispatchTouch(kind, {x, y});
    frames(1);
  }
  void tap(float x, float y) {
    touch(engine::TouchKind::Began, x, y);
    touch(engine::TouchKind::Ended, x, y);
  }
  // Down, `steps` moves evenly along the way, up at the end.
  void drag(float x1, float y1, float x2, float y2, int steps = 10) {
    touch(engine::TouchKind::Began, x1, y1);
    for (int k = 1; k <= steps; ++k) {
      const float t = static_cast<float>(k) / static_cast<float>(steps);
      touch(engine::TouchKind::Moved, x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
    }
    touch(engine::TouchKind::Ended, x2, y2);
  }

  // The trace lines of a kind, without the frame number.
  std::vector<std::string> traced(const std::string& kind) const {
    std::vector<std::string> out;
    for (const auto& line : trace) {
      const auto tab = line.find('\t');
      if (line.compare(tab + 1, kind.size() + 1, kind + "\t") == 0 || line.substr(tab + 1) == kind)
        out.push_back(line.substr(tab + 1));
    }
    return out;
  }
  // How often an effect of the path was played.
  long effectCount(const std::string& path) const {
    const auto effects = traced("effect");
    return std::count_if(effects.begin(), effects.end(),
                         [&](const std::string& l) { return l.rfind("effect\t" + path + "\t", 0) == 0; });
  }
  long logCount(const std::string& line) const { return std::count(log.begin(), log.end(), line); }
  long adsCount(const std::string& operation) const {
    const auto& calls = ads->calls();
    return std::count(calls.begin(), calls.end(), operation);
  }

  std::vector<std::string> trace;
  std::vector<std::string> starts;
  std::shared_ptr<platform::ScriptedAdsPopupManager> ads;
};

}  // namespace scenes::testing
