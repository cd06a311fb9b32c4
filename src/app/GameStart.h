#pragma once
// Starting the game when no --scene is given.

namespace app {

// Runs the game's start-up (which runs its first scene). False when start-up raised an error; the
// program then ends with status 1.
bool startGame();

// The application hooks, called by the host when they are set (on pause and resume of the window).
void applicationDidEnterBackground();
void applicationWillEnterForeground();

}  // namespace app
