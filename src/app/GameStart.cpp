/*
 * Settles which function makes the first scene, runs start-up with it, and calls the application
 * hooks through the engine's guard. The launch hook runs only once start-up has succeeded.
 */
#include "app/GameStart.h"

#include "app/StandInScene.h"
#include "engine/Errors.h"
#include "shell/common.h"
#include "shell/main.h"

namespace app {

namespace {

void callHook(const std::function<void()>& hook) {
  if (hook) engine::guard(hook);
}

}  // namespace

bool startGame(std::function<engine::ScenePtr()> firstScene) {
  // Only tests clear the first scene; they get the stand-in.
  if (firstScene) shell::main::firstSceneCreateFunc = std::move(firstScene);
  // Checked after the override above, so a function given or already set wins.
  if (!shell::main::firstSceneCreateFunc) shell::main::firstSceneCreateFunc = createStandInScene;
  if (!shell::main::startUp()) return false;
  callHook(__G__onApplicationDidFinishLaunching);
  return true;
}

void applicationDidEnterBackground() { callHook(__G__onApplicationDidEnterBackground); }
void applicationWillEnterForeground() { callHook(__G__onApplicationWillEnterForeground); }

}  // namespace app
