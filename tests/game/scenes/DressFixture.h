#pragma once
// A running dress or show scene on one device class: the dress, menu, background and jewellery pictures
// of the content manifest as opaque stand-ins of their real sizes, a small particle file, a makeup
// layer of a few sprites such as the makeup scene hands over, and helpers that reach the scenes' parts
// and press their buttons and items.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ScenesFixture.h"
#include "StandInAssets.h"
#include "engine/Director.h"
#include "engine/Texture.h"
#include "layers/ButtonLayer.h"
#include "layers/SpriteLayer.h"
#include "menus/MenuLayer.h"
#include "menus/SidebarLayer.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "scenes/MakeupLayer.h"
#include "scenes/scene_dress.h"
#include "scenes/scene_makeup.h"
#include "scenes/scene_show.h"

namespace scenes::testing {

// Every path of the content manifest.
inline std::set<std::string> manifestPaths() {
  std::set<std::string> paths;
  std::ifstream manifest(std::string(SALON_SOURCE_DIR) + "/tools/content/manifest.tsv");
  std::string line;
  while (std::getline(manifest, line)) {
    if (line.empty() || line[0] == '#') continue;
    paths.insert(line.substr(0, line.find('\t')));
  }
  return paths;
}

class DressTest : public ScenesTest {
 protected:
  void SetUp() override {
    ScenesTest::SetUp();
    platform::Options options;
    options.picturesDir = (root() / "pictures").string();
    platform::install(options);
    platform::Dialogs::reset();
    scene_dress::resetStage();
    scene_show::resetStage();
    trace.clear();
    starts.clear();
    log.clear();
  }
  void TearDown() override {
    scene_dress::resetStage();
    scene_show::resetStage();
    scene_makeup::resetStage();
    platform::Dialogs::reset();
    platform::shutdown();
    ScenesTest::TearDown();
  }

