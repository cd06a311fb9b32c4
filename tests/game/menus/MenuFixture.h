#pragma once
// A running scene whose root takes the touches, a background responder under the menu that records
// what reaches it, the menu's artwork in the test's assets, and frames that deliver the platform's
// callbacks (dialog answers) as the host does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "game/scenes/ScenesFixture.h"
#include "layers/Layer.h"
#include "menus/MenuLayer.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "shell/common.h"

namespace menus::testing {

using shell::testing::DESKTOP_IPHONE5;

inline constexpr int Z_POPUP = 1000000;

class MenuTest : public scenes::testing::ScenesTest {
 protected:
  void SetUp() override {
    ScenesTest::SetUp();
    platform::install({});
    platform::Dialogs::reset();
    startOn(DESKTOP_IPHONE5);
    savedDefaults = MenuLayer::classDefaults;
    for (const char* path :
         {"menu/4.png", "menu/5.png", "menu/7.png", "menu/8.png", "menu/9.png", "menu/10.png", "menu/11.png",
          "menu/12.png", "menu/13.png", "menu/14.png", "menu/15.png"}) {
      writeImage(path, 80, 80);
    }
    writeImage("moregames/mg.png", 84, 84);

    scene = engine::Scene::create("menu-test");
    rootLayer = Layer::create();
    scene->addChild(rootLayer);
    rootLayer->enableTouchDispatching(true);
    background = Layer::create();
    rootLayer->addChild(background);
    background->setTouchPriority(10);
    rootLayer->addToTouchResponders(background);
    background->tapHandler = [this](Layer&) { ++backgroundTaps; };
    engine::Director::getInstance().runWithScene(scene);
  }

  void TearDown() override {
    MenuLayer::classDefaults = savedDefaults;
    __G__moreGamesData.reset();
    background.reset();
    rootLayer.reset();
    scene.reset();
    platform::Dialogs::reset();
    platform::shutdown();
    ScenesTest::TearDown();
  }

  // Puts the menu on the root as every scene does.
  MenuLayerPtr attach(MenuLayerPtr menu) {
    rootLayer->addChild(menu, 1000);
    rootLayer->addToTouchResponders(menu);
    menu->setTouchPriority(20);
    return menu;
  }

  // Frames as the host runs them: the platform's callbacks first, then the step.
  void gameFrames(int n) {
    for (int i = 0; i < n; ++i) {
      platform::deliverPendingCallbacks();
      engine::Director::getInstance().step();
    }
  }
  void gameSeconds(float s) { gameFrames(static_cast<int>(s * 60 + 0.5f)); }
  void press(engine::Vec2 p) {
    engine::Director::getInstance().dispatchTouch(engine::TouchKind::Began, p);
    gameFrames(1);
    engine::Director::getInstance().dispatchTouch(engine::TouchKind::Ended, p);
    gameFrames(1);
  }
  // A press on the centre of the menu's button of that type, where it stands now.
  void pressButton(const MenuLayer& menu, int type) {
    auto button = menu.getButton(type);
    ASSERT_NE(button, nullptr) << "no button of type " << type;
    press(button->convertToWorldSpace(
        {button->getContentSize().width / 2, button->getContentSize().height / 2}));
  }

  LayerPtr popup() const {
    for (const auto& child : rootLayer->getChildren()) {
      if (child->getLocalZOrder() == Z_POPUP) return std::dynamic_pointer_cast<Layer>(child);
    }
    return nullptr;
  }

  std::vector<std::string> sceneStarts() const { return starts; }

  MenuLayer::ClassDefaults savedDefaults;
  engine::ScenePtr scene;
  LayerPtr rootLayer;
  LayerPtr background;
  int backgroundTaps = 0;
};

}  // namespace menus::testing
