#pragma once
// The menus of the treatment scenes: which buttons each has, with which images and sounds, in which
// order, and the class-wide menu settings. A scene calls its factory with what only it knows and then
// replaces the handlers that lead to its neighbours:
//
//   auto menu = config_menu::createSpaMenu([bg, home](MenuLayer& m) {
//     m.screenshotLayer = bg;
//     m.homeSceneCreateFunc = home;
//     m.previousSceneCreateFunc = home;
//   });
//   menu->onForward.set([](MenuLayer&) { goToMakeup(); });
//   root->addChild(menu, 1000);
//   root->addToTouchResponders(menu);
//   menu->setTouchPriority(20);

#include "menus/MenuLayer.h"

namespace config_menu {

inline constexpr float MORE_PAGE_CLICK_INTERVAL_SECONDS = 1.0f;
inline constexpr float ARROW_CLICK_INTERVAL_SECONDS = 3.0f;

// The class-wide menu settings; in place before any menu is made.
void setUpClassDefaults();

// All arrows, no reset; the back arrow asks the home confirmation and goes home.
MenuLayerPtr createSpaMenu(const MenuLayer::Attributes& extras = {});
// All arrows, every regular button.
MenuLayerPtr createMakeupMenu(const MenuLayer::Attributes& extras = {});
MenuLayerPtr createDressMenu(const MenuLayer::Attributes& extras = {});
// A single arrow in the forward place showing the backward picture; no reset; popups hide the banner.
MenuLayerPtr createShowMenu(const MenuLayer::Attributes& extras = {});

}  // namespace config_menu