  void startDressOn(const Device& device) {
    startOn(device);
    std::filesystem::copy(
        assetCache(), root() / "assets" / "iPhone",
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  }

  // The makeup layer as the makeup scene leaves it: hair shown, jewels hidden, at scale 1 at (0, 0).
  static MakeupLayerPtr makeMakeupLayer() {
    auto makeup = MakeupLayer::create();
    auto part = [&](const std::string& image, int tag, bool visible) {
      auto sprite = SpriteLayer::create(image);
      sprite->setPosition(300, 600);
      sprite->setVisible(visible);
      makeup->addChild(sprite, 100, tag);
    };
    part("makeup/hair/makeup-hair-28.png", 10, true);
    part("makeup/earrings/earrings-01.png", scene_dress::_tagMakeupEarrings, false);
    part("makeup/headwear/headdress-01.png", scene_dress::_tagMakeupHeadwear, false);
    part("makeup/necklace/necklace-01.png", scene_dress::_tagMakeupNecklace, false);
    return makeup;
  }

  // The director alone holds the scene, so that a scene left behind is gone as in the game.
  void run(const engine::ScenePtr& scene) {
    auto& director = engine::Director::getInstance();
    if (director.getRunningScene()) {
      director.replaceScene(scene);
      frames(1);
    } else {
      director.runWithScene(scene);
    }
  }
  // A new dress scene from the makeup scene, running and entered.
  void enterDress(int character = 1, MakeupLayerPtr makeup = nullptr) {
    run(scene_dress::create(character, makeup ? makeup : makeMakeupLayer(), nullptr));
  }
  // Past the touch pause and the bench's opening sweep.
  void settle() { seconds(scene_dress::TOUCH_PAUSE_SECONDS + 0.1f); }

  const scene_dress::Stage& dress() const { return scene_dress::stage(); }
  Layer& rootLayer() const { return *dress()._layer.lock(); }
  SpriteLayer& model() const { return *dress()._layerModel.lock(); }
  MakeupLayer& makeup() const { return *dress()._layerMakeup.lock(); }
  DressBenchLayer& bench() const { return *dress()._layerBench.lock(); }
  SidebarLayer& sidebar() const { return *dress()._layerSidebar.lock(); }
  MenuLayer& menu() const { return *dress()._layerMenu.lock(); }
  SpriteLayerPtr part(int tag) const {
    return std::dynamic_pointer_cast<SpriteLayer>(model().getChildByTag(tag));
  }
  SpriteLayerPtr makeupPart(int tag) const {
    return std::dynamic_pointer_cast<SpriteLayer>(makeup().getChildByTag(tag));
  }
  static std::string imageOf(const SpriteLayer& layer) {
    return layer.getSprite() ? layer.getSprite()->imagePath() : "";
  }
  engine::Node& rootChild(int tag) const { return *rootLayer().getChildByTag(tag); }

  static engine::Vec2 centre(const engine::Node& node) {
    const engine::Rect box = node.worldBoundingBox();
    return {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
  }
  void tapAt(engine::Vec2 p) { tap(p.x, p.y); }

  // Category i's bench button, pressed as the bench's tap path presses it (the row is wider than the
  // screen, so the last buttons may lie outside the window).
  void openCategory(int i) {
    bench().clickItem(*std::dynamic_pointer_cast<Layer>(bench().container->getChildByTag(i)));
    seconds(0.25f);
  }
  // The sidebar item with the tag, touched and released in place as the sidebar hands it a tap.
  void chooseItem(int tag) {
    auto item = std::dynamic_pointer_cast<Layer>(sidebar().container->getChildByTag(tag));
    ASSERT_TRUE(item) << "no sidebar item " << tag;
    touchItem(*item);
  }
  // The reset entry, found as the topmost item: its tag is shared with item 7.
  std::shared_ptr<SpriteLayer> resetEntry() const {
    std::shared_ptr<SpriteLayer> top;
    for (const auto& child : sidebar().container->getChildren())
      if (!top || child->getPositionY() > top->getPositionY()) top = std::dynamic_pointer_cast<SpriteLayer>(child);
    return top;
  }
  void chooseReset() {
    auto item = resetEntry();
    ASSERT_TRUE(item) << "an empty sidebar";
    touchItem(*item);
  }
  void touchItem(Layer& item) {
    const engine::Vec2 at = centre(item);
    item.onTouch("began", at.x, at.y);
    item.onTouch("ended", at.x, at.y);
    frames(1);
  }
  // Sidebar items top to bottom, by tag.
  std::vector<int> sidebarTagsFromTop() const {
    std::vector<std::pair<float, int>> items;
    for (const auto& child : sidebar().container->getChildren())
      items.emplace_back(-child->getPositionY(), child->getTag());
    std::sort(items.begin(), items.end());
    std::vector<int> tags;
    for (const auto& [y, tag] : items) tags.push_back(tag);
    return tags;
  }

  bool isRunning(const std::string& name) const {
    auto running = engine::Director::getInstance().getRunningScene();
    return running && running->getName() == name;
  }
  // Frames until the scene runs, at most ten seconds of them.
  void waitFor(const std::string& name) {
    for (int i = 0; i < 600 && !isRunning(name); ++i) frames(1);
    ASSERT_TRUE(isRunning(name)) << name;
  }
  // Dressed in a new dress scene and sent on through the loading screen, as the game does.
  void enterShowFromDress(int character = 1) {
    enterDress(character);
    settle();
    menu().onForward(menu());
    waitFor("show");
  }
  const scene_show::Stage& show() const { return scene_show::stage(); }

  // Dialog answers and other platform events, as the host delivers them each frame.
  void deliver() {
    platform::deliverPendingCallbacks();
    frames(1);
  }

  // Replaces a stand-in with one whose opaque part is the rectangle only.
  void replaceImage(const std::string& path, int width, int height, engine::Rect opaque) {
    writeImage(path, width, height, opaque);
  }

  // A picture of one opaque colour (premultiplied ARGB), as PNG or, for a ".jpg" name, JPEG.
  void writeColour(const std::string& path, int width, int height, uint32_t argb) {
    auto texture = engine::Texture::create(width, height);
    std::fill(texture->data(), texture->data() + width * height, argb);
    auto full = root() / "assets" / "iPhone" / path;
    std::filesystem::create_directories(full.parent_path());
    const bool jpeg = path.size() > 4 && path.compare(path.size() - 4, 4, ".jpg") == 0;
    ASSERT_TRUE(jpeg ? texture->saveJPEG(full.string(), 95) : texture->savePNG(full.string()));
  }

 private:
  // Written once per test program; each test copies it.
  static std::filesystem::path assetCache() {
    static const std::filesystem::path cache = writeStandInAssets(
        "dress",
        {"dress/", "menu/", "backgrounds/", "moregames/", "makeup/earrings", "makeup/headwear",
         "makeup/necklace/", "makeup/hair/makeup-hair-28"},
        {"dressblink.plist", "dressblink-ipad.plist"});
    return cache;
  }
};

}  // namespace scenes::testing
