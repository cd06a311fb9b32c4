#pragma once
// The character selection: the carousel of the three queens over the throne hall. Choosing one leads,
// through the loading screen, to the spa with her character number.

#include "engine/Scene.h"

namespace scene_characters {

inline constexpr int TAG_REVOLVER = 10;  // also its z order
inline constexpr const char* MUSIC = "sfx/bgs/catwalk pop.mp3";
inline constexpr float FULL_TURN_SECONDS = 2.0f;
inline constexpr float CROSS_PROMOTE_DELAY_SECONDS = 1.5f;

engine::ScenePtr create();

}  // namespace scene_characters
