#include "app/ToolkitDemoScene.h"

#include "engine/Director.h"
#include "engine/Sprite.h"
#include "layers/BenchLayer.h"
#include "layers/Layer.h"
#include "layers/ScratchLayer.h"
#include "layers/ToolLayer.h"
#include "shell/common.h"

namespace app {

namespace {

constexpr float BENCH_HEIGHT = 320;
constexpr int BENCH_PAGES = 2;
constexpr int BENCH_PRIORITY = 30;
constexpr const char* BENCH_BACKGROUND = "menu/2.png";
constexpr const char* TOOL_SOUND = "sfx/common/bottom icon click.mp3";

struct ToolPlace {
  int tag, page;
  const char* image;
  const char* shadow;  // nullptr: none
  float x, y;
};

// Lower-left corners on each page of the 640-point bench.
constexpr ToolPlace TOOLS[] = {
    {TOOLKIT_TAG_BRUSH, 1, TOOLKIT_BRUSH_IMAGE, nullptr, 40, 60},
    {2, 1, "spa/tools/4.png", nullptr, 260, 90},
    {3, 1, "spa/tools/10.png", nullptr, 460, 100},
    {TOOLKIT_TAG_SPONGE, 2, TOOLKIT_SPONGE_IMAGE, "spa/tools/3b.png", 40, 100},
    {5, 2, "spa/tools/7a.png", "spa/tools/7b.png", 250, 40},
    {6, 2, "spa/tools/16a.png", "spa/tools/16b.png", 460, 100},
};

ScratchLayerPtr makeScratch(bool out, const char* picture) {
  auto layer = ScratchLayer::create();
  layer->scratchOut = out;
  layer->scratchSprite = engine::Sprite::create(picture);
  layer->brushSprite = engine::Sprite::create(TOOLKIT_DAB_IMAGE);
  layer->setupScratch(true);
  layer->reset();
  return layer;
}

// One dab of the layer's own brush under the tool point at every move; the layer is looked up by tag so
// that the tool holds no reference into the tree.
ToolLayer::Action dabOn(Layer* root, int layerTag) {
  return [root, layerTag](ToolLayer& tool, float, float) {
    auto layer = std::dynamic_pointer_cast<ScratchLayer>(root->getChildByTag(layerTag));
    if (!layer) return;
    layer->scratchPoint = layer->convertToNodeSpace(tool.toolPoint);
    layer->doScratch();
  };
}

BenchLayerPtr makeBench(Layer* root, float width) {
  auto bench = BenchLayer::create(width, BENCH_HEIGHT, BENCH_PAGES);
  // Tools made under the bench catalogues' sound, which is cleared right after.
  ButtonLayer::classDefaults.defaultTouchSound = TOOL_SOUND;
  for (const auto& place : TOOLS) {
    auto tool = ToolLayer::create(place.image, [&](ToolLayer& t) {
      t.scaleOnPickUp = 1.1f;
      if (place.tag == TOOLKIT_TAG_BRUSH) t.toolPointLocal = {42, 162};  // the tip of the brush
      if (place.tag == TOOLKIT_TAG_SPONGE) t.rotateOnPickUp = 15;
    });
    bench->addTool(tool, place.tag, place.page, place.x, place.y, 0,
                   place.shadow ? ImageSource(place.shadow) : ImageSource());
  }
  ButtonLayer::classDefaults = {};
  bench->getTool(TOOLKIT_TAG_BRUSH)->addTouchMovedAction(dabOn(root, TOOLKIT_TAG_SCRATCH_IN));
  bench->getTool(TOOLKIT_TAG_SPONGE)->addTouchMovedAction(dabOn(root, TOOLKIT_TAG_SCRATCH_OUT));
  return bench;
}

}  // namespace

engine::ScenePtr createToolkitDemoScene() {
  const engine::Size size = engine::Director::getInstance().getVisibleSize();
  auto scene = engine::Scene::create(TOOLKIT_SCENE_NAME);
  auto root = Layer::create();
  root->setContentSize(size);
  // The root alone takes touches from the director, for as long as it is on stage.
  root->onEnter.replace([r = root.get()](const auto& previous) {
    previous();
    r->enableTouchDispatching(true);
  });
  root->onExit.replace([r = root.get()](const auto& previous) {
    r->enableTouchDispatching(false);
    previous();
  });
  scene->addChild(root);

  auto background = engine::Sprite::create(__G__iOSValue(
      "backgrounds/background-1-3.jpg", "backgrounds/background-1-2.jpg", "backgrounds/background-1-1.jpg"));
  background->setPosition(size.width / 2, size.height / 2);
  root->addChild(background, -2);

  const float masksY = BENCH_HEIGHT + (size.height - BENCH_HEIGHT) * 0.45f;
  auto wiped = makeScratch(true, TOOLKIT_WIPED_IMAGE);
  wiped->setPosition(size.width / 4, masksY);
  root->addChild(wiped, 0, TOOLKIT_TAG_SCRATCH_OUT);
  auto painted = makeScratch(false, TOOLKIT_PAINTED_IMAGE);
  painted->setPosition(size.width * 3 / 4, masksY);
  root->addChild(painted, 0, TOOLKIT_TAG_SCRATCH_IN);

  auto shelf = engine::Sprite::create(BENCH_BACKGROUND);
  shelf->setPosition(size.width / 2, BENCH_HEIGHT / 2);
  root->addChild(shelf, -1);
  auto bench = makeBench(root.get(), size.width);
  bench->setPosition(size.width / 2, BENCH_HEIGHT / 2);
  bench->setTouchPriority(BENCH_PRIORITY);
  // Above the masks, so that a tool dragged out of it is drawn over them.
  root->addChild(bench, 1, TOOLKIT_TAG_BENCH);
  root->addToTouchResponders(bench);
  return scene;
}

}  // namespace app
