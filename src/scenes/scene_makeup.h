#pragma once
// The makeup scene: the chosen queen's face close up. Hair, pupils, earrings and headwear come from the
// sidebar; eyebrows, lashes, eyeliner, eyeshadow, blusher and lipstick are painted with the tools of the
// six-page bench in the colour the sidebar sets; the cleanser wipes the paint. Everything added lives on
// the makeup layer, which travels on to the dress scene and comes back from it. What each tool does is
// makeup_tools, configured once on every entry.

#include <memory>
#include <string>

#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "layers/BenchLayer.h"
#include "layers/Layer.h"
#include "layers/ScratchLayer.h"
#include "layers/ToolLayer.h"
#include "menus/MenuLayer.h"
#include "menus/SidebarLayer.h"
#include "scenes/MakeupLayer.h"

namespace scene_makeup {

// Children of the root layer.
inline constexpr int _tagSidebarBg = 5;
inline constexpr int _tagCleanser = 6;
// The sidebar's reset item.
inline constexpr int _tagSidebarResetButton = 1000;
// Children of the makeup layer; the dress scene uses 12, 13 and 20 too.
inline constexpr int _tagHair = 10;
inline constexpr int _tagPupil = 11;
inline constexpr int _tagEarrings = 12;
inline constexpr int _tagHeadwear = 13;
inline constexpr int _tagEyebrow = 14;
inline constexpr int _tagEyelash = 15;
inline constexpr int _tagEyeline = 16;
inline constexpr int _tagEyeshadow = 17;
inline constexpr int _tagLips = 18;
inline constexpr int _tagBlusher = 19;
inline constexpr int _tagNecklace = 20;

inline constexpr const char* _defaultEyebrow = "makeup/eyebrow/makeup-brow-1.png";
inline constexpr const char* _defaultEyeline = "makeup/eyeline/makeup-eyeline-1.png";
inline constexpr const char* _defaultEyelash = "makeup/eyelash/makeup-eyelash-1.png";
inline constexpr const char* _defaultEyeshadow = "makeup/eyeshadow/makeup-eyeshadow-1.png";
inline constexpr const char* _defaultBlusherNormal = "makeup/blusher/normal/makeup-blusher-1.png";
inline constexpr const char* _defaultBlusherStarry = "makeup/blusher/starry/makeup-blusher-6.png";
inline constexpr const char* _defaultLipstickNormal = "makeup/lipstick/normal/makeup-lipstick-1.png";
inline constexpr const char* _defaultLipstickStarry = "makeup/lipstick/starry/makeup-lipstick-9.png";
// The default hair of character 1 to 3.
std::string _defaultHairs(int characterId);

// z orders on the root layer, the background layer and the makeup layer.
inline constexpr int _zBackgroundLayer = -1000;
inline constexpr int _zShelves = 1;
inline constexpr int _zMenu = 1000;
inline constexpr int _zBench = 1001;
inline constexpr int _zSidebar = 1002;
inline constexpr int _zMakeupLayer = 1000;
// Touch priorities among the root's responders.
inline constexpr int _touchBackgroundLayer = 10;
inline constexpr int _touchMenu = 20;
inline constexpr int _touchBench = 30;
inline constexpr int _touchSidebar = 40;
inline constexpr int _touchCleanser = 50;

inline constexpr const char* BENCH_BACKGROUND = "menu/2.png";
inline constexpr const char* SIDEBAR_BACKGROUND = "menu/1.png";
inline constexpr const char* CLEANSER = "makeup/16.png";
inline constexpr const char* BRUSH_SOLID = "dot-medium.png";
inline constexpr const char* BRUSH_SMALL = "dot-small.png";
inline constexpr const char* NECKLACE_FORMAT = "makeup/necklace/necklace-0%d.png";
inline constexpr const char* RESET_TITLE = "Reset";
inline constexpr const char* RESET_MESSAGE = "Are you sure you want to reset and start over?";

inline constexpr float TOUCH_PAUSE_SECONDS = 1.7f;
inline constexpr float SCROLL_THROUGH_DELAY_SECONDS = 0.5f;
inline constexpr float SCROLL_THROUGH_SECONDS = 1.0f;
inline constexpr float NEXT_HOP_HEIGHT = 20;
inline constexpr float HOP_SECONDS = 1.0f;
inline constexpr float CLEANSER_RISE_DELAY_SECONDS = 0.5f;
inline constexpr float CLEANSER_RISE_SECONDS = 0.5f;
inline constexpr float CLEANSER_RISE = 245 + 93;
inline constexpr float SIDEBAR_SLIDE_SECONDS = 0.2f;

// The next button (on to dress) on the bench.
inline constexpr int NEXT_PAGE = 6, NEXT_INDEX = 3;

// Makeup voice line n (1 to 8), as the content names it; "" for any other n.
std::string voiceLine(int n);
// The pattern with its one %d filled: "makeup/earrings/earrings-0%d.png" and 12 give "...-012.png".
std::string numbered(const std::string& pattern, int n);

// Made on every entry and held until the scene is left; the tools ask for them at every stroke.
struct Brushes {
  engine::SpritePtr solid, small;
};

// What the running makeup scene keeps, for the tools to reach; empty while none runs. Layers are weak
// (the tree owns them).
struct Stage {
  int characterId = 0;
  std::weak_ptr<Layer> rootLayer;
  std::weak_ptr<Layer> backgroundLayer;
  std::weak_ptr<MakeupLayer> makeupLayer;
  std::weak_ptr<MenuLayer> menu;
  std::weak_ptr<BenchLayer> bench;
  std::weak_ptr<SidebarLayer> sidebar;
  std::weak_ptr<engine::Node> sidebarBackground;
  std::weak_ptr<ToolLayer> cleanser;
  Brushes brushes;
  // The sidebar's owner and choice (the scene keeps them beside the sidebar).
  std::weak_ptr<ToolLayer> workingBenchTool;
  std::weak_ptr<Layer> selectedItem;
  // Voice lines 2, 3 and 5 played in this scene.
  bool playEyelineVoiceOnce = false;
  bool playEyeshadowVoiceOnce = false;
  bool playBlusherVoiceOnce = false;
};
Stage& stage();
// Also for tests: forgets the running scene.
void resetStage();

// A new makeup scene for character 1 to 3. layerMakeup: absent from the spa; the layer handed back by
// the dress scene, with everything done to it so far.
engine::ScenePtr create(int characterId, MakeupLayerPtr layerMakeup = nullptr);

// Slides the sidebar in (true) or out; ignored while the sidebar runs an action or is already there.
void toggleSidebar(bool on, bool notAnimated = false);
// A new paint image for the layer, set up again; reset clears a painted-in layer.
void setScratchImage(ScratchLayer& layer, bool scratchOut, const std::string& image, bool reset);
// On to dressing with the makeup layer.
void forward();
// After the player confirmed: the face back to its defaults, the necklace and the lash choice kept.
void resetMakeup();
// The bench calls it after a swipe changed its page.
void onPagingDone(ScrollLayer& bench, int currentPage, int previousPage);

// A paint layer that gives up its paint image when it leaves the stage and paints its creation image
// again when it comes back, so that it can travel with the makeup layer.
ScratchLayerPtr addScratchLayer(const std::string& image, bool scratchOut, const engine::SpritePtr& brush,
                                const std::shared_ptr<Layer>& parent, float x, float y, int z, int tag);

}  // namespace scene_makeup
