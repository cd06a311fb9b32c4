#pragma once
// Starting the game: the game's own start-up sequence (shell::main), then its launch hook.

#include <functional>

#include "engine/Scene.h"

namespace app {

// Runs the game's start-up, which runs the first scene: `firstScene` when given (a --scene entry that
// needs the game set up), else the game's own first scene. False when start-up raised an error (already
// reported through the game's trace handler); the program then ends with status 1.
bool startGame(std::function<engine::ScenePtr()> firstScene = {});

// The application hooks, called when they are set (the window minimised and restored).
void applicationDidEnterBackground();
void applicationWillEnterForeground();

}  // namespace app
