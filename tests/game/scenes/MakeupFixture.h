#pragma once
// A running makeup scene on one device class: every makeup, spa, menu and brush picture of the content
// manifest as an opaque stand-in of its real size, and helpers that reach the scene's parts, turn bench
// pages, touch tools, click sidebar items and hold a tool with its tool point on a chosen spot.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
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
#include "menus/SidebarLayer.h"
#include "platform/Platform.h"
#include "scenes/makeup_tools.h"
#include "scenes/scene_makeup.h"
#include "scenes/scene_spa.h"

namespace scenes::testing {

class MakeupTest : public ScenesTest {
 protected:
  void SetUp() override {
    ScenesTest::SetUp();
    scene_makeup::resetStage();
    scene_spa::resetStage();
  }
  void TearDown() override {
    scene = nullptr;
    scene_makeup::resetStage();
    scene_spa::resetStage();
    ScenesTest::TearDown();
  }

  // A fresh run inside one test, for a table of cases.
  void restart() {
    TearDown();
    SetUp();
    trace.clear();
    starts.clear();
    log.clear();
  }

  void startMakeupOn(const Device& device) {
    startOn(device);
    std::filesystem::copy(
        assetCache(), root() / "assets" / "iPhone",
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  }

  // A new makeup scene, running and entered.
  void enterMakeup(int character = 1, MakeupLayerPtr layer = nullptr) {
    scene = scene_makeup::create(character, std::move(layer));
    auto& director = engine::Director::getInstance();
    if (director.getRunningScene()) {
      director.replaceScene(scene);
      frames(1);
    } else {
      director.runWithScene(scene);
    }
  }
  // Past the touch pause, the opening slide and the cleanser's rise.
  void settle() { seconds(scene_makeup::TOUCH_PAUSE_SECONDS + 0.1f); }

  static const scene_makeup::Stage& stage() { return scene_makeup::stage(); }
  Layer& rootLayer() const { return *stage().rootLayer.lock(); }
  Layer& background() const { return *stage().backgroundLayer.lock(); }
  MakeupLayer& makeupLayer() const { return *stage().makeupLayer.lock(); }
  BenchLayer& bench() const { return *stage().bench.lock(); }
  MenuLayer& menu() const { return *stage().menu.lock(); }
  SidebarLayer& sidebar() const { return *stage().sidebar.lock(); }
  engine::Node& sidebarBackground() const { return *stage().sidebarBackground.lock(); }
  ToolLayer& cleanser() const { return *stage().cleanser.lock(); }
  ScratchLayerPtr paint(int tag) const {
    return std::dynamic_pointer_cast<ScratchLayer>(makeupLayer().getChildByTag(tag));
  }
  SpriteLayerPtr part(int tag) const {
    return std::dynamic_pointer_cast<SpriteLayer>(makeupLayer().getChildByTag(tag));
  }
  std::string imageOf(int tag) const {
    auto sprite = part(tag) ? part(tag)->getSprite() : nullptr;
    return sprite ? sprite->imagePath() : "";
  }
  std::string paintImageOf(int tag) const {
    auto layer = paint(tag);
    return layer && layer->scratchSprite ? layer->scratchSprite->imagePath() : "";
  }
  ToolLayerPtr tool(int page, int index) const { return bench().getTool(page, index); }
  static engine::Vec2 centre(const engine::Node& node) {
    const engine::Rect box = node.worldBoundingBox();
    return {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
  }
  bool sidebarShown() const {
    return std::abs(sidebarBackground().getPositionX() - (__G__canvasSize.width - 70.5f)) < 0.01f;
  }
  bool sidebarHidden() const {
    return std::abs(sidebarBackground().getPositionX() - (__G__canvasSize.width + 70.5f)) < 0.01f;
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
  // A short touch on the tool through the root and the bench, as a finger gives it.
  void touchTool(int page, int index) {
    turnTo(page);
    const engine::Vec2 at = centre(*tool(page, index));
    tap(at.x, at.y);
  }

  // The sidebar's items from the top of the list down, by tag.
  std::vector<int> sidebarTags() const {
    std::vector<engine::NodePtr> items = sidebar().container->getChildren();
    std::sort(items.begin(), items.end(), [](const engine::NodePtr& a, const engine::NodePtr& b) {
      return a->getPositionY() > b->getPositionY();
    });
    std::vector<int> tags;
    for (const auto& item : items) tags.push_back(item->getTag());
    return tags;
  }
  // A click on the item, delivered as the sidebar delivers a short touch: press and release at once.
  void clickItem(int tag) {
    auto item = std::dynamic_pointer_cast<Layer>(sidebar().container->getChildByTag(tag));
    ASSERT_TRUE(item) << "no sidebar item " << tag;
    const engine::Vec2 at = centre(*item);
    item->onTouch("began", at.x, at.y);
    item->onTouch("ended", at.x, at.y);
  }

  // A tool held directly, as the bench hands it the touch once it is lifted out.
  void press(ToolLayer& t) {
    held = &t;
    finger = centre(t);
    t.onTouch("began", finger.x, finger.y);
  }
  // Two moves, so that the tool's actions see it placed with its tool point on the spot.
  void holdToolPointAt(engine::Vec2 spot) {
    const engine::Vec2 offset = held->toolPoint - finger;
    finger = spot - offset;
    held->onTouch("moved", finger.x, finger.y);
    held->onTouch("moved", finger.x, finger.y);
  }
  void release() { held->onTouch("ended", finger.x, finger.y); }
  void strokeThrough(ToolLayer& t, const std::vector<engine::Vec2>& spots) {
    press(t);
    for (const auto& spot : spots) holdToolPointAt(spot);
    release();
  }
  // Spots across the middle of the layer, a brush width apart.
  static std::vector<engine::Vec2> acrossOf(const engine::Node& layer, float step = 10) {
    const engine::Rect box = layer.worldBoundingBox();
    std::vector<engine::Vec2> spots;
    for (float x = box.origin.x + step; x < box.origin.x + box.size.width - step; x += step)
      spots.push_back({x, box.origin.y + box.size.height / 2});
    return spots;
  }
  // The first n pixels of the layer's paint made opaque, the rest transparent.
  static void paintPixels(ScratchLayer& layer, float fraction) {
    auto& texture = layer.renderTexture->getTexture();
    const size_t total = static_cast<size_t>(texture.getPixelsWide()) * texture.getPixelsHigh();
    const size_t opaque = static_cast<size_t>(static_cast<float>(total) * (1.0f - fraction));
    std::fill(texture.data(), texture.data() + total, 0u);
    std::fill(texture.data(), texture.data() + opaque, 0xff808080u);
  }

  // An opaque stand-in in a colour (0xAARRGGBB) at assets/iPhone/path, in place of the fixture's.
  void replaceImage(const std::string& path, int width, int height, uint32_t argb) {
    auto texture = engine::Texture::create(width, height);
    std::fill(texture->data(), texture->data() + width * height, argb);
    auto full = root() / "assets" / "iPhone" / path;
    std::filesystem::create_directories(full.parent_path());
    ASSERT_TRUE(texture->savePNG(full.string()));
  }

  engine::ScenePtr scene;
  ToolLayer* held = nullptr;
  engine::Vec2 finger;

 private:
  // Written once per test program; each test copies it.
  static std::filesystem::path assetCache() {
    static const std::filesystem::path cache = writeStandInAssets("makeup", {"makeup/", "spa/", "menu/", "dot-"});
    return cache;
  }
};

}  // namespace scenes::testing
