#pragma once
// The spa: the chosen queen, towel on her head and dirt and pimples on her face, cleaned and cared for
// with the tools of the six-page spa bench. Builds the picture (sprites and scratch layers on the
// background layer), the bench and the menu, the slow wink, the page changes and the way on to makeup.
// What each tool does is spa_treatments, configured once on every entry.

#include <memory>
#include <string>

#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "layers/BenchLayer.h"
#include "layers/Layer.h"
#include "layers/ScratchLayer.h"
#include "menus/MenuLayer.h"

namespace scene_spa {

// Children of the background layer.
inline constexpr int _tagClosedEye = 7;
inline constexpr int _tagScratchDirt = 10;
inline constexpr int _tagScratchAcnes = 11;
inline constexpr int _tagScratchEyebrows = 12;
inline constexpr int _tagScratchMask = 13;
inline constexpr int _tagScratchBBCreamedModel = 15;
inline constexpr int _tagScratchBBCreamedEyes = 16;
inline constexpr int _tagEyeMaskLeft = 20;
inline constexpr int _tagEyeMaskRight = 21;
inline constexpr int _tagBBCreamBottle = 31;
inline constexpr int _tagBBCreamSpot = 32;
inline constexpr int _tagBBCreamFinger = 33;

// z orders on the root layer and on the background layer.
inline constexpr int _zBackgroundLayer = -1000;
inline constexpr int _zBenchBackground = 1;
inline constexpr int _zMenu = 1000;
inline constexpr int _zBench = 1001;
inline constexpr int _zEmitters = 100;
// Touch priorities among the root's responders.
inline constexpr int _touchBackgroundLayer = 10;
inline constexpr int _touchMenu = 20;
inline constexpr int _touchBench = 30;

inline constexpr const char* MUSIC = "sfx/bgs/spa bossa.mp3";
inline constexpr const char* BENCH_BACKGROUND = "menu/2.png";
inline constexpr const char* BRUSH_LARGE = "dot-large.png";
inline constexpr const char* BRUSH_MEDIUM = "dot-medium.png";
inline constexpr const char* BRUSH_SMALL = "dot-small.png";
inline constexpr const char* MASK_CLEANSER = "spa/spa-cleanser.png";
inline constexpr const char* MASK_FROSTING = "spa/spa-frosting.png";
inline constexpr const char* MASK_ICE = "spa/spa-ice-mask.png";

inline constexpr float WINK_SECONDS = 1.5f;
inline constexpr float TOUCH_PAUSE_SECONDS = 1.7f;
inline constexpr float SCROLL_THROUGH_DELAY_SECONDS = 0.5f;
inline constexpr float SCROLL_THROUGH_SECONDS = 1.0f;
inline constexpr float FINGER_HOP_HEIGHT = 30;
inline constexpr float NEXT_HOP_HEIGHT = 20;
inline constexpr float HOP_SECONDS = 1.0f;
inline constexpr int WINK_ACTION_TAG = 0x5a1;

// Bench places (page, index) the scene itself looks after.
inline constexpr int NEXT_PAGE = 6, NEXT_INDEX = 5;
inline constexpr int SLICES_PAGE = 4, SLICE_LEFT_INDEX = 4, SLICE_RIGHT_INDEX = 5;
inline constexpr int TUBE_PAGE = 5, TUBE_INDEX = 1;

// A place among the queen's pieces on the background layer (iPhone 4 / iPhone 5 / iPad, world points):
// on the iPad her iPhone 5 places (__G__iOSShared), the whole picture centred across the wider canvas.
engine::Vec2 onQueen(engine::Vec2 iphone4, engine::Vec2 iphone5, engine::Vec2 ipad);
engine::Rect onQueen(engine::Rect iphone4, engine::Rect iphone5, engine::Rect ipad);

// Spa voice line n (1 to 9), as the content names it; "" for any other n.
std::string voiceLine(int n);

// The three brushes, made on every entry and shared by every tool.
struct Brushes {
  engine::SpritePtr large, medium, small;
};

// What the running spa keeps, for the treatments to reach; empty while no spa runs. The layers are weak
// (the tree owns them), the brushes held until the scene is left.
struct Stage {
  int characterId = 0;
  std::weak_ptr<Layer> rootLayer;
  std::weak_ptr<Layer> backgroundLayer;
  std::weak_ptr<MenuLayer> menu;
  std::weak_ptr<BenchLayer> bench;
  Brushes brushes;
};
Stage& stage();
// Also for tests: forgets the running spa.
void resetStage();

// A new spa scene for character 1 to 3, to be run through the loading screen.
engine::ScenePtr create(int characterId);

// Starts (true) or stops (false) the wink of the running spa's queen.
void winkEyes(bool enabled);

// The bench calls it after a swipe changed its page.
void onPagingDone(ScrollLayer& bench, int currentPage, int previousPage);

// On to makeup through the loading screen, for the same character.
void forward(int characterId);

// A scratch layer of the image with its own sprite and the brush, placed by its bottom-left corner.
ScratchLayerPtr addScratchLayer(const std::string& image, bool scratchOut, const engine::SpritePtr& brush,
                                const std::shared_ptr<Layer>& parent, float x, float y, int z, int tag);

}  // namespace scene_spa
