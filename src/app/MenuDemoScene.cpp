/*
 * Assembles a scene with one touch-enabled root layer that holds the room picture and, far above
 * it in z order, the menu. Both children are added to the root and also registered as its touch
 * responders, each with its own priority.
 */
#include "app/MenuDemoScene.h"

#include "layers/Layer.h"
#include "layers/SpriteLayer.h"
#include "menus/config_menu.h"
#include "scenes/scene_home.h"
#include "shell/common.h"

namespace app {

namespace {

// The priorities a treatment scene gives its background and its menu.
constexpr int BACKGROUND_PRIORITY = 10;
constexpr int MENU_PRIORITY = 20;
constexpr int MENU_Z = 1000;

}  // namespace

engine::ScenePtr createMenuDemoScene() {
  auto scene = engine::Scene::create(MENU_SCENE_NAME);
  auto root = Layer::create();
  scene->addChild(root);
  root->enableTouchDispatching(true);

  const std::string room = __G__iOSValue("backgrounds/background-1-3.jpg", "backgrounds/background-1-2.jpg",
                                         "backgrounds/background-1-1.jpg");
  auto background = SpriteLayer::create(room);
  background->setPosition(__G__canvasCenter);
  root->addChild(background, 0, MENU_DEMO_TAG_BACKGROUND);
  background->setTouchPriority(BACKGROUND_PRIORITY);
  root->addToTouchResponders(background);

  // The callback refers to the local `background`, so it has to run before this function returns.
  auto menu = config_menu::createSpaMenu([&background](MenuLayer& m) {
    m.screenshotLayer = background;
    // These are factories, so a home scene is created only when one of them is called.
    m.homeSceneCreateFunc = [] { return scene_home::create(); };
    m.previousSceneCreateFunc = [] { return scene_home::create(); };
  });
  root->addChild(menu, MENU_Z, MENU_DEMO_TAG_MENU);
  root->addToTouchResponders(menu);
  menu->setTouchPriority(MENU_PRIORITY);
  return scene;
}

}  // namespace app
