/*
 * Builds a scene around one root layer that holds a background and one bench chosen by name. The
 * root switches touch dispatching on when it enters and off when it exits, and it has the bench
 * among its touch responders. The bench for "dress" is a row that stands without the shelf; the
 * other two share a shelf image and a background.
 */
#include "app/BenchDemoScene.h"

#include "engine/Director.h"
#include "engine/Sprite.h"
#include "layers/Layer.h"
#include "shell/common.h"
#include "tools/config_bench.h"

namespace app {

namespace {
constexpr int BENCH_PRIORITY = 30;
constexpr const char* SHELF_IMAGE = "menu/2.png";
}  // namespace

bool acceptsBenchName(const std::string& argument) {
  return argument == "spa" || argument == "makeup" || argument == "dress";
}

engine::ScenePtr createBenchDemoScene(const std::string& which) {
  const engine::Size size = engine::Director::getInstance().getVisibleSize();
  auto scene = engine::Scene::create(std::string(BENCH_SCENE_NAME) + ":" + which);
  auto root = Layer::create();
  root->setContentSize(size);
  // The handler is stored in the root itself, so it captures a raw pointer: an owning one would
  // make the root keep itself alive.
  root->onEnter.replace([r = root.get()](const auto& previous) {
    previous();
    r->enableTouchDispatching(true);
  });
  // The mirror of entering: dispatching stops before the previous exit handler runs, just as it
  // started after the previous enter handler.
  root->onExit.replace([r = root.get()](const auto& previous) {
    r->enableTouchDispatching(false);
    previous();
  });
  scene->addChild(root);

  const bool dress = which == "dress";
  auto background = engine::Sprite::create(
      dress ? __G__iOSValue("backgrounds/background-2-3.jpg", "backgrounds/background-2-2.jpg",
                            "backgrounds/background-2-1.jpg")
            : __G__iOSValue("backgrounds/background-1-3.jpg", "backgrounds/background-1-2.jpg",
                            "backgrounds/background-1-1.jpg"));
  background->setPosition(size.width / 2, size.height / 2);
  root->addChild(background, -2);

  LayerPtr bench;
  if (dress) {
    auto row = config_bench::createDressBench(__G__canvasSize.width, __G__iOSValue(235.f, 235.f, 559.f));
    row->scanThroughAnimate(0.5f, 0.5f);
    bench = row;
  } else {
    auto shelf = engine::Sprite::create(SHELF_IMAGE);
    shelf->setAnchorPoint({0, 0});
    shelf->setPosition(__G__canvasOrigin);
    root->addChild(shelf, -1);
    // The name is not checked here: whatever is neither "dress" nor "spa" gets the makeup bench,
    // so callers test it with acceptsBenchName first.
    bench = which == "spa" ? LayerPtr(config_bench::createSpaBench())
                           : LayerPtr(config_bench::createMakeupBench());
  }
  // Placed by its centre: its lower-left corner at the canvas origin.
  const engine::Size benchSize = bench->getContentSize();
  bench->setPosition(__G__canvasOrigin.x + benchSize.width / 2, __G__canvasOrigin.y + benchSize.height / 2);
  bench->setTouchPriority(BENCH_PRIORITY);
  root->addChild(bench, 1, BENCH_DEMO_TAG_BENCH);
  root->addToTouchResponders(bench);
  return scene;
}

}  // namespace app
