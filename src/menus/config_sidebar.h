#pragma once
// The item sidebar's maker, as the scenes and the more-games popup call it:
//
//   auto sidebar = config_sidebar::createSidebar(__G__iOSValue2(141, 335), __G__iOSValue2(500, 1160),
//                                                15, 27);
//   root->addChild(sidebar, 1002);
//   root->addToTouchResponders(sidebar);
//   sidebar->setTouchPriority(40);
//
// What a sidebar offers is in menus/SidebarLayer.h.

#include "menus/SidebarLayer.h"

namespace config_sidebar {

// An unpaged vertical scroll layer of width x height, empty, its container the window's size.
SidebarLayerPtr createSidebar(float width, float height, float centerXOffset, float buttonYPadding,
                              bool noScaleOnClick = false, bool noSoundOnClick = false);

}  // namespace config_sidebar
