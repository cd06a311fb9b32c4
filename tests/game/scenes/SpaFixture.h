#pragma once
// A running spa on one device class: every spa, menu and brush picture of the content manifest as an
// opaque stand-in of its real size, minimal particle files, and helpers that reach the scene's parts,
// turn bench pages and hold a tool with its tool point on a chosen spot.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ScenesFixture.h"
#include "StandInAssets.h"
#include "engine/Director.h"
#include "engine/Texture.h"
#include "layers/BenchLayer.h"
#include "layers/ScratchLayer.h"
#include "layers/SpriteLayer.h"
#include "layers/ToolLayer.h"
#include "menus/MenuLayer.h"
#include "scenes/scene_spa.h"

namespace scenes::testing {

class SpaTest : public ScenesTest {
 protected:
  void SetUp() override {
    ScenesTest::SetUp();
    scene_spa::resetStage();
    // Tables of cases set the fixture up again in one test.
    trace.clear();
    starts.clear();
    log.clear();
  }
  void TearDown() override {
    scene = nullptr;
    scene_spa::resetStage();
    ScenesTest::TearDown();
  }

  void startSpaOn(const Device& device) {
    startOn(device);
    std::filesystem::copy(
        assetCache(), root() / "assets" / "iPhone",
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  }

  // A new spa for the character, running and entered.
  void enterSpa(int character = 1) {
    scene = scene_spa::create(character);
    auto& director = engine::Director::getInstance();
    if (director.getRunningScene()) {
      director.replaceScene(scene);
      frames(1);
    } else {
      director.runWithScene(scene);
    }
  }
  // Past the touch pause and the opening slide to page 1.
  void settle() { seconds(scene_spa::TOUCH_PAUSE_SECONDS + 0.1f); }

  Layer& rootLayer() const { return *scene_spa::stage().rootLayer.lock(); }
  Layer& background() const { return *scene_spa::stage().backgroundLayer.lock(); }
  BenchLayer& bench() const { return *scene_spa::stage().bench.lock(); }
  MenuLayer& menu() const { return *scene_spa::stage().menu.lock(); }
  ScratchLayerPtr scratch(int tag) const {
    return std::dynamic_pointer_cast<ScratchLayer>(background().getChildByTag(tag));
  }
  SpriteLayerPtr part(int tag) const {
    return std::dynamic_pointer_cast<SpriteLayer>(background().getChildByTag(tag));
  }
  ToolLayerPtr tool(int page, int index) const { return bench().getTool(page, index); }
  static engine::Vec2 centre(const engine::Node& node) {
    const engine::Rect box = node.worldBoundingBox();
    return {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
  }
  bool isResponder(const Layer& dispatcher, const Layer& layer) {
    for (const auto& r : const_cast<Layer&>(dispatcher).liveTouchResponders())
      if (r.get() == &layer) return true;
    return false;
  }

  // Swipes the bench one page on at a time until it shows the page.
  void turnTo(int page) {
    for (int guard = 0; bench().currentPage != page && guard < 12; ++guard) {
      const bool onwards = bench().currentPage < page;
      drag(onwards ? 560 : 80, 40, onwards ? 80 : 560, 40);
      seconds(0.3f);
    }
    ASSERT_EQ(bench().currentPage, page);
  }

  // A tool held directly, as the bench hands it the touch once it is lifted out.
  void press(ToolLayer& t) {
    held = &t;
    finger = centre(t);
    t.onTouch("began", finger.x, finger.y);
    grip = t.toolPoint - finger;
  }
  // Two moves, so that the tool's actions see it placed with its tool point on the spot.
  void holdToolPointAt(engine::Vec2 spot) {
    finger = spot - grip;
    held->onTouch("moved", finger.x, finger.y);
    held->onTouch("moved", finger.x, finger.y);
  }
  void release() { held->onTouch("ended", finger.x, finger.y); }
  void strokeThrough(ToolLayer& t, const std::vector<engine::Vec2>& spots) {
    press(t);
    for (const auto& spot : spots) holdToolPointAt(spot);
    release();
  }

  // An opaque grey stand-in at assets/iPhone/path, in place of the fixture's.
  void replaceImage(const std::string& path, int width, int height, engine::Rect opaque = {}) {
    writeImage(path, width, height, opaque);
  }

  engine::ScenePtr scene;
  ToolLayer* held = nullptr;
  engine::Vec2 finger, grip;  // grip: from the finger to the tool point

 private:
  // Written once per test program; each test copies it.
  static std::filesystem::path assetCache() {
    static const std::filesystem::path cache = [] {
      std::vector<std::string> particles;
      for (const char* name : {"shower", "steam", "powder1", "powder2", "eyebrow2"})
        for (const char* suffix : {"", "-ipad"}) particles.push_back(std::string(name) + suffix + ".plist");
      return writeStandInAssets("spa", {"spa/", "menu/", "dot-", "moregames/"}, particles);
    }();
    return cache;
  }
};

}  // namespace scenes::testing
