#pragma once
// The home screen: title, a queen over the snowy palace, falling snow and the play button that leads,
// through the loading screen, to the character selection. Every call builds a new scene.

#include "engine/Scene.h"

namespace scene_home {

inline constexpr int _tagTitle = 1;
inline constexpr int _tagPlayButton = 2;
inline constexpr int _tagMoreGames = 3;
inline constexpr int _tagOverlay = 7;
inline constexpr int _tagModel = 8;

inline constexpr const char* MUSIC = "sfx/bgs/royal waltz.mp3";
inline constexpr const char* VOICE_LINE = "sfx/home/Welcome to the royal beauty salon.mp3";
inline constexpr const char* TOUCH_SOUND = "sfx/common/menu-item-click.mp3";
inline constexpr float VOICE_DELAY_SECONDS = 0.5f;
inline constexpr float ADS_DELAY_SECONDS = 1.5f;
inline constexpr float PLAY_CLICK_INTERVAL_SECONDS = 3.0f;

engine::ScenePtr create();

}  // namespace scene_home
