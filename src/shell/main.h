#pragma once
// The start-up sequence and the advertising event handler.

#include <functional>
#include <memory>
#include <string>

#include "engine/Scene.h"

namespace platform {
class AdsPopupManager;
}

class ConfigCSV;

namespace shell::main {

// The start-up sequence; an error stops it at the failing step and propagates to the caller.
void main();

// Set-up, then main() under __G__TRACKBACK__. False when start-up raised an error (the host exits 1).
bool startUp();

// The first scene, run directly (no loading screen) once the hooks are set: the home scene. Tests
// point it at scenes of their own.
extern std::function<engine::ScenePtr()> firstSceneCreateFunc;

// The advertising event handler registered at start-up.
void onAdsEvent(const std::string& event, platform::AdsPopupManager* sender);

// True while a full-screen advertisement covers the game on Android; written from the ads thread there.
bool interstitialAdsShown();

// The configuration table read at start-up (none on Android, or before start-up).
std::shared_ptr<ConfigCSV> config();

// Start-up's own state back to its initial values (shell::resetGameState calls it).
void resetState();

}  // namespace shell::main
