#pragma once
// The stand-in scene: one of each engine piece (a touchable layer, colour layers, a sprite from the
// content when it is there, a drawn sprite, a label, a particle system), so that the whole engine runs
// end to end. Tests use it as a fixture and as the first scene when they clear the game's own.
//
// What a touch does: a drag that starts on the ball moves the ball (its sparkles follow); a tap
// anywhere toggles the colour of the bottom band and counts up on the label; a tap on the label asks
// in a native dialog whether to reset the count ("Reset" or "Keep").

#include "engine/Scene.h"

namespace app {

inline constexpr const char* STANDIN_SCENE_NAME = "standin";
// The drawn ball's image name, for scripts ("tap @standin/ball.png").
inline constexpr const char* STANDIN_BALL_IMAGE = "standin/ball.png";

engine::ScenePtr createStandInScene();

}  // namespace app
