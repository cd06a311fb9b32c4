#pragma once
// The last screen: the dressed queen against a background that a button changes, dragged about by
// the player and photographed by the menu's camera. The menu's single arrow takes her back to the
// dress scene with every choice on her.
//
//   scene_show::create(characterId, layerModel)
//
// The caller's creation function holds the model for the journey; the scene lets go of it once the
// model is attached on entry.

#include <memory>
#include <string>

#include "engine/Scene.h"
#include "layers/ButtonLayer.h"
#include "layers/Layer.h"
#include "layers/SpriteLayer.h"
#include "menus/MenuLayer.h"

namespace scene_show {

inline constexpr int _tagBackground = 10;       // in the background layer
inline constexpr int _tagChangeBackground = 0;  // in the root layer
inline constexpr int _zBackgroundLayer = -1000;
inline constexpr int _zMenu = 1000;
inline constexpr int _zModel = 100;
inline constexpr int _touchMenu = 20;
inline constexpr int _touchChangeBackground = 1;
inline constexpr int BACKGROUNDS = 3;

inline constexpr const char* CHANGE_BACKGROUND_BUTTON = "menu/16.png";
inline constexpr const char* CHANGE_BACKGROUND_SOUND = "sfx/common/menu-item-click.mp3";
inline constexpr float INTERSTITIAL_DELAY_SECONDS = 1.5f;

// Background 1 to 3 for the device class; "" for any other number.
std::string backgroundImage(int n);

// What the running show scene keeps; empty while none runs. Layers are weak (the tree owns them).
struct Stage {
  int characterId = 0;
  std::weak_ptr<Layer> rootLayer;
  std::weak_ptr<Layer> backgroundLayer;
  std::weak_ptr<SpriteLayer> background;
  std::weak_ptr<MenuLayer> menu;
  std::weak_ptr<ButtonLayer> changeBackgroundButton;
  std::weak_ptr<SpriteLayer> model;
  int nextBackground = 2;
};
Stage& stage();
void resetStage();

engine::ScenePtr create(int characterId, SpriteLayerPtr layerModel);

}  // namespace scene_show
