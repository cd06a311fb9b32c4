#include "app/GameStart.h"

#include "app/StandInScene.h"
#include "engine/Director.h"
#include "engine/Errors.h"

namespace app {

// START-UP HOOK: until the game's start-up exists, the stand-in scene is the first scene. The start-up
// engineer replaces the body with the game's main (src/shell/main.h) and, after it, a call of
// __G__onApplicationDidFinishLaunching when it is set; any exception escaping them means status 1
// (report it through __G__TRACKBACK__ first).
bool startGame() {
  return engine::guard([] { engine::Director::getInstance().runWithScene(createStandInScene()); });
}

// START-UP HOOK: call __G__onApplicationDidEnterBackground / __G__onApplicationWillEnterForeground
// here when they are set.
void applicationDidEnterBackground() {}
void applicationWillEnterForeground() {}

}  // namespace app
