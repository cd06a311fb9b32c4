#pragma once
// The loading screen every change of scene after the first goes through: the running scene is
// replaced by create(...)'s scene, which frees the unused textures, preloads the lists, fades out and
// only then builds the next scene with nextSceneCreateFunc. Start-up chooses the brand's screen.
//
//   engine::Director::getInstance().replaceScene(scene_loading::create(
//       config_preload::characters().images, config_preload::characters().sounds,
//       config_preload::characters().musics, [] { return scene_characters::create(); }));

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Scene.h"

namespace scene_loading {

using SceneCreateFunc = std::function<engine::ScenePtr()>;
using PathList = std::optional<std::vector<std::string>>;

// The loading screen of the brand chosen at start-up.
engine::ScenePtr create(const PathList& images, const PathList& sounds, const PathList& musics,
                        SceneCreateFunc nextSceneCreateFunc);

// Start-up: use the module "loadings/QEV/scene_loading" or "loadings/ZUM/scene_loading", whose pictures
// are then decoded ahead. False, and the choice unchanged, for any other name.
bool load(const std::string& module);
// The module in use; "" before start-up, when create() takes the brand of the platform.
std::string loadedModule();
void reset();

}  // namespace scene_loading
