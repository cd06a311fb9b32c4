#pragma once
// The touch layer toolkit on one screen, for development and tests: a two-page bench of spa tools at
// the bottom, and above it a green mask to wipe away (scratch-out) and an empty pink one to paint on
// (scratch-in). Dragged out of the bench, the mask brush (page 1) paints the pink mask at its tip and
// the sponge (page 2) wipes the green one under its centre.

#include "engine/Scene.h"

namespace app {

inline constexpr const char* TOOLKIT_SCENE_NAME = "toolkit";

// Tags of the root layer's children.
inline constexpr int TOOLKIT_TAG_BENCH = 1;
inline constexpr int TOOLKIT_TAG_SCRATCH_OUT = 2;
inline constexpr int TOOLKIT_TAG_SCRATCH_IN = 3;
// Tags of the two working tools on the bench.
inline constexpr int TOOLKIT_TAG_BRUSH = 1;
inline constexpr int TOOLKIT_TAG_SPONGE = 4;

inline constexpr const char* TOOLKIT_BRUSH_IMAGE = "spa/tools/11.png";
inline constexpr const char* TOOLKIT_SPONGE_IMAGE = "spa/tools/3a.png";
inline constexpr const char* TOOLKIT_PAINTED_IMAGE = "spa/spa-frosting.png";
inline constexpr const char* TOOLKIT_WIPED_IMAGE = "spa/spa-ice-mask.png";
inline constexpr const char* TOOLKIT_DAB_IMAGE = "dot-large.png";

// The scene's root is a Layer registered for touch; it is its only child.
engine::ScenePtr createToolkitDemoScene();

}  // namespace app
