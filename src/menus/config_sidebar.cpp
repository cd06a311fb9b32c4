/*
 * Passes all six sidebar arguments unchanged, in the same order, to SidebarLayer::create and
 * returns the layer it makes.
 */
#include "menus/config_sidebar.h"

namespace config_sidebar {

SidebarLayerPtr createSidebar(float width, float height, float centerXOffset, float buttonYPadding,
                              bool noScaleOnClick, bool noSoundOnClick) {
  return SidebarLayer::create(width, height, centerXOffset, buttonYPadding, noScaleOnClick, noSoundOnClick);
}

}  // namespace config_sidebar
