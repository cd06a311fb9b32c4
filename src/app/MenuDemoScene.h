#pragma once
// The treatment scenes' menu on one screen, for development and tests: the spa's menu over the spa
// room, with the room as the camera's picture and home as the target of the home and back buttons.

#include "engine/Scene.h"

namespace app {

inline constexpr const char* MENU_SCENE_NAME = "menu";

// Tags of the root layer's children.
inline constexpr int MENU_DEMO_TAG_BACKGROUND = 1;
inline constexpr int MENU_DEMO_TAG_MENU = 2;

// The scene's root is a Layer registered for touch; it is its only child.
engine::ScenePtr createMenuDemoScene();

}  // namespace app
