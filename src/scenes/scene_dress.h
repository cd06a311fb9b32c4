#pragma once
// The dress scene: the made-up queen in full length, a bench of eight garment categories along the
// bottom and, once a category is opened, its items in a sidebar at the right; a tap puts the item on.
// The head is the makeup layer, shrunk onto the body. The dressed model goes on to the show scene and
// comes back with every choice on it; the makeup layer goes back to the makeup scene.
//
//   From makeup:  scene_dress::create(characterId, layerMakeup, nullptr)
//   From show:    scene_dress::create(characterId, nullptr, layerModel)   (the makeup layer is tag 666)
//
// The caller's creation function holds the travelling layer for the journey; the scene lets go of it
// once the layer is attached on entry.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "layers/Layer.h"
#include "layers/SpriteLayer.h"
#include "menus/MenuLayer.h"
#include "menus/SidebarLayer.h"
#include "scenes/MakeupLayer.h"
#include "tools/DressBenchLayer.h"

namespace scene_dress {

// Children of the root layer.
inline constexpr int _tagBenchBg = 5;
inline constexpr int _tagSidebarBg = 6;
// The sidebar's reset entry. It shares its tag with item 7; nothing looks items up by tag, each
// entry carries its own click.
inline constexpr int _tagSidebarResetButton = 7;
inline constexpr int _tagShowBenchButton = 8;
// Parts of the model layer.
inline constexpr int _tagCape = 10;
inline constexpr int _tagDress = 11;
inline constexpr int _tagGloves = 13;
inline constexpr int _tagNecklace = 15;
inline constexpr int _tagScepter = 16;
inline constexpr int _tagShoes = 17;
inline constexpr int _tagLayerMakeup = 666;
// Children of the makeup layer, shared with the makeup scene.
inline constexpr int _tagMakeupEarrings = 12;
inline constexpr int _tagMakeupHeadwear = 13;
inline constexpr int _tagMakeupNecklace = 20;
// Bench items.
inline constexpr int _tagNextButton = 9;

inline constexpr int _layerModelZOrder = 1000;
inline constexpr int _zMakeupOnModel = 100;
inline constexpr int _zBackgroundLayer = -1000;
inline constexpr int _zMenu = 1000;
inline constexpr int _zBench = 1001;
inline constexpr int _zSidebar = 1002;
inline constexpr int _zEmitter = 100;
inline constexpr int _touchMenu = 20;
inline constexpr int _touchBench = 30;
inline constexpr int _touchSidebar = 40;

inline constexpr const char* BENCH_BACKGROUND = "menu/3.png";
inline constexpr const char* SIDEBAR_BACKGROUND = "menu/1.png";
inline constexpr const char* SHOW_BENCH_BUTTON = "menu/27.png";
inline constexpr const char* SIDEBAR_RESET_ITEM = "menu/18.png";
inline constexpr const char* SHOW_BENCH_SOUND = "sfx/common/share close.mp3";
inline constexpr const char* CATEGORY_SOUND = "sfx/common/bottom icon click.mp3";
inline constexpr const char* RESET_TITLE = "Reset";
inline constexpr const char* RESET_MESSAGE = "Are you sure you want to reset and start over?";

inline constexpr float TOUCH_PAUSE_SECONDS = 1.7f;
inline constexpr float SLIDE_SECONDS = 0.2f;
inline constexpr float SPARKLE_SECONDS = 2.0f;
inline constexpr float HOP_SECONDS = 1.0f;

// One bench category: its icons and big images are numbered first to last.
struct DressItem {
  std::string icons;  // printf pattern of the sidebar icon
  int first = 1, last = 1;
  std::string bigImage;              // printf pattern of the image put on the target
  bool onMakeupLayer = false;        // the target lies in the makeup layer rather than on the model
  int tag = 0;                       // the target's tag there
  std::optional<int> defaultNumber;  // shown after a reset; absent: the part is hidden
  std::optional<int> voice;          // dress voice line of the second change
};
// Category i (1 to 8) is entry i - 1.
const std::vector<DressItem>& _dressItemData();
// A pattern filled with the number: "dress/dress/dress-0%d.png" and 10 give ".../dress-010.png".
std::string numbered(const std::string& pattern, int n);

// Dress voice line n as the content names it; "" for a line the game does not have.
std::string voiceLine(int n);

// What the running dress scene keeps; empty while none runs. Layers are weak (the tree owns them).
struct Stage {
  int characterId = 0;
  std::weak_ptr<Layer> _layer;
  std::weak_ptr<Layer> _layerBackground;
  std::weak_ptr<SpriteLayer> _layerModel;
  std::weak_ptr<MakeupLayer> _layerMakeup;
  std::weak_ptr<MenuLayer> _layerMenu;
  std::weak_ptr<DressBenchLayer> _layerBench;
  std::weak_ptr<SidebarLayer> _layerSidebar;
  std::weak_ptr<engine::ParticleSystem> _emitter;
  int workingCategory = 0;              // the category the sidebar holds; 0: none yet
  std::map<int, int> itemChangedCount;  // by category: changes since it was last loaded
};
Stage& stage();
void resetStage();

engine::ScenePtr create(int characterId, MakeupLayerPtr layerMakeup, SpriteLayerPtr layerModel = nullptr);

// A new model for the character with the makeup layer attached as its head, as a new dress scene
// dresses it; for starting in the show scene.
SpriteLayerPtr createModel(int characterId, const MakeupLayerPtr& layerMakeup);

// Slides the sidebar in (true) or out; notAnimated: at once.
void toggleSidebar(bool show, bool notAnimated);
// Slides the bench up (true) or down.
void toggleBench(bool show);
// Fills the sidebar with category i (1 to 8).
void reloadSidebar(int category);

}  // namespace scene_dress
