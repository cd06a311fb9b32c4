#pragma once
// What the tools of the makeup bench and the cleanser do in the running makeup scene. A touch on a
// chooser or a painting tool slides the sidebar in with that tool's choices: for hair, pupils, earrings
// and headwear a choice replaces an image on the makeup layer; for the paints it sets the colour the
// painting tools lay down. Painting tools paint their layer in at their tool point, the cleanser wipes
// every paint layer, and a few voice lines praise the result. Built from config_tools on the parts that
// scene_makeup keeps (its stage), so it runs once the paint layers and the brushes exist.

#include <functional>
#include <optional>
#include <string>

#include "layers/ToolLayer.h"
#include "menus/SidebarLayer.h"

namespace makeup_tools {

// Maps an item number to the number in its big image's name.
using IndexFunction = std::function<int(int item)>;

inline constexpr const char* SIDEBAR_RESET_ITEM = "menu/18.png";
inline constexpr float SCAN_DELAY_SECONDS = 0.1f;
inline constexpr float SCAN_SECONDS = 0.3f;
inline constexpr int EARRINGS_DRAW_SILENT_UP_TO = 60;  // of a draw from 1 to 100

inline constexpr float EYELINE_VOICE_FRACTION = 0.9f;    // at or below
inline constexpr float EYESHADOW_VOICE_FRACTION = 0.7f;  // at or below
inline constexpr float BLUSHER_VOICE_FRACTION = 0.8f;    // at or below

// The lash colour (1 to 5) and shape (1 to 4) last chosen, kept for the whole run.
extern int _eyelashColor;
extern int _eyelashShape;
// The lash image of the current colour and shape, 1 to 20, shape by shape.
int eyelashImageNumber();
// The run's lash choice back to colour 1, shape 1.
void resetRunState();

// Every makeup tool, the cleanser and the next button of the running scene; once per entry.
void configTools();

// Refills the sidebar with the icons from last down to first, so that the first is at the top, and the
// reset item above them when wanted; then sweeps through it.
void reloadSidebar(const std::string& iconFormat, int first, int last,
                   const SidebarLayer::ClickHandler& onClick, const SidebarLayer::Attributes& attributes,
                   bool resetItemWanted);

// The tool's touch opens a sidebar whose choices replace the image of the makeup layer's child with the
// tag (the reset item hides it).
void configSidebarForImageReplacing(const ToolLayerPtr& tool, int layerTag, const std::string& iconFormat,
                                    int first, int last, const std::string& bigImageFormat,
                                    IndexFunction indexFunction, bool resetItemWanted);

// The tool's touch opens a sidebar whose choices set the paint image of the paint layer with the tag; coming
// from another tool, the layer paints the default image until a choice is made.
void configSidebarForScratch(const ToolLayerPtr& tool, int layerTag, const std::string& iconFormat, int first,
                             int last, const std::string& bigImageFormat, IndexFunction indexFunction,
                             bool clearOnChoice, std::optional<std::string> defaultImage);

}  // namespace makeup_tools
